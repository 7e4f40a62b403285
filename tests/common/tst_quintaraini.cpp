/*
 * Tests the central-server line of a fixed-column configuration file, and the code page 1252
 * conversion. IPServidorDoConteudo looks for lines that begin with the exact label, skips column
 * 49, and reads columns 50 to 109. It trims spaces only, keeps at most thirty characters, lets the
 * last matching line win, and decodes the bytes as 1252. linhaConfiguracao writes a line that
 * reads back to the same value.
 */
#include "QuintaraIni.h"
#include "Win1252.h"

#include <QTest>

namespace {
// The label as bytes, so lines can be built by concatenation.
const QByteArray Rotulo(RotuloIPServidorCentral);

// A line with the label, then column 49 and the value from column 50.
QByteArray linha(const QByteArray& valor, char coluna49 = ' ')
{
    return Rotulo + coluna49 + valor;
}
}

class TesteQuintaraIni : public QObject
{
    Q_OBJECT
private slots:
    void enderecoDoArquivo_data();
    void enderecoDoArquivo();
    void linhaGravadaELidaDeVolta_data();
    void linhaGravadaELidaDeVolta();
    void win1252IdaEVolta();
};

void TesteQuintaraIni::enderecoDoArquivo_data()
{
    QTest::addColumn<QByteArray>("conteudo");
    QTest::addColumn<QString>("endereco");

    QTest::newRow("linha exata") << linha("192.168.0.10\r\n") << "192.168.0.10";
    QTest::newRow("arquivo vazio") << QByteArray() << "";
    QTest::newRow("só o rótulo") << Rotulo << "";
    QTest::newRow("rótulo em minúsculas") << linha("10.0.0.1").toLower() << "";
    // One dot fewer shifts the colon, so the line no longer matches the label and is ignored.
    QTest::newRow("um ponto a menos") << QByteArray("IP DO SERVIDOR CENTRAL........................: 10.0.0.1") << "";
    QTest::newRow("dois-pontos em outra coluna") << QByteArray("IP DO SERVIDOR CENTRAL.......................:.  10.0.0.1") << "";
    // With no separator, the value's first byte lands in column 49, which is never read.
    QTest::newRow("valor colado ao rótulo perde o 1º caractere") << (Rotulo + "10.0.0.1") << "0.0.0.1";
    QTest::newRow("coluna 49 não é lida") << linha("10.0.0.1", 'X') << "10.0.0.1";
    QTest::newRow("espaços em volta") << linha("    servidor   ") << "servidor";
    QTest::newRow("só espaços") << linha("          ") << "";
    // Tabs are not trimmed; only spaces are.
    QTest::newRow("tabulação fica") << linha("\tservidor\t ") << "\tservidor\t";
    QTest::newRow("cortado em 30") << linha("abcdefghijklmnopqrstuvwxyz0123456789") << "abcdefghijklmnopqrstuvwxyz0123";
    QTest::newRow("depois da coluna 109 ignorado") << linha(QByteArray(60, ' ') + "servidor") << "";
    // 52 spaces put "servidor" in columns 102 to 109, and the XYZ after it is dropped. With 60
    // spaces the value starts at column 110 and nothing is read.
    QTest::newRow("valor no fim da coluna 109") << linha(QByteArray(52, ' ') + "servidor" + "XYZ") << "servidor";
    QTest::newRow("a última linha vale")
        << (linha("primeiro\r\n") + "OUTRA COISA\r\n" + linha("segundo\r\n") + "FIM\r\n") << "segundo";
    // LF, CR and CRLF each end a line.
    QTest::newRow("fins de linha LF e CR")
        << (linha("primeiro\n") + linha("segundo\r") + "X\n") << "segundo";
    // Bytes are decoded as 1252, so UTF-8 text comes back with two characters for each accented
    // letter.
    QTest::newRow("bytes acentuados") << linha("servidor-ação") + "\r\n" << "servidor-a\u00C3\u00A7\u00C3\u00A3o";
    QTest::newRow("acentos em WIN1252") << linha(paraWin1252(QStringLiteral("servidor-ação"))) << "servidor-ação";
    QTest::newRow("linha curta e linha longa sem rótulo")
        << (QByteArray("IP\r\n") + QByteArray(300, '.') + "\r\n" + linha("ok")) << "ok";
}

void TesteQuintaraIni::enderecoDoArquivo()
{
    QFETCH(QByteArray, conteudo);
    QFETCH(QString, endereco);
    QCOMPARE(IPServidorDoConteudo(conteudo), endereco);
}

void TesteQuintaraIni::linhaGravadaELidaDeVolta_data()
{
    QTest::addColumn<QString>("endereco");
    QTest::newRow("vazio: banco local") << "";
    QTest::newRow("IP") << "192.168.1.20";
    QTest::newRow("nome") << "servidor-central";
}

void TesteQuintaraIni::linhaGravadaELidaDeVolta()
{
    QFETCH(QString, endereco);
    const QByteArray gravada = linhaConfiguracao(QLatin1String(RotuloIPServidorCentral), endereco);
    // Index 48, column 49, is written as a space.
    QCOMPARE(gravada.mid(48, 1), QByteArray(" "));
    QCOMPARE(IPServidorDoConteudo(gravada), endereco);
}

void TesteQuintaraIni::win1252IdaEVolta()
{
    // Every byte comes back as it went, the five the code page leaves undefined included.
    for (int b = 0; b < 256; ++b) {
        const QByteArray byte(1, static_cast<char>(b));
        QCOMPARE(paraWin1252(deWin1252(byte)), byte);
    }
    // A character with no 1252 byte becomes '?'.
    QCOMPARE(paraWin1252(QStringLiteral("€ ção Ł")), QByteArray("\x80 \xE7\xE3o ?"));
}

QTEST_GUILESS_MAIN(TesteQuintaraIni)
#include "tst_quintaraini.moc"
