/*
 * Tests reading statements from CSV with lerExtratoCsv and from XLSX with lerExtratoXlsx, under a
 * LayoutExtrato that maps columns to fields. It also covers the previews primeirasLinhasCsv and
 * primeirasLinhasXlsx and the day-number conversion dataDoNumeroDeSerie. linhasDoPortal gives the
 * expected lines and celulasDoPortal renders them as the portal's cells. portalCom patches a
 * single cell to build each rejected CSV. XLSX input is written either by Planilha with gravarXlsx
 * or by hand from partesXlsx and zip, and every refusal goes through conferirRecusa.
 */
#include "ArquivoTeste.h"
#include "ErroExtrato.h"
#include "EscritorXlsx.h"
#include "ExtratosTeste.h"
#include "LeituraExtratoTabela.h"
#include "Planilha.h"
#include "Xlsx.h"

#include <QTemporaryDir>
#include <QTest>

// Needed so CodificacaoTexto can be a QTest data column and be read back with QFETCH.
Q_DECLARE_METATYPE(CodificacaoTexto)

namespace {

using T = TipoLinhaExtrato;

// The order here matches the column order in layoutDoPortal and the cells in celulasDoPortal. The
// column numbers in portalCom index this list: 0 is the sale date and 10 the NSU.
const QStringList Titulos{
    "Data da venda", "Tipo", "Bandeira", "Valor bruto", "Taxa", "Valor líquido", "Parcela", "Previsão", "Pagamento", "Autorização", "NSU"};

// layoutDoPortal inverts this map, so reading turns each text back into its type.
const QMap<T, QString> TextosDosTipos{
    {T::Venda, "Venda à vista"}, {T::Pagamento, "Crédito"}, {T::Antecipacao, "Antecipação"}, {T::Estorno, "Cancelamento"}};

// A portal's export with a title line, in the columns of Titulos.
LayoutExtrato layoutDoPortal()
{
    LayoutExtrato layout;
    const QList<ColunaExtrato> ordem{ColunaExtrato::DataVenda, ColunaExtrato::Tipo, ColunaExtrato::Bandeira,
                                     ColunaExtrato::ValorBruto, ColunaExtrato::Taxa, ColunaExtrato::ValorLiquido,
                                     ColunaExtrato::ParcelaDeTotal, ColunaExtrato::DataPrevista, ColunaExtrato::DataPagamento,
                                     ColunaExtrato::Autorizacao, ColunaExtrato::Nsu};
    // Columns are zero-based here, while the error messages count from 1, as in "a coluna 1 (data
    // da venda)".
    for (int i = 0; i < ordem.size(); ++i)
        layout.colunas.insert(ordem.at(i), i);
    for (auto [tipo, texto] : TextosDosTipos.asKeyValueRange())
        layout.tiposPorTexto.insert(texto, tipo);
    layout.linhasIgnoradas = 1;
    return layout;
}

// Lines with accents in their type texts, an authorization holding the separator and a quote,
// a chargeback, a plan and amounts with thousands; their lines set from 2 on.
QList<LinhaExtrato> linhasDoPortal()
{
    QList<LinhaExtrato> linhas{
        linhaExtrato(T::Venda, "VISA", dia(10, 3), dia(9, 4), {}, "1.234,56", "1.203,70", 1, 1, "A;B\"1", "000123"),
        linhaExtrato(T::Antecipacao, "ELO", dia(1, 2), dia(3, 4), dia(12, 3), "33,34", "31,74", 1, 3, "X7", "88"),
        linhaExtrato(T::Estorno, "MASTERCARD", dia(28, 2, 2024), dia(29, 2, 2024), dia(29, 2, 2024), "-80,00", "-78,00", 2, 6, "Z", "9"),
        linhaExtrato(T::Pagamento, "CABAL", dia(31, 12, 2024), dia(30, 1), dia(30, 1), "0,99", "0,97", 1, 1, "", "1"),
    };
    for (int i = 0; i < linhas.size(); ++i)
        linhas[i].numeroLinha = i + 2;
    return linhas;
}

QString valor(Dinheiro v, QChar marcaDecimal)
{
    // formatado uses '.' for thousands and ',' for decimals ("1.234,56"). With a '.' decimal mark
    // both are swapped in one pass, giving "1,234.56".
    QString texto = v.formatado();
    if (marcaDecimal == QLatin1Char('.'))
        for (QChar& c : texto)
            c = c == QLatin1Char('.') ? QLatin1Char(',') : c == QLatin1Char(',') ? QLatin1Char('.') : c;
    return texto;
}

QList<QStringList> celulasDoPortal(QChar marcaDecimal = QLatin1Char(','))
{
    QList<QStringList> celulas{Titulos};
    // An empty QDate, such as a sale's payment date, formats as an empty string, so that cell
    // stays blank.
    for (const LinhaExtrato& l : linhasDoPortal())
        celulas << QStringList{l.dataVenda.toString("dd/MM/yyyy"), TextosDosTipos.value(l.tipo), l.bandeira,
                               valor(l.valorBruto, marcaDecimal), valor(l.taxa, marcaDecimal), valor(l.valorLiquido, marcaDecimal),
                               QStringLiteral("%1/%2").arg(l.parcela).arg(l.totalParcelas), l.dataPrevista.toString("dd/MM/yyyy"),
                               l.dataPagamento.toString("dd/MM/yyyy"), l.autorizacao, l.nsu};
    return celulas;
}

// The portal's export with cells of a data line (from 2) changed: column -> text.
QByteArray portalCom(int linha, const QMap<int, QString>& trocas)
{
    QList<QStringList> celulas = celulasDoPortal();
    for (auto [coluna, texto] : trocas.asKeyValueRange())
        celulas[linha - 1][coluna] = texto;
    // Written with ';' and UTF-8, the form csvRecusas reads apart from the encoding it sets per
    // row.
    return arquivoCsv(celulas, QLatin1Char(';'), CodificacaoTexto::Utf8);
}

} // namespace

class TesteExtratoTabela : public QObject
{
    Q_OBJECT
private slots:
    void csvIdaEVolta_data();
    void csvIdaEVolta();
    void csvColunasSeparadas();
    void csvRecusas_data();
    void csvRecusas();
    void xlsxDaPlanilhaDoPrograma();
    void xlsxFeitoAMao();
    void numerosDeSerie_data();
    void numerosDeSerie();
    void xlsxRecusas_data();
    void xlsxRecusas();
};

void TesteExtratoTabela::csvIdaEVolta_data()
{
    // Each row varies separator, encoding, UTF-8 byte order mark, CRLF or LF, and decimal mark;
    // the layout is set to match the file.
    QTest::addColumn<QChar>("separador");
    QTest::addColumn<CodificacaoTexto>("codificacao");
    QTest::addColumn<bool>("marcaUtf8");
    QTest::addColumn<bool>("crlf");
    QTest::addColumn<QChar>("marcaDecimal");
    QTest::newRow("UTF-8 com marca, CRLF") << QChar(';') << CodificacaoTexto::Utf8 << true << true << QChar(',');
    QTest::newRow("UTF-8 sem marca, LF") << QChar(';') << CodificacaoTexto::Utf8 << false << false << QChar(',');
    QTest::newRow("Windows-1252") << QChar(';') << CodificacaoTexto::Windows1252 << false << true << QChar(',');
    // With ',' as separator the decimal mark must be '.', so the amounts are built through valor
    // with '.'.
    QTest::newRow("vírgula separa, ponto decimal") << QChar(',') << CodificacaoTexto::Utf8 << false << true << QChar('.');
    QTest::newRow("tabulação") << QChar('\t') << CodificacaoTexto::Windows1252 << false << false << QChar(',');
}

void TesteExtratoTabela::csvIdaEVolta()
{
    QFETCH(QChar, separador);
    QFETCH(CodificacaoTexto, codificacao);
    QFETCH(bool, marcaUtf8);
    QFETCH(bool, crlf);
    QFETCH(QChar, marcaDecimal);
    LayoutExtrato layout = layoutDoPortal();
    layout.separador = separador;
    layout.codificacao = codificacao;
    layout.marcaDecimal = marcaDecimal;
    const QByteArray arquivo = arquivoCsv(celulasDoPortal(marcaDecimal), separador, codificacao, marcaUtf8, crlf);

    QCOMPARE(descrever(lerExtratoCsv(arquivo, layout)), descrever(linhasDoPortal()));
    // The preview returns the first two rows as raw cells, titles included, without skipping the
    // ignored lines or converting anything.
    const QList<QStringList> previa = primeirasLinhasCsv(arquivo, layout, 2);
    QCOMPARE(previa, celulasDoPortal(marcaDecimal).mid(0, 2));
}

// Installment and count in columns of their own; no type column: a negative amount is a
// chargeback, the rest is of the layout's type; the fee alone gives the net amount.
void TesteExtratoTabela::csvColunasSeparadas()
{
    LayoutExtrato layout;
    // Column indices 0 to 5 with no type column; every line starts as tipoPadrao.
    layout.colunas = {{ColunaExtrato::DataPagamento, 0}, {ColunaExtrato::ValorBruto, 1}, {ColunaExtrato::Taxa, 2},
                      {ColunaExtrato::Parcela, 3}, {ColunaExtrato::TotalParcelas, 4}, {ColunaExtrato::Bandeira, 5}};
    layout.tipoPadrao = T::Pagamento;
    layout.formatoData = QStringLiteral("yyyy-MM-dd");
    // The first date carries a time after the date format, and it is still read as 12/03. Amounts
    // may carry "R$ " after the sign, and brands come out in upper case. Installment 0 of 0 is
    // read as 1 of 1, and the all-empty last row yields no line.
    const QByteArray arquivo = "2025-03-12 08:30:00;R$ 1.000,00;-25,00;2;3;visa\n"
                               "2025-03-12;-R$ 50,00;0,00;0;0;Elo\n"
                               ";;;;;\n";
    // The fee of -25,00 added to 1.000,00 gives the net 975,00. The negative second row becomes a
    // chargeback, and a fee of 0,00 leaves its net equal to its gross.
    QList<LinhaExtrato> esperadas{
        linhaExtrato(T::Pagamento, "VISA", {}, {}, dia(12, 3), "1.000,00", "975,00", 2, 3, "", ""),
        linhaExtrato(T::Estorno, "ELO", {}, {}, dia(12, 3), "-50,00", "-50,00", 1, 1, "", ""),
    };
    // No lines are ignored in this layout, so the data lines are 1 and 2.
    esperadas[0].numeroLinha = 1;
    esperadas[1].numeroLinha = 2;
    QCOMPARE(descrever(lerExtratoCsv(arquivo, layout)), descrever(esperadas));
}

void TesteExtratoTabela::csvRecusas_data()
{
    QTest::addColumn<QByteArray>("arquivo");
    QTest::addColumn<CodificacaoTexto>("codificacao");
    QTest::addColumn<int>("linha");
    QTest::addColumn<QString>("trecho");
    const auto utf8 = CodificacaoTexto::Utf8;

    QList<QStringList> celulas = celulasDoPortal();
    celulas[3].removeLast();
    QTest::newRow("uma coluna a menos") << arquivoCsv(celulas, QLatin1Char(';'), utf8) << utf8 << 4 << "a linha tem 10 colunas, mas a primeira linha de dados (linha 2) tem 11";
    QList<QStringList> semNsu = celulasDoPortal();
    for (QStringList& linha : semNsu)
        linha.removeLast();
    QTest::newRow("o layout vai além das colunas") << arquivoCsv(semNsu, QLatin1Char(';'), utf8) << utf8 << 2
                                                    << "o layout põe NSU na coluna 11, mas o arquivo tem 10 colunas";
    QByteArray comByte = portalCom(3, {{2, "ELO"}});
    comByte.replace("ELO", "EL\xC7");
    QTest::newRow("byte que não é UTF-8") << comByte << utf8 << 3 << "não são texto UTF-8";
    QTest::newRow("caractere cortado no fim") << arquivoCsv(celulasDoPortal(), QLatin1Char(';'), utf8) + "\xC3" << utf8 << 6 << "não são texto UTF-8";
    QTest::newRow("UTF-8 lido como Windows-1252") << arquivoCsv(celulasDoPortal(), QLatin1Char(';'), utf8, true) << CodificacaoTexto::Windows1252 << 1
                                                  << "marca de texto UTF-8";
    QTest::newRow("31 de fevereiro") << portalCom(2, {{0, "31/02/2025"}}) << utf8 << 2 << "a coluna 1 (data da venda) tem \"31/02/2025\"";
    // An ISO date where the layout asks dd/MM/yyyy.
    QTest::newRow("data em outro formato") << portalCom(5, {{7, "2025-01-30"}}) << utf8 << 5 << "formato dd/MM/yyyy";
    QTest::newRow("letra no valor") << portalCom(3, {{3, "33,3A"}}) << utf8 << 3 << "a coluna 4 (valor bruto) tem \"33,3A\", que não é um valor";
    // More decimals than cents are refused in CSV; xlsxFeitoAMao shows XLSX numbers accepting
    // them.
    QTest::newRow("três decimais") << portalCom(3, {{5, "31,745"}}) << utf8 << 3 << "valor líquido";
    QTest::newRow("valor além do que o programa guarda") << portalCom(4, {{3, "99.999.999.999.999,99"}}) << utf8 << 4 << "maior valor";
    QTest::newRow("valor bruto vazio") << portalCom(2, {{3, ""}}) << utf8 << 2 << "(valor bruto) está vazia";
    // The net amount can come from the fee, so the line is refused only when both are empty.
    QTest::newRow("sem líquido nem taxa") << portalCom(2, {{4, ""}, {5, ""}}) << utf8 << 2 << "faltam o valor líquido e a taxa";
    QTest::newRow("tipo que o layout não tem") << portalCom(5, {{1, "Ajuste"}}) << utf8 << 5 << "\"Ajuste\", que não é um dos tipos";
    QTest::newRow("parcela além do total") << portalCom(4, {{6, "7/6"}}) << utf8 << 4 << "a parcela 7 de 6 não existe";
    QTest::newRow("parcela sem barra") << portalCom(4, {{6, "2-6"}}) << utf8 << 4 << "parcela e total";
    QByteArray aspas = portalCom(3, {{10, "88"}});
    aspas.replace(";88\r\n", ";\"88\r\n");
    QTest::newRow("aspas que não se fecham") << aspas << utf8 << 3 << "aspas que não se fecham";
    QByteArray depois = portalCom(3, {{10, "88"}});
    depois.replace(";88\r\n", ";\"88\"x\r\n");
    QTest::newRow("texto depois das aspas") << depois << utf8 << 3 << "depois das aspas";
}

void TesteExtratoTabela::csvRecusas()
{
    QFETCH(QByteArray, arquivo);
    QFETCH(CodificacaoTexto, codificacao);
    QFETCH(int, linha);
    QFETCH(QString, trecho);
    LayoutExtrato layout = layoutDoPortal();
    // Only the encoding differs between rows; everything else keeps the portal's layout.
    layout.codificacao = codificacao;
    conferirRecusa([&] { lerExtratoCsv(arquivo, layout); }, linha, trecho);
}

// Written by the program's own spreadsheet writer: shared strings, numbers, dates with a format.
void TesteExtratoTabela::xlsxDaPlanilhaDoPrograma()
{
    Planilha planilha;
    const EstiloCelula estilo;
    for (int c = 0; c < Titulos.size(); ++c)
        planilha.escreverTexto(0, c, Titulos.at(c), estilo);
    int linha = 1;
    for (const LinhaExtrato& l : linhasDoPortal()) {
        planilha.escreverData(linha, 0, l.dataVenda, estilo);
        planilha.escreverTexto(linha, 1, TextosDosTipos.value(l.tipo), estilo);
        planilha.escreverTexto(linha, 2, l.bandeira, estilo);
        planilha.escreverDinheiro(linha, 3, l.valorBruto, estilo);
        planilha.escreverDinheiro(linha, 4, l.taxa, estilo);
        planilha.escreverDinheiro(linha, 5, l.valorLiquido, estilo);
        planilha.escreverTexto(linha, 6, QStringLiteral("%1/%2").arg(l.parcela).arg(l.totalParcelas), estilo);
        planilha.escreverData(linha, 7, l.dataPrevista, estilo);
        planilha.escreverData(linha, 8, l.dataPagamento, estilo);
        planilha.escreverTexto(linha, 9, l.autorizacao, estilo);
        planilha.escreverTexto(linha, 10, l.nsu, estilo);
        ++linha;
    }
    // The folder and the written file are removed when pasta goes out of scope, after the bytes
    // are read.
    QTemporaryDir pasta;
    const QString caminho = pasta.filePath(QStringLiteral("extrato.xlsx"));
    gravarXlsx(planilha, caminho);
    const QByteArray arquivo = lerArquivo(caminho);

    QCOMPARE(descrever(lerExtratoXlsx(arquivo, layoutDoPortal())), descrever(linhasDoPortal()));
    const QList<QStringList> previa = primeirasLinhasXlsx(arquivo, 2);
    QCOMPARE(previa.size(), 2);
    QCOMPARE(previa.at(0), Titulos);
    // The preview gives raw cell text: dates as dd/MM/yyyy, money as plain numbers with '.' and no
    // trailing zeros ("1203.7"), and a blank for a null date. The fee 30.86 is 1234.56 - 1203.70.
    QCOMPARE(previa.at(1), (QStringList{"10/03/2025", "Venda à vista", "VISA", "1234.56", "30.86", "1203.7", "1/1", "09/04/2025", "",
                                        "A;B\"1", "000123"}));
}

// What a writer library never writes: inline and rich texts, rows and cells left out, numbers
// with exponents or more decimals than cents, a formula's text, dates as bare day numbers and a
// workbook counting days from 1904.
void TesteExtratoTabela::xlsxFeitoAMao()
{
    // Row 2 is absent and so are columns F (net) and I (payment date). The net then comes from the
    // fee 30.855, which is accepted with three decimals. 45726 is 10/03/2025, and 45756.75 is
    // 09/04/2025 with its time dropped. The rich runs "1/" and "3" join to "1/3", and the formula
    // cell yields its cached value "000987".
    QMap<QString, QByteArray> partes = partesXlsx(
        "<row r=\"1\"><c r=\"A1\" t=\"inlineStr\"><is><t>Data</t></is></c></row>"
        "<row r=\"3\">"
        "<c r=\"A3\"><v>45726</v></c>"
        "<c r=\"B3\" t=\"inlineStr\"><is><t>Venda à vista</t></is></c>"
        "<c r=\"C3\" t=\"s\"><v>0</v></c>"
        "<c r=\"D3\"><v>1.23456E3</v></c>"
        "<c r=\"E3\"><v>30.855</v></c>"
        "<c r=\"G3\" t=\"inlineStr\"><is><r><t>1/</t></r><r><t>3</t></r></is></c>"
        "<c r=\"H3\" s=\"0\"><v>45756.75</v></c>"
        "<c r=\"J3\"><v>123456</v></c>"
        "<c r=\"K3\" t=\"str\"><f>TEXT(987,\"000000\")</f><v>000987</v></c>"
        "</row>");
    partes.insert(QStringLiteral("xl/sharedStrings.xml"),
                  "<?xml version=\"1.0\"?><sst xmlns=\"http://schemas.openxmlformats.org/spreadsheetml/2006/main\">"
                  "<si><r><t>VI</t></r><r><t>SA</t></r><rPh sb=\"0\" eb=\"2\"><t>bi-za</t></rPh></si></sst>");
    LinhaExtrato esperada = linhaExtrato(T::Venda, "VISA", dia(10, 3), dia(9, 4), {}, "1.234,56", "1.203,70", 1, 3, "123456", "000987");
    esperada.numeroLinha = 3;
    QCOMPARE(descrever(lerExtratoXlsx(zip(partes), layoutDoPortal())), QStringList{descrever(esperada)});
    // The absent row 2 shows up in the preview as an empty row.
    QCOMPARE(primeirasLinhasXlsx(zip(partes), 3), (QList<QStringList>{
        {"Data"}, {}, {"45726", "Venda à vista", "VISA", "1234.56", "30.855", "", "1/3", "45756.75", "", "123456", "000987"}}));

    // The true argument marks the workbook as counting days from 1904. 44264 plus the 1462 days
    // between the two epochs is 45726, which is 10/03/2025 again.
    const QByteArray de1904 = zip(partesXlsx(
        "<row r=\"2\"><c r=\"A2\"><v>44264</v></c><c r=\"B2\" t=\"inlineStr\"><is><t>crédito</t></is></c>"
        "<c r=\"D2\"><v>10</v></c><c r=\"F2\"><v>9.7</v></c></row>",
        {}, true));
    // "crédito" matches the layout's "Crédito" despite the case. The missing brand, dates and fee
    // leave them empty, with installment 1 of 1.
    esperada = linhaExtrato(T::Pagamento, "", dia(10, 3), {}, {}, "10,00", "9,70", 1, 1, "", "");
    esperada.numeroLinha = 2;
    QCOMPARE(descrever(lerExtratoXlsx(de1904, layoutDoPortal())), QStringList{descrever(esperada)});
}

void TesteExtratoTabela::numerosDeSerie_data()
{
    QTest::addColumn<double>("serie");
    QTest::addColumn<bool>("datas1904");
    QTest::addColumn<QDate>("data");
    // Day 1 is 01/01/1900.
    QTest::newRow("dia 1") << 1.0 << false << QDate(1900, 1, 1);
    QTest::newRow("28/02/1900") << 59.0 << false << QDate(1900, 2, 28);
    // Serial 60 is the 29/02/1900 that the 1900 system counts though it never existed, so it
    // yields an invalid date. Day 61 is 01/03/1900.
    QTest::newRow("29/02/1900 não existe") << 60.0 << false << QDate();
    QTest::newRow("01/03/1900") << 61.0 << false << QDate(1900, 3, 1);
    QTest::newRow("hoje em dia") << 45726.0 << false << QDate(2025, 3, 10);
    // The fraction is the time of day and is dropped.
    QTest::newRow("a hora não conta") << 45726.99 << false << QDate(2025, 3, 10);
    QTest::newRow("dia 0") << 0.0 << false << QDate();
    QTest::newRow("negativo") << -1.0 << false << QDate();
    QTest::newRow("depois de 9999") << 2958466.0 << false << QDate();
    // In the 1904 system day 0 is a valid date, 01/01/1904.
    QTest::newRow("1904, dia 0") << 0.0 << true << QDate(1904, 1, 1);
    QTest::newRow("1904, hoje em dia") << 44264.0 << true << QDate(2025, 3, 10);
}

void TesteExtratoTabela::numerosDeSerie()
{
    QFETCH(double, serie);
    QFETCH(bool, datas1904);
    QFETCH(QDate, data);
    QCOMPARE(dataDoNumeroDeSerie(serie, datas1904), data);
}

void TesteExtratoTabela::xlsxRecusas_data()
{
    QTest::addColumn<QByteArray>("arquivo");
    QTest::addColumn<int>("linha");
    QTest::addColumn<QString>("trecho");
    // A line of data with a date, a type, the gross and the net amounts.
    const auto linha = [](const QByteArray& data, const QByteArray& bruto) {
        return "<row r=\"2\"><c r=\"A2\"><v>" + data + "</v></c><c r=\"B2\" t=\"inlineStr\"><is><t>Crédito</t></is></c>" + bruto
            + "<c r=\"F2\"><v>9.7</v></c></row>";
    };
    const QByteArray bruto = "<c r=\"D2\"><v>10</v></c>";

    QTest::newRow("um CSV") << arquivoCsv(celulasDoPortal(), QLatin1Char(';'), CodificacaoTexto::Utf8) << 0 << "não é um arquivo compactado";
    QTest::newRow("ZIP de outra coisa") << zip({{"leia-me.txt", "nada"}}) << 0 << "xl/workbook.xml";
    QMap<QString, QByteArray> semFolhas = partesXlsx(linha("45726", bruto));
    // The replace relies on the exact workbook text written by partesXlsx; if that text changes,
    // the sheet list stays and the row no longer tests an empty workbook.
    semFolhas["xl/workbook.xml"].replace("<sheets><sheet name=\"Vendas\" sheetId=\"1\" r:id=\"rId7\"/></sheets>", "<sheets/>");
    QTest::newRow("pasta sem planilhas") << zip(semFolhas) << 0 << "não tem nenhuma planilha";
    QMap<QString, QByteArray> semAFolha = partesXlsx(linha("45726", bruto));
    // The workbook still points at the sheet part, but the part is gone.
    semAFolha.remove("xl/worksheets/folha.xml");
    QTest::newRow("a planilha apontada falta") << zip(semAFolha) << 0 << "não tem a planilha que ele mesmo aponta";
    QTest::newRow("XML cortado") << zip(partesXlsx("<row r=\"2\"><c r=\"A2\"><v>1</v>")) << 0 << "danificado";
    // The sheet has no shared string 3 to point at.
    QTest::newRow("texto compartilhado que não existe") << zip(partesXlsx(linha("45726", "<c r=\"D2\" t=\"s\"><v>3</v></c>"))) << 2
                                                        << "a célula D2 aponta para um texto que a planilha não tem";
    // Serial 60 is refused here, since dataDoNumeroDeSerie gives no date for it.
    QTest::newRow("29/02/1900") << zip(partesXlsx(linha("60", bruto))) << 2 << "a coluna 1 (data da venda) tem \"60\", que não é o número de uma data";
    QTest::newRow("valor com letra num texto") << zip(partesXlsx(linha("45726", "<c r=\"D2\" t=\"inlineStr\"><is><t>1O,00</t></is></c>"))) << 2
                                               << "(valor bruto) tem \"1O,00\"";
    QTest::newRow("número além do que o programa guarda") << zip(partesXlsx(linha("45726", "<c r=\"D2\"><v>1E15</v></c>"))) << 2
                                                          << "maior valor";
    // "2D" puts the row before the column.
    QTest::newRow("referência de célula inválida") << zip(partesXlsx(linha("45726", "<c r=\"2D\"><v>10</v></c>"))) << 2
                                                   << "referência de célula \"2D\"";
}

void TesteExtratoTabela::xlsxRecusas()
{
    QFETCH(QByteArray, arquivo);
    QFETCH(int, linha);
    QFETCH(QString, trecho);
    conferirRecusa([&] { lerExtratoXlsx(arquivo, layoutDoPortal()); }, linha, trecho);
}

QTEST_GUILESS_MAIN(TesteExtratoTabela)
#include "tst_extratotabela.moc"
