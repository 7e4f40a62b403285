/*
 * Sets up the payables data the benchmarks work on. It creates an empty database with the
 * program's tables and points the data module at a file. It fills CTAPAGAR through one prepared
 * insert inside a single committed transaction.
 */
#include "ContasBench.h"

#include "AplicacaoPassos.h"
#include "Dinheiro.h"
#include "UDM.h"

const QString ConsultaContas = QStringLiteral(
    "select CODCTAPAGAR, CODPLANOCT, DESCRICAO, VALOR, VENCIMENTO, CODBARRA, DATAPAGTO, VALORPAGO, SITUACAO, "
    "COMPETENCIA, FUNCIONARIO, SITUACAOORIGINAL, OBSERVACOES from CTAPAGAR order by VENCIMENTO");

ParametrosConexao parametrosDoArquivo(const QString& arquivo)
{
    ParametrosConexao p;
    p.database = arquivo;
    return p;
}

std::unique_ptr<ConexaoFirebird> criarBancoVazio(const QString& arquivo)
{
    auto conexao = ConexaoFirebird::criarBanco(parametrosDoArquivo(arquivo));
    montarBancoPrincipal(*conexao);
    return conexao;
}

void ligar(TDM& dm, const QString& arquivo)
{
    dm.SQLConnection1.definirParametro(QStringLiteral("Database"), arquivo);
    dm.SQLConnection1.conexao();
}

InsercaoContas::InsercaoContas(TransacaoFirebird& transacao)
    : insercao_(transacao.preparar(QStringLiteral(
          "insert into CTAPAGAR (CODCTAPAGAR, CODPLANOCT, DESCRICAO, VALOR, VENCIMENTO, DATAPAGTO, VALORPAGO, SITUACAO, COMPETENCIA)"
          " values (?, 0, ?, ?, ?, ?, ?, ?, ?)")))
{
}

void InsercaoContas::inserir(int codigo, const QDate& vencimento, bool paga)
{
    // Example: codigo 10 costs 370 cents, and the same value goes into VALORPAGO when the payable
    // is paid.
    const QVariant valor = QVariant::fromValue(Dinheiro::deCentavos(codigo * 37));
    // Eight parameters in placeholder order, with CODPLANOCT as the literal 0; unpaid rows get
    // null QVariants for DATAPAGTO and VALORPAGO.
    insercao_.executar({codigo, QStringLiteral("Despesa número %1").arg(codigo), valor, vencimento,
                        paga ? QVariant(vencimento) : QVariant(), paga ? valor : QVariant(),
                        paga ? QStringLiteral("Pago") : QStringLiteral("Aguardar atualização"),
                        vencimento.toString(QStringLiteral("MM/yyyy"))});
}

void inserirContas(ConexaoFirebird& conexao, int linhas)
{
    TransacaoFirebird t(conexao);
    InsercaoContas contas(t);
    const QDate inicio(2025, 1, 1);
    for (int i = 1; i <= linhas; ++i)
        contas.inserir(i, inicio.addDays(i % 365), i % 3 != 0);
    // Nothing inserted is visible until this single commit.
    t.commit();
}

void criarContasAPagar(const QString& arquivo, int linhas)
{
    // The connection from criarBancoVazio is a temporary, destroyed when this statement ends,
    // after inserirContas has committed.
    inserirContas(*criarBancoVazio(arquivo), linhas);
}
