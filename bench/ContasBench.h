#pragma once
#include "ConexaoFirebird.h"

#include <QDate>
#include <QString>

#include <memory>

class TDM;

// The payables the benchmarks read and write: the data module's own select of CTAPAGAR.
extern const QString ConsultaContas;

// A database file reached with the embedded engine, as the program's default user.
ParametrosConexao parametrosDoArquivo(const QString& arquivo);

// Creates the database file with the program's tables, empty, and stays attached to it.
std::unique_ptr<ConexaoFirebird> criarBancoVazio(const QString& arquivo);

// Points the data module's main connection at the database file and attaches, so that no timer
// counts the attachment.
void ligar(TDM& dm, const QString& arquivo);

// The payables the benchmarks fill their tables with, through one insert prepared in the
// caller's transaction: payable number `codigo` is "Despesa número codigo", costs codigo x 37
// cents, has no chart row, belongs to the month it is due in and, when paid, was paid in full on
// the due date.
class InsercaoContas
{
public:
    explicit InsercaoContas(TransacaoFirebird& transacao);
    void inserir(int codigo, const QDate& vencimento, bool paga);

private:
    ComandoFirebird insercao_;
};

// Inserts payables 1 to linhas in one transaction: a year of due dates, two in three paid.
void inserirContas(ConexaoFirebird& conexao, int linhas);

// Creates the database file with the program's tables and that number of payables.
void criarContasAPagar(const QString& arquivo, int linhas);
