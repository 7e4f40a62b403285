#pragma once
#include "EscritaExtratoCsv.h"
#include "LayoutExtrato.h"
#include "LinhaExtrato.h"

#include <QByteArray>
#include <QList>
#include <QMap>
#include <QMetaType>
#include <QStringList>

#include <functional>

// Writers of statement files for the readers' tests and benchmark. The fixed-width records are
// laid out here from the published layout's positions, apart from the reader's own table, so a
// wrong position in that table shows as a difference.

Q_DECLARE_METATYPE(LinhaExtrato)

// A day of 2025 unless told.
QDate dia(int d, int m, int a = 2025);

// Runs the reading and expects ErroExtrato naming the line (0: none, the message then names no
// line) with the text in its message.
void conferirRecusa(const std::function<void()>& leitura, int linha, const QString& trecho);

// A line as the readers give it, the fee being gross minus net; amounts as typed ("1.234,56").
LinhaExtrato linhaExtrato(TipoLinhaExtrato tipo, const QString& bandeira, const QDate& venda, const QDate& prevista,
                          const QDate& paga, const char* bruto, const char* liquido, int parcela, int totalParcelas,
                          const QString& autorizacao, const QString& nsu);

// Every field of the line in one text, so a difference shows whole in a comparison.
QString descrever(const LinhaExtrato& linha);
QStringList descrever(const QList<LinhaExtrato>& linhas);

// One record of the electronic statement each (250 characters, no line end). The summary carries
// the line's totals (the fee is gross minus net); the sale its gross amount, sale date,
// installment, authorization and NSU, with a rejection reason when given.
QByteArray cabecalhoFixo(int opcao);
QByteArray resumoFixo(const LinhaExtrato& linha, int numeroResumo);
QByteArray vendaFixa(const LinhaExtrato& linha, int numeroResumo, const QByteArray& motivoRejeicao = "   ");
QByteArray operacaoFixa(const QDate& credito);
QByteArray resumoAntecipadoFixo(const LinhaExtrato& linha, int numeroResumo);
QByteArray debitoAntecipadoFixo(const LinhaExtrato& linha);
QByteArray trailerFixo(int registros);
// The records between header and trailer, each line ended by CRLF, the trailer counting them.
QByteArray arquivoFixo(int opcao, const QList<QByteArray>& registros);

// A whole statement of these lines, each under a summary of its own (in the advance statements,
// an operation and the advanced summary, or for a chargeback the debit against one); sets each
// line's numeroLinha to the line of its sale.
QByteArray extratoFixo(int opcao, QList<LinhaExtrato>& linhas);

// The file with the bytes put over line `linha` (from 1) at `posicao` (from 1).
QByteArray trocarNaLinha(const QByteArray& arquivo, int linha, int posicao, const QByteArray& bytes);

// A ZIP archive of these members, and an XLSX of one sheet whose <sheetData> holds these rows
// (and the shared strings given), made by hand to have what a writer library never writes.
QByteArray zip(const QMap<QString, QByteArray>& membros);
QMap<QString, QByteArray> partesXlsx(const QByteArray& linhasDaFolha, const QStringList& textosCompartilhados = {},
                                     bool datas1904 = false);
