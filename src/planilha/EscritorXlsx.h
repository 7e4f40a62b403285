#pragma once
#include <QString>

class Planilha;

// Writes the workbook as an Office Open XML file (.xlsx). Raises ErroPlanilha.
void gravarXlsx(const Planilha& planilha, const QString& caminho);
