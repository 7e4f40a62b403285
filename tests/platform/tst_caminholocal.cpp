#include "AmbienteTeste.h"
#include "CaminhoLocal.h"

#include <QDir>
#include <QTest>

class TesteCaminhoLocal : public QObject
{
    Q_OBJECT
private slots:
    void mapeia_data();
    void mapeia();
    void padroesDasPastas();
};

void TesteCaminhoLocal::mapeia_data()
{
    QTest::addColumn<QStringList>("pastasExistentes"); // relative to the temporary root
    QTest::addColumn<QString>("caminho");
    QTest::addColumn<QString>("esperado");             // relative to the temporary root, or absolute

    QTest::newRow("drive C") << QStringList() << "C:\\quintara\\dados\\quintara.bd" << "C/quintara/dados/quintara.bd";
    QTest::newRow("drive c minúsculo, barras normais") << QStringList() << "c:/Quintara/x.txt" << "C/Quintara/x.txt";
    // The folders that exist take their stored case; the file, which is not on disk, keeps
    // "Quintara.BD".
    QTest::newRow("caixa do que existe") << QStringList{"C/quintara/dados"}
                                         << "C:\\QUINTARA\\Dados\\Quintara.BD" << "C/quintara/dados/Quintara.BD";
    QTest::newRow("componente ausente mantém a caixa") << QStringList{"C/quintara"}
                                                       << "C:\\Quintara\\LOG\\Arq.TXT" << "C/quintara/LOG/Arq.TXT";
    // Three backslashes leave an empty host, which is mapped like drive C.
    QTest::newRow("UNC sem host") << QStringList() << "\\\\\\Quintara\\LOG\\QUITCANCEL_24_03.TXT"
                                  << "C/Quintara/LOG/QUITCANCEL_24_03.TXT";
    QTest::newRow("UNC sem host, pasta existente") << QStringList{"C/quintara/log"}
                                                   << "\\\\\\Quintara\\LOG\\QUITCANCEL_24_03.TXT"
                                                   << "C/quintara/log/QUITCANCEL_24_03.TXT";
    QTest::newRow("UNC localhost") << QStringList() << "\\\\LocalHost\\Quintara\\a.txt" << "C/Quintara/a.txt";
    QTest::newRow("UNC loopback") << QStringList() << "\\\\127.0.0.1\\Quintara\\a.txt" << "C/Quintara/a.txt";
    QTest::newRow("UNC remoto") << QStringList() << "\\\\192.168.0.10\\Quintara\\LOG\\a.txt"
                                << "UNC/192.168.0.10/Quintara/LOG/a.txt";
    // Hosts match without regard to case too: SERVIDOR finds the existing folder servidor.
    QTest::newRow("UNC remoto, caixa do que existe") << QStringList{"UNC/servidor/quintara/Log"}
                                                     << "\\\\SERVIDOR\\Quintara\\LOG\\a.txt"
                                                     << "UNC/servidor/quintara/Log/a.txt";
    QTest::newRow("outro drive ao lado do C") << QStringList() << "d:\\GDS\\GDS32.DLL" << "D/GDS/GDS32.DLL";
    QTest::newRow("caminho já local") << QStringList() << "/var/lib/x.fdb" << "/var/lib/x.fdb";
}

void TesteCaminhoLocal::mapeia()
{
    QFETCH(QStringList, pastasExistentes);
    QFETCH(QString, caminho);
    QFETCH(QString, esperado);

    AmbienteTeste ambiente;
    // The parent of the drive-C folder, against which both the C/... and the UNC/... expectations
    // resolve.
    const QString raiz = QFileInfo(ambiente.driveC()).path();
    for (const QString& pasta : pastasExistentes)
        QVERIFY(QDir(raiz).mkpath(pasta));

    // "D/GDS/GDS32.DLL" becomes root + "/D/GDS/GDS32.DLL", while "/var/lib/x.fdb" is kept as it
    // is.
    const QString absoluto = esperado.startsWith(QLatin1Char('/')) ? esperado : raiz + QLatin1Char('/') + esperado;
    QCOMPARE(CaminhoLocal(caminho), absoluto);
}

void TesteCaminhoLocal::padroesDasPastas()
{
    AmbienteTeste ambiente;
    // With both variables unset, the mapping falls back to C and UNC folders under the user's data
    // folder plus /quintara.
    qunsetenv("QUINTARA_C");
    qunsetenv("QUINTARA_UNC");
    const QString base = ambiente.dadosUsuario() + QStringLiteral("/quintara");
    QCOMPARE(CaminhoLocal(QStringLiteral("C:\\a")), base + QStringLiteral("/C/a"));
    QCOMPARE(CaminhoLocal(QStringLiteral("\\\\host\\s\\a")), base + QStringLiteral("/UNC/host/s/a"));
    QCOMPARE(pastaDadosUsuario(), base);
}

QTEST_GUILESS_MAIN(TesteCaminhoLocal)
#include "tst_caminholocal.moc"
