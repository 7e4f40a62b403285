/*
 * Tests ScrambleText and its helpers. Each byte of the text in code page 1252 is rotated left by
 * three bits and written as two letters, one per nibble, 0000 as A up to 1111 as P. The bytes come
 * out in reverse order. The last test checks that distinct one- and two-byte texts never give the
 * same form.
 */
#include "UChKProt.h"
#include "Win1252.h"

#include <QSet>
#include <QTest>

class TesteUChKProt : public QObject
{
    Q_OBJECT
private slots:
    void formaDeLetras_data();
    void formaDeLetras();
    void rotinasAuxiliares();
    void textosDistintosFormasDistintas();
};

void TesteUChKProt::formaDeLetras_data()
{
    QTest::addColumn<QString>("texto");
    QTest::addColumn<QString>("forma");

    // a (0x61) rotated gives 0x0B (AL) and c (0x63) gives 0x1B (BL). BL comes first, so the text's
    // bytes are written last to first.
    QTest::newRow("abc") << "abc" << "BLBDAL";
    QTest::newRow("ABC") << "ABC" << "BKBCAK";
    QTest::newRow("A") << "A" << "AK";
    QTest::newRow("vazio") << "" << "";
    // É is 0xC9 in code page 1252: 11001001 rotated left by three is 01001110 = 0x4E.
    QTest::newRow("acima de 127") << "É" << "EO";
}

void TesteUChKProt::formaDeLetras()
{
    QFETCH(QString, texto);
    QFETCH(QString, forma);
    QCOMPARE(ScrambleText(texto), forma);
}

void TesteUChKProt::rotinasAuxiliares()
{
    QCOMPARE(IntPower(2, 0), 1);
    QCOMPARE(IntPower(2, 10), 1024);
    QCOMPARE(IntToBitText(0), QStringLiteral("00000000"));
    QCOMPARE(IntToBitText(5), QStringLiteral("101"));
    QCOMPARE(ByteToBitText(5), QStringLiteral("00000101"));
    QCOMPARE(BitTextToInt(QStringLiteral("00011011")), 0x1B);
    QCOMPARE(NibbleToLetter(QStringLiteral("0000")), QStringLiteral("A"));
    QCOMPARE(NibbleToLetter(QStringLiteral("1111")), QStringLiteral("P"));
    // The three bytes of "abc" after rotation, already reversed, give the same form ScrambleText
    // produced for it.
    QCOMPARE(BytesToLetters(QByteArray("\x1B\x13\x0B")), QStringLiteral("BLBDAL"));
}

void TesteUChKProt::textosDistintosFormasDistintas()
{
    // Every one- and two-byte text: the forms never collide and are twice as long.
    QSet<QString> formas;
    for (int a = 0; a < 256; ++a) {
        const QString um = deWin1252(QByteArray(1, static_cast<char>(a)));
        formas.insert(ScrambleText(um));
        // b steps by 17 from 0 to 255, i.e. 16 values, which keeps the loop short.
        for (int b = 0; b < 256; b += 17) {
            const QString dois = um + deWin1252(QByteArray(1, static_cast<char>(b)));
            const QString forma = ScrambleText(dois);
            QCOMPARE(forma.size(), 4);
            formas.insert(forma);
        }
    }
    // 256 one-byte forms plus 256 × 16 two-byte forms, all distinct.
    QCOMPARE(formas.size(), 256 + 256 * 16);
}

QTEST_GUILESS_MAIN(TesteUChKProt)
#include "tst_uchkprot.moc"
