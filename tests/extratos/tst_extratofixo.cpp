/*
 * Tests the fixed-width statement reader lerExtratoFixo by building files with the helpers
 * extratoFixo, arquivoFixo, resumoFixo and vendaFixa, reading them back and comparing both sides
 * through descrever. It covers round trips with CRLF and LF endings, the split of a summary's net
 * amount over its sales, summaries without sales and rejected sales, and an empty statement. It
 * also runs a table of broken files, each checked by conferirRecusa for the line number and a
 * fragment of the message. The last checks drive the reader with another LayoutFixo table and the
 * content fingerprint impressaoDoArquivo.
 */
#include "ErroExtrato.h"
#include "ExtratosTeste.h"
#include "ImpressaoArquivo.h"
#include "LeituraExtratoFixo.h"

#include <QTest>

namespace {

using T = TipoLinhaExtrato;

// Two single sales: header (1), summary (2), sale (3), summary (4), sale (5), trailer (6).
QByteArray duasVendas()
{
    QList<LinhaExtrato> linhas{
        linhaExtrato(T::Venda, "VISA", dia(10, 3), dia(9, 4), {}, "150,00", "146,25", 1, 1, "A1B2C3", "000123"),
        linhaExtrato(T::Venda, "ELO", dia(11, 3), dia(10, 4), {}, "89,90", "87,02", 1, 1, "Z9", "000124"),
    };
    // recusas_data splits this file on '\n' and patches it by line and position with
    // trocarNaLinha, so the record order above is what the line numbers in those rows point at.
    return extratoFixo(3, linhas);
}

} // namespace

// Qt Test runs each private slot as a test; a slot with a _data twin runs once per row added there
// and reads that row's columns by name with QFETCH.
class TesteExtratoFixo : public QObject
{
    Q_OBJECT
private slots:
    void idaEVolta_data();
    void idaEVolta();
    void liquidoDoResumoPartilhadoEntreAsVendas();
    void resumoSemVendasEVendaRejeitada();
    void extratoSemMovimento();
    void recusas_data();
    void recusas();
    void outroLayoutNoMesmoLeitor();
    void impressaoDoConteudo();
};

void TesteExtratoFixo::idaEVolta_data()
{
    // The option is written into the header; the rows use 3 for sales, 4 for payments and
    // chargebacks, and 6 for advances.
    QTest::addColumn<int>("opcao");
    QTest::addColumn<QList<LinhaExtrato>>("linhas");
    // Amounts with thousands separators, and a smallest sale of 0,01 whose net is 0,00.
    QTest::newRow("vendas à vista")
        << 3 << QList<LinhaExtrato>{
               linhaExtrato(T::Venda, "VISA", dia(10, 3), dia(9, 4), {}, "1.234,56", "1.203,70", 1, 1, "A1B2C3", "000123"),
               linhaExtrato(T::Venda, "MASTERCARD", dia(31, 1), dia(3, 3), {}, "0,01", "0,00", 1, 1, "777", "9"),
           };
    // The acquirer rounds a plan on its first installment: 100,00 in three is 33,34 + 33,33 + 33,33.
    QTest::newRow("venda parcelada, o centavo a mais na primeira")
        << 3 << QList<LinhaExtrato>{
               linhaExtrato(T::Venda, "ELO", dia(10, 3), dia(9, 4), {}, "33,34", "32,51", 1, 3, "123456", "654321"),
               linhaExtrato(T::Venda, "ELO", dia(10, 3), dia(9, 5), {}, "33,33", "32,50", 2, 3, "123456", "654321"),
               linhaExtrato(T::Venda, "ELO", dia(10, 3), dia(9, 6), {}, "33,33", "32,50", 3, 3, "123456", "654321"),
           };
    // The CABAL line uses the leap day 29/02/2024 and a gross amount with thirteen integer digits,
    // to reach the wide end of the amount fields.
    QTest::newRow("pagamentos, pagos no dia previsto")
        << 4 << QList<LinhaExtrato>{
               linhaExtrato(T::Pagamento, "VISA", dia(10, 2), dia(12, 3), dia(12, 3), "250,00", "243,75", 2, 4, "AB12", "100200"),
               linhaExtrato(T::Pagamento, "CABAL", dia(28, 2, 2024), dia(29, 2, 2024), dia(29, 2, 2024), "9.999.999.999,99",
                            "9.999.999.000,00", 1, 1, "X", "1"),
           };
    // Both amounts are negative, so the sign field is exercised on the minus side.
    QTest::newRow("estorno debitado nos pagamentos")
        << 4 << QList<LinhaExtrato>{
               linhaExtrato(T::Estorno, "MASTERCARD", dia(2, 3), dia(12, 3), dia(12, 3), "-80,00", "-78,00", 1, 1, "C0FFEE", "000777"),
           };
    // The payment date is earlier than the forecast date, as in an advance.
    QTest::newRow("antecipação")
        << 6 << QList<LinhaExtrato>{
               linhaExtrato(T::Antecipacao, "VISA", dia(10, 3), dia(9, 5), dia(12, 3), "33,33", "31,90", 2, 3, "123456", "654321"),
               linhaExtrato(T::Antecipacao, "ELO", dia(1, 3), dia(31, 3), dia(13, 3), "500,00", "480,15", 1, 1, "Q1", "22"),
           };
    // The debit record names no brand.
    QTest::newRow("débito contra um resumo antecipado")
        << 6 << QList<LinhaExtrato>{
               linhaExtrato(T::Antecipacao, "VISA", dia(10, 3), dia(9, 5), dia(12, 3), "33,33", "31,90", 2, 3, "123456", "654321"),
               linhaExtrato(T::Estorno, "", dia(10, 3), dia(9, 5), dia(14, 3), "-50,00", "-48,50", 1, 1, "654", "000321"),
           };
}

void TesteExtratoFixo::idaEVolta()
{
    QFETCH(int, opcao);
    QFETCH(QList<LinhaExtrato>, linhas);
    const QByteArray arquivo = extratoFixo(opcao, linhas);
    // descrever turns each line into text, so a mismatch shows which field differs.
    QCOMPARE(descrever(lerExtratoFixo(arquivo)), descrever(linhas));
    // The same file with CRLF turned into LF must give the same lines, so the reader accepts both
    // line endings.
    QCOMPARE(descrever(lerExtratoFixo(QByteArray(arquivo).replace("\r\n", "\n"))), descrever(linhas));
}

// Each sale gets the summary's net in proportion to its gross amount, and the shares add up to it.
void TesteExtratoFixo::liquidoDoResumoPartilhadoEntreAsVendas()
{
    // The summary's brand and forecast date are not written into the sales, yet the expected lines
    // carry VISA and 09/04. The sales take them from their summary.
    const LinhaExtrato resumo = linhaExtrato(T::Venda, "VISA", dia(10, 3), dia(9, 4), {}, "300,00", "290,00", 1, 1, "", "");
    // The number 7 links each sale to its summary; a sale under another number is refused, as the
    // "venda de outro resumo" row of recusas_data shows.
    QList<QByteArray> registros{resumoFixo(resumo, 7)};
    for (const char* nsu : {"1", "2", "3"})
        registros << vendaFixa(linhaExtrato(T::Venda, "", dia(10, 3), {}, {}, "100,00", "0", 1, 1, "A", QLatin1String(nsu)), 7);

    const QList<LinhaExtrato> lidas = lerExtratoFixo(arquivoFixo(3, registros));
    // 290,00 split over three equal grosses gives 96,666… each. The expected shares are 96,67 +
    // 96,66 + 96,67, which add up to exactly 290,00. The lines read are 3 to 5, after the header
    // (1) and the summary (2).
    QCOMPARE(descrever(lidas), (QStringList{
        descrever(linhaExtrato(T::Venda, "VISA", dia(10, 3), dia(9, 4), {}, "100,00", "96,67", 1, 1, "A", "1")).replace("linha 0", "linha 3"),
        descrever(linhaExtrato(T::Venda, "VISA", dia(10, 3), dia(9, 4), {}, "100,00", "96,66", 1, 1, "A", "2")).replace("linha 0", "linha 4"),
        descrever(linhaExtrato(T::Venda, "VISA", dia(10, 3), dia(9, 4), {}, "100,00", "96,67", 1, 1, "A", "3")).replace("linha 0", "linha 5"),
    }));
}

// A summary with no sale under it (the later installments of a plan) is a line itself; a rejected
// sale is none, and the accepted one beside it takes the whole summary.
void TesteExtratoFixo::resumoSemVendasEVendaRejeitada()
{
    LinhaExtrato segundaParcela = linhaExtrato(T::Venda, "ELO", dia(10, 3), dia(9, 5), {}, "33,33", "32,50", 2, 3, "", "");
    const LinhaExtrato aceita = linhaExtrato(T::Venda, "VISA", dia(11, 3), dia(10, 4), {}, "60,00", "58,20", 1, 1, "OK1", "11");
    const LinhaExtrato rejeitada = linhaExtrato(T::Venda, "VISA", dia(11, 3), dia(10, 4), {}, "40,00", "0", 1, 1, "NO2", "12");

    // Lines: header 1, summary 2, summary 3, rejected sale 4, accepted sale 5. The third argument
    // of vendaFixa, given only to the rejected one, is what makes the reader drop that record.
    const QList<LinhaExtrato> lidas = lerExtratoFixo(arquivoFixo(3, {
        resumoFixo(segundaParcela, 1),
        resumoFixo(aceita, 2),
        vendaFixa(rejeitada, 2, "045"),
        vendaFixa(aceita, 2),
    }));
    segundaParcela.numeroLinha = 2;
    // The accepted sale keeps the whole summary: gross 60,00 and net 58,20, with no share taken by
    // the rejected 40,00.
    LinhaExtrato esperada = aceita;
    esperada.numeroLinha = 5;
    QCOMPARE(descrever(lidas), descrever({segundaParcela, esperada}));
}

void TesteExtratoFixo::extratoSemMovimento()
{
    // A file with only a header and a trailer is no error; it yields an empty list.
    QVERIFY(lerExtratoFixo(arquivoFixo(4, {})).isEmpty());
}

void TesteExtratoFixo::recusas_data()
{
    // linha is the line the error must name, 0 for a fault of the whole file; trecho is a fragment
    // the message must contain.
    QTest::addColumn<QByteArray>("arquivo");
    QTest::addColumn<int>("linha");
    QTest::addColumn<QString>("trecho");

    const QByteArray base = duasVendas();
    // Splitting on '\n' leaves the '\r' at the end of each piece, so joining with '\n' rebuilds
    // the CRLF file.
    QList<QByteArray> linhas = base.split('\n');
    const LinhaExtrato venda = linhaExtrato(T::Venda, "VISA", dia(10, 3), dia(9, 4), {}, "10,00", "9,70", 1, 1, "A", "1");

    QTest::newRow("vazio") << QByteArray() << 0 << "vazio";
    QTest::newRow("sem trailer") << QByteArray(base).chopped(252) << 5 << "sem o trailer";
    QTest::newRow("sem cabeçalho") << linhas.mid(1).join('\n') << 1 << "não começa pelo cabeçalho";
    QList<QByteArray> curta = linhas;
    curta[2].remove(100, 1);
    QTest::newRow("linha com um caractere a menos") << curta.join('\n') << 3 << "tem 249 caracteres";
    QList<QByteArray> comBranco = linhas;
    comBranco.insert(3, "\r");
    QTest::newRow("linha em branco no meio") << comBranco.join('\n') << 4 << "tem 0 caracteres";
    // Position 1 of each record holds its record type.
    QTest::newRow("tipo de registro desconhecido") << trocarNaLinha(base, 4, 1, "8") << 4 << "tipo de registro \"8\"";
    QTest::newRow("31 de fevereiro na data da venda") << trocarNaLinha(base, 3, 38, "20250231") << 3 << "a data da venda (posições 38 a 45) tem \"20250231\"";
    QTest::newRow("30 de fevereiro na data prevista") << trocarNaLinha(base, 2, 32, "250230") << 2 << "data prevista de pagamento";
    QTest::newRow("mês 13") << trocarNaLinha(base, 5, 38, "20251301") << 5 << "não é uma data";
    // The gross amount's sign sits at position 44 in a summary and at 46 in a sale, and it must be
    // '+' or '-'.
    QTest::newRow("sinal que não é + nem -") << trocarNaLinha(base, 2, 44, " ") << 2 << "o sinal do valor bruto (posição 44)";
    QTest::newRow("sinal do valor da venda") << trocarNaLinha(base, 5, 46, "*") << 5 << "o sinal do valor bruto (posição 46)";
    QTest::newRow("letra no código da bandeira") << trocarNaLinha(base, 4, 185, "0A1") << 4 << "a bandeira (posições 185 a 187) tem \"0A1\"";
    QTest::newRow("letra no valor") << trocarNaLinha(base, 3, 50, "O") << 3 << "o valor bruto";
    QTest::newRow("parcela com letra") << trocarNaLinha(base, 5, 60, "0X") << 5 << "a parcela";
    QTest::newRow("trailer conta a mais") << trocarNaLinha(base, 6, 2, "00000000005") << 6 << "há 5 registros, mas há 4";
    QTest::newRow("trailer conta a menos") << trocarNaLinha(base, 6, 2, "00000000003") << 6 << "há 3 registros, mas há 4";
    // A record appended after the trailer is reported at its own line, 7.
    QTest::newRow("registro depois do trailer") << base + resumoFixo(venda, 9) + "\r\n" << 7 << "depois do trailer";
    QTest::newRow("opção de extrato desconhecida") << trocarNaLinha(base, 1, 48, "05") << 1 << "opção de extrato 5";
    QTest::newRow("segundo cabeçalho") << arquivoFixo(3, {cabecalhoFixo(3)}) << 2 << "segundo cabeçalho";
    QTest::newRow("venda sem resumo") << arquivoFixo(3, {vendaFixa(venda, 1)}) << 2 << "depois de um resumo";
    // The sale names summary 2 while the only summary before it is 1.
    QTest::newRow("venda de outro resumo") << arquivoFixo(3, {resumoFixo(venda, 1), vendaFixa(venda, 2)}) << 3 << "é do resumo 2";
}

void TesteExtratoFixo::recusas()
{
    QFETCH(QByteArray, arquivo);
    QFETCH(int, linha);
    QFETCH(QString, trecho);
    // The lambda defers the read so conferirRecusa can run it and inspect the error it raises.
    conferirRecusa([&] { lerExtratoFixo(arquivo); }, linha, trecho);
}

// Another acquirer's layout of the same shape is another table: narrower records, other
// positions, 18-digit amounts.
void TesteExtratoFixo::outroLayoutNoMesmoLeitor()
{
    using C = CampoFixo;
    using F = FormatoCampo;
    // Records of 60 characters. Each field is given as field, starting position, length and
    // format. Then come the header option mapped to a line type (1 is a payment) and the brand
    // code mapped to a name (10 is ELO).
    const LayoutFixo outro{
        60,
        1,
        {
            {'H', PapelRegistro::Cabecalho, {{C::OpcaoExtrato, 2, 2, F::Numero}}},
            {'R', PapelRegistro::Resumo,
             {{C::Bandeira, 2, 3, F::Numero},
              {C::DataPrevista, 5, 8, F::DataAAAAMMDD},
              {C::ValorBruto, 13, 19, F::ValorComSinal},
              {C::ValorLiquido, 32, 19, F::ValorComSinal}}},
            {'D', PapelRegistro::Detalhe,
             {{C::DataVenda, 2, 8, F::DataAAAAMMDD}, {C::ValorBruto, 10, 19, F::ValorComSinal}, {C::Nsu, 29, 10, F::Texto}}},
            {'T', PapelRegistro::Trailer, {{C::TotalRegistros, 2, 6, F::Numero}}},
        },
        {{1, TipoLinhaExtrato::Pagamento}},
        {{10, QStringLiteral("ELO")}},
    };
    // Builds header, one summary, one detail and a trailer counting those two records, each padded
    // with spaces to 60 and ended by LF. The summary's gross amount is the only part that varies.
    const auto arquivo = [](const QByteArray& brutoDoResumo) {
        QByteArray texto;
        // In the summary, brand "010" starts at 2, forecast date 20250409 at 5, gross at 13 and
        // net at 32. Each amount is a sign plus 18 digits, so +…9700 is 97,00.
        for (const QByteArray& linha : {QByteArray("H01"), "R01020250409" + brutoDoResumo + "+000000000000009700",
                                        QByteArray("D20250310+000000000000010000NSU0000001"), QByteArray("T000002")})
            texto += linha.leftJustified(60, ' ') + '\n';
        return texto;
    };
    QCOMPARE(descrever(lerExtratoFixo(arquivo("+000000000000010000"), outro)),
             QStringList{descrever(linhaExtrato(T::Pagamento, "ELO", dia(10, 3), dia(9, 4), dia(9, 4), "100,00", "97,00", 1, 1, "",
                                                "NSU0000001"))
                             .replace("linha 0", "linha 3")});
    conferirRecusa([&] { lerExtratoFixo(arquivo("+100000000000000000"), outro); }, 2, "maior valor que o programa guarda");
}

void TesteExtratoFixo::impressaoDoConteudo()
{
    // The fingerprint of "abc" is the well-known SHA-256 digest of that text, in lowercase hex.
    QCOMPARE(impressaoDoArquivo("abc"), QByteArray("ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad"));
    const QByteArray arquivo = duasVendas();
    // A separate copy of the bytes gives the same fingerprint, so only the content counts.
    QCOMPARE(impressaoDoArquivo(QByteArray(arquivo)), impressaoDoArquivo(arquivo));
    QVERIFY(impressaoDoArquivo(trocarNaLinha(arquivo, 3, 58, "1")) != impressaoDoArquivo(arquivo));
}

// Builds main with a non-GUI application object; the .moc include is needed because Q_OBJECT is
// declared in this .cpp.
QTEST_GUILESS_MAIN(TesteExtratoFixo)
#include "tst_extratofixo.moc"
