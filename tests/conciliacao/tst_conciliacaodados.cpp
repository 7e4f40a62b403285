// The card reconciliation's data against real databases: a statement stored once (also when two
// stations import it at once), the acquirers' settings, the installments expected of a period
// (the same before and after the card pass), and confirming what matched and undoing it, also
// when another station settles a row by hand in between.
#include "BancoTeste.h"
#include "ConciliacaoTeste.h"
#include "ConciliacaoAdquirentes.h"
#include "ConfiguracaoAdquirente.h"
#include "ConfirmacaoConciliacao.h"
#include "ExtratosImportados.h"
#include "ImpressaoArquivo.h"
#include "PagamentoDaAdquirente.h"
#include "ParcelasDoPeriodo.h"
#include "ServidorTeste.h"

#include <QHash>
#include <QRandomGenerator>
#include <QTest>

namespace {

const QDate Hoje(2026, 12, 12);

QString dataSql(const QDate& d)
{
    return d.toString(QStringLiteral("yyyy-MM-dd"));
}

LinhaExtrato linhaDeTeste(int numero)
{
    LinhaExtrato l;
    l.numeroLinha = numero;
    l.tipo = numero % 2 ? TipoLinhaExtrato::Pagamento : TipoLinhaExtrato::Estorno;
    l.bandeira = QStringLiteral("VISA");
    l.dataVenda = QDate(2010, 3, numero % 28 + 1);
    l.dataPrevista = l.dataVenda.addDays(30);
    l.dataPagamento = numero % 3 ? l.dataPrevista : QDate();
    l.valorBruto = Dinheiro::deCentavos(10000 + numero);
    l.valorLiquido = Dinheiro::deCentavos(9600 + numero);
    l.taxa = l.valorBruto - l.valorLiquido;
    l.parcela = numero % 3 + 1;
    l.totalParcelas = 3;
    l.autorizacao = QStringLiteral("A%1").arg(numero);
    l.nsu = numero % 4 ? QStringLiteral("%1").arg(900000 + numero) : QString();
    return l;
}

ExtratoLido extratoDeTeste(const QByteArray& conteudo, const QString& nome, int linhas)
{
    ExtratoLido e{QStringLiteral("Cielo Teste"), nome, impressaoDoArquivo(conteudo), {}};
    for (int n = 1; n <= linhas; ++n)
        e.linhas << linhaDeTeste(n);
    return e;
}

QString textoDaLinha(const LinhaExtrato& l)
{
    return QStringList{QString::number(l.numeroLinha), QString::number(int(l.tipo)), l.bandeira, l.dataVenda.toString(Qt::ISODate),
                       l.dataPrevista.toString(Qt::ISODate), l.dataPagamento.toString(Qt::ISODate), l.valorBruto.formatado(false),
                       l.valorLiquido.formatado(false), l.taxa.formatado(false), QString::number(l.parcela),
                       QString::number(l.totalParcelas), l.autorizacao, l.nsu}
        .join(QLatin1Char('|'));
}

QStringList textos(const QList<LinhaExtrato>& linhas)
{
    QStringList t;
    for (const LinhaExtrato& l : linhas)
        t << textoDaLinha(l);
    return t;
}

// Card sales in March 2010 drawn from the seed: VISA 3 (30 days, 4%), MASTER 2 (30 days, 3,99%),
// VISA CREDITO (single payment, 3%), and cash sales the reconciliation leaves out.
QStringList vendasSorteadas(quint32 semente, int quantas)
{
    QStringList comandos{
        QStringLiteral("insert into FORMASPG (CODIGOFP, DESCRICAO, DIAS, QDEPARCELAS, TAXA1, QAUT) values (1, 'VISA 3', '30', 3, 4, 'S')"),
        QStringLiteral("insert into FORMASPG (CODIGOFP, DESCRICAO, DIAS, QDEPARCELAS, TAXA1, QAUT) values (2, 'MASTER 2', '30', 2, 3.99, 'S')"),
        QStringLiteral("insert into FORMASPG (CODIGOFP, DESCRICAO, DIAS, QDEPARCELAS, TAXA1, QAUT) values (3, 'VISA CREDITO', '30', 0, 3, 'S')"),
        QStringLiteral("insert into FORMASPG (CODIGOFP, DESCRICAO, DIAS, QDEPARCELAS, TAXA1, QAUT) values (4, 'DINHEIRO', '0', 0, 0, '')")};
    const QStringList formas{QStringLiteral("VISA 3"), QStringLiteral("MASTER 2"), QStringLiteral("VISA CREDITO"), QStringLiteral("DINHEIRO")};
    QRandomGenerator sorte(semente);
    for (int n = 1; n <= quantas; ++n) {
        const QDate dia(2010, 3, sorte.bounded(1, 32));
        const QString valor = Dinheiro::deCentavos(sorte.bounded(100, 200000)).formatado(false).remove(QLatin1Char('.')).replace(QLatin1Char(','), QLatin1Char('.'));
        comandos << QStringLiteral("insert into PEDIDOS (ESTACAO, NPEDIDO, DATAPEDIDO, TIPOPEDIDO) values ('01', %1, '%2', '%3')")
                        .arg(n)
                        .arg(dataSql(dia), n % 10 == 0 ? QStringLiteral("Orcamento") : QStringLiteral("Pedido"))
                 << QStringLiteral("insert into PAGPEDID (CODPAGPED, ESTACAO, NPEDIDO, FORMAPAG, VALOR, DATAVENC, INFOR1)"
                                   " values (%1, '01', %1, '%2', %3, '%4', '03/2010')")
                        .arg(n)
                        .arg(formas.at(sorte.bounded(formas.size())), valor, dataSql(dia));
    }
    return comandos;
}

quint32 sementeImpressa()
{
    const quint32 semente = QRandomGenerator::global()->generate();
    qInfo("semente: %u", semente);
    return semente;
}

// An expected installment without what tells one row from another or what is stored.
QString semChave(const ParcelaEsperada& p)
{
    return QStringList{p.formaPagamento, p.dataVenda.toString(Qt::ISODate), p.valorBrutoVenda.formatado(false), QString::number(p.parcela),
                       QString::number(p.totalParcelas), p.dataPrevista.toString(Qt::ISODate), p.valorLiquidoEsperado.formatado(false),
                       p.taxaContratada.formatado(false)}
        .join(QLatin1Char('|'));
}

QStringList semChaves(const QList<ParcelaEsperada>& parcelas)
{
    QStringList t;
    for (const ParcelaEsperada& p : parcelas)
        t << semChave(p);
    t.sort();
    return t;
}

// The acquirer's statement for the expected installments: paid on the expected day at the
// contracted fee, some a day late or at a fee above contract, drawn from the seed.
QList<LinhaExtrato> extratoDaAdquirente(const QList<ParcelaEsperada>& esperadas, QRandomGenerator& sorte)
{
    QList<LinhaExtrato> linhas;
    for (const ParcelaEsperada& p : esperadas) {
        const int caso = sorte.bounded(4);
        LinhaExtrato l = pagamentoDaAdquirente(p, caso == 1 ? p.taxaContratada + Dinheiro::deCentavos(50) : p.taxaContratada,
                                               QString::number(linhas.size() + 1));
        if (caso == 2)
            l.dataPagamento = l.dataPagamento.addDays(1);
        l.numeroLinha = static_cast<int>(linhas.size()) + 1;
        linhas << l;
    }
    return linhas;
}

} // namespace

class TesteConciliacaoDados : public QObject
{
    Q_OBJECT
private slots:
    void importarUmaVez_data();
    void importarUmaVez();
    void textoQueOBancoNaoGuarda_data();
    void textoQueOBancoNaoGuarda();
    void duasEstacoesImportamOMesmoArquivo();
    void configuracaoDaAdquirente();
    void esperadasIguaisAntesEDepoisDoPasse();
    void confirmarEDesfazerRestauramCadaPagamento();
    void baixaManualEntreALeituraEAConfirmacao();
    void duasEstacoesConfirmamAoMesmoTempo();
};

void TesteConciliacaoDados::importarUmaVez_data()
{
    QTest::addColumn<QString>("segundoNome");
    QTest::newRow("o mesmo arquivo") << QStringLiteral("cielo-0310.csv");
    QTest::newRow("os mesmos bytes com outro nome") << QStringLiteral("extrato março (cópia).csv");
}

// Stored with every field of every line; the same content again is refused naming the first
// import, and nothing more is stored. Another content is stored apart.
void TesteConciliacaoDados::importarUmaVez()
{
    QFETCH(QString, segundoNome);
    BancoTeste banco;
    auto c = banco.conectar();
    const ExtratoLido extrato = extratoDeTeste("conteudo 1", QStringLiteral("cielo-0310.csv"), 25);
    const int chave = importarExtrato(*c, extrato, {QStringLiteral("RITA"), QStringLiteral("CAIXA 2")});
    QCOMPARE(textos(linhasImportadas(*c, chave)), textos(extrato.linhas));
    QCOMPARE(c->consultar(QStringLiteral("select ADQUIRENTE, ARQUIVO, USUARIO, ESTACAO, LINHAS from EXTRATOSCARTAO")).linhas.at(0),
             (QList<QVariant>{QStringLiteral("Cielo Teste"), QStringLiteral("cielo-0310.csv"), QStringLiteral("RITA"),
                              QStringLiteral("CAIXA 2"), 25}));

    ExtratoLido repetido = extratoDeTeste("conteudo 1", segundoNome, 3);
    const QString esperada = jaImportado(*c, extrato.impressao);
    QVERIFY(esperada.contains(QStringLiteral(" por RITA.")));
    QCOMPARE(mensagemDoErro([&] { importarExtrato(*c, repetido, {QStringLiteral("JOAO"), QStringLiteral("CAIXA 1")}); }), esperada);
    QCOMPARE(c->consultar(QStringLiteral("select count(*) from LINHASEXTRATOCARTAO")).linhas.at(0).at(0).toInt(), 25);

    const int outra = importarExtrato(*c, extratoDeTeste("conteudo 2", segundoNome, 4), {QStringLiteral("JOAO"), QStringLiteral("CAIXA 1")});
    QVERIFY(outra != chave);
    QCOMPARE(linhasImportadas(*c, outra).size(), 4);
}

void TesteConciliacaoDados::textoQueOBancoNaoGuarda_data()
{
    QTest::addColumn<QString>("nsu");
    QTest::addColumn<QString>("recusa");  // what follows the NSU in the message
    QTest::newRow("longo demais") << QString(31, QLatin1Char('9')) << QStringLiteral("tem mais de 30 caracteres.");
    QTest::newRow("fora do código 1252") << QStringLiteral("Łódź-123") << QStringLiteral("tem um caractere que o banco de dados não guarda.");
    QTest::newRow("emoji") << QStringLiteral("12\U0001F600") << QStringLiteral("tem um caractere que o banco de dados não guarda.");
}

// A text its column cannot hold stops the import naming the line: nothing is stored, and the
// file may be imported once it is mended. Quotes and accents of the code page are kept.
void TesteConciliacaoDados::textoQueOBancoNaoGuarda()
{
    QFETCH(QString, nsu);
    QFETCH(QString, recusa);
    BancoTeste banco;
    auto c = banco.conectar();
    ExtratoLido extrato = extratoDeTeste("conteudo", QStringLiteral("a.csv"), 5);
    extrato.linhas[2].nsu = nsu;
    QCOMPARE(mensagemDoErro([&] { importarExtrato(*c, extrato, {QStringLiteral("RITA"), QString()}); }),
             QStringLiteral("Linha 3: O NSU \"%1\" %2").arg(nsu, recusa));
    QCOMPARE(c->consultar(QStringLiteral("select count(*) from EXTRATOSCARTAO")).linhas.at(0).at(0).toInt(), 0);
    extrato.linhas[2].nsu = QStringLiteral("D'Ávila \"9\"");
    // A file name with a character the database lacks does not stop the import.
    extrato.nomeArquivo = QStringLiteral("extrato de Łódź.csv");
    QCOMPARE(linhasImportadas(*c, importarExtrato(*c, extrato, {QStringLiteral("RITA"), QString()})).at(2).nsu, extrato.linhas[2].nsu);
    QCOMPARE(c->consultar(QStringLiteral("select ARQUIVO from EXTRATOSCARTAO")).linhas.at(0).at(0).toString(),
             QStringLiteral("extrato de ?ód?.csv"));
}

// Each round, two stations import one file at the same moment: one stores it, the other is told
// it was imported, and the file is stored once with its lines.
void TesteConciliacaoDados::duasEstacoesImportamOMesmoArquivo()
{
    EXIGIR_SERVIDOR_TESTE();
    ServidorTeste::recriarBancoPrincipal();
    for (int rodada = 1; rodada <= 5; ++rodada) {
        const ExtratoLido extrato = extratoDeTeste(QByteArray("rodada ") + QByteArray::number(rodada), QStringLiteral("r.csv"), 200);
        const QStringList resultados = duasEstacoesAoMesmoTempo([&](ConexaoFirebird& c, int e) {
            importarExtrato(c, extrato, {QStringLiteral("ESTACAO%1").arg(e), QStringLiteral("CAIXA %1").arg(e)});
        });
        auto c = ConexaoFirebird::anexar(ServidorTeste::parametrosPrincipal());
        const QString esperada = jaImportado(*c, extrato.impressao);
        QVERIFY2(resultados.count(QString()) == 1 && resultados.count(esperada) == 1, qPrintable(resultados.join(QLatin1String(" / "))));
        QCOMPARE(c->consultar(QStringLiteral("select count(*) from EXTRATOSCARTAO")).linhas.at(0).at(0).toInt(), rodada);
        QCOMPARE(c->consultar(QStringLiteral("select count(*) from LINHASEXTRATOCARTAO")).linhas.at(0).at(0).toInt(), rodada * 200);
    }
}

void TesteConciliacaoDados::configuracaoDaAdquirente()
{
    BancoTeste banco;
    auto c = banco.conectar();
    QVERIFY(!configuracaoAdquirente(*c, QStringLiteral("Rede")));

    LayoutExtrato layout;
    layout.colunas = {{ColunaExtrato::DataVenda, 0}, {ColunaExtrato::ValorBruto, 3}, {ColunaExtrato::ValorLiquido, 4}};
    layout.linhasIgnoradas = 2;
    gravarConfiguracaoAdquirente(*c, QStringLiteral("Rede"), {layout, {Dinheiro::deCentavos(3), 2}});
    gravarConfiguracaoAdquirente(*c, QStringLiteral("Stone"), {std::nullopt, {Dinheiro(), 0}});
    auto lida = configuracaoAdquirente(*c, QStringLiteral("Rede"));
    QVERIFY(lida && lida->layout);
    QCOMPARE(*lida->layout, layout);
    QCOMPARE(lida->tolerancia.centavos, Dinheiro::deCentavos(3));
    QCOMPARE(lida->tolerancia.diasDeCarencia, 2);

    // Saved again: the new settings take the place of the old.
    gravarConfiguracaoAdquirente(*c, QStringLiteral("Rede"), {std::nullopt, {Dinheiro::deCentavos(7), 5}});
    lida = configuracaoAdquirente(*c, QStringLiteral("Rede"));
    QVERIFY(lida && !lida->layout);
    QCOMPARE(lida->tolerancia.centavos, Dinheiro::deCentavos(7));
    QCOMPARE(lida->tolerancia.diasDeCarencia, 5);
    QVERIFY(configuracaoAdquirente(*c, QStringLiteral("Stone")));
    QCOMPARE(mensagemDoErro([&] { gravarConfiguracaoAdquirente(*c, QStringLiteral("Rede"), {std::nullopt, {Dinheiro::deCentavos(-1), 0}}); }),
             QStringLiteral("A tolerância e os dias de carência da adquirente não podem ser negativos."));
}

// The installments expected in April to June are the same whether the card pass has run over
// March or not: both sides place them by the pass's own rule.
void TesteConciliacaoDados::esperadasIguaisAntesEDepoisDoPasse()
{
    const quint32 semente = sementeImpressa();
    BancoTeste banco;
    banco.executar(vendasSorteadas(semente, 120));
    auto c = banco.conectar();
    const QDate de(2010, 4, 1), ate(2010, 6, 30);
    const ParcelasDoPeriodo antes = parcelasDoPeriodo(*c, de, ate);
    QVERIFY(antes.parcelas.size() > 50);
    passar(banco, QDate(2010, 4, 1), Hoje);
    const ParcelasDoPeriodo depois = parcelasDoPeriodo(*c, de, ate);
    QCOMPARE(semChaves(depois.parcelas), semChaves(antes.parcelas));
    // After the pass every installment has a row of its own, holding what was expected.
    for (const ParcelaEsperada& p : depois.parcelas) {
        QVERIFY(p.codPagPed != 0);
        QCOMPARE(p.valorPagoGravado, p.valorLiquidoEsperado);
        QCOMPARE(p.dataPagamentoGravada, p.dataPrevista);
    }
}

// Confirming writes the acquirer's net and date into the rows it matched, linked to the line of
// the file that paid them (the period's lines are numbered across files); undoing brings every
// PAGPEDID row back to the cent, also those that held NULL (single payments not yet passed).
void TesteConciliacaoDados::confirmarEDesfazerRestauramCadaPagamento()
{
    const quint32 semente = sementeImpressa();
    QRandomGenerator sorte(semente);
    BancoTeste banco;
    banco.executar(vendasSorteadas(semente, 150));
    passar(banco, QDate(2010, 3, 16), Hoje);
    auto c = banco.conectar();
    const QDate de(2010, 3, 1), ate(2010, 8, 31);
    const ParcelasDoPeriodo esperadas = parcelasDoPeriodo(*c, de, ate);
    // Another file of another acquirer comes first in the numbering: its lines pay nothing here.
    importarExtrato(*c, extratoDeTeste("outro", QStringLiteral("antes.csv"), 30), {QStringLiteral("RITA"), QStringLiteral("CAIXA 1")});
    const QList<LinhaExtrato> extrato = extratoDaAdquirente(esperadas.parcelas, sorte);
    const int codExtrato = importarExtrato(*c, {QStringLiteral("Cielo"), QStringLiteral("a.csv"), impressaoDoArquivo(QByteArray::number(semente)), extrato},
                                           {QStringLiteral("RITA"), QStringLiteral("CAIXA 1")});
    gravarConfiguracaoAdquirente(*c, QStringLiteral("Cielo"), {std::nullopt, {Dinheiro::deCentavos(2), 3}});
    const ExtratosDoPeriodo periodo = extratosDoPeriodo(*c, de, ate);
    QCOMPARE(periodo.adquirentes.size(), 2);
    const ConciliacaoAdquirentes conciliacao = conciliarAdquirentes(esperadas.parcelas, periodo.adquirentes, Hoje);
    const ResultadoConciliacao& resultado = conciliacao.resultado;
    const QStringList antes = pagamentos(*c);

    int aGravar = 0;
    for (qsizetype i = 0; i < resultado.parcelas.size(); ++i)
        if (resultado.parcelas.at(i).gravar && esperadas.parcelas.at(i).codPagPed != 0)
            ++aGravar;
    QVERIFY(aGravar > 0);
    const ResultadoGravacao confirmado = confirmarConciliacao(*c, esperadas, resultado, periodo.origens, QStringLiteral("RITA"));
    QCOMPARE(confirmado.recusados.size(), 0);
    QCOMPARE(confirmado.gravados, aGravar);
    QVERIFY(pagamentos(*c) != antes);
    const ParcelasDoPeriodo relidas = parcelasDoPeriodo(*c, de, ate);
    QCOMPARE(relidas.ligados.size(), aGravar);
    for (qsizetype i = 0; i < resultado.parcelas.size(); ++i) {
        const ResultadoParcela& r = resultado.parcelas.at(i);
        const int codigo = esperadas.parcelas.at(i).codPagPed;
        if (!r.gravar || codigo == 0)
            continue;
        QCOMPARE(conciliacao.adquirenteDaParcela.at(i), QStringLiteral("Cielo"));
        const auto linha = c->consultar(QStringLiteral("select VALORPAGO, DATAPAGTO from PAGPEDID where CODPAGPED = ?"), {codigo}).linhas.at(0);
        QCOMPARE(linha.at(0).value<Dinheiro>(), r.liquidoReal);
        QCOMPARE(linha.at(1).toDate(), r.dataReal);
        // The link names the file and its own line number, whose line paid the row.
        const LigacaoConciliacao ligacao = relidas.ligados.value(codigo);
        QCOMPARE(ligacao.codExtrato, codExtrato);
        const LinhaExtrato& paga = extrato.at(ligacao.numLinha - 1);
        QCOMPARE(paga.valorLiquido, r.liquidoReal);
        QCOMPARE(paga.dataPagamento, r.dataReal);
        QCOMPARE(ligacao.estado, textoDoEstado(r.estado));
    }
    // Confirmed again from the same reading: nothing is written twice.
    const ResultadoGravacao outraVez = confirmarConciliacao(*c, esperadas, resultado, periodo.origens, QStringLiteral("RITA"));
    QCOMPARE(outraVez.gravados, 0);
    QCOMPARE(outraVez.recusados.size(), aGravar);
    // Read again, the confirmed rows hold what the statement says: nothing left to write but the
    // installments the card pass has not given a row of their own yet.
    const ResultadoConciliacao deNovo = conciliarAdquirentes(relidas.parcelas, extratosDoPeriodo(*c, de, ate).adquirentes, Hoje).resultado;
    for (qsizetype i = 0; i < deNovo.parcelas.size(); ++i)
        QVERIFY(!deNovo.parcelas.at(i).gravar || relidas.parcelas.at(i).codPagPed == 0);

    const ResultadoGravacao desfeito = desfazerConciliacao(*c, relidas.ligados);
    QCOMPARE(desfeito.gravados, aGravar);
    QCOMPARE(desfeito.recusados.size(), 0);
    QCOMPARE(pagamentos(*c), antes);
    QCOMPARE(c->consultar(QStringLiteral("select count(*) from CONCILIACOESCARTAO")).linhas.at(0).at(0).toInt(), 0);
}

// Another station settles a row by hand after the reconciliation read it: the confirmation
// leaves that row as the other station wrote it and says so, and writes the others; an undo
// after a row changed again leaves that row too.
void TesteConciliacaoDados::baixaManualEntreALeituraEAConfirmacao()
{
    BancoTeste banco;
    banco.executar(vendasSorteadas(7, 40));
    passar(banco, QDate(2010, 4, 1), Hoje);
    auto c = banco.conectar();
    const ParcelasDoPeriodo esperadas = parcelasDoPeriodo(*c, QDate(2010, 3, 1), QDate(2010, 8, 31));
    QList<LinhaExtrato> extrato;
    for (const ParcelaEsperada& p : esperadas.parcelas) {
        LinhaExtrato l = pagamentoDaAdquirente(p, p.taxaContratada, QString::number(extrato.size() + 1));
        l.dataPagamento = l.dataPagamento.addDays(2);  // every row gets written
        l.numeroLinha = static_cast<int>(extrato.size()) + 1;
        extrato << l;
    }
    const ResultadoConciliacao resultado = conciliar(esperadas.parcelas, extrato, {Dinheiro::deCentavos(2), 3}, Hoje);
    const int codExtrato = importarExtrato(*c, {QStringLiteral("Cielo"), QStringLiteral("b.csv"), impressaoDoArquivo("b"), extrato},
                                           {QStringLiteral("RITA"), QStringLiteral("CAIXA 1")});
    QHash<int, OrigemLinha> origens;
    for (const LinhaExtrato& l : extrato)
        origens.insert(l.numeroLinha, {codExtrato, l.numeroLinha, QStringLiteral("b.csv")});
    const int mudada = esperadas.parcelas.at(1).codPagPed;
    auto outraEstacao = banco.conectar();
    outraEstacao->executar(QStringLiteral("update PAGPEDID set VALORPAGO = 12.34, DATAPAGTO = '2010-05-05' where CODPAGPED = ?"), {mudada});

    const ResultadoGravacao confirmado = confirmarConciliacao(*c, esperadas, resultado, origens, QStringLiteral("RITA"));
    QCOMPARE(confirmado.recusados.size(), 1);
    QCOMPARE(confirmado.recusados.at(0).codPagPed, mudada);
    QVERIFY(confirmado.recusados.at(0).motivo.contains(QStringLiteral("alterado em outra estação")));
    QCOMPARE(confirmado.gravados, esperadas.parcelas.size() - 1);
    QCOMPARE(c->consultar(QStringLiteral("select VALORPAGO, DATAPAGTO from PAGPEDID where CODPAGPED = ?"), {mudada}).linhas.at(0),
             (QList<QVariant>{QVariant::fromValue(Dinheiro::deCentavos(1234)), QDate(2010, 5, 5)}));

    // Changed again by hand after the confirmation: the undo leaves it, still linked.
    const int outra = esperadas.parcelas.at(0).codPagPed;
    outraEstacao->executar(QStringLiteral("update PAGPEDID set DATAPAGTO = null where CODPAGPED = ?"), {outra});
    const ResultadoGravacao desfeito = desfazerConciliacao(*c, parcelasDoPeriodo(*c, QDate(2010, 3, 1), QDate(2010, 8, 31)).ligados);
    QCOMPARE(desfeito.recusados.size(), 1);
    QCOMPARE(desfeito.recusados.at(0).codPagPed, outra);
    QCOMPARE(c->consultar(QStringLiteral("select CODPAGPED from CONCILIACOESCARTAO")).linhas.at(0).at(0).toInt(), outra);
}

// Two stations confirm the same reading through the server at the same moment, round after round:
// each row is written and linked once, by one of them; the other is told, and nothing is lost.
void TesteConciliacaoDados::duasEstacoesConfirmamAoMesmoTempo()
{
    EXIGIR_SERVIDOR_TESTE();
    ServidorTeste::recriarBancoPrincipal();
    const quint32 semente = sementeImpressa();
    QRandomGenerator sorte(semente);
    auto c = ConexaoFirebird::anexar(ServidorTeste::parametrosPrincipal());
    for (const QString& comando : vendasSorteadas(semente, 80))
        c->executar(comando);
    const QDate de(2010, 3, 1), ate(2010, 8, 31);
    const QList<LinhaExtrato> extrato = extratoDaAdquirente(parcelasDoPeriodo(*c, de, ate).parcelas, sorte);
    importarExtrato(*c, {QStringLiteral("Cielo"), QStringLiteral("e.csv"), impressaoDoArquivo("e"), extrato}, {QStringLiteral("RITA"), QString()});
    const QStringList antes = pagamentos(*c);
    for (int rodada = 1; rodada <= 3; ++rodada) {
        const ParcelasDoPeriodo esperadas = parcelasDoPeriodo(*c, de, ate);
        const ExtratosDoPeriodo periodo = extratosDoPeriodo(*c, de, ate);
        const ResultadoConciliacao resultado = conciliarAdquirentes(esperadas.parcelas, periodo.adquirentes, Hoje).resultado;
        QHash<int, Dinheiro> aGravar;
        for (qsizetype i = 0; i < resultado.parcelas.size(); ++i)
            if (resultado.parcelas.at(i).gravar && esperadas.parcelas.at(i).codPagPed != 0)
                aGravar.insert(esperadas.parcelas.at(i).codPagPed, resultado.parcelas.at(i).liquidoReal);
        QVERIFY(aGravar.size() > 3);

        QList<ResultadoGravacao> gravacoes(2);
        const QStringList erros = duasEstacoesAoMesmoTempo([&](ConexaoFirebird& estacao, int e) {
            gravacoes[e] = confirmarConciliacao(estacao, esperadas, resultado, periodo.origens, QStringLiteral("ESTACAO%1").arg(e));
        });
        QCOMPARE(erros, QStringList(2));
        QCOMPARE(gravacoes.at(0).gravados + gravacoes.at(1).gravados, aGravar.size());
        QCOMPARE(gravacoes.at(0).recusados.size() + gravacoes.at(1).recusados.size(), aGravar.size());
        const ParcelasDoPeriodo depois = parcelasDoPeriodo(*c, de, ate);
        QCOMPARE(depois.ligados.size(), aGravar.size());
        for (auto i = aGravar.constBegin(); i != aGravar.constEnd(); ++i) {
            QVERIFY(depois.ligados.contains(i.key()));
            QCOMPARE(depois.lidos.value(i.key()).valorPago.value<Dinheiro>(), i.value());
        }
        QCOMPARE(desfazerConciliacao(*c, depois.ligados).gravados, aGravar.size());
        QCOMPARE(pagamentos(*c), antes);
    }
}

QTEST_MAIN(TesteConciliacaoDados)
#include "tst_conciliacaodados.moc"
