#pragma once
#include "LeituraOfx.h"

#include <QByteArray>

// One account's statement as a bank writes it in OFX 1.x: SGML headers, CHARSET 1252, CRLF line
// ends, days without a time, amounts with a decimal point, & < > in texts as entities.
QByteArray textoOfx(const ContaOfx& conta);
