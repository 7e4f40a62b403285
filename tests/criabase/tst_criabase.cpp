/*
 * Runs the set-up tool as a child process against a temporary program folder and then checks what
 * it left behind by opening the databases directly and reading the files it wrote. Every test
 * builds its own AmbienteTeste first, so the tool and the direct connections see the same database
 * paths. The demonstration run is checked in three ways: its user and seed data, its card and bank
 * statements carried through import and reconciliation, and its refusals and kept or replaced
 * configuration. The last test checks where the embedded engine puts its locks.
 */
#include "Acesso.h"
#include "AmbienteTeste.h"
#include "CaminhoLocal.h"
#include "CaminhosSistema.h"
#include "CandidatosDoPeriodo.h"
#include "ConciliacaoAdquirentes.h"
#include "ConexaoFirebird.h"
#include "ConfiguracaoAdquirente.h"
#include "ExtratosImportados.h"
#include "ImportacaoExtratoBancario.h"
#include "ImpressaoArquivo.h"
#include "LancamentosDoPeriodo.h"
#include "LeituraExtratoTabela.h"
#include "LeituraOfx.h"
#include "ParcelasDoPeriodo.h"
#include "CriaBaseTeste.h"
#include "Dinheiro.h"
#include "QuintaraIni.h"
#include "UChKProt.h"
#include "Win1252.h"

#include <QDate>
#include <QDir>
#include <QFile>
#include <QSet>
#include <QTest>

#include <algorithm>

#include <sys/stat.h>

namespace {

// Attaches to a database by its Windows-style path, which CaminhoLocal turns into the path on this
// machine.
std::unique_ptr<ConexaoFirebird> conectar(const QString& caminhoWindows)
{
    ParametrosConexao p;
    p.database = CaminhoLocal(caminhoWindows);
    return ConexaoFirebird::anexar(p);
}

// The file's inode: a file replaced (even by the same bytes) has another.
ino_t inode(const QString& caminho)
{
    // A failed stat returns 0, which the callers treat as no file; a real inode is never compared
    // against that value.
    struct stat dados {};
    return ::stat(QFile::encodeName(caminho).constData(), &dados) == 0 ? dados.st_ino : 0;
}

// Takes the first column of the first row, so the query must return at least one row, as a
// count(*) always does.
qlonglong contar(ConexaoFirebird& c, const QString& sql)
{
    return c.consultar(sql).linhas.at(0).at(0).toLongLong();
}

// Formats a date as competence text, with a two-digit month, a slash and a four-digit year; a date
// in March gives 03/ followed by the year.
QString mesAno(const QDate& d)
{
    return d.toString(QStringLiteral("MM/yyyy"));
}

} // namespace

// Each slot runs the tool once or more on a fresh temporary folder; none depends on another's
// database.
class TesteCriaBase : public QObject
{
    Q_OBJECT
private slots:
    void demoCompleta();
    void extratoDaDemonstracao();
    void naoSobrescreveSemPedir();
    void soConfiguracaoComServidor();
    void configuracaoQueJaDizOMesmo();
    void travasNaPastaDoUsuario();
};

// With --demo and no server given, the station's configuration names no central server, so the
// program uses this machine.
void TesteCriaBase::demoCompleta()
{
    AmbienteTeste ambiente;
    QTemporaryDir programa;
    const Execucao e = criabase({QStringLiteral("--pasta"), programa.path(), QStringLiteral("--demo")});
    QVERIFY2(e.codigo == 0, qPrintable(e.saida));

    QCOMPARE(IPServidorDoConteudo(lerArquivo(programa.filePath(QStringLiteral("QUINTARA.INI")))), QString());

    // The demonstration fills the current month and the one before, so both competences are built
    // from today's date.
    auto c = conectar(QLatin1String(CaminhoBancoPrincipal));
    const QDate hoje = QDate::currentDate();
    const QString esteMes = mesAno(hoje);
    const QString mesPassado = mesAno(hoje.addMonths(-1));

    // The demo user logs in as the login expects: scrambled upper-case name and password, access at 24.
    const ResultadoConsulta usuario = c->consultar(
        QStringLiteral("select SENHA, ACESSO from USUARIOS where USUARIO = ?"), {ScrambleText(QStringLiteral("GERENTE"))});
    // The user is looked up by its scrambled name, so the query finds it only if the tool
    // scrambled it the same way the login does.
    QCOMPARE(usuario.linhas.size(), 1);
    QCOMPARE(usuario.linhas.at(0).at(0).toString(), ScrambleText(QStringLiteral("1234")));
    // The access field is compared byte by byte in code page 1252, since the access characters are
    // single bytes there; PosicaoAcesso counts from 1, hence the -1.
    const QByteArray acesso = paraWin1252(usuario.linhas.at(0).at(1).toString());
    QVERIFY(acesso.size() >= PosicaoAcesso);
    QCOMPARE(static_cast<unsigned char>(acesso.at(PosicaoAcesso - 1)), caractereAcesso('G'));
    const ResultadoConsulta estacao = c->consultar(
        QStringLiteral("select ESTACAO, DATBASNAM from ESTACOES where upper(USUARIO) = 'GERENTE'"));
    QCOMPARE(estacao.linhas.size(), 1);
    QCOMPARE(estacao.linhas.at(0).at(0).toString(), QStringLiteral("01"));
    QVERIFY(!estacao.linhas.at(0).at(1).toString().isEmpty());

    // The chart of accounts has a bounded size, and each month's payables must outnumber it, so
    // every account recurs in both months.
    const qlonglong plano = contar(*c, QStringLiteral("select count(*) from PLANODECONTAS"));
    QVERIFY(plano >= 15 && plano <= 25);
    QVERIFY(contar(*c, QStringLiteral("select count(*) from PLANODECONTAS where CLASSIFICACAO = 'Débito automático'")) >= 3);
    for (const QString& mes : {esteMes, mesPassado})
        QVERIFY(contar(*c, QStringLiteral("select count(*) from CTAPAGAR where COMPETENCIA = '%1'").arg(mes)) > plano);
    // Exactly one competence row, and it is the current month.
    QCOMPARE(c->consultar(QStringLiteral("select COMPETENCIA from DADOSCORR")).linhas,
             QList<QList<QVariant>>{{QVariant(esteMes)}});

    // Orders of several kinds, and payments of every kind the receivables deal with.
    QVERIFY(contar(*c, QStringLiteral("select count(*) from PEDIDOS where TIPOPEDIDO = 'Pedido'")) > 100);
    // At least one order of a type other than a plain order.
    QVERIFY(contar(*c, QStringLiteral("select count(*) from PEDIDOS where TIPOPEDIDO <> 'Pedido'")) > 0);
    for (const QString& forma : {QStringLiteral("DINHEIRO"), QStringLiteral("CHEQUE"), QStringLiteral("VISA DEBITO"),
                                 QStringLiteral("MASTER CREDITO"), QStringLiteral("VISA 3X")})
        QVERIFY2(contar(*c, QStringLiteral("select count(*) from PAGPEDID where FORMAPAG = '%1'").arg(forma)) > 0,
                 qPrintable(forma));
    // These two counts must be zero: every payment names a known payment form and belongs to an
    // existing order of the same station.
    QCOMPARE(contar(*c, QStringLiteral("select count(*) from PAGPEDID P where not exists"
                                       " (select 1 from FORMASPG F where F.DESCRICAO = P.FORMAPAG)")), 0);
    QCOMPARE(contar(*c, QStringLiteral("select count(*) from PAGPEDID P where not exists"
                                       " (select 1 from PEDIDOS O where O.ESTACAO = P.ESTACAO and O.NPEDIDO = P.NPEDIDO)")), 0);
    // At least one form is settled by the acquirer in more than one installment.
    QVERIFY(contar(*c, QStringLiteral("select count(*) from FORMASPG where upper(QAUT) = 'S' and QDEPARCELAS > 1")) > 0);
    QVERIFY(contar(*c, QStringLiteral("select count(*) from PAGPEDID where INFOR1 = '%1'").arg(esteMes)) > 0);
    // The main connection is released before the interface database is opened.
    c.reset();

    // Station 01's interface database exists but has no period recorded.
    auto interface = conectar(caminhoBancoInterface(QStringLiteral("01")));
    QCOMPARE(contar(*interface, QStringLiteral("select count(*) from PERIODO")), 0);
    interface.reset();

    // Each demonstration month has its cancellation log, read as code page 1252 text because the
    // tool writes it in that encoding.
    for (const QDate& mes : {hoje, hoje.addMonths(-1)}) {
        const QString log = CaminhoLocal(caminhoHistoricoCancelamentos(
            QString(), mes.toString(QStringLiteral("MM")), mes.toString(QStringLiteral("yy"))));
        QVERIFY2(deWin1252(lerArquivo(log)).contains(QStringLiteral("QUITAÇÕES CANCELADAS")), qPrintable(log));
    }
}

// The demonstration's statement imports as it is through the layout saved for its acquirer, most
// installments reconcile, and each difference it brings shows in its state. Its bank statement
// then reads as the bank's, is stored whole, and the bank reconciliation finds in it payables paid
// and one to settle, the acquirer's deposits of that card statement and cash deposits, every line
// but the two fees the shop never recorded.
void TesteCriaBase::extratoDaDemonstracao()
{
    AmbienteTeste ambiente;
    QTemporaryDir programa;
    const Execucao e = criabase({QStringLiteral("--pasta"), programa.path(), QStringLiteral("--demo")});
    QVERIFY2(e.codigo == 0, qPrintable(e.saida));
    // The tool prints where it wrote the card statement, naming the acquirer; the test reads the
    // file from that path.
    const QString adquirente = QStringLiteral("Adquirente Demonstração");
    const QString caminho = programa.filePath(QStringLiteral("extrato-demonstracao.csv"));
    QVERIFY2(e.saida.contains(QStringLiteral("Extrato de demonstração (%1, para a conciliação de cartões): %2\n").arg(adquirente, caminho)),
             qPrintable(e.saida));

    auto c = conectar(QLatin1String(CaminhoBancoPrincipal));
    // The demonstration saves a layout and a tolerance of 2 cents and 2 days of grace for its
    // acquirer; without the layout the CSV could not be read.
    const std::optional<ConfiguracaoAdquirente> configuracao = configuracaoAdquirente(*c, adquirente);
    QVERIFY(configuracao && configuracao->layout);
    QCOMPARE(configuracao->tolerancia.centavos, Dinheiro::deCentavos(2));
    QCOMPARE(configuracao->tolerancia.diasDeCarencia, 2);
    const QByteArray conteudo = lerArquivo(caminho);
    // Imports as user GERENTE at station 01.
    importarExtrato(*c, {adquirente, QStringLiteral("extrato-demonstracao.csv"), impressaoDoArquivo(conteudo), lerExtratoCsv(conteudo, *configuracao->layout)},
                    {QStringLiteral("GERENTE"), QStringLiteral("01")});

    const QDate hoje = QDate::currentDate();
    // The period runs from the first day of the previous month to today; on the 15th of a month it
    // starts on the 1st of the month before.
    const QDate inicio = QDate(hoje.year(), hoje.month(), 1).addMonths(-1);
    const QList<ParcelaEsperada> parcelas = parcelasDoPeriodo(*c, inicio, hoje).parcelas;
    const ResultadoConciliacao resultado = conciliarAdquirentes(parcelas, extratosDoPeriodo(*c, inicio, hoje).adquirentes, hoje).resultado;
    QMap<QString, int> porEstado;
    for (const ResultadoParcela& r : resultado.parcelas)
        ++porEstado[textoDoEstado(r.estado)];
    QVERIFY(parcelas.size() > 50);
    // At least 80% must reconcile, checked in integers: with 60 installments, Conciliado times 10
    // must reach 480, so 48 or more.
    QVERIFY2(porEstado.value(QStringLiteral("Conciliado")) * 10 >= parcelas.size() * 8, qPrintable(QString::number(porEstado.value(QStringLiteral("Conciliado")))));
    for (const QString& estado : {QStringLiteral("Taxa divergente"), QStringLiteral("Data divergente"), QStringLiteral("Não pago"),
                                  QStringLiteral("Estornado"), QStringLiteral("Antecipado")})
        QVERIFY2(porEstado.value(estado) > 0, qPrintable(estado));
    // Some statement lines match no installment, and none is matched twice.
    QVERIFY(!resultado.soNoExtrato.isEmpty());
    QVERIFY(resultado.repetidas.isEmpty());

    const QString caminhoOfx = programa.filePath(QStringLiteral("extrato-bancario-demonstracao.ofx"));
    QVERIFY2(e.saida.contains(QStringLiteral("Extrato bancário de demonstração (para o extrato bancário): %1\n").arg(caminhoOfx)),
             qPrintable(e.saida));
    const QByteArray ofx = lerArquivo(caminhoOfx);
    // The OFX is declared as code page 1252, and the two counts are equal only when every line
    // ends in CR LF.
    QVERIFY(ofx.contains("CHARSET:1252\r\n"));
    QCOMPARE(ofx.count("\r\n"), ofx.count('\n'));
    // The ampersand is written escaped and the accented fee name is stored in code page 1252.
    QVERIFY(ofx.contains("&amp;") && ofx.contains(paraWin1252(QStringLiteral("Tarifa bancária"))));
    const QList<ContaOfx> contas = lerOfx(ofx);
    QCOMPARE(contas.size(), 1);
    const ContaOfx& conta = contas.at(0);
    QCOMPARE((QStringList{conta.banco, conta.agencia, conta.conta, conta.moeda}),
             (QStringList{QStringLiteral("001"), QStringLiteral("1234"), QStringLiteral("56789-0"), QStringLiteral("BRL")}));
    QCOMPARE(conta.inicio, inicio);
    QCOMPARE(conta.fim, hoje);
    QCOMPARE(conta.dataSaldo, hoje);
    // Starting from 4,500,000 cents, adding every line's value must give the closing balance the
    // file states.
    Dinheiro saldo = Dinheiro::deCentavos(4'500'000);  // what the account held before the statement
    QSet<QString> fitids;
    for (const LancamentoOfx& l : conta.lancamentos) {
        saldo += l.valor;
        fitids.insert(l.fitid);
        QVERIFY2(l.data >= inicio && l.data <= hoje, qPrintable(l.fitid));
    }
    QCOMPARE(conta.saldo, std::optional<Dinheiro>(saldo));
    // The set keeps each FITID once, so equal sizes mean no two lines share one.
    QCOMPARE(fitids.size(), conta.lancamentos.size());
    // The escaped ampersand and quotes must come back unescaped in some memo.
    QVERIFY(std::any_of(conta.lancamentos.cbegin(), conta.lancamentos.cend(),
                        [](const LancamentoOfx& l) { return l.memo.contains(QStringLiteral("\"Extrato & Cópia\"")); }));

    const ResultadoImportacaoBancaria importado = importarExtratoBancario(
        *c, {QStringLiteral("extrato-bancario-demonstracao.ofx"), impressaoDoArquivo(ofx), contas}, {QStringLiteral("GERENTE"), QStringLiteral("01")});
    // Every line is stored, and the period then lists the same number of lines.
    QCOMPARE(importado.gravados, conta.lancamentos.size());
    QList<LancamentoBancario> lancamentos;
    for (const LancamentoDoPeriodo& l : lancamentosDoPeriodo(*c, inicio, hoje))
        lancamentos << l.lancamento;
    QCOMPARE(lancamentos.size(), conta.lancamentos.size());
    const ToleranciaBancaria tolerancia;
    // Candidates are loaded over the wider of the two day windows, so either rule can find its
    // match.
    const CandidatosDoPeriodo candidatos = candidatosDoPeriodo(*c, inicio, hoje, std::max(tolerancia.diasConta, tolerancia.diasDeposito));
    // The loop reads proposals by the same index as the lines, so it expects one proposal per line
    // in the same order.
    const QList<CorrespondenciaBancaria> propostas =
        conciliarBanco(lancamentos, candidatos.contas, candidatos.depositos, candidatos.recebimentos, tolerancia);
    QMap<TipoCorrespondencia, int> porTipo;
    int tarifas = 0;
    for (int i = 0; i < lancamentos.size(); ++i) {
        // A line gets no proposal exactly when it is a bank fee, and there must be exactly two
        // fees.
        const bool tarifa = lancamentos.at(i).nome == QStringLiteral("Tarifa bancária");
        tarifas += tarifa;
        QVERIFY2((propostas.at(i).tipo == TipoCorrespondencia::Nenhuma) == tarifa,
                 qPrintable(lancamentos.at(i).memo + QLatin1Char(' ') + lancamentos.at(i).valor.formatado()));
        ++porTipo[propostas.at(i).tipo];
    }
    QCOMPARE(tarifas, 2);
    // Each of the four kinds of match appears at least once.
    for (const TipoCorrespondencia tipo : {TipoCorrespondencia::ContaEmAberto, TipoCorrespondencia::ContaPaga,
                                           TipoCorrespondencia::DepositoAdquirente, TipoCorrespondencia::RecebimentoManual})
        QVERIFY2(porTipo.value(tipo) > 0, qPrintable(textoDaCorrespondencia(tipo)));
}

// The first run creates the demonstration database that the later runs find already there.
void TesteCriaBase::naoSobrescreveSemPedir()
{
    AmbienteTeste ambiente;
    QTemporaryDir programa;
    const QStringList base{QStringLiteral("--pasta"), programa.path()};
    QCOMPARE(criabase(base + QStringList{QStringLiteral("--demo")}).codigo, 0);

    // A refusal changes nothing, the station's configuration included.
    const QString ini = programa.filePath(QStringLiteral("QUINTARA.INI"));
    // Writes a configuration that names another server, so a later rewrite would show.
    QVERIFY(gravarArquivo(ini, iniDeOutroServidor()));
    const Execucao recusa = criabase(base + QStringList{QStringLiteral("--demo")});
    // An existing database without a flag saying what to do ends with code 2, a message pointing
    // to --substituir and saying the configuration was not written, and the file unchanged.
    QCOMPARE(recusa.codigo, 2);
    QVERIFY2(recusa.saida.contains(QStringLiteral("já existe")) && recusa.saida.contains(QStringLiteral("--substituir"))
                 && recusa.saida.contains(QStringLiteral("O QUINTARA.INI não foi gravado")),
             qPrintable(recusa.saida));
    QCOMPARE(lerArquivo(ini), iniDeOutroServidor());

    // Keeping the database points the station at it.
    QCOMPARE(criabase(base + QStringList{QStringLiteral("--demo"), QStringLiteral("--manter-existente")}).codigo, 0);
    // The other server's address is gone: the configuration now points at this machine.
    QCOMPARE(IPServidorDoConteudo(lerArquivo(ini)), QString());
    {
        auto c = conectar(QLatin1String(CaminhoBancoPrincipal));
        QVERIFY(contar(*c, QStringLiteral("select count(*) from PLANODECONTAS")) > 0);
    }

    // --substituir with --criar-banco replaces the demonstration with an empty database, so the
    // chart of accounts has no rows.
    const Execucao nova = criabase(base + QStringList{QStringLiteral("--criar-banco"), QStringLiteral("--substituir")});
    QVERIFY2(nova.codigo == 0, qPrintable(nova.saida));
    auto c = conectar(QLatin1String(CaminhoBancoPrincipal));
    QCOMPARE(contar(*c, QStringLiteral("select count(*) from PLANODECONTAS")), 0);
}

void TesteCriaBase::soConfiguracaoComServidor()
{
    AmbienteTeste ambiente;
    QTemporaryDir programa;
    // Only --servidor is given, so the tool writes the configuration naming that server and
    // creates no local database.
    const Execucao e = criabase({QStringLiteral("--pasta"), programa.path(), QStringLiteral("--servidor"), QStringLiteral("10.0.0.7")});
    QVERIFY2(e.codigo == 0, qPrintable(e.saida));
    QCOMPARE(IPServidorDoConteudo(lerArquivo(programa.filePath(QStringLiteral("QUINTARA.INI")))), QStringLiteral("10.0.0.7"));
    QVERIFY(!QFile::exists(CaminhoLocal(QLatin1String(CaminhoBancoPrincipal))));
}

// The installed program's folder and QUINTARA.INI belong to root: a user's first run creates the
// local database without writing the file, which already names this machine.
void TesteCriaBase::configuracaoQueJaDizOMesmo()
{
    // The configuration is written beforehand already naming this machine, and its inode is taken
    // so a rewrite would show even with the same bytes.
    AmbienteTeste ambiente;
    QTemporaryDir programa;
    const QString ini = programa.filePath(QStringLiteral("QUINTARA.INI"));
    const QByteArray local = linhaConfiguracao(QLatin1String(RotuloIPServidorCentral), QString());
    QVERIFY(gravarArquivo(ini, local));
    const ino_t antes = inode(ini);
    QVERIFY(antes != 0);

    const Execucao e = criabase({QStringLiteral("--pasta"), programa.path(), QStringLiteral("--demo"), QStringLiteral("--manter-existente")});
    QVERIFY2(e.codigo == 0, qPrintable(e.saida));
    QVERIFY2(e.saida.contains(QStringLiteral("Configuração mantida em %1").arg(ini)), qPrintable(e.saida));
    QVERIFY(QFile::exists(CaminhoLocal(QLatin1String(CaminhoBancoPrincipal))));
    // The same inode and the same bytes mean the file was neither replaced nor rewritten.
    QCOMPARE(inode(ini), antes);
    QCOMPARE(lerArquivo(ini), local);
    // Nothing else but the demonstration's statement.
    QCOMPARE(QDir(programa.path()).entryList(QDir::Files | QDir::Hidden),
             (QStringList{QStringLiteral("extrato-bancario-demonstracao.ofx"), QStringLiteral("extrato-demonstracao.csv"),
                          QStringLiteral("QUINTARA.INI")}));
}

// Without a lock folder given, the embedded engine keeps its locks in the user's own cache folder,
// not in the /tmp/firebird that another user or a Firebird server may own.
void TesteCriaBase::travasNaPastaDoUsuario()
{
    // Two temporary folders: one for the program, one as the user's cache.
    AmbienteTeste ambiente;
    QTemporaryDir programa;
    QTemporaryDir cache;
    // FIREBIRD_LOCK is set with no value, so no lock folder is given, and the cache folder is
    // moved into the temporary one.
    const Execucao e = criabase({QStringLiteral("--pasta"), programa.path(), QStringLiteral("--criar-banco")},
                                {QStringLiteral("FIREBIRD_LOCK="), QStringLiteral("XDG_CACHE_HOME=") + cache.path()});
    QVERIFY2(e.codigo == 0, qPrintable(e.saida));
    // The engine's lock file must be under the cache folder, in quintara/firebird.
    QVERIFY(QFile::exists(cache.filePath(QStringLiteral("quintara/firebird/fb_init"))));
}

// No GUI application is needed, since these tests open no windows.
QTEST_GUILESS_MAIN(TesteCriaBase)
#include "tst_criabase.moc"
