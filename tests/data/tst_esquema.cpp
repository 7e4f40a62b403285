// The schema's indexes serve the statements that need them: the server's plan names the index,
// not a walk through the whole table.
#include "BancoTeste.h"

#include <QProcess>
#include <QTest>

namespace {

// The plan the server chooses for a statement, asked through the command-line client.
QString planoDoServidor(const BancoTeste& banco, const QString& sql)
{
    QProcess isql;
    isql.start(QStringLiteral("isql-fb"), {QStringLiteral("-q"), QStringLiteral("-user"), QStringLiteral("SYSDBA"), banco.arquivo()});
    if (!isql.waitForStarted())
        return QStringLiteral("isql-fb (pacote firebird3.0-utils) não pôde ser executado: ") + isql.errorString();
    isql.write(QStringLiteral("set planonly;\n%1;\nquit;\n").arg(sql).toUtf8());
    isql.closeWriteChannel();
    if (!isql.waitForFinished(30000))
        return QStringLiteral("isql-fb não terminou");
    return QString::fromUtf8(isql.readAllStandardOutput() + isql.readAllStandardError()).trimmed();
}

} // namespace

class TesteEsquema : public QObject
{
    Q_OBJECT
private slots:
    void planoUsaIndice_data();
    void planoUsaIndice();
};

void TesteEsquema::planoUsaIndice_data()
{
    QTest::addColumn<QString>("sql");
    QTest::addColumn<QString>("indice");

    // The data module draws new keys with these very statements.
    QTest::newRow("nova chave do plano de contas")
        << "Select Max(CodPlanoCT) as MaiorCodPlanoCT from PLANODECONTAS" << "PLANODECONTAS_CODIGO_DESC";
    QTest::newRow("nova chave de contas a pagar")
        << "Select Max(CODCTAPAGAR) as MaiorCODCTAPAGAR from CTAPAGAR" << "CTAPAGAR_CODIGO_DESC";
    QTest::newRow("nova chave de pagamentos") << "Select Max(CODPAGPED) as MaiorCODPAGPED from PAGPEDID" << "PAGPEDID_CODIGO_DESC";

    QTest::newRow("total da competência a pagar")
        << "select sum(VALOR) from CTAPAGAR where COMPETENCIA = '03/2026'" << "CTAPAGAR_COMPETENCIA";
    QTest::newRow("contas a pagar por vencimento")
        << "select sum(VALOR) from CTAPAGAR where VENCIMENTO between '2026-03-01' and '2026-03-31'" << "CTAPAGAR_VENCIMENTO";
    QTest::newRow("contas pagas no período")
        << "select sum(VALORPAGO) from CTAPAGAR where DATAPAGTO between '2026-03-01' and '2026-03-31'" << "CTAPAGAR_DATAPAGTO";
    QTest::newRow("recebimentos no período")
        << "select sum(VALORPAGO) from PAGPEDID where DATAPAGTO between '2026-03-01' and '2026-03-31'" << "PAGPEDID_DATAPAGTO";
    QTest::newRow("recebimentos por vencimento")
        << "select sum(VALOR) from PAGPEDID where DATAVENC between '2026-03-01' and '2026-03-31'" << "PAGPEDID_DATAVENC";
    QTest::newRow("recebimentos marcados") << "select count(*) from PAGPEDID where INFOR1 = '03/2026'" << "PAGPEDID_INFOR1";
}

void TesteEsquema::planoUsaIndice()
{
    QFETCH(QString, sql);
    QFETCH(QString, indice);

    BancoTeste banco;
    const QString plano = planoDoServidor(banco, sql);
    QVERIFY2(plano.startsWith(QLatin1String("PLAN")) && plano.contains(indice) && !plano.contains(QLatin1String("NATURAL")),
             qPrintable(plano));
}

QTEST_GUILESS_MAIN(TesteEsquema)
#include "tst_esquema.moc"
