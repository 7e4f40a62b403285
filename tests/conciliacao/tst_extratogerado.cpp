// An acquirer's statement made from a database's expected installments, with the differences
// acquirers' statements have, written to disk in each of the files acquirers send and taken the
// whole way: read by the real reader the acquirer's settings choose, imported, read back for the
// period and reconciled; then confirmed and undone, imported again, and spoilt.
#include "BancoTeste.h"
#include "ArquivoTeste.h"
#include "ConciliacaoAdquirentes.h"
#include "ConciliacaoTeste.h"
#include "ConfiguracaoAdquirente.h"
#include "ConfirmacaoConciliacao.h"
#include "ExtratosImportados.h"
#include "ImpressaoArquivo.h"
#include "LeituraExtratoFixo.h"
#include "LeituraExtratoTabela.h"
#include "ParcelasDoPeriodo.h"

#include <QFileInfo>
#include <QTemporaryDir>
#include <QTest>

namespace {

const QDate Hoje(2010, 6, 30);
const QDate Inicio(2010, 3, 1);
const QString Adquirente = QStringLiteral("Adquirente Teste");
const ToleranciaAdquirente Tolerancia{Dinheiro::deCentavos(2), 2};

// Card sales of March 2010 (and cash, which the reconciliation leaves out): among them 100,00 in
// three, whose first installment the acquirer pays with the remainder cent, and two equal sales
// of one day. Those before the 16th go through the card pass, so confirming writes over rows the
// pass wrote as well as over rows it has not touched.
QStringList vendas()
{
    QStringList comandos{
        QStringLiteral("insert into FORMASPG (CODIGOFP, DESCRICAO, DIAS, QDEPARCELAS, TAXA1, QAUT) values (1, 'VISA 3', '30', 3, 4, 'S')"),
        QStringLiteral("insert into FORMASPG (CODIGOFP, DESCRICAO, DIAS, QDEPARCELAS, TAXA1, QAUT) values (2, 'MASTER 2', '30', 2, 3.99, 'S')"),
        QStringLiteral("insert into FORMASPG (CODIGOFP, DESCRICAO, DIAS, QDEPARCELAS, TAXA1, QAUT) values (3, 'VISA CREDITO', '30', 0, 3, 'S')"),
        QStringLiteral("insert into FORMASPG (CODIGOFP, DESCRICAO, DIAS, QDEPARCELAS, TAXA1, QAUT) values (4, 'MASTER DEBITO', '1', 0, 1.99, 'S')"),
        QStringLiteral("insert into FORMASPG (CODIGOFP, DESCRICAO, DIAS, QDEPARCELAS, TAXA1, QAUT) values (5, 'DINHEIRO', '0', 0, 0, '')")};
    struct Venda { int dia; const char* forma; const char* valor; };
    const QList<Venda> lista{
        {1, "MASTER DEBITO", "54.90"},  {2, "VISA CREDITO", "310.00"}, {3, "VISA 3", "100.00"},    {4, "MASTER 2", "87.35"},
        {5, "DINHEIRO", "20.00"},       {6, "MASTER DEBITO", "129.99"}, {8, "VISA 3", "742.10"},   {9, "VISA CREDITO", "64.50"},
        {10, "MASTER 2", "415.00"},     {11, "MASTER DEBITO", "33.33"}, {12, "VISA CREDITO", "1890.00"}, {13, "VISA 3", "250.01"},
        {15, "MASTER DEBITO", "76.40"}, {16, "VISA CREDITO", "228.80"}, {17, "MASTER 2", "560.70"}, {18, "VISA 3", "95.50"},
        {19, "MASTER DEBITO", "212.00"}, {20, "MASTER 2", "250.00"},    {20, "MASTER 2", "250.00"}, {22, "VISA CREDITO", "47.85"},
        {23, "MASTER DEBITO", "18.90"}, {24, "VISA 3", "1200.00"},     {25, "VISA CREDITO", "99.99"}, {26, "MASTER 2", "333.33"},
        {27, "MASTER DEBITO", "61.15"}, {29, "VISA CREDITO", "149.90"}, {30, "VISA 3", "480.00"},   {31, "MASTER DEBITO", "302.45"},
    };
    int n = 0;
    for (const Venda& v : lista) {
        ++n;
        const QString dia = QDate(2010, 3, v.dia).toString(Qt::ISODate);
        comandos << QStringLiteral("insert into PEDIDOS (ESTACAO, NPEDIDO, DATAPEDIDO, TIPOPEDIDO) values ('01', %1, '%2', 'Pedido')").arg(n).arg(dia)
                 << QStringLiteral("insert into PAGPEDID (CODPAGPED, ESTACAO, NPEDIDO, FORMAPAG, VALOR, DATAVENC, INFOR1)"
                                   " values (%1, '01', %1, '%2', %3, '%4', '03/2010')")
                        .arg(n)
                        .arg(QLatin1String(v.forma), QLatin1String(v.valor), dia);
    }
    return comandos;
}

// A portal's export: two title lines, Windows-1252, types written out, installment as "2/6".
LayoutExtrato layoutDoPortal()
{
    LayoutExtrato l;
    using C = ColunaExtrato;
    l.colunas = {{C::Tipo, 0}, {C::Bandeira, 1}, {C::DataVenda, 2}, {C::DataPrevista, 3}, {C::DataPagamento, 4}, {C::ParcelaDeTotal, 5},
                 {C::ValorBruto, 6}, {C::Taxa, 7}, {C::ValorLiquido, 8}, {C::Nsu, 9}, {C::Autorizacao, 10}};
    l.tiposPorTexto = {{QStringLiteral("Pagamento"), TipoLinhaExtrato::Pagamento},
                       {QStringLiteral("Antecipação"), TipoLinhaExtrato::Antecipacao},
                       {QStringLiteral("Estorno"), TipoLinhaExtrato::Estorno},
                       {QStringLiteral("Venda"), TipoLinhaExtrato::Venda}};
    l.codificacao = CodificacaoTexto::Windows1252;
    l.linhasIgnoradas = 2;
    return l;
}

// The acquirer's settings as the shop saves them: the portal's layout for its CSV exports, none
// for the electronic statement.
void configurar(ConexaoFirebird& c, FormatoExtrato formato)
{
    gravarConfiguracaoAdquirente(c, Adquirente,
                                 {formato == FormatoExtrato::Csv ? std::optional(layoutDoPortal()) : std::nullopt, Tolerancia});
}

// A file from disk, read as the acquirer's settings say (by its saved layout, or as an electronic
// statement) and imported.
int importarDoDisco(ConexaoFirebird& c, const QString& caminho)
{
    const QByteArray conteudo = lerArquivo(caminho);
    const std::optional<ConfiguracaoAdquirente> configuracao = configuracaoAdquirente(c, Adquirente);
    const QList<LinhaExtrato> linhas = configuracao && configuracao->layout ? lerExtratoCsv(conteudo, *configuracao->layout)
                                                                            : lerExtratoFixo(conteudo);
    return importarExtrato(c, {Adquirente, QFileInfo(caminho).fileName(), impressaoDoArquivo(conteudo), linhas},
                           {QStringLiteral("RITA"), QStringLiteral("CAIXA 1")});
}

// The simulated statement of the database's installments, written to the folder.
struct ExtratoNoDisco
{
    ParcelasDoPeriodo esperadas;
    ExtratoSimulado simulado;
    QStringList caminhos;
};

ExtratoNoDisco gravarExtrato(ConexaoFirebird& c, FormatoExtrato formato, const QTemporaryDir& pasta)
{
    ExtratoNoDisco e{parcelasDoPeriodo(c, Inicio, Hoje), {}, {}};
    e.simulado = simularExtrato(e.esperadas.parcelas, Tolerancia, Hoje, 1, 20100630u);
    for (const ArquivoExtrato& a : arquivosDoExtrato(e.simulado, formato, layoutDoPortal())) {
        e.caminhos << pasta.filePath(a.nome);
        if (!gravarArquivo(e.caminhos.last(), a.conteudo))
            qFatal("não foi possível gravar %s", qPrintable(e.caminhos.last()));
    }
    return e;
}

int contar(ConexaoFirebird& c, const QString& tabela)
{
    return c.consultar(QStringLiteral("select count(*) from ") + tabela).linhas.at(0).at(0).toInt();
}

QString descrever(const ParcelaEsperada& p, const QString& estado)
{
    return QStringLiteral("%1 de %2, %3 parcela %4/%5: %6")
        .arg(p.formaPagamento, p.dataVenda.toString(Qt::ISODate), p.valorBrutoVenda.formatado())
        .arg(p.parcela)
        .arg(p.totalParcelas)
        .arg(estado);
}

QStringList nsus(const QList<LinhaExtrato>& linhas)
{
    QStringList t;
    for (const LinhaExtrato& l : linhas)
        t << l.nsu;
    return t;
}

} // namespace

Q_DECLARE_METATYPE(FormatoExtrato)

class TesteExtratoGerado : public QObject
{
    Q_OBJECT
private slots:
    void doArquivoAConciliacao_data();
    void doArquivoAConciliacao();
    void arquivoEstragado_data();
    void arquivoEstragado();
};

void TesteExtratoGerado::doArquivoAConciliacao_data()
{
    QTest::addColumn<FormatoExtrato>("formato");
    QTest::newRow("largura fixa") << FormatoExtrato::LarguraFixa;
    QTest::newRow("CSV") << FormatoExtrato::Csv;
}

// Every installment ends in the state of the difference put on it, the others "Conciliado";
// confirming and undoing give back every PAGPEDID row as it was; the same file again is refused
// naming its first import, and stores nothing more.
void TesteExtratoGerado::doArquivoAConciliacao()
{
    QFETCH(FormatoExtrato, formato);
    using D = DiferencaSimulada;
    BancoTeste banco;
    banco.executar(vendas());
    passar(banco, QDate(2010, 3, 16), Hoje);
    auto c = banco.conectar();
    configurar(*c, formato);
    QTemporaryDir pasta;
    const ExtratoNoDisco extrato = gravarExtrato(*c, formato, pasta);
    const QList<ParcelaEsperada>& parcelas = extrato.esperadas.parcelas;
    const QMap<D, QString> estados{{D::TaxaAcima, QStringLiteral("Taxa divergente")},  {D::CentavoNaPrimeira, QStringLiteral("Conciliado")},
                                   {D::ProximoDiaUtil, QStringLiteral("Data divergente")}, {D::Faltando, QStringLiteral("Não pago")},
                                   {D::Estorno, QStringLiteral("Estornado")},          {D::Antecipacao, QStringLiteral("Antecipado")},
                                   {D::VendasIguais, QStringLiteral("Conciliado")}};
    QStringList esperados;
    for (const ParcelaEsperada& p : parcelas)
        esperados << descrever(p, QStringLiteral("Conciliado"));
    for (auto [diferenca, estado] : estados.asKeyValueRange()) {
        const QList<int> onde = extrato.simulado.parcelas.value(diferenca);
        QCOMPARE(onde.size(), diferenca == D::VendasIguais ? 2 : 1);
        for (int i : onde)
            esperados[i] = descrever(parcelas.at(i), estado);
    }
    QCOMPARE(extrato.simulado.semVenda.size(), 1);

    for (const QString& caminho : extrato.caminhos)
        importarDoDisco(*c, caminho);
    const ExtratosDoPeriodo periodo = extratosDoPeriodo(*c, Inicio, Hoje);
    QCOMPARE(periodo.adquirentes.size(), 1);
    QCOMPARE(periodo.adquirentes.at(0).linhas.size(), extrato.simulado.linhas.size());
    const ResultadoConciliacao resultado = conciliarAdquirentes(parcelas, periodo.adquirentes, Hoje).resultado;
    QStringList obtidos;
    for (int i = 0; i < parcelas.size(); ++i)
        obtidos << descrever(parcelas.at(i), textoDoEstado(resultado.parcelas.at(i).estado));
    QCOMPARE(obtidos, esperados);
    // Each of the equal sales is paid by a line of its own; the sale the shop lacks is the one line left over.
    const QList<int> iguais = extrato.simulado.parcelas.value(D::VendasIguais);
    QVERIFY(resultado.parcelas.at(iguais.at(0)).linhaPagamento != 0);
    QVERIFY(resultado.parcelas.at(iguais.at(0)).linhaPagamento != resultado.parcelas.at(iguais.at(1)).linhaPagamento);
    QCOMPARE(nsus(resultado.soNoExtrato), nsus(extrato.simulado.semVenda));
    QCOMPARE(resultado.soNoExtrato.at(0).valorBruto, extrato.simulado.semVenda.at(0).valorBruto);
    QCOMPARE(resultado.repetidas.size(), 0);
    QVERIFY(resultado.perdas.size() == 1 && resultado.perdas.at(0).valor > Dinheiro());

    const QStringList antes = pagamentos(*c);
    const ResultadoGravacao confirmado = confirmarConciliacao(*c, extrato.esperadas, resultado, periodo.origens, QStringLiteral("RITA"));
    QCOMPARE(confirmado.recusados.size(), 0);
    QVERIFY(confirmado.gravados > 0);
    QVERIFY(pagamentos(*c) != antes);
    const ResultadoGravacao desfeito = desfazerConciliacao(*c, parcelasDoPeriodo(*c, Inicio, Hoje).ligados);
    QCOMPARE(desfeito.gravados, confirmado.gravados);
    QCOMPARE(desfeito.recusados.size(), 0);
    QCOMPARE(pagamentos(*c), antes);

    const int arquivos = contar(*c, QStringLiteral("EXTRATOSCARTAO"));
    const int linhas = contar(*c, QStringLiteral("LINHASEXTRATOCARTAO"));
    const QString primeiro = extrato.caminhos.first();
    QCOMPARE(mensagemDoErro([&] { importarDoDisco(*c, primeiro); }), jaImportado(*c, impressaoDoArquivo(lerArquivo(primeiro))));
    QCOMPARE(contar(*c, QStringLiteral("EXTRATOSCARTAO")), arquivos);
    QCOMPARE(contar(*c, QStringLiteral("LINHASEXTRATOCARTAO")), linhas);
}

void TesteExtratoGerado::arquivoEstragado_data()
{
    QTest::addColumn<FormatoExtrato>("formato");
    QTest::addColumn<QString>("defeito");
    QTest::addColumn<int>("linha");  // negative: counted from the file's end (-1 is the last)
    QTest::addColumn<QString>("trecho");
    const FormatoExtrato fixo = FormatoExtrato::LarguraFixa, csv = FormatoExtrato::Csv;
    QTest::newRow("largura fixa cortada") << fixo << "cortado" << -1 << "o arquivo acaba sem o trailer";
    QTest::newRow("largura fixa com uma linha curta") << fixo << "linha curta" << 3 << "o registro tem 249 caracteres, mas os do extrato têm 250";
    QTest::newRow("largura fixa com 31/02") << fixo << "data inexistente" << 3 << "tem \"20100231\", que não é uma data que exista";
    QTest::newRow("CSV cortado") << csv << "cortado" << -1 << "a linha tem 5 colunas, mas a primeira linha de dados (linha 3) tem 11";
    QTest::newRow("CSV com 31/02") << csv << "data inexistente" << 4 << "tem \"31/02/2010\", que não é uma data no formato dd/MM/yyyy";
    QTest::newRow("CSV com uma coluna a mais") << csv << "coluna a mais" << 5 << "a linha tem 12 colunas, mas a primeira linha de dados (linha 3) tem 11";
}

// A spoilt file is refused naming its line, and nothing of it is stored.
void TesteExtratoGerado::arquivoEstragado()
{
    QFETCH(FormatoExtrato, formato);
    QFETCH(QString, defeito);
    QFETCH(int, linha);
    QFETCH(QString, trecho);
    BancoTeste banco;
    banco.executar(vendas());
    auto c = banco.conectar();
    configurar(*c, formato);
    QTemporaryDir pasta;
    const QString caminho = gravarExtrato(*c, formato, pasta).caminhos.first();
    QList<QByteArray> linhas = lerArquivo(caminho).split('\n');
    linhas.removeLast();  // after the last line end
    if (defeito == QLatin1String("cortado")) {
        // Cut off where a copy broke: at a record's end in fixed width, in the middle of a line in a CSV.
        linhas.removeLast();
        if (formato == FormatoExtrato::Csv)
            linhas.last().truncate(linhas.last().size() / 2);
    } else if (defeito == QLatin1String("linha curta")) {
        linhas[linha - 1].remove(100, 1);
    } else if (defeito == QLatin1String("data inexistente")) {
        QByteArray& l = linhas[linha - 1];
        if (formato == FormatoExtrato::Csv)
            l.replace(l.indexOf(';', l.indexOf(';') + 1) + 1, 10, "31/02/2010");
        else
            l.replace(37, 8, "20100231");
    } else {
        linhas[linha - 1].insert(0, "extra;");
    }
    if (linha < 0)
        linha += linhas.size() + 1;
    QVERIFY(gravarArquivo(caminho, linhas.join('\n') + '\n'));

    const QString mensagem = mensagemDoErro([&] { importarDoDisco(*c, caminho); });
    QVERIFY2(mensagem.startsWith(QStringLiteral("Linha %1: ").arg(linha)) && mensagem.contains(trecho), qPrintable(mensagem));
    QCOMPARE(contar(*c, QStringLiteral("EXTRATOSCARTAO")), 0);
    QCOMPARE(contar(*c, QStringLiteral("LINHASEXTRATOCARTAO")), 0);
}

QTEST_MAIN(TesteExtratoGerado)
#include "tst_extratogerado.moc"
