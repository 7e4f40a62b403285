#include "BancoTeste.h"
#include "Dinheiro.h"
#include "ErroBanco.h"
#include "TextoSql.h"
#include "UDM.h"
#include "ValoresGlobais.h"

#include <QDate>
#include <QTest>

namespace {

// Records the events a dataset raises, keeping the data module's own handlers.
class Eventos
{
public:
    explicit Eventos(ClientDataSet& ds)
    {
        gravar(ds.AfterInsert, QStringLiteral("insert"));
        gravar(ds.AfterPost, QStringLiteral("post"));
        gravar(ds.AfterDelete, QStringLiteral("delete"));
        gravar(ds.AfterScroll, QStringLiteral("scroll"));
    }
    QStringList nomes;

private:
    void gravar(std::function<void()>& evento, const QString& nome)
    {
        evento = [this, original = evento, nome] {
            nomes << nome;
            if (original)
                original();
        };
    }
};

// "1:Aluguel" for each chart row on the server, by code.
QStringList planoNoServidor(const BancoTeste& banco)
{
    QStringList linhas;
    const auto r = banco.conectar()->consultar(QStringLiteral("select CODPLANOCT, DESPESA from PLANODECONTAS order by 1"));
    for (const auto& l : r.linhas)
        linhas << l.at(0).toString() + QLatin1Char(':') + l.at(1).toString();
    return linhas;
}

// Two chart rows, and a rule of the server's own that refuses a day of month beyond 31.
QStringList planoComDiaValido()
{
    return {QStringLiteral("insert into PLANODECONTAS (CODPLANOCT, DESPESA, DIAVENCIMENTO) values (1, 'Aluguel', 5)"),
            QStringLiteral("insert into PLANODECONTAS (CODPLANOCT, DESPESA, DIAVENCIMENTO) values (2, 'Luz', 10)"),
            QStringLiteral("alter table PLANODECONTAS add constraint DIA_VALIDO check (DIAVENCIMENTO between 1 and 31)")};
}

// Runs one step of a sequence: "open", "insert", "set DESPESA=x", "set DESPESA=" (NULL) ...
void passo(ClientDataSet& ds, const QString& p)
{
    if (p == QLatin1String("open")) ds.open();
    else if (p == QLatin1String("insert")) ds.insert();
    else if (p == QLatin1String("append")) ds.append();
    else if (p == QLatin1String("edit")) ds.edit();
    else if (p == QLatin1String("post")) ds.post();
    else if (p == QLatin1String("cancel")) ds.cancel();
    else if (p == QLatin1String("delete")) ds.deleteRecord();
    else if (p == QLatin1String("next")) ds.next();
    else if (p == QLatin1String("last")) ds.last();
    else if (p == QLatin1String("apply")) ds.applyUpdates(-1);
    else if (p.startsWith(QLatin1String("set "))) {
        const QString atribuicao = p.mid(4);
        const QString campo = atribuicao.section(QLatin1Char('='), 0, 0);
        ds.setText(campo, atribuicao.section(QLatin1Char('='), 1));
    } else
        QFAIL(qPrintable(QStringLiteral("passo desconhecido: ") + p));
}

// A text of thousands of characters with accents and both kinds of quotes.
QString textoLongo()
{
    return QStringLiteral("Conceição d'Ávila disse \"pão\" à Ñandú; ").repeated(120);
}

// Rows as "1:10:150:um", values apart by colons: money in cents, NULL as nothing, the long text
// as @longo.
QStringList linhasComoTexto(const QList<QList<QVariant>>& linhas)
{
    QStringList textos;
    for (const QList<QVariant>& linha : linhas) {
        QStringList valores;
        for (const QVariant& v : linha) {
            if (v.metaType() == QMetaType::fromType<Dinheiro>())
                valores << QString::number(v.value<Dinheiro>().centavos());
            else
                valores << (v.toString() == textoLongo() ? QStringLiteral("@longo") : v.toString());
        }
        textos << valores.join(QLatin1Char(':'));
    }
    return textos;
}

QStringList linhasDoDataset(const ClientDataSet& ds)
{
    QList<QList<QVariant>> linhas;
    for (int r = 0; r < ds.recordCount(); ++r) {
        linhas.append(QList<QVariant>());
        for (int c = 0; c < ds.fields().size(); ++c)
            linhas.last().append(ds.valueAt(r, c));
    }
    return linhasComoTexto(linhas);
}

// A table of every kind of column the dataset keeps, apart from the system's tables.
const QString TabelaGuarda = QStringLiteral(
    "create table GUARDA (ID integer not null primary key, INTEIRO integer check (INTEIRO <> 13), PEQUENO smallint, "
    "GRANDE bigint, VALOR numeric(15,2), DECIMAL4 numeric(15,4), REAL_ double precision, DIA date, HORA time, "
    "MOMENTO timestamp, TEXTO varchar(8000), FIXO char(3), LOGICO boolean)");

} // namespace

class TesteClientDataSet : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void eventosEEstadoGravadoNoServidor_data();
    void eventosEEstadoGravadoNoServidor();
    void novasChaves_data();
    void novasChaves();
    void padroesDeUmaLinhaNova();
    void duasEstacoesInserindoAoMesmoTempo();
    void recusaFicaPendenteAteCancelar_data();
    void recusaFicaPendenteAteCancelar();
    void juncaoGravaSoAPrimeiraTabela();
    void refreshMantemAPosicao();
    void aspasDuplicadas();
    void mudarALista_data();
    void mudarALista();
    void inclusaoRetidaSoTerminaComGravarOuCancelar_data();
    void inclusaoRetidaSoTerminaComGravarOuCancelar();
    void recusaNomeiaSuaLinha();
    void chaveNoFimDaFaixa();
    void gravarContaAtualizaOsTotais();
    void percursoDoProgramaAtualizaOsTotaisUmaVez();
    void unidadeDeTrabalho();
    void valoresGuardadosVoltamComoLidos_data();
    void valoresGuardadosVoltamComoLidos();
    void colunaDeValoresMisturados();
    void mudancasFicamAParteDasLinhasLidas_data();
    void mudancasFicamAParteDasLinhasLidas();
};

void TesteClientDataSet::init()
{
    Competencia = QStringLiteral("03/2026");
}

void TesteClientDataSet::eventosEEstadoGravadoNoServidor_data()
{
    QTest::addColumn<QStringList>("passos");
    QTest::addColumn<QStringList>("eventos");
    QTest::addColumn<QString>("erro");
    QTest::addColumn<QStringList>("noServidor");
    QTest::addColumn<QString>("atual");  // DESPESA of the current row

    const QStringList inicial{"1:Aluguel", "2:Luz"};
    QTest::newRow("abrir") << QStringList{"open"} << QStringList{"scroll"} << "" << inicial << "Aluguel";
    QTest::newRow("inserir e gravar")
        << QStringList{"open", "next", "insert", "set DESPESA=Água", "post"}
        << QStringList{"scroll", "scroll", "insert", "scroll", "post"} << "" << QStringList{"1:Aluguel", "2:Luz", "3:Água"}
        << "Água"; // inserted above "Luz", listed after it once re-read: still the current row
    QTest::newRow("acrescentar e gravar")
        << QStringList{"open", "append", "set DESPESA=Gás", "post"}
        << QStringList{"scroll", "insert", "scroll", "post"} << "" << QStringList{"1:Aluguel", "2:Luz", "3:Gás"} << "Gás";
    QTest::newRow("inserir e cancelar")
        << QStringList{"open", "next", "insert", "cancel"}
        << QStringList{"scroll", "scroll", "insert", "scroll", "scroll"} << "" << inicial << "Luz";
    QTest::newRow("editar e gravar")
        << QStringList{"open", "edit", "set DESPESA=Aluguel da loja", "post"}
        << QStringList{"scroll", "post"} << "" << QStringList{"1:Aluguel da loja", "2:Luz"} << "Aluguel da loja";
    QTest::newRow("editar e cancelar")
        << QStringList{"open", "edit", "set DESPESA=x", "cancel"} << QStringList{"scroll"} << "" << inicial << "Aluguel";
    QTest::newRow("sair da linha editada grava")
        << QStringList{"open", "edit", "set DESPESA=Aluguel novo", "next"}
        << QStringList{"scroll", "post", "scroll"} << "" << QStringList{"1:Aluguel novo", "2:Luz"} << "Luz";
    QTest::newRow("excluir")
        << QStringList{"open", "delete"} << QStringList{"scroll", "delete", "scroll"} << "" << QStringList{"2:Luz"} << "Luz";
    QTest::newRow("excluir a última")
        << QStringList{"open", "last", "delete"} << QStringList{"scroll", "scroll", "delete", "scroll"} << ""
        << QStringList{"1:Aluguel"} << "Aluguel";
    QTest::newRow("gravar sem campo obrigatório")
        << QStringList{"open", "edit", "set CODPLANOCT=", "post"} << QStringList{"scroll"}
        << "Field 'CODPLANOCT' must have a value" << inicial << "Aluguel";
    QTest::newRow("data inexistente")
        << QStringList{"open", "edit", "set DATAINICIO=31/02/24"} << QStringList{"scroll"}
        << "'31/02/24' is not a valid date" << inicial << "Aluguel";
}

void TesteClientDataSet::eventosEEstadoGravadoNoServidor()
{
    QFETCH(QStringList, passos);
    QFETCH(QStringList, eventos);
    QFETCH(QString, erro);
    QFETCH(QStringList, noServidor);
    QFETCH(QString, atual);

    BancoTeste banco;
    banco.executar({QStringLiteral("insert into PLANODECONTAS (CODPLANOCT, DESPESA, DIAVENCIMENTO) values (1, 'Aluguel', 5)"),
                    QStringLiteral("insert into PLANODECONTAS (CODPLANOCT, DESPESA, DIAVENCIMENTO) values (2, 'Luz', 10)")});
    TDM dm;
    banco.ligar(dm);
    dm.PlanoCT.setCommandText(QStringLiteral("select * from PLANODECONTAS order by CODPLANOCT"));
    Eventos gravados(dm.PlanoCT);

    QString erroVisto;
    try {
        for (const QString& p : passos)
            passo(dm.PlanoCT, p);
    } catch (const ErroPrograma& e) {
        erroVisto = e.mensagem();
    }
    QCOMPARE(erroVisto, erro);
    QCOMPARE(gravados.nomes, eventos);
    QCOMPARE(planoNoServidor(banco), noServidor);
    QCOMPARE(dm.PlanoCT.value(QStringLiteral("DESPESA")).toString(), atual);
    QCOMPARE(dm.PlanoCT.state(), erro.isEmpty() ? ClientDataSet::State::Browse : ClientDataSet::State::Edit);
}

void TesteClientDataSet::novasChaves_data()
{
    QTest::addColumn<QString>("dataset");
    QTest::addColumn<QStringList>("preparo");
    QTest::addColumn<QString>("campoChave");
    QTest::addColumn<int>("chave");

    QTest::newRow("plano vazio") << "PlanoCT" << QStringList() << "CODPLANOCT" << 1;
    QTest::newRow("plano até 41")
        << "PlanoCT" << QStringList{"insert into PLANODECONTAS (CODPLANOCT) values (41)",
                                    "insert into PLANODECONTAS (CODPLANOCT) values (7)"}
        << "CODPLANOCT" << 42;
    QTest::newRow("contas a pagar vazio") << "ContasP" << QStringList() << "CODCTAPAGAR" << 1;
    QTest::newRow("contas a pagar até 41")
        << "ContasP" << QStringList{"insert into CTAPAGAR (CODCTAPAGAR) values (41)"} << "CODCTAPAGAR" << 42;
    QTest::newRow("pagamentos até 41, contando os de outros tipos de pedido")
        << "CtaReceber" << QStringList{"insert into PAGPEDID (ESTACAO, NPEDIDO, FORMAPAG, CODPAGPED) values ('01', 1, 'PIX', 41)"}
        << "CODPAGPED" << 42;
}

void TesteClientDataSet::novasChaves()
{
    QFETCH(QString, dataset);
    QFETCH(QStringList, preparo);
    QFETCH(QString, campoChave);
    QFETCH(int, chave);

    BancoTeste banco;
    banco.executar(preparo);
    TDM dm;
    banco.ligar(dm);
    ClientDataSet* ds = dataset == QLatin1String("PlanoCT") ? &dm.PlanoCT
        : dataset == QLatin1String("ContasP")              ? &dm.ContasP
                                                           : &dm.CtaReceber;
    ds->open();
    ds->insert();
    QCOMPARE(ds->value(campoChave).toInt(), chave);
}

void TesteClientDataSet::padroesDeUmaLinhaNova()
{
    BancoTeste banco;
    TDM dm;
    banco.ligar(dm);
    int colunaMovida = 0;
    QObject::connect(&dm, &TDM::planoInserido, &dm, [&] { ++colunaMovida; });
    dm.PlanoCT.open();
    dm.PlanoCT.insert();
    QCOMPARE(dm.PlanoCT.value(QStringLiteral("CLASSIFICACAO")).toString(), QStringLiteral("A pagar"));
    QCOMPARE(dm.PlanoCT.value(QStringLiteral("SITUACAO")).toString(), QStringLiteral("Aguardar atualização"));
    QCOMPARE(dm.PlanoCT.value(QStringLiteral("FREQUENCIA")).toString(), QStringLiteral("Mensal"));
    QCOMPARE(dm.PlanoCT.value(QStringLiteral("DATAINICIO")).toDate(), QDate(2014, 1, 1));
    QCOMPARE(colunaMovida, 1);
    // The defaults changed the row: leaving it stores it, description empty.
    dm.PlanoCT.first();
    QCOMPARE(planoNoServidor(banco), QStringList{"1:"});

    dm.ContasP.open();
    dm.ContasP.insert();
    QCOMPARE(dm.ContasP.value(QStringLiteral("COMPETENCIA")).toString(), QStringLiteral("03/2026"));
}

void TesteClientDataSet::duasEstacoesInserindoAoMesmoTempo()
{
    BancoTeste banco;
    TDM estacao1;
    TDM estacao2;
    banco.ligar(estacao1);
    banco.ligar(estacao2);
    estacao1.PlanoCT.open();
    estacao2.PlanoCT.open();

    // Both draw key 1; the second to post finds it taken and gets a fresh one.
    estacao1.PlanoCT.insert();
    estacao2.PlanoCT.insert();
    QCOMPARE(estacao1.PlanoCT.value(QStringLiteral("CODPLANOCT")).toInt(), 1);
    QCOMPARE(estacao2.PlanoCT.value(QStringLiteral("CODPLANOCT")).toInt(), 1);
    estacao2.PlanoCT.setText(QStringLiteral("DESPESA"), QStringLiteral("Internet"));
    estacao2.PlanoCT.post();
    estacao1.PlanoCT.setText(QStringLiteral("DESPESA"), QStringLiteral("Telefone"));
    estacao1.PlanoCT.post();

    QCOMPARE(planoNoServidor(banco), (QStringList{"1:Internet", "2:Telefone"}));
    QCOMPARE(estacao1.PlanoCT.changeCount(), 0);
    QCOMPARE(estacao1.PlanoCT.recordCount(), 2);
}

void TesteClientDataSet::recusaFicaPendenteAteCancelar_data()
{
    QTest::addColumn<QStringList>("passos");
    QTest::addColumn<QString>("motivo");
    QTest::addColumn<int>("linhasDepoisDeCancelar");

    QTest::newRow("alteração recusada por uma regra do banco")
        << QStringList{"open", "edit", "set DIAVENCIMENTO=40", "post"} << "DIA_VALIDO" << 2;
    QTest::newRow("exclusão de uma despesa em uso")
        << QStringList{"open", "delete"} << "PLANO_EM_USO" << 2;
    QTest::newRow("inclusão recusada")
        << QStringList{"open", "append", "set DESPESA=Água", "set DIAVENCIMENTO=0", "post"} << "DIA_VALIDO" << 2;
}

void TesteClientDataSet::recusaFicaPendenteAteCancelar()
{
    QFETCH(QStringList, passos);
    QFETCH(QString, motivo);
    QFETCH(int, linhasDepoisDeCancelar);

    BancoTeste banco;
    banco.executar({QStringLiteral("insert into PLANODECONTAS (CODPLANOCT, DESPESA, DIAVENCIMENTO) values (1, 'Aluguel', 5)"),
                    QStringLiteral("insert into PLANODECONTAS (CODPLANOCT, DESPESA, DIAVENCIMENTO) values (2, 'Luz', 10)"),
                    QStringLiteral("insert into CTAPAGAR (CODCTAPAGAR, CODPLANOCT) values (1, 1)"),
                    QStringLiteral("alter table PLANODECONTAS add constraint DIA_VALIDO check (DIAVENCIMENTO between 1 and 31)"),
                    QStringLiteral("alter table CTAPAGAR add constraint PLANO_EM_USO foreign key (CODPLANOCT) references PLANODECONTAS")});
    TDM dm;
    banco.ligar(dm);
    dm.PlanoCT.setCommandText(QStringLiteral("select * from PLANODECONTAS order by CODPLANOCT"));

    try {
        for (const QString& p : passos)
            passo(dm.PlanoCT, p);
        QFAIL("o servidor aceitou");
    } catch (const ErroBanco& e) {
        QVERIFY2(e.mensagem().contains(motivo), qPrintable(e.mensagem()));
    }
    QCOMPARE(dm.PlanoCT.changeCount(), 1);
    try {
        dm.PlanoCT.refresh();
        QFAIL("atualizou com alteração pendente");
    } catch (const ErroPrograma& e) {
        QCOMPARE(e.mensagem(), QStringLiteral("Must apply updates before refreshing data"));
    }

    dm.PlanoCT.cancel();
    QCOMPARE(dm.PlanoCT.changeCount(), 0);
    QCOMPARE(dm.PlanoCT.recordCount(), linhasDepoisDeCancelar);
    dm.PlanoCT.refresh();
    QCOMPARE(planoNoServidor(banco), (QStringList{"1:Aluguel", "2:Luz"}));
    dm.PlanoCT.first();
    QCOMPARE(dm.PlanoCT.value(QStringLiteral("DIAVENCIMENTO")).toInt(), 5);
}

void TesteClientDataSet::juncaoGravaSoAPrimeiraTabela()
{
    BancoTeste banco;
    banco.executar({QStringLiteral("insert into PEDIDOS (ESTACAO, NPEDIDO, NOME, TIPOPEDIDO) values ('01', 7, 'Ana', 'Pedido')"),
                    QStringLiteral("insert into PEDIDOS (ESTACAO, NPEDIDO, NOME, TIPOPEDIDO) values ('01', 8, 'Rui', 'Orçamento')"),
                    QStringLiteral("insert into PAGPEDID (ESTACAO, NPEDIDO, FORMAPAG, VALOR, CODPAGPED) values ('01', 7, 'PIX', 10.50, 1)"),
                    QStringLiteral("insert into PAGPEDID (ESTACAO, NPEDIDO, FORMAPAG, VALOR, CODPAGPED) values ('01', 8, 'PIX', 3, 2)")});
    TDM dm;
    banco.ligar(dm);
    dm.CtaReceber.open();
    QCOMPARE(dm.CtaReceber.recordCount(), 1);
    QVERIFY(dm.CtaReceber.fieldIndex(QStringLiteral("ESTACAO_1")) > 0);
    QVERIFY(dm.CtaReceber.fieldIndex(QStringLiteral("NPEDIDO_1")) > 0);
    QVERIFY(dm.CtaReceber.field(QStringLiteral("ESTACAO_1")).obrigatorio);

    dm.CtaReceber.edit();
    dm.CtaReceber.setValue(QStringLiteral("VALORPAGO"), QVariant::fromValue(Dinheiro::deCentavos(1029)));
    dm.CtaReceber.setText(QStringLiteral("DATAPAGTO"), QStringLiteral("05/03/26"));
    dm.CtaReceber.setValue(QStringLiteral("NOME"), QStringLiteral("Ana Maria"));
    dm.CtaReceber.post();

    const auto r = banco.conectar()->consultar(QStringLiteral(
        "select P.VALORPAGO, P.DATAPAGTO, O.NOME from PAGPEDID P join PEDIDOS O on O.ESTACAO = P.ESTACAO and O.NPEDIDO = P.NPEDIDO"
        " where P.CODPAGPED = 1"));
    QCOMPARE(r.linhas.at(0).at(0).value<Dinheiro>(), Dinheiro::deCentavos(1029));
    QCOMPARE(r.linhas.at(0).at(1).toDate(), QDate(2026, 3, 5));
    QCOMPARE(r.linhas.at(0).at(2).toString(), QStringLiteral("Ana"));
    QCOMPARE(dm.CtaReceber.text(QStringLiteral("VALOR")), QStringLiteral("10,50"));
    QCOMPARE(dm.CtaReceber.text(QStringLiteral("DATAPAGTO")), QStringLiteral("05/03/26"));
}

void TesteClientDataSet::refreshMantemAPosicao()
{
    BancoTeste banco;
    for (int i = 1; i <= 5; ++i)
        banco.executar({QStringLiteral("insert into CTAPAGAR (CODCTAPAGAR, DESCRICAO, VALOR) values (%1, 'Conta %1', 1234.5)").arg(i)});
    TDM dm;
    banco.ligar(dm);
    int totais = 0;
    QObject::connect(&dm, &TDM::totaisPagar, &dm, [&] { ++totais; });
    dm.ContasP.requery(QStringLiteral("select * from CTAPAGAR order by CODCTAPAGAR"));
    QCOMPARE(totais, 1);
    dm.ContasP.moveTo(3);
    QCOMPARE(totais, 2);
    banco.executar({QStringLiteral("delete from CTAPAGAR where CODCTAPAGAR = 1")});
    dm.ContasP.refresh();
    QCOMPARE(dm.ContasP.currentRow(), 3);
    QCOMPARE(dm.ContasP.value(QStringLiteral("DESCRICAO")).toString(), QStringLiteral("Conta 5"));
    QCOMPARE(dm.ContasP.text(QStringLiteral("VALOR")), QStringLiteral("1.234,50"));
    QCOMPARE(totais, 2);

    // Deleting the current payable recomputes the totals once, through the move to the next row.
    dm.ContasP.moveTo(0);
    totais = 0;
    dm.ContasP.deleteRecord();
    QCOMPARE(totais, 1);

    // A walk with the controls off still raises its events.
    dm.ContasP.disableControls();
    QStringList vistos;
    for (dm.ContasP.first(); !dm.ContasP.eof(); dm.ContasP.next())
        vistos << dm.ContasP.value(QStringLiteral("DESCRICAO")).toString();
    dm.ContasP.enableControls();
    QCOMPARE(vistos, (QStringList{"Conta 3", "Conta 4", "Conta 5"}));
    QVERIFY(!dm.ContasP.controlsDisabled());
}

void TesteClientDataSet::aspasDuplicadas()
{
    BancoTeste banco;
    TDM dm;
    banco.ligar(dm);
    dm.SQLConnection1.executarDireto(
        QStringLiteral("insert into PLANODECONTAS (CODPLANOCT, DESPESA) values (1, %1)").arg(entreAspas(QStringLiteral("D'Ávila ''"))));
    dm.PlanoCT.requery(QStringLiteral("select * from PLANODECONTAS where DESPESA = %1").arg(entreAspas(QStringLiteral("D'Ávila ''"))));
    QCOMPARE(dm.PlanoCT.recordCount(), 1);
}

void TesteClientDataSet::mudarALista_data()
{
    QTest::addColumn<QString>("operacao");
    QTest::addColumn<int>("dia");          // typed into the first row before the operation
    QTest::addColumn<QString>("erro");     // empty: accepted
    QTest::addColumn<QStringList>("noServidor");
    QTest::addColumn<QString>("atual");    // DESPESA of the current row afterwards

    // The list is ordered by description; the edited row sorts to the end.
    const QStringList guardado{"1:Zeladoria:5", "2:Luz:10"};
    QTest::newRow("gravar deixa a linha gravada corrente") << "post" << 5 << "" << guardado << "Zeladoria";
    QTest::newRow("reordenar grava antes") << "requery" << 5 << "" << guardado << "Luz";
    QTest::newRow("fechar grava antes") << "close" << 5 << "" << guardado << "";
    const QStringList intacto{"1:Aluguel:5", "2:Luz:10"};
    const QString recusa = QStringLiteral("O registro 1 (Zeladoria) não foi gravado.");
    QTest::newRow("reordenar com recusa não muda a lista") << "requery" << 40 << recusa << intacto << "Zeladoria";
    QTest::newRow("fechar com recusa não fecha") << "close" << 40 << recusa << intacto << "Zeladoria";
}

void TesteClientDataSet::mudarALista()
{
    QFETCH(QString, operacao);
    QFETCH(int, dia);
    QFETCH(QString, erro);
    QFETCH(QStringList, noServidor);
    QFETCH(QString, atual);

    BancoTeste banco;
    banco.executar(planoComDiaValido());
    TDM dm;
    banco.ligar(dm);
    const QString porDescricao = QStringLiteral("select * from PLANODECONTAS order by DESPESA");
    dm.PlanoCT.requery(porDescricao);
    dm.PlanoCT.edit();
    dm.PlanoCT.setText(QStringLiteral("DESPESA"), QStringLiteral("Zeladoria"));
    dm.PlanoCT.setValue(QStringLiteral("DIAVENCIMENTO"), dia);

    QString erroVisto;
    try {
        if (operacao == QLatin1String("post"))
            dm.PlanoCT.post();
        else if (operacao == QLatin1String("requery"))
            dm.PlanoCT.requery(QStringLiteral("select * from PLANODECONTAS order by CODPLANOCT desc"));
        else
            dm.PlanoCT.close();
    } catch (const ErroBanco& e) {
        erroVisto = e.mensagem();
    }
    QVERIFY2(erro.isEmpty() ? erroVisto.isEmpty() : erroVisto.startsWith(erro + QLatin1Char('\n')), qPrintable(erroVisto));
    QVERIFY2(erro.isEmpty() || erroVisto.contains(QStringLiteral("DIA_VALIDO")), qPrintable(erroVisto));
    QStringList linhas;
    for (const auto& l : banco.conectar()->consultar(QStringLiteral("select CODPLANOCT, DESPESA, DIAVENCIMENTO from PLANODECONTAS order by 1")).linhas)
        linhas << QStringLiteral("%1:%2:%3").arg(l.at(0).toString(), l.at(1).toString(), l.at(2).toString());
    QCOMPARE(linhas, noServidor);
    QCOMPARE(dm.PlanoCT.value(QStringLiteral("DESPESA")).toString(), atual);
    if (!erro.isEmpty()) {
        // Refused: the list is the one the user had, the change still pending.
        QVERIFY(dm.PlanoCT.active());
        QCOMPARE(dm.PlanoCT.commandText(), porDescricao);
        QCOMPARE(dm.PlanoCT.changeCount(), 1);
    }
}

void TesteClientDataSet::inclusaoRetidaSoTerminaComGravarOuCancelar_data()
{
    QTest::addColumn<QString>("operacao");
    for (const char* operacao : {"requery", "close", "refresh", "first", "append", "delete", "applyUpdates"})
        QTest::newRow(operacao) << QString::fromLatin1(operacao);
}

void TesteClientDataSet::inclusaoRetidaSoTerminaComGravarOuCancelar()
{
    QFETCH(QString, operacao);
    BancoTeste banco;
    banco.executar(planoComDiaValido());
    TDM dm;
    banco.ligar(dm);
    ClientDataSet& plano = dm.PlanoCT;
    const QString porCodigo = QStringLiteral("select * from PLANODECONTAS order by CODPLANOCT");
    plano.requery(porCodigo);
    plano.append();
    plano.setText(QStringLiteral("DESPESA"), QStringLiteral("Meio digitada"));
    const QString motivo = QStringLiteral("Termine a inclusão antes de continuar.");
    plano.holdInsert(motivo);

    // Whatever would post the new row on the way, or leave it, refuses; the row stays as typed.
    const QHash<QString, std::function<void()>> operacoes = {
        {QStringLiteral("requery"), [&] { plano.requery(QStringLiteral("select * from PLANODECONTAS order by DESPESA")); }},
        {QStringLiteral("close"), [&] { plano.close(); }},
        {QStringLiteral("refresh"), [&] { plano.refresh(); }},
        {QStringLiteral("first"), [&] { plano.first(); }},
        {QStringLiteral("append"), [&] { plano.append(); }},
        {QStringLiteral("delete"), [&] { plano.deleteRecord(); }},
        {QStringLiteral("applyUpdates"), [&] { plano.applyUpdates(-1); }},
    };
    try {
        operacoes.value(operacao)();
        QFAIL("a inclusão retida foi deixada");
    } catch (const ErroPrograma& e) {
        QCOMPARE(e.mensagem(), motivo);
    }
    QCOMPARE(plano.state(), ClientDataSet::State::Insert);
    QCOMPARE(plano.value(QStringLiteral("DESPESA")).toString(), QStringLiteral("Meio digitada"));
    QCOMPARE(plano.commandText(), porCodigo);
    QCOMPARE(plano.recordCount(), 3);
    QCOMPARE(planoNoServidor(banco), (QStringList{"1:Aluguel", "2:Luz"}));

    // Posting ends it: the row is stored once and the list changes again.
    plano.post();
    QCOMPARE(planoNoServidor(banco), (QStringList{"1:Aluguel", "2:Luz", "3:Meio digitada"}));
    operacoes.value(operacao)();
    QCOMPARE(planoNoServidor(banco).size(), operacao == QLatin1String("delete") ? 2 : 3);

    // So does cancelling.
    if (!plano.active())
        plano.open();
    plano.append();
    plano.holdInsert(motivo);
    plano.cancel();
    plano.requery(porCodigo);
    QCOMPARE(plano.state(), ClientDataSet::State::Browse);
}

void TesteClientDataSet::recusaNomeiaSuaLinha()
{
    BancoTeste banco;
    banco.executar(planoComDiaValido());
    TDM dm;
    banco.ligar(dm);
    dm.PlanoCT.requery(QStringLiteral("select * from PLANODECONTAS order by CODPLANOCT"));
    dm.PlanoCT.edit();
    dm.PlanoCT.setValue(QStringLiteral("DIAVENCIMENTO"), 40);
    QVERIFY_THROWS_EXCEPTION(ErroBanco, dm.PlanoCT.post());

    // Another row is saved without showing the first row's refusal, which stays pending.
    dm.PlanoCT.next();
    dm.PlanoCT.edit();
    dm.PlanoCT.setText(QStringLiteral("DESPESA"), QStringLiteral("Energia"));
    dm.PlanoCT.post();
    QCOMPARE(planoNoServidor(banco), (QStringList{"1:Aluguel", "2:Energia"}));
    QCOMPARE(dm.PlanoCT.changeCount(), 1);
    QCOMPARE(dm.PlanoCT.value(QStringLiteral("DESPESA")).toString(), QStringLiteral("Energia"));

    // Closing offers it again and names it.
    try {
        dm.PlanoCT.close();
        QFAIL("fechou com uma alteração recusada");
    } catch (const ErroBanco& e) {
        QVERIFY2(e.mensagem().startsWith(QStringLiteral("O registro 1 (Aluguel) não foi gravado.\n")), qPrintable(e.mensagem()));
    }
}

void TesteClientDataSet::chaveNoFimDaFaixa()
{
    BancoTeste banco;
    banco.executar({QStringLiteral("insert into CTAPAGAR (CODCTAPAGAR, DESCRICAO) values (2147483647, 'Última')")});
    TDM dm;
    banco.ligar(dm);
    dm.ContasP.open();
    try {
        dm.ContasP.insert();
        QFAIL("inseriu além do maior código");
    } catch (const ErroPrograma& e) {
        QCOMPARE(e.mensagem(), QStringLiteral("Não há mais códigos livres: o maior código já é 2147483647."));
    }
    // No row without a key is left behind.
    QCOMPARE(dm.ContasP.recordCount(), 1);
    QCOMPARE(dm.ContasP.state(), ClientDataSet::State::Browse);
    QCOMPARE(dm.ContasP.value(QStringLiteral("DESCRICAO")).toString(), QStringLiteral("Última"));
}

void TesteClientDataSet::gravarContaAtualizaOsTotais()
{
    BancoTeste banco;
    banco.executar({QStringLiteral("insert into CTAPAGAR (CODCTAPAGAR, DESCRICAO) values (1, 'Aluguel')")});
    TDM dm;
    banco.ligar(dm);
    dm.ContasP.open();
    int totais = 0;
    QObject::connect(&dm, &TDM::totaisPagar, &dm, [&] { ++totais; });
    dm.ContasP.edit();
    dm.ContasP.setText(QStringLiteral("VALOR"), QStringLiteral("150,00"));
    dm.ContasP.post();
    QCOMPARE(totais, 1);  // the post itself, no row change
}

void TesteClientDataSet::percursoDoProgramaAtualizaOsTotaisUmaVez()
{
    BancoTeste banco;
    for (int i = 1; i <= 5; ++i)
        banco.executar({QStringLiteral("insert into CTAPAGAR (CODCTAPAGAR, DESCRICAO) values (%1, 'Conta %1')").arg(i)});
    TDM dm;
    banco.ligar(dm);
    dm.ContasP.open();
    int totais = 0;
    QObject::connect(&dm, &TDM::totaisPagar, &dm, [&] { ++totais; });
    int linhas = 0;
    dm.ContasP.programWalk([&] {
        for (dm.ContasP.first(); !dm.ContasP.eof(); dm.ContasP.next())
            ++linhas;
    });
    QCOMPARE(linhas, 5);
    QCOMPARE(totais, 1);
    QVERIFY(!dm.ContasP.controlsDisabled());
}

void TesteClientDataSet::unidadeDeTrabalho()
{
    BancoTeste banco;
    TDM dm;
    banco.ligar(dm);
    const QString inserir = QStringLiteral("insert into PLANODECONTAS (CODPLANOCT, DESPESA) values (?, ?)");
    {
        UnidadeTrabalho unidade = dm.unidadeDeTrabalho();
        ComandoFirebird comando = unidade.preparar(inserir);
        unidade.emPontoDeSalvamento([&] { comando.executar({1, QStringLiteral("Aluguel")}); });
        // A group that fails leaves nothing of its own, and the unit goes on.
        QVERIFY_THROWS_EXCEPTION(ErroBanco, unidade.emPontoDeSalvamento([&] {
            comando.executar({2, QStringLiteral("Luz")});
            comando.executar({1, QStringLiteral("Repetido")});
        }));
        unidade.emPontoDeSalvamento([&] { comando.executar({3, QStringLiteral("Água")}); });
        QVERIFY(planoNoServidor(banco).isEmpty());  // nothing is seen before the commit
        unidade.commit();
    }
    QCOMPARE(planoNoServidor(banco), (QStringList{"1:Aluguel", "3:Água"}));
    {
        // Without a commit nothing stays.
        UnidadeTrabalho unidade = dm.unidadeDeTrabalho();
        unidade.executar(inserir, {4, QStringLiteral("Gás")});
    }
    QCOMPARE(planoNoServidor(banco).size(), 2);
}

QTEST_GUILESS_MAIN(TesteClientDataSet)
#include "tst_clientdataset.moc"

void TesteClientDataSet::valoresGuardadosVoltamComoLidos_data()
{
    QTest::addColumn<QString>("coluna");
    QTest::addColumn<QVariant>("valor");

    QTest::newRow("inteiro") << "INTEIRO" << QVariant(-2147483647);
    QTest::newRow("inteiro pequeno") << "PEQUENO" << QVariant(-32768);
    QTest::newRow("inteiro grande") << "GRANDE" << QVariant(Q_INT64_C(9007199254740993));
    QTest::newRow("dinheiro") << "VALOR" << QVariant::fromValue(Dinheiro::deCentavos(-123456789012));
    QTest::newRow("dinheiro zero") << "VALOR" << QVariant::fromValue(Dinheiro());
    QTest::newRow("decimal de quatro casas") << "DECIMAL4" << QVariant(QStringLiteral("12.3456"));
    QTest::newRow("real") << "REAL_" << QVariant(0.1);
    QTest::newRow("data") << "DIA" << QVariant(QDate(1899, 12, 31));
    QTest::newRow("hora") << "HORA" << QVariant(QTime(23, 59, 58, 900));
    QTest::newRow("data e hora") << "MOMENTO" << QVariant(QDateTime(QDate(2026, 2, 28), QTime(8, 30)));
    QTest::newRow("texto longo") << "TEXTO" << QVariant(textoLongo());
    QTest::newRow("texto vazio") << "TEXTO" << QVariant(QStringLiteral(""));
    QTest::newRow("texto de tamanho fixo") << "FIXO" << QVariant(QStringLiteral("é "));
    QTest::newRow("lógico") << "LOGICO" << QVariant(true);
}

// Rows 1 and 3 are NULL, 2 and 4 hold the value: the type is found after a NULL, and NULLs and
// values alternate.
void TesteClientDataSet::valoresGuardadosVoltamComoLidos()
{
    QFETCH(QString, coluna);
    QFETCH(QVariant, valor);

    BancoTeste banco;
    banco.executar({TabelaGuarda});
    {
        auto conexao = banco.conectar();
        for (const int id : {1, 2, 3, 4})
            conexao->executar(QStringLiteral("insert into GUARDA (ID, %1) values (?, ?)").arg(coluna),
                              {id, id % 2 == 0 ? valor : QVariant()});
    }
    const QString sql = QStringLiteral("select ID, %1 from GUARDA order by ID").arg(coluna);
    const ResultadoConsulta lidas = banco.conectar()->consultar(sql);
    TDM dm;
    banco.ligar(dm);
    ClientDataSet ds(QStringLiteral("Guarda"), dm.SQLConnection1, sql, QStringLiteral("GUARDA"), QStringLiteral("ID"));
    ds.open();

    QCOMPARE(ds.recordCount(), 4);
    for (int r = 0; r < 4; ++r) {
        const QVariant guardado = ds.valueAt(r, 1);
        QCOMPARE(guardado.metaType(), lidas.linhas.at(r).at(1).metaType());
        QCOMPARE(guardado, lidas.linhas.at(r).at(1));
        QCOMPARE(guardado.isValid(), r % 2 == 1);
    }
    ds.moveTo(1);
    QCOMPARE(ds.text(coluna), ds.field(coluna).textoExibicao(lidas.linhas.at(1).at(1)));
}

// Rows the program works out may mix kinds of value in a column, or hold a value no typed array
// keeps (an invalid date): each comes back as it went in.
void TesteClientDataSet::colunaDeValoresMisturados()
{
    BancoTeste banco;
    TDM dm;
    banco.ligar(dm);
    ClientDataSet ds(QStringLiteral("Calculado"), dm.SQLConnection1, QString());
    const QList<QList<QVariant>> linhas{{QVariant(1), QVariant(QDate(2026, 3, 1))},
                                        {QVariant(QStringLiteral("dois")), QVariant(QDate())},
                                        {QVariant(), QVariant(QDate(2026, 3, 3))},
                                        {QVariant(Q_INT64_C(4)), QVariant::fromValue(Dinheiro::deCentavos(4))}};
    ds.openWithRows({Campo::calculado(QStringLiteral("A"), TipoCampo::Texto), Campo::calculado(QStringLiteral("B"), TipoCampo::Data)},
                    linhas);
    for (int r = 0; r < linhas.size(); ++r) {
        for (int c = 0; c < 2; ++c) {
            QCOMPARE(ds.valueAt(r, c).metaType(), linhas.at(r).at(c).metaType());
            QCOMPARE(ds.valueAt(r, c), linhas.at(r).at(c));
        }
    }
}

void TesteClientDataSet::mudancasFicamAParteDasLinhasLidas_data()
{
    QTest::addColumn<QStringList>("passos");
    QTest::addColumn<QStringList>("lista");
    QTest::addColumn<int>("pendentes");
    QTest::addColumn<QString>("recusa");
    QTest::addColumn<QStringList>("servidor");

    const QStringList lidas{"1:10:150:um", "2:20:250:", "3:30::três"};
    QTest::newRow("editada e cancelada antes de gravar")
        << QStringList{"open", "edit", "set TEXTO=outro", "set VALOR=9,99", "cancel"} << lidas << 0 << "" << lidas;
    QTest::newRow("gravada e revertida antes de enviar")
        << QStringList{"open", "edit", "set TEXTO=@longo", "set VALOR=9,99", "post", "cancel"} << lidas << 0 << "" << lidas;
    QTest::newRow("texto longo gravado")
        << QStringList{"open", "next", "edit", "set TEXTO=@longo", "post", "apply"}
        << QStringList{"1:10:150:um", "2:20:250:@longo", "3:30::três"} << 0 << ""
        << QStringList{"1:10:150:um", "2:20:250:@longo", "3:30::três"};
    QTest::newRow("recusada fica à vista com o motivo")
        << QStringList{"open", "next", "edit", "set INTEIRO=13", "post", "apply"}
        << QStringList{"1:10:150:um", "2:13:250:", "3:30::três"} << 1 << "O registro 2 não foi gravado" << lidas;
    QTest::newRow("recusada e revertida")
        << QStringList{"open", "next", "edit", "set INTEIRO=13", "post", "apply", "cancel"} << lidas << 0
        << "O registro 2 não foi gravado" << lidas;
    QTest::newRow("incluída no fim e gravada")
        << QStringList{"open", "append", "set ID=4", "set TEXTO=quatro", "set VALOR=0,01", "post", "apply"}
        << QStringList{"1:10:150:um", "2:20:250:", "3:30::três", "4::1:quatro"} << 0 << ""
        << QStringList{"1:10:150:um", "2:20:250:", "3:30::três", "4::1:quatro"};
    QTest::newRow("incluída e revertida")
        << QStringList{"open", "append", "set ID=4", "post", "cancel"} << lidas << 0 << "" << lidas;
    QTest::newRow("excluída e gravada")
        << QStringList{"open", "next", "delete", "apply"} << QStringList{"1:10:150:um", "3:30::três"} << 0 << ""
        << QStringList{"1:10:150:um", "3:30::três"};
    QTest::newRow("excluída e revertida") << QStringList{"open", "next", "delete", "cancel"} << lidas << 0 << "" << lidas;
    QTest::newRow("alterada e depois excluída")
        << QStringList{"open", "edit", "set TEXTO=novo", "post", "delete", "apply"} << QStringList{"2:20:250:", "3:30::três"} << 0
        << "" << QStringList{"2:20:250:", "3:30::três"};
    QTest::newRow("gravada, alterada de novo e revertida à gravada")
        << QStringList{"open", "edit", "set TEXTO=novo", "post", "apply", "edit", "set TEXTO=outro", "post", "cancel"}
        << QStringList{"1:10:150:novo", "2:20:250:", "3:30::três"} << 0 << ""
        << QStringList{"1:10:150:novo", "2:20:250:", "3:30::três"};
}

// Edits and pending changes are kept apart from the rows as read, and the list shows them until
// they are sent or reverted.
void TesteClientDataSet::mudancasFicamAParteDasLinhasLidas()
{
    QFETCH(QStringList, passos);
    QFETCH(QStringList, lista);
    QFETCH(int, pendentes);
    QFETCH(QString, recusa);
    QFETCH(QStringList, servidor);

    BancoTeste banco;
    banco.executar({TabelaGuarda, QStringLiteral("insert into GUARDA (ID, INTEIRO, VALOR, TEXTO) values (1, 10, 1.50, 'um')"),
                    QStringLiteral("insert into GUARDA (ID, INTEIRO, VALOR) values (2, 20, 2.50)"),
                    QStringLiteral("insert into GUARDA (ID, INTEIRO, TEXTO) values (3, 30, 'três')")});
    TDM dm;
    banco.ligar(dm);
    const QString sql = QStringLiteral("select ID, INTEIRO, VALOR, TEXTO from GUARDA order by ID");
    ClientDataSet ds(QStringLiteral("Guarda"), dm.SQLConnection1, sql, QStringLiteral("GUARDA"), QStringLiteral("ID"));
    for (const QString& p : passos)
        passo(ds, QString(p).replace(QStringLiteral("@longo"), textoLongo()));

    QCOMPARE(linhasDoDataset(ds), lista);
    QCOMPARE(ds.changeCount(), pendentes);
    if (recusa.isEmpty()) {
        QVERIFY(!ds.lastChangeRefusal());
    } else {
        QVERIFY(ds.lastChangeRefusal());
        QVERIFY2(ds.lastChangeRefusal()->mensagem().startsWith(recusa), qPrintable(ds.lastChangeRefusal()->mensagem()));
        QCOMPARE(ds.lastErrors().size(), 1);
    }
    QCOMPARE(linhasComoTexto(banco.conectar()->consultar(sql).linhas), servidor);
}
