/*
 * Writes one bank account's statement as OFX 1.x text for the demo. The header block and the
 * signon and statement wrappers are fixed; each transaction in conta.lancamentos becomes one
 * STMTTRN block, and the closing balance is written only when one is set. The helpers format days,
 * amounts and free texts the way those tags expect, and the joined lines are converted to
 * Windows-1252 at the end.
 */
#include "EscritaOfx.h"

#include "Win1252.h"

#include <QStringList>

namespace {

QString dia(const QDate& data)
{
    return data.toString(QStringLiteral("yyyyMMdd"));
}

// The sign is written on its own and the digits come from the absolute cents: -12345 gives
// "-123.45" and -5 gives "-0.05", where dividing -5 directly would lose the minus in a zero
// integer part.
QString valor(Dinheiro quantia)
{
    const qint64 centavos = quantia.centavos();
    return QStringLiteral("%1%2.%3")
        .arg(centavos < 0 ? QStringLiteral("-") : QString())
        .arg(qAbs(centavos) / 100)
        .arg(qAbs(centavos) % 100, 2, 10, QLatin1Char('0'));
}

QString texto(QString t)
{
    // The ampersand is replaced first, so that the ampersands of the &lt; and &gt; added next are
    // not escaped a second time.
    return t.replace(QLatin1Char('&'), QLatin1String("&amp;")).replace(QLatin1Char('<'), QLatin1String("&lt;")).replace(QLatin1Char('>'), QLatin1String("&gt;"));
}

} // namespace

QByteArray textoOfx(const ContaOfx& conta)
{
    // The empty string after the nine header lines becomes the blank line that separates the SGML
    // headers from the <OFX> body; DTSERVER takes the statement's last day.
    QStringList l{QStringLiteral("OFXHEADER:100"), QStringLiteral("DATA:OFXSGML"), QStringLiteral("VERSION:102"),
                  QStringLiteral("SECURITY:NONE"), QStringLiteral("ENCODING:USASCII"), QStringLiteral("CHARSET:1252"),
                  QStringLiteral("COMPRESSION:NONE"), QStringLiteral("OLDFILEUID:NONE"), QStringLiteral("NEWFILEUID:NONE"), QString(),
                  QStringLiteral("<OFX>"), QStringLiteral("<SIGNONMSGSRSV1>"), QStringLiteral("<SONRS>"), QStringLiteral("<STATUS>"),
                  QStringLiteral("<CODE>0"), QStringLiteral("<SEVERITY>INFO"), QStringLiteral("</STATUS>"),
                  QStringLiteral("<DTSERVER>") + dia(conta.fim), QStringLiteral("<LANGUAGE>POR"), QStringLiteral("</SONRS>"),
                  QStringLiteral("</SIGNONMSGSRSV1>"), QStringLiteral("<BANKMSGSRSV1>"), QStringLiteral("<STMTTRNRS>"),
                  QStringLiteral("<TRNUID>1"), QStringLiteral("<STATUS>"), QStringLiteral("<CODE>0"), QStringLiteral("<SEVERITY>INFO"),
                  QStringLiteral("</STATUS>"), QStringLiteral("<STMTRS>"), QStringLiteral("<CURDEF>") + conta.moeda,
                  QStringLiteral("<BANKACCTFROM>"), QStringLiteral("<BANKID>") + texto(conta.banco),
                  QStringLiteral("<BRANCHID>") + texto(conta.agencia), QStringLiteral("<ACCTID>") + texto(conta.conta),
                  QStringLiteral("<ACCTTYPE>CHECKING"), QStringLiteral("</BANKACCTFROM>"), QStringLiteral("<BANKTRANLIST>"),
                  QStringLiteral("<DTSTART>") + dia(conta.inicio), QStringLiteral("<DTEND>") + dia(conta.fim)};
    for (const LancamentoOfx& t : conta.lancamentos) {
        l << QStringLiteral("<STMTTRN>") << QStringLiteral("<TRNTYPE>") + t.tipo << QStringLiteral("<DTPOSTED>") + dia(t.data)
          << QStringLiteral("<TRNAMT>") + valor(t.valor) << QStringLiteral("<FITID>") + texto(t.fitid);
        // CHECKNUM appears only for transactions that carry a document number; the others go
        // straight from FITID to NAME.
        if (!t.documento.isEmpty())
            l << QStringLiteral("<CHECKNUM>") + texto(t.documento);
        l << QStringLiteral("<NAME>") + texto(t.nome) << QStringLiteral("<MEMO>") + texto(t.memo) << QStringLiteral("</STMTTRN>");
    }
    l << QStringLiteral("</BANKTRANLIST>");
    // A statement without a balance simply has no LEDGERBAL block, and DTASOF is read only inside
    // it.
    if (conta.saldo)
        l << QStringLiteral("<LEDGERBAL>") << QStringLiteral("<BALAMT>") + valor(*conta.saldo)
          << QStringLiteral("<DTASOF>") + dia(conta.dataSaldo) << QStringLiteral("</LEDGERBAL>");
    l << QStringLiteral("</STMTRS>") << QStringLiteral("</STMTTRNRS>") << QStringLiteral("</BANKMSGSRSV1>") << QStringLiteral("</OFX>")
      << QString();
    // The trailing empty string makes the text end with a CRLF after </OFX>, and paraWin1252 gives
    // the bytes the CHARSET:1252 header declares.
    return paraWin1252(l.join(QStringLiteral("\r\n")));
}
