#pragma once
// What the card reconciliation's tests over a database share: the card pass run as the
// receivables window runs it, the PAGPEDID rows in full, the messages the data layer gives, and
// simulated statements written as the acquirers' files.
#include "EstacoesAoMesmoTempo.h"
#include "ExtratoSimulado.h"
#include "LayoutExtrato.h"

#include <QByteArray>
#include <QDate>
#include <QList>
#include <QStringList>


class BancoTeste;
class ConexaoFirebird;

// The card pass as the receivables window runs it on the day hoje, over the sales due before ate.
void passar(const BancoTeste& banco, const QDate& ate, const QDate& hoje);

// Every PAGPEDID row, every column.
QStringList pagamentos(ConexaoFirebird& c);

// The refusal of a file first imported as its stored row in tabela says (impressaoDoArquivo of
// its bytes).
QString jaImportado(ConexaoFirebird& c, const QByteArray& impressao, const QString& tabela = QStringLiteral("EXTRATOSCARTAO"));

enum class FormatoExtrato { LarguraFixa, Csv };

struct ArquivoExtrato
{
    QString nome;
    QByteArray conteudo;
};

// The simulated statement as the acquirer sends it: in fixed width, a payments statement and an
// advances statement (the electronic statement gives advances a file of their own); in CSV, one
// file in the layout given.
QList<ArquivoExtrato> arquivosDoExtrato(const ExtratoSimulado& extrato, FormatoExtrato formato, const LayoutExtrato& layout);
