/*
 * Tests an OFX reader against files built in the test. Small helpers nest OFX pieces (sign-on,
 * message set, response, statement, transaction), then encode the result with a chosen header,
 * charset and line ending. The parsed accounts are flattened to pipe-joined lines and compared
 * with the expected ones, and each transaction's line number is checked against where its
 * <STMTTRN> really sits. The same rows go to the independent reader through a temporary file,
 * which must agree on account, FITID, cents and day; a row the reader cannot handle carries the
 * reason to skip. A third table takes a fixed, line-numbered base file, breaks it in one place,
 * and checks the line and message of the refusal.
 */
#include "ArquivoTeste.h"
#include "ErroExtrato.h"
#include "ExtratosTeste.h"
#include "LeituraOfx.h"
#include "LeituraOfxIndependente.h"
#include "Win1252.h"

#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>
#include <QTimeZone>

namespace {

// How the independent reader gives the posting dates of a file: UTC when every date names its
// zone, as written when none does.
enum class DatasLidas { EmUtc, ComoEscritas };

// Which encoding emBytes writes the text in.
enum class Bytes { Win1252, Utf8 };

QByteArray emBytes(const QString& texto, Bytes bytes, const QByteArray& fimDeLinha = "\n")
{
    // Line ends are replaced after encoding. The text only ever has LF, so "\r\n" or "\r" swaps it
    // cleanly, and the header's blank line becomes two ends in a row.
    QByteArray arquivo = bytes == Bytes::Utf8 ? texto.toUtf8() : paraWin1252(texto);
    return arquivo.replace("\n", fimDeLinha);
}

// The OFX 1.x header: 9 lines and a blank one, so the body starts on line 11.
QString cabecalhoSgml(const QString& encoding, const QString& charset)
{
    // Encoding and charset are separate arguments, so a row can declare one thing in the header
    // while the bytes are another.
    return QStringLiteral("OFXHEADER:100\nDATA:OFXSGML\nVERSION:102\nSECURITY:NONE\nENCODING:%1\nCHARSET:%2\n"
                          "COMPRESSION:NONE\nOLDFILEUID:NONE\nNEWFILEUID:NONE\n\n").arg(encoding, charset);
}

QString cabecalhoXml(const QString& encoding)
{
    return QStringLiteral("<?xml version=\"1.0\" encoding=\"%1\" standalone=\"no\"?>\n"
                          "<?OFX OFXHEADER=\"200\" VERSION=\"220\" SECURITY=\"NONE\" OLDFILEUID=\"NONE\" NEWFILEUID=\"NONE\"?>\n")
        .arg(encoding);
}

// Each tag on a line of its own; a lower-case "<script>" in a text is no tag and stays.
QString emLinhas(const QString& corpo)
{
    // The lookbehind needs a character before the tag, so the first tag gets no newline ahead of
    // it. The lookahead needs "<" and an optional "/" followed by an upper-case letter. That
    // leaves "<!>", "<?" and "<script>" inside the text.
    static const QRegularExpression antesDeMarca(QStringLiteral("(?<=.)(?=</?[A-Z])"));
    return QString(corpo).replace(antesDeMarca, QStringLiteral("\n"));
}

// The closing tag after every leaf with a value, as XML and some SGML files have it.
QString folhasFechadas(const QString& corpo)
{
    // "[^<]+" needs at least one character before the next "<", so aggregates such as
    // "<OFX><SIGNONMSGSRSV1>" stay open and only leaves get "</NAME>" and the like. Callers run
    // this before emLinhas, because a newline after an aggregate tag would count as a value.
    static const QRegularExpression folha(QStringLiteral("<([A-Z][A-Z0-9.]*)>([^<]+)"));
    return QString(corpo).replace(folha, QStringLiteral("<\\1>\\2</\\1>"));
}

// An aggregate whose leaves stay open; it is shared by the sign-on and by every statement
// response.
const QString Status = QStringLiteral("<STATUS><CODE>0<SEVERITY>INFO</STATUS>");

QString ofx(const QString& mensagens)
{
    // The sign-on response comes first; its DTSERVER carries a zone.
    return "<OFX><SIGNONMSGSRSV1><SONRS>" + Status + "<DTSERVER>20250401080000[-3:BRT]<LANGUAGE>POR</SONRS></SIGNONMSGSRSV1>"
        + mensagens + "</OFX>";
}

QString banco(const QString& respostas)
{
    return "<BANKMSGSRSV1>" + respostas + "</BANKMSGSRSV1>";
}

QString resposta(const QString& extrato)
{
    // Every response gets TRNUID 1001.
    return "<STMTTRNRS><TRNUID>1001" + Status + extrato + "</STMTTRNRS>";
}

QString extrato(const QString& conta, const QString& lancamentos, const QString& saldo, const QString& moeda = "BRL")
{
    // The period is fixed at 20250301 to 20250331, which is where every expected
    // "2025-03-01|2025-03-31" comes from.
    return "<STMTRS><CURDEF>" + moeda + "<BANKACCTFROM>" + conta + "</BANKACCTFROM><BANKTRANLIST><DTSTART>20250301<DTEND>20250331"
        + lancamentos + "</BANKTRANLIST>" + saldo + "</STMTRS>";
}

QString saldo(const QString& valor, const QString& data = "20250331")
{
    // An empty valor gives an empty <BALAMT>; the date defaults to the period's last day.
    return "<LEDGERBAL><BALAMT>" + valor + "<DTASOF>" + data + "</LEDGERBAL>";
}

QString trn(const QString& tipo, const QString& data, const QString& valor, const QString& fitid, const QString& resto = {})
{
    // resto goes after FITID, inside the transaction, for NAME, MEMO, PAYEE and the like.
    return "<STMTTRN><TRNTYPE>" + tipo + "<DTPOSTED>" + data + "<TRNAMT>" + valor + "<FITID>" + fitid + resto + "</STMTTRN>";
}

// A file of one account and these transactions, its balance zero.
QString umaConta(const QString& lancamentos)
{
    // Same bank, branch and account as ContaComum, so the rows built with um and umaConta expect
    // that line.
    return ofx(banco(resposta(extrato("<BANKID>0341<BRANCHID>1234<ACCTID>56789-0", lancamentos, saldo("0.00")))));
}

QString um(const QString& data, const QString& valor, const QString& fitid, const QString& resto = {})
{
    return umaConta(trn("OTHER", data, valor, fitid, resto));
}

// An OFX 1.x file in Windows-1252, a tag a line.
QByteArray sgml(const QString& corpo)
{
    // The header declares 1252 and the bytes are 1252, a tag per line, with LF ends.
    return emBytes(cabecalhoSgml("USASCII", "1252") + emLinhas(corpo), Bytes::Win1252);
}

// Expected account line for umaConta: the balance "0.00" is shown as 0,00, dated with saldo's
// default day.
const QString ContaComum = QStringLiteral("conta 0341|1234|56789-0|BRL|2025-03-01|2025-03-31|0,00|2025-03-31");

// Accents, a check number, a reference, a zone on every date.
QString corpoComum()
{
    // Has an ACCTTYPE that descrever never shows, and a day-only date with a zone (A2).
    return ofx(banco(resposta(extrato(
        "<BANKID>0341<BRANCHID>1234<ACCTID>56789-0<ACCTTYPE>CHECKING",
        trn("DEBIT", "20250305100000[-3:BRT]", "-12.50", "A1", "<CHECKNUM>000123<NAME>Pão de Açúcar<MEMO>Compra cartão")
            + trn("CREDIT", "20250306[-3:BRT]", "1500.00", "A2", "<REFNUM>R77<NAME>Salário"),
        saldo("1487.50", "20250331120000[-3:BRT]")))));
}

// Amounts are in Brazilian form, so "1500.00" becomes 1.500,00. A1's document is CHECKNUM with its
// zeros kept; A2 has no CHECKNUM, so its REFNUM is taken. A2 has no MEMO, hence the trailing empty
// field.
const QStringList EsperadoComum{
    "conta 0341|1234|56789-0|BRL|2025-03-01|2025-03-31|1.487,50|2025-03-31",
    "  A1|2025-03-05|-12,50|DEBIT|000123|Pão de Açúcar|Compra cartão",
    "  A2|2025-03-06|1.500,00|CREDIT|R77|Salário|",
};

QString iso(const QDate& d)
{
    // An invalid date gives an empty string, which is why "sem saldo" ends its account line with
    // "|".
    return d.toString(Qt::ISODate);
}

// One line per account, then one indented line per transaction in the order read. A missing
// balance is written "-".
QStringList descrever(const QList<ContaOfx>& contas)
{
    QStringList linhas;
    for (const ContaOfx& c : contas) {
        linhas << "conta " + QStringList{c.banco, c.agencia, c.conta, c.moeda, iso(c.inicio), iso(c.fim),
                                         c.saldo ? c.saldo->formatado() : "-", iso(c.dataSaldo)}.join('|');
        for (const LancamentoOfx& l : c.lancamentos)
            linhas << "  " + QStringList{l.fitid, iso(l.data), l.valor.formatado(), l.tipo, l.documento, l.nome, l.memo}.join('|');
    }
    return linhas;
}

// The line (from 1) of each occurrence of the tag, line ends being CRLF, LF or CR alone.
QList<int> linhasDe(const QByteArray& arquivo, const QByteArray& marca)
{
    QList<int> linhas;
    int linha = 1;
    for (qsizetype i = 0; i < arquivo.size(); ++i) {
        // A line ends at each LF, or at a CR not followed by LF, so CRLF counts once. mid past the
        // end is empty, so a final CR counts too. Only "<STMTTRN>" with its ">" matches;
        // "</STMTTRN>" and "<STMTTRNRS>" do not.
        if (arquivo.at(i) == '\n' || (arquivo.at(i) == '\r' && arquivo.mid(i + 1, 1) != "\n"))
            ++linha;
        else if (arquivo.mid(i, marca.size()) == marca)
            linhas << linha;
    }
    return linhas;
}

QDate diaEmSaoPaulo(const LancamentoOfxLido& lido, DatasLidas datas)
{
    if (datas == DatasLidas::ComoEscritas)
        return lido.dataHora.date();
    // The reader's date and time are taken as UTC and moved to São Paulo. For example, D2
    // "20250311013000[0:GMT]" is 01:30 UTC, which is 22:30 on the 10th at UTC-3, matching the
    // expected 2025-03-10.
    return QDateTime(lido.dataHora.date(), lido.dataHora.time(), QTimeZone::utc()).toTimeZone(QTimeZone("America/Sao_Paulo")).date();
}

// The base of the refused files, a line each: the body starts on line 11, <STMTTRN> is on 24.
QByteArrayList linhasParaRecusar()
{
    // The header ends in "\n\n", so the split gives 9 header lines, a blank tenth and an empty
    // trailing element.
    QByteArrayList linhas = paraWin1252(cabecalhoSgml("USASCII", "1252")).split('\n');
    linhas.removeLast();
    linhas << "<OFX>"                                                               // 11
           << "<BANKMSGSRSV1>" << "<STMTTRNRS>" << "<TRNUID>1" << "<STMTRS>"     // 12-15
           << "<CURDEF>BRL" << "<BANKACCTFROM>" << "<BANKID>341"                  // 16-18
           << "<ACCTID>12345-6" << "</BANKACCTFROM>" << "<BANKTRANLIST>"         // 19-21
           << "<DTSTART>20250301" << "<DTEND>20250331" << "<STMTTRN>"            // 22-24
           << "<TRNTYPE>DEBIT" << "<DTPOSTED>20250305" << "<TRNAMT>-10.00"       // 25-27
           << "<FITID>A1" << "</STMTTRN>" << "</BANKTRANLIST>" << "</STMTRS>"    // 28-31
           << "</STMTTRNRS>" << "</BANKMSGSRSV1>" << "</OFX>";                   // 32-34
    return linhas;
}

// The base with line `linha` (from 1) made this text; a removed line is left blank, so the
// others keep their numbers.
QByteArray recusavel(int linha, const QByteArray& texto)
{
    QByteArrayList linhas = linhasParaRecusar();
    // Index linha - 1 because lines count from 1; an empty text leaves an empty line, and the
    // later lines keep their numbers.
    linhas[linha - 1] = texto;
    // CRLF here, so the reported lines must be counted across CRLF ends.
    return linhas.join("\r\n");
}

// The base cut after `linha`, with `resto` the start of the next line.
QByteArray cortado(int linha, const QByteArray& resto = {})
{
    return linhasParaRecusar().mid(0, linha).join("\n") + "\n" + resto;
}

} // namespace

// casos feeds two data functions, so reading and the comparison with the independent reader run
// over the same rows.
class TesteLeituraOfx : public QObject
{
    Q_OBJECT

private:
    // Not a slot, so QTest does not run it as a test of its own.
    void casos();

private slots:
    void ler_data() { casos(); }
    void ler();
    void leitorIndependenteConcorda_data() { casos(); }
    void leitorIndependenteConcorda();
    void recusar_data();
    void recusar();
};

// A file each, with the accounts and transactions expected, how the independent reader gives its
// dates, and why that reader is not asked, when it cannot read the file.
void TesteLeituraOfx::casos()
{
    QTest::addColumn<QByteArray>("arquivo");
    QTest::addColumn<QStringList>("esperado");
    QTest::addColumn<DatasLidas>("datas");
    // ler uses only arquivo and esperado; leitorIndependenteConcorda uses arquivo, datas and
    // semLeitorIndependente.
    QTest::addColumn<QString>("semLeitorIndependente");

    const QString sgml1252 = cabecalhoSgml("USASCII", "1252");
    const QString sgmlUtf8 = cabecalhoSgml("UTF-8", "NONE");
    // The reason shared by both 2.x rows.
    const QString semAscii = "ofxparse decodifica como ASCII o OFX 2.x (não tem cabeçalho ENCODING) e recusa os acentos";

    // CRLF ends; linhasDe counts them the same way the reader is expected to.
    QTest::newRow("1.x Windows-1252, CRLF, folhas sem fechar")
        << emBytes(sgml1252 + emLinhas(corpoComum()), Bytes::Win1252, "\r\n") << EsperadoComum << DatasLidas::EmUtc << QString();
    QTest::newRow("1.x UTF-8, LF, folhas fechadas")
        << emBytes(sgmlUtf8 + emLinhas(folhasFechadas(corpoComum())), Bytes::Utf8) << EsperadoComum << DatasLidas::EmUtc << QString();
    QTest::newRow("1.x com o corpo numa linha só")
        << emBytes(sgml1252 + corpoComum(), Bytes::Win1252, "\r\n") << EsperadoComum << DatasLidas::EmUtc << QString();
    QTest::newRow("1.x com CR sozinho no fim das linhas")
        << emBytes(sgml1252 + emLinhas(corpoComum()), Bytes::Win1252, "\r") << EsperadoComum << DatasLidas::EmUtc << QString();
    QTest::newRow("2.x XML em UTF-8")
        << emBytes(cabecalhoXml("UTF-8") + emLinhas(folhasFechadas(corpoComum())), Bytes::Utf8) << EsperadoComum
        << DatasLidas::EmUtc << semAscii;
    QTest::newRow("2.x XML em windows-1252")
        << emBytes(cabecalhoXml("windows-1252") + emLinhas(folhasFechadas(corpoComum())), Bytes::Win1252) << EsperadoComum
        << DatasLidas::EmUtc << semAscii;
    // The header and the bytes disagree here and in the next row, yet the expected lines, accents
    // included, are the same as in the first row.
    QTest::newRow("cabeçalho 1252 sobre bytes UTF-8")
        << emBytes(sgml1252 + emLinhas(corpoComum()), Bytes::Utf8) << EsperadoComum << DatasLidas::EmUtc << QString();
    QTest::newRow("cabeçalho UTF-8 sobre bytes Windows-1252")
        << emBytes(sgmlUtf8 + emLinhas(corpoComum()), Bytes::Win1252) << EsperadoComum << DatasLidas::EmUtc
        << "ofxparse decodifica pelo cabeçalho e recusa os bytes que não são UTF-8";

    // XML entities are decoded, numeric ones too: "&#65;" gives A and "&#x42;" gives B. The dates
    // carry no zone, hence ComoEscritas.
    QTest::newRow("entidades no 2.x")
        << emBytes(cabecalhoXml("UTF-8")
                       + emLinhas(folhasFechadas(um("20250310", "-5.00", "E1", "<NAME>Farm&amp;cia &lt;24h&gt;<MEMO>Ref &quot;X&quot; &#65;&#x42; D&apos;O"))),
                   Bytes::Utf8)
        << QStringList{ContaComum, "  E1|2025-03-10|-5,00|OTHER||Farm&cia <24h>|Ref \"X\" AB D'O"} << DatasLidas::ComoEscritas << QString();
    // In 1.x, "&amp;", "&lt;" and "&gt;" are decoded, while a lone "&" and "&nbsp;" stay as
    // written.
    QTest::newRow("entidades e & solto no 1.x")
        << sgml(um("20250310", "-5.00", "E1", "<NAME>Farm&amp;cia &lt;24h&gt;<MEMO>M&M Doces & Cia &nbsp;"))
        << QStringList{ContaComum, "  E1|2025-03-10|-5,00|OTHER||Farm&cia <24h>|M&M Doces & Cia &nbsp;"} << DatasLidas::ComoEscritas << QString();

    // Both decimal marks are accepted, and a sign, surrounding blanks and a blank after the sign
    // are allowed. With a single point before three digits ("12.500", "1.000") the point is taken
    // as decimal, giving 12,50 and 1,00. ",99" gives 0,99.
    QTest::newRow("valores com vírgula, ponto, sinal e brancos")
        << sgml(ofx(banco(resposta(extrato(
               "<BANKID>0341<BRANCHID>1234<ACCTID>56789-0",
               trn("DEBIT", "20250301", "-1.234,56", "V1") + trn("CREDIT", "20250301", "1234.56", "V2")
                   + trn("DEBIT", "20250301", "-12,5", "V3") + trn("CREDIT", "20250301", "+50.00", "V4")
                   + trn("DEBIT", "20250301", "  -7.10  ", "V5") + trn("DEBIT", "20250301", "- 3,00", "V6")
                   + trn("CREDIT", "20250301", "1,234.56", "V7") + trn("CREDIT", "20250301", "12.500", "V8")
                   + trn("CREDIT", "20250301", "1.000", "V9") + trn("CREDIT", "20250301", ",99", "V10"),
               saldo("-1.234,56"))))))
        << QStringList{"conta 0341|1234|56789-0|BRL|2025-03-01|2025-03-31|-1.234,56|2025-03-31",
                       "  V1|2025-03-01|-1.234,56|DEBIT|||", "  V2|2025-03-01|1.234,56|CREDIT|||",
                       "  V3|2025-03-01|-12,50|DEBIT|||", "  V4|2025-03-01|50,00|CREDIT|||",
                       "  V5|2025-03-01|-7,10|DEBIT|||", "  V6|2025-03-01|-3,00|DEBIT|||",
                       "  V7|2025-03-01|1.234,56|CREDIT|||", "  V8|2025-03-01|12,50|CREDIT|||",
                       "  V9|2025-03-01|1,00|CREDIT|||", "  V10|2025-03-01|0,99|CREDIT|||"}
        << DatasLidas::ComoEscritas << QString();
    // With two points the value is whole thousands, giving 1.234.567,00, unlike V9's single point.
    QTest::newRow("milhares agrupados sem decimais")
        << sgml(um("20250301", "1.234.567", "M1"))
        << QStringList{ContaComum, "  M1|2025-03-01|1.234.567,00|OTHER|||"} << DatasLidas::ComoEscritas
        << "ofxparse não lê um valor com dois pontos de milhar (\"1.234.567\")";

    // BRC is expected as BRL. The empty BALAMT means no balance ("-") but the date stays. Without
    // BRANCHID the branch field is empty.
    QTest::newRow("moeda BRC, saldo vazio, sem agência")
        << sgml(ofx(banco(resposta(extrato("<BANKID>0001<ACCTID>998877-1", trn("DEBIT", "20250302", "-1.00", "B1"), saldo(""), "BRC")))))
        << QStringList{"conta 0001||998877-1|BRL|2025-03-01|2025-03-31|-|2025-03-31", "  B1|2025-03-02|-1,00|DEBIT|||"}
        << DatasLidas::ComoEscritas << "ofxparse recusa o arquivo inteiro por um <BALAMT> vazio";
    // With no LEDGERBAL at all, both the balance and its date are empty.
    QTest::newRow("sem saldo")
        << sgml(ofx(banco(resposta(extrato("<BANKID>0001<BRANCHID>0042<ACCTID>998877-1", trn("DEBIT", "20250302", "-1.00", "B1"), "")))))
        << QStringList{"conta 0001|0042|998877-1|BRL|2025-03-01|2025-03-31|-|", "  B1|2025-03-02|-1,00|DEBIT|||"}
        << DatasLidas::ComoEscritas << QString();

    const QString contaA = extrato("<BANKID>0001<BRANCHID>0042<ACCTID>111-1", trn("DEBIT", "20250302", "-1.00", "X1"), saldo("10.00"));
    const QString contaB = extrato("<BANKID>0237<BRANCHID>0099<ACCTID>222-2",
                                   trn("CREDIT", "20250303", "2.00", "X1") + trn("DEBIT", "20250304", "-3.00", "X2"), saldo("20.00"));
    QTest::newRow("duas contas em duas respostas")
        << sgml(ofx(banco(resposta(contaA) + resposta(contaB))))
        << QStringList{"conta 0001|0042|111-1|BRL|2025-03-01|2025-03-31|10,00|2025-03-31", "  X1|2025-03-02|-1,00|DEBIT|||",
                       "conta 0237|0099|222-2|BRL|2025-03-01|2025-03-31|20,00|2025-03-31", "  X1|2025-03-03|2,00|CREDIT|||",
                       "  X2|2025-03-04|-3,00|DEBIT|||"}
        << DatasLidas::ComoEscritas << QString();
    // A card statement has no BANKID or BRANCHID, so those fields come out empty; it is still read
    // as an account.
    const QString cartao = "<CREDITCARDMSGSRSV1><CCSTMTTRNRS><TRNUID>2" + Status
        + "<CCSTMTRS><CURDEF>BRL<CCACCTFROM><ACCTID>4111********1111</CCACCTFROM><BANKTRANLIST><DTSTART>20250301<DTEND>20250331"
        + trn("PAYMENT", "20250310", "-99.90", "C1", "<NAME>Loja") + "</BANKTRANLIST>" + saldo("-99.90")
        + "</CCSTMTRS></CCSTMTTRNRS></CREDITCARDMSGSRSV1>";
    // Accounts from different message sets come out in file order.
    QTest::newRow("conta e cartão de crédito")
        << sgml(ofx(banco(resposta(contaA)) + cartao))
        << QStringList{"conta 0001|0042|111-1|BRL|2025-03-01|2025-03-31|10,00|2025-03-31", "  X1|2025-03-02|-1,00|DEBIT|||",
                       "conta ||4111********1111|BRL|2025-03-01|2025-03-31|-99,90|2025-03-31", "  C1|2025-03-10|-99,90|PAYMENT||Loja|"}
        << DatasLidas::ComoEscritas << QString();

    // The zone's hours count, not its name; the day is São Paulo's, with its summer time of 2018.
    QTest::newRow("datas com fuso")
        << sgml(umaConta(
               trn("OTHER", "20250310220000[-03:EST]", "1.00", "D1") + trn("OTHER", "20250311013000[0:GMT]", "1.00", "D2")
                   + trn("OTHER", "20250311000000.000[-3:BRT]", "1.00", "D3") + trn("OTHER", "20180116003000[-2:BRST]", "1.00", "D4")
                   + trn("OTHER", "20250315235959.999[-3:BRT]", "1.00", "D5")))
        << QStringList{ContaComum, "  D1|2025-03-10|1,00|OTHER|||", "  D2|2025-03-10|1,00|OTHER|||",
                       "  D3|2025-03-11|1,00|OTHER|||", "  D4|2018-01-16|1,00|OTHER|||", "  D5|2025-03-15|1,00|OTHER|||"}
        << DatasLidas::EmUtc << QString();
    // Dates without a zone keep their written day; D3's fraction of a second changes nothing.
    QTest::newRow("datas sem fuso")
        << sgml(umaConta(
               trn("OTHER", "20250310", "1.00", "D1") + trn("OTHER", "20250310235959", "1.00", "D2")
                   + trn("OTHER", "20250311000000.123", "1.00", "D3")))
        << QStringList{ContaComum, "  D1|2025-03-10|1,00|OTHER|||", "  D2|2025-03-10|1,00|OTHER|||", "  D3|2025-03-11|1,00|OTHER|||"}
        << DatasLidas::ComoEscritas << QString();
    // A day without time is that day whatever the zone: it names no instant to move.
    QTest::newRow("fuso sem nome e dia sem hora com fuso")
        << sgml(umaConta(
               trn("OTHER", "20250311010000[-3]", "1.00", "D1") + trn("OTHER", "20250312[0:GMT]", "1.00", "D2")
                   + trn("OTHER", "20250313[+9:JST]", "1.00", "D3")))
        << QStringList{ContaComum, "  D1|2025-03-11|1,00|OTHER|||", "  D2|2025-03-12|1,00|OTHER|||", "  D3|2025-03-13|1,00|OTHER|||"}
        << DatasLidas::EmUtc
        << "ofxparse lê \"[-3]\" sem nome como GMT e leva o dia sem hora para a meia-noite do fuso";

    // The transaction's own NAME wins over the PAYEE's (N1); with only a PAYEE NAME, that one is
    // used (N2). CHECKNUM wins over REFNUM as the document.
    QTest::newRow("documento e nome do favorecido")
        << sgml(umaConta(
               trn("CHECK", "20250301", "-1.00", "N1", "<CHECKNUM>555<REFNUM>R1<NAME>Próprio<PAYEE><NAME>Outro<ADDR1>Rua A<CITY>São Paulo<STATE>SP<POSTALCODE>01000-000<PHONE>11</PAYEE>")
                   + trn("XFER", "20250301", "-2.00", "N2", "<REFNUM>R2<PAYEE><NAME>Fornecedor Ltda<ADDR1>Rua B<CITY>Rio<STATE>RJ<POSTALCODE>20000-000<PHONE>21</PAYEE><MEMO>TED")
                   + trn("FEE", "20250301", "-3.00", "N3")))
        << QStringList{ContaComum, "  N1|2025-03-01|-1,00|CHECK|555|Próprio|", "  N2|2025-03-01|-2,00|XFER|R2|Fornecedor Ltda|TED",
                       "  N3|2025-03-01|-3,00|FEE|||"}
        << DatasLidas::ComoEscritas << QString();

    // Text is kept as written: SQL, a lower-case "<script>", control characters and a tab. The
    // string is split after "\x01" and "\x07" because a C++ hex escape would otherwise swallow the
    // hex digits "B" and "C".
    QTest::newRow("texto hostil em NAME e MEMO")
        << sgml(umaConta(
               trn("DEBIT", "20250301", "-1.00", "H1", "<NAME>Robert'); DROP TABLE LANCAMENTOS;--<MEMO><script>alert(\"x\")</script>")
                   + trn("DEBIT", "20250301", "-2.00", "H2", QStringLiteral("<NAME>A\x01" "B\x07" "C\tD<MEMO>&lt;img src=x onerror=alert(1)&gt;"))
                   + trn("DEBIT", "20250301", "-3.00", "H3", "<NAME>Oferta<!> 50%<MEMO>Quem<? paga")))
        << QStringList{ContaComum, "  H1|2025-03-01|-1,00|DEBIT||Robert'); DROP TABLE LANCAMENTOS;--|<script>alert(\"x\")</script>",
                       QStringLiteral("  H2|2025-03-01|-2,00|DEBIT||A\x01" "B\x07" "C\tD|<img src=x onerror=alert(1)>"),
                       "  H3|2025-03-01|-3,00|DEBIT||Oferta<!> 50%|Quem<? paga"}
        << DatasLidas::ComoEscritas << QString();
}

void TesteLeituraOfx::ler()
{
    QFETCH(QByteArray, arquivo);
    QFETCH(QStringList, esperado);
    // Errors are not expected here; the refusals live in recusar.
    const QList<ContaOfx> contas = lerOfx(arquivo);
    QCOMPARE(descrever(contas), esperado);
    // Each transaction names the line of its own <STMTTRN>.
    QList<int> linhas;
    for (const ContaOfx& c : contas)
        for (const LancamentoOfx& l : c.lancamentos)
            linhas << l.numeroLinha;
    // Transactions are collected account by account in file order, which must match the order of
    // the <STMTTRN> lines found.
    QCOMPARE(linhas, linhasDe(arquivo, "<STMTTRN>"));
}

// Debian's python3-ofxparse reads the same file to the same amounts, FITIDs and days.
void TesteLeituraOfx::leitorIndependenteConcorda()
{
    QFETCH(QByteArray, arquivo);
    QFETCH(DatasLidas, datas);
    QFETCH(QString, semLeitorIndependente);
    // The row's text says why the independent reader cannot take this file.
    if (!semLeitorIndependente.isEmpty())
        QSKIP(qPrintable(semLeitorIndependente));
    QTemporaryDir pasta;
    const QString caminho = pasta.filePath("extrato.ofx");
    // The independent reader takes a path, so the bytes are written to a temporary directory that
    // lives until the end of the test.
    QVERIFY(gravarArquivo(caminho, arquivo));
    const OfxLido lido = lerOfxIndependente(caminho);
    // Any reader error fails the row and shows its text.
    QVERIFY2(lido.erro.isEmpty(), qPrintable(lido.erro));
    QStringList deles;
    for (const LancamentoOfxLido& l : lido.lancamentos)
        deles << QStringList{l.conta, l.fitid, l.centavos, iso(diaEmSaoPaulo(l, datas))}.join('|');
    QStringList nossos;
    for (const ContaOfx& c : lerOfx(arquivo))
        for (const LancamentoOfx& l : c.lancamentos)
            nossos << QStringList{c.conta, l.fitid, QString::number(l.valor.centavos()), iso(l.data)}.join('|');
    // Both lists are in reading order, so an extra, missing or reordered transaction fails too.
    QCOMPARE(deles, nossos);
}

void TesteLeituraOfx::recusar_data()
{
    QTest::addColumn<QByteArray>("arquivo");
    QTest::addColumn<int>("linha");
    // trecho is part of the message, not all of it.
    QTest::addColumn<QString>("trecho");

    QTest::newRow("vazio") << QByteArray(" \r\n") << 0 << "está vazio";
    QTest::newRow("CSV") << QByteArray("Data;Valor\n01/03/2025;10,00\n") << 1 << "não é um extrato OFX";
    QTest::newRow("página HTML") << QByteArray("<html><body>Sessão expirada</body></html>") << 1 << "não é um extrato OFX";
    QTest::newRow("só o cabeçalho") << cortado(9) << 9 << "sem o extrato (<OFX>) depois do cabeçalho";
    QTest::newRow("cortado depois de um valor") << cortado(27) << 27 << "acaba com <STMTTRN> (linha 24) sem fechar";
    QTest::newRow("cortado no meio de uma marca") << cortado(27, "<FIT") << 28 << "no meio de uma marca";
    const QByteArray xml = emBytes(cabecalhoXml("UTF-8") + emLinhas(folhasFechadas(corpoComum())), Bytes::Utf8);
    QTest::newRow("2.x cortado") << xml.left(xml.indexOf("</STMTTRN>")) << 60 << "acaba com <STMTTRN> (linha 46) sem fechar";
    QTest::newRow("lançamento sem fechar") << recusavel(29, "") << 30 << "</BANKTRANLIST> vem antes de fechar <STMTTRN> (linha 24)";
    QTest::newRow("fechamento sem abertura") << recusavel(20, "</BANKACCTFROM></BANKACCTFROM>") << 20 << "</BANKACCTFROM> fecha o que não foi aberto";
    QTest::newRow("sem TRNAMT") << recusavel(27, "") << 24 << "o lançamento não tem valor (<TRNAMT>)";
    // The tag with no value counts as missing.
    QTest::newRow("TRNAMT vazio") << recusavel(27, "<TRNAMT>") << 24 << "o lançamento não tem valor (<TRNAMT>)";
    QTest::newRow("sem DTPOSTED") << recusavel(26, "") << 24 << "o lançamento não tem data (<DTPOSTED>)";
    QTest::newRow("valor com letras") << recusavel(27, "<TRNAMT>12,00 BRL") << 27 << "\"12,00 BRL\", que não é um número";
    QTest::newRow("valor de vírgulas trocadas") << recusavel(27, "<TRNAMT>12,34,56") << 27 << "não é um número";
    QTest::newRow("valor com dois sinais") << recusavel(27, "<TRNAMT>--5.00") << 27 << "não é um número";
    // "12.500" reads as 12,50 in casos; here the third decimal is not zero and the value is
    // refused.
    QTest::newRow("valor com fração de centavo") << recusavel(27, "<TRNAMT>10.005") << 27 << "com frações de centavo";
    // Fourteen digits before the point.
    QTest::newRow("valor grande demais") << recusavel(27, "<TRNAMT>12345678901234.00") << 27 << "passa do maior valor";
    QTest::newRow("saldo que não é número") << recusavel(31, "<LEDGERBAL><BALAMT>N/D<DTASOF>20250331</LEDGERBAL></STMTRS>") << 31 << "\"N/D\", que não é um número";
    QTest::newRow("30 de fevereiro") << recusavel(26, "<DTPOSTED>20250230") << 26 << "\"20250230\", que não é uma data que exista";
    QTest::newRow("hora 25") << recusavel(26, "<DTPOSTED>20250305250000[-3:BRT]") << 26 << "que não é uma data que exista";
    QTest::newRow("data em outro formato") << recusavel(26, "<DTPOSTED>05/03/2025") << 26 << "não está no formato AAAAMMDD";
    // Offset -19.
    QTest::newRow("fuso que não existe") << recusavel(26, "<DTPOSTED>20250305120000[-19:XYZ]") << 26 << "fuso horário que não existe";
    QTest::newRow("mês 13 no início do período") << recusavel(22, "<DTSTART>20251301") << 22 << "não é uma data que exista";
    QTest::newRow("conta sem ACCTID") << recusavel(19, "") << 15 << "falta <ACCTID>";
    QTest::newRow("OFX sem extrato")
        << emBytes(cabecalhoSgml("USASCII", "1252") + emLinhas(ofx("")), Bytes::Win1252) << 11 << "não tem extrato de conta";
}

void TesteLeituraOfx::recusar()
{
    QFETCH(QByteArray, arquivo);
    QFETCH(int, linha);
    QFETCH(QString, trecho);
    // The read goes in as a callable, with the line and the message part it must refuse with.
    conferirRecusa([&] { lerOfx(arquivo); }, linha, trecho);
}

// No widgets are needed, so a core application is enough.
QTEST_GUILESS_MAIN(TesteLeituraOfx)
#include "tst_leituraofx.moc"
