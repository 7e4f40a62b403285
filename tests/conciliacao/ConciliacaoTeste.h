#pragma once
// What the card reconciliation's tests over a database share: the card pass run as the
// receivables window runs it, the PAGPEDID rows in full, the messages the data layer gives, and
// simulated statements written as the acquirers' files.
#include "ExtratoSimulado.h"
#include "LayoutExtrato.h"

#include <QByteArray>
#include <QDate>
#include <QList>
#include <QStringList>

#include <functional>

class BancoTeste;
class ConexaoFirebird;

// The card pass as the receivables window runs it on the day hoje, over the sales due before ate.
void passar(const BancoTeste& banco, const QDate& ate, const QDate& hoje);

// Every PAGPEDID row, every column.
QStringList pagamentos(ConexaoFirebird& c);

// The message of the ErroPrograma the action raised; empty when it raised none.
QString mensagemDoErro(const std::function<void()>& acao);

// The refusal of a file first imported as its stored row says (impressaoDoArquivo of its bytes).
QString jaImportado(ConexaoFirebird& c, const QByteArray& impressao);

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
