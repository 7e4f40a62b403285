#include "ContasBench.h"

#include "ConexaoFirebird.h"
#include "Dinheiro.h"
#include "Esquema.h"

#include <QDate>

const QString ConsultaContas = QStringLiteral(
    "select CODCTAPAGAR, CODPLANOCT, DESCRICAO, VALOR, VENCIMENTO, CODBARRA, DATAPAGTO, VALORPAGO, SITUACAO, "
    "COMPETENCIA, FUNCIONARIO, SITUACAOORIGINAL, OBSERVACOES from CTAPAGAR order by VENCIMENTO");

void criarContasAPagar(const QString& arquivo, int linhas)
{
    ParametrosConexao p;
    p.database = arquivo;
    auto conexao = ConexaoFirebird::criarBanco(p);
    aplicarEsquema(*conexao, ddlBancoPrincipal());
    TransacaoFirebird t(*conexao);
    ComandoFirebird insercao = t.preparar(QStringLiteral(
        "insert into CTAPAGAR (CODCTAPAGAR, CODPLANOCT, DESCRICAO, VALOR, VENCIMENTO, DATAPAGTO, VALORPAGO, SITUACAO, COMPETENCIA)"
        " values (?, ?, ?, ?, ?, ?, ?, ?, ?)"));
    const QDate inicio(2025, 1, 1);
    for (int i = 1; i <= linhas; ++i) {
        const QDate vencimento = inicio.addDays(i % 365);
        const bool pago = i % 3 != 0;
        insercao.executar({i, 0, QStringLiteral("Despesa número %1").arg(i), QVariant::fromValue(Dinheiro::deCentavos(i * 37)),
                           vencimento, pago ? QVariant(vencimento) : QVariant(),
                           pago ? QVariant::fromValue(Dinheiro::deCentavos(i * 37)) : QVariant(),
                           pago ? QStringLiteral("Pago") : QStringLiteral("Aguardar atualização"),
                           vencimento.toString(QStringLiteral("MM/yyyy"))});
    }
    t.commit();
}
