#include "ExtratosTeste.h"
#include "LayoutExtrato.h"

#include <QTest>

namespace {

// The smallest accepted layout: sale date, gross and net in columns 0 to 2. The recusas rows edit
// its text, which therefore must hold the defaults tipoPadrao "venda", codificacao "utf-8",
// separator ";", decimal mark ",", empty "tipos", format dd/MM/yyyy and linhasIgnoradas 0.
LayoutExtrato minimo()
{
    LayoutExtrato layout;
    layout.colunas = {{ColunaExtrato::DataVenda, 0}, {ColunaExtrato::ValorBruto, 1}, {ColunaExtrato::ValorLiquido, 2}};
    return layout;
}

} // namespace

class TesteLayoutExtrato : public QObject
{
    Q_OBJECT
private slots:
    void idaEVolta_data();
    void idaEVolta();
    void recusas_data();
    void recusas();
};

void TesteLayoutExtrato::idaEVolta_data()
{
    QTest::addColumn<LayoutExtrato>("layout");
    QTest::newRow("o mínimo") << minimo();

    LayoutExtrato completo;
    const QList<ColunaExtrato> todas{ColunaExtrato::DataVenda, ColunaExtrato::DataPrevista, ColunaExtrato::DataPagamento,
                                     ColunaExtrato::ValorBruto, ColunaExtrato::ValorLiquido, ColunaExtrato::Taxa,
                                     ColunaExtrato::ParcelaDeTotal, ColunaExtrato::Autorizacao, ColunaExtrato::Nsu,
                                     ColunaExtrato::Bandeira, ColunaExtrato::Tipo};
    for (int i = 0; i < todas.size(); ++i)
        completo.colunas.insert(todas.at(i), 20 - i);
    // Accents and a quote in the type texts check the escaping of the JSON text.
    completo.tiposPorTexto = {{"Venda à vista", TipoLinhaExtrato::Venda}, {"Crédito \"D+1\"", TipoLinhaExtrato::Pagamento},
                              {"Antecipação", TipoLinhaExtrato::Antecipacao}, {"Chargeback", TipoLinhaExtrato::Estorno}};
    completo.separador = QLatin1Char('\t');
    completo.codificacao = CodificacaoTexto::Windows1252;
    completo.marcaDecimal = QLatin1Char('.');
    completo.linhasIgnoradas = 3;
    // A short format with d, M and yy, which the format rule accepts.
    completo.formatoData = QStringLiteral("d/M/yy");
    QTest::newRow("todas as colunas, tipos com acentos e aspas") << completo;

    LayoutExtrato parcelasSeparadas = minimo();
    // The fee alone stands in for the net, and installment and count take two columns instead of
    // one.
    parcelasSeparadas.colunas.remove(ColunaExtrato::ValorLiquido);
    parcelasSeparadas.colunas.insert(ColunaExtrato::Taxa, 7);
    parcelasSeparadas.colunas.insert(ColunaExtrato::Parcela, 5);
    parcelasSeparadas.colunas.insert(ColunaExtrato::TotalParcelas, 6);
    parcelasSeparadas.tipoPadrao = TipoLinhaExtrato::Antecipacao;
    parcelasSeparadas.separador = QLatin1Char(',');
    QTest::newRow("parcelas em duas colunas, só a taxa") << parcelasSeparadas;
}

void TesteLayoutExtrato::idaEVolta()
{
    QFETCH(LayoutExtrato, layout);
    const QString texto = layout.paraTexto();
    const LayoutExtrato lido = LayoutExtrato::deTexto(texto);
    // QVERIFY2 prints the layout's text when the layouts differ.
    QVERIFY2(lido == layout, qPrintable(texto));
    // Writing the read layout again must give the same text.
    QCOMPARE(lido.paraTexto(), texto);
}

void TesteLayoutExtrato::recusas_data()
{
    QTest::addColumn<QString>("texto");
    QTest::addColumn<QString>("trecho");
    // Each refusal starts from minimo's text and replaces one piece of it.
    const auto com = [](const QString& trocar, const QString& por) { return minimo().paraTexto().replace(trocar, por); };

    QTest::newRow("vazio") << "" << "O layout do extrato não serve: o texto não é JSON";
    QTest::newRow("cortado") << minimo().paraTexto().chopped(1) << "não é JSON";
    QTest::newRow("uma lista") << "[]" << "não é um objeto JSON";
    QTest::newRow("chave desconhecida") << com("\"linhasIgnoradas\"", "\"linhasPuladas\"") << "a chave \"linhasPuladas\"";
    // Turns the "colunas" object into a one-element array, closing it before "formatoData".
    QTest::newRow("colunas que não são objeto") << com("\"colunas\":{", "\"colunas\":[{").replace("},\"formatoData", "}],\"formatoData")
                                                << "\"colunas\" deve ser um objeto";
    QTest::newRow("campo desconhecido") << com("\"dataVenda\"", "\"dataDaVenda\"") << "a coluna \"dataDaVenda\" não é um campo";
    // A negative, a fractional and a text index all give the same message.
    QTest::newRow("coluna negativa") << com("\"valorBruto\":1", "\"valorBruto\":-1") << "\"valorBruto\" deve ser um número inteiro";
    QTest::newRow("coluna fracionária") << com("\"valorBruto\":1", "\"valorBruto\":1.5") << "\"valorBruto\" deve ser um número inteiro";
    QTest::newRow("coluna em texto") << com("\"valorBruto\":1", "\"valorBruto\":\"B\"") << "\"valorBruto\" deve ser um número inteiro";
    QTest::newRow("tipo desconhecido") << com("\"tipoPadrao\":\"venda\"", "\"tipoPadrao\":\"devolucao\"")
                                       << "\"tipoPadrao\" deve ser um destes textos: venda, pagamento, antecipacao, estorno";
    QTest::newRow("codificação desconhecida") << com("\"utf-8\"", "\"latin1\"") << "\"codificacao\" deve ser um destes textos";
    QTest::newRow("separador de dois caracteres") << com("\"separador\":\";\"", "\"separador\":\";;\"") << "\"separador\" deve ser um só caractere";
    // The escaped quote makes the separator a single '"', which is refused on its own.
    QTest::newRow("separador aspas") << com("\"separador\":\";\"", "\"separador\":\"\\\"\"") << "o separador não pode ser aspas";
    QTest::newRow("marca decimal estranha") << com("\"marcaDecimal\":\",\"", "\"marcaDecimal\":\";\"") << "a marca decimal";
    QTest::newRow("sem valor bruto") << com("\"valorBruto\":1,", "") << "falta a coluna do valor bruto";
    // Removing the net leaves neither a net nor a fee column.
    QTest::newRow("sem líquido nem taxa") << com(",\"valorLiquido\":2", "") << "falta a coluna do valor líquido ou a da taxa";
    QTest::newRow("sem data") << com("\"dataVenda\":0,", "") << "falta uma coluna de data";
    // parcela and totalParcelas go together; adding parcelaDeTotal as well mixes the two forms.
    QTest::newRow("parcela sem o total") << com("\"dataVenda\":0,", "\"dataVenda\":0,\"parcela\":4,") << "as duas colunas ou nenhuma";
    QTest::newRow("parcelas das duas formas") << com("\"dataVenda\":0,", "\"dataVenda\":0,\"parcela\":4,\"totalParcelas\":5,\"parcelaDeTotal\":6,")
                                              << "não das duas formas";
    // A type column is refused while "tipos" is empty.
    QTest::newRow("tipo sem textos") << com("\"dataVenda\":0,", "\"dataVenda\":0,\"tipo\":9,") << "a coluna do tipo precisa dos textos";
    // Each value in "tipos" must be one of the type names, and a number is not.
    QTest::newRow("texto de tipo sem tipo") << com("\"tipos\":{}", "\"tipos\":{\"Venda\":1}") << "\"Venda\" deve ser um destes textos";
    // The format must contain day, month and year.
    QTest::newRow("formato de data sem ano") << com("dd/MM/yyyy", "dd/MM") << "precisa de dia (d), mês (M) e ano";
    QTest::newRow("linhas a ignorar negativas") << com("\"linhasIgnoradas\":0", "\"linhasIgnoradas\":-2") << "\"linhasIgnoradas\" deve ser um número inteiro";
}

void TesteLayoutExtrato::recusas()
{
    QFETCH(QString, texto);
    QFETCH(QString, trecho);
    conferirRecusa([&] { LayoutExtrato::deTexto(texto); }, 0, trecho);
}

QTEST_GUILESS_MAIN(TesteLayoutExtrato)
#include "tst_layoutextrato.moc"
