// The payables totals read by date ranges give exactly what the system's own statements, which
// compare the text of the dates, give.
#include "BancoTeste.h"
#include "TotaisPagar.h"

#include <QTest>

namespace {

// The system's four statements, with the competência c put in.
QList<Dinheiro> totaisLiterais(ConexaoFirebird& conexao, const QString& c)
{
    const QString mes = QStringLiteral("substring('%1' from 4 for 4)||'-'||substring('%1' from 1 for 2)").arg(c);
    const QStringList sqls = {
        QStringLiteral("Select sum(Valor) as TOTAL from ctapagar where substring(Vencimento from 1 for 7) = %1 and DataPagto is null").arg(mes),
        QStringLiteral("Select sum(ValorPago) as TOTAL from ctapagar where substring(DataPagto from 6 for 2) || '/' || "
                       "substring(DataPagto from 1 for 4) = '%1'").arg(c),
        QStringLiteral("Select sum(Valor) as TOTAL from ctapagar where substring(Vencimento from 1 for 7) = %1").arg(mes),
        QStringLiteral("Select sum(Valor) as TOTAL from ctapagar where substring(Vencimento from 1 for 7) between "
                       "substring('%1' from 4 for 4)||'-01' and substring('%1' from 4 for 4)||'-12' and DataPagto is null").arg(c),
    };
    QList<Dinheiro> totais;
    for (const QString& sql : sqls) {
        const QVariant v = conexao.consultar(sql).linhas.at(0).at(0);
        totais << (v.isValid() ? v.value<Dinheiro>() : Dinheiro());
    }
    return totais;
}

} // namespace

class TesteTotaisPagar : public QObject
{
    Q_OBJECT
private slots:
    void iguaisAosDaFormaLiteral();
    void casosDoMes_data();
    void casosDoMes();
};

void TesteTotaisPagar::iguaisAosDaFormaLiteral()
{
    BancoTeste banco;
    // Boundary dates: first and last days of months, 31 December, 1 January, 29 February, empty.
    const QStringList datas = {"2023-12-31", "2024-01-01", "2024-01-31", "2024-02-01", "2024-02-29", "2024-03-01",
                               "2024-03-31", "2024-04-01", "2024-12-31", "2025-01-01", ""};
    QStringList insercoes;
    int chave = 0;
    for (int v = 0; v < datas.size(); ++v) {
        for (int p = 0; p < datas.size(); ++p) {
            ++chave;
            const auto data = [](const QString& d) { return d.isEmpty() ? QStringLiteral("null") : QLatin1Char('\'') + d + QLatin1Char('\''); };
            insercoes << QStringLiteral("insert into CTAPAGAR (CODCTAPAGAR, VALOR, VENCIMENTO, DATAPAGTO, VALORPAGO) values (%1, %2.%3, %4, %5, %6)")
                             .arg(chave)
                             .arg(chave * 7)
                             .arg(chave % 100, 2, 10, QLatin1Char('0'))
                             .arg(data(datas.at(v)), data(datas.at(p)), datas.at(p).isEmpty() ? QStringLiteral("null") : QString::number(chave));
        }
    }
    banco.executar(insercoes);
    auto conexao = banco.conectar();
    // Blanks at the end, as another program may have stored them, count as the month, as on the server.
    for (const QString c : {"12/2023", "01/2024", "02/2024", "03/2024", "04/2024", "12/2024", "01/2025", "06/2030", "03/2024   "}) {
        const TotaisPagar t = calcularTotaisPagar(*conexao, c);
        QCOMPARE((QList<Dinheiro>{t.aPagar, t.pago, t.despesaTotal, t.aPagarAteFinalAno}), totaisLiterais(*conexao, c));
    }
}

void TesteTotaisPagar::casosDoMes_data()
{
    QTest::addColumn<QString>("competencia");
    QTest::addColumn<QList<qint64>>("centavos");  // a pagar, pago, despesa total, a pagar até o fim do ano

    // 1: due 15/03/2024, 100.00, unpaid. 2: due 20/03/2024, 50.00, paid 05/04/2024.
    // 3: competência 03/2024 but due 02/04/2024, 30.00, unpaid. 4: due 10/01/2024, 7.00, unpaid.
    QTest::newRow("março") << "03/2024" << QList<qint64>{10000, 0, 15000, 13700};
    QTest::newRow("abril: pago em abril, vencido em março") << "04/2024" << QList<qint64>{3000, 5000, 3000, 13700};
    QTest::newRow("dezembro ainda conta janeiro no ano") << "12/2024" << QList<qint64>{0, 0, 0, 13700};
    QTest::newRow("mês sem contas") << "07/2025" << QList<qint64>{0, 0, 0, 0};
    // A text that is not a month gives nothing, the year's total included, though the system's
    // statements would still read a year from its last four characters.
    for (const char* texto : {"13/2024", " 3/2024", "+3/2024"})
        QTest::newRow(texto) << texto << QList<qint64>{0, 0, 0, 0};
}

void TesteTotaisPagar::casosDoMes()
{
    QFETCH(QString, competencia);
    QFETCH(QList<qint64>, centavos);
    BancoTeste banco;
    banco.executar({
        QStringLiteral("insert into CTAPAGAR (CODCTAPAGAR, COMPETENCIA, VALOR, VENCIMENTO) values (1, '03/2024', 100, '2024-03-15')"),
        QStringLiteral("insert into CTAPAGAR (CODCTAPAGAR, COMPETENCIA, VALOR, VENCIMENTO, DATAPAGTO, VALORPAGO) "
                       "values (2, '03/2024', 50, '2024-03-20', '2024-04-05', 50)"),
        QStringLiteral("insert into CTAPAGAR (CODCTAPAGAR, COMPETENCIA, VALOR, VENCIMENTO) values (3, '03/2024', 30, '2024-04-02')"),
        QStringLiteral("insert into CTAPAGAR (CODCTAPAGAR, COMPETENCIA, VALOR, VENCIMENTO) values (4, '01/2024', 7, '2024-01-10')"),
    });
    const TotaisPagar t = calcularTotaisPagar(*banco.conectar(), competencia);
    QCOMPARE((QList<qint64>{t.aPagar.centavos(), t.pago.centavos(), t.despesaTotal.centavos(), t.aPagarAteFinalAno.centavos()}),
             centavos);
}

QTEST_GUILESS_MAIN(TesteTotaisPagar)
#include "tst_totaispagar.moc"
