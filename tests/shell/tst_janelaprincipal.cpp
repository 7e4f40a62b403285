/*
 * Tests the main window through ProgramaTeste, which supplies the window (janela), the data
 * module, recorded dialogs, the test database and the file environment. Each test first checks
 * that the window is active, since activation shows the login panel and fills the month list;
 * entrar logs in, and the tests then drive the menus, the month panel with its stored row in
 * DADOSCORR, the business windows and the history of cancelled settlements. The window keeps its
 * state in globals such as Competencia, EstacaoUsuario and NomeUsuario, which are read after each
 * action. The login rows give, per case, the preparation statements and the expected messages,
 * focused control, station and caption.
 */
#include "Competencias.h"
#include "DBComboBox.h"
#include "ProgramaTeste.h"
#include "UChKProt.h"
#include "Win1252.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QDate>
#include <QDialog>
#include <QDir>
#include <QFile>
#include <QFrame>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>

namespace {

// Caption after GERENTE logs in at station 01, the outcome of the login row with no preparation;
// unlike the caption before login, it carries no month.
const QString TituloGerente = QStringLiteral("  QUINTARA - Financeiro  -  Usuário: \"GERENTE\"   Estação: 01");

// Closes the modal window the action opens, once it is up; gives its object name.
QString abrirEFechar(QAction* acao)
{
    // janelasAbertasDurante gives the object names of the windows opened while the action runs;
    // joined with commas, an action that opens none gives an empty string.
    return janelasAbertasDurante([acao] { acao->trigger(); }).join(QLatin1Char(','));
}

} // namespace

class TesteJanelaPrincipal : public QObject
{
    Q_OBJECT
private slots:
    void loginAoAtivar();
    void login_data();
    void login();
    void erroDoBancoAoIdentificarAEstacaoVoltaAoLogin();
    void teclasDoLogin();
    void escolherCompetenciaEGuardar();
    void competenciaVaziaPedeAntesDeAbrir();
    void janelasDeNegocio();
    void historico();
    void ativacaoSoUmaVez();
    void competenciaRecusadaPeloServidor();
};

void TesteJanelaPrincipal::loginAoAtivar()
{
    ProgramaTeste p;
    QVERIFY(p.ativa());
    TForm1& j = *p.janela;
    QVERIFY(j.PainelLogin->isVisible());
    QCOMPARE(j.PainelLogin->geometry(), QRect(0, 0, 1129, 626));
    QVERIFY(!j.abelas1->isEnabled());
    QVERIFY(!j.SelecionarCompetncia1->isEnabled());
    QVERIFY(j.Sair1->isEnabled());
    // The name field is filled with the Windows user name taken from the data module.
    QCOMPARE(j.EditNome->text(), p.dm.NomeUsuarioWindows());
    QCOMPARE(QApplication::focusWidget(), j.EditNome);
    QCOMPARE(j.windowTitle(), QStringLiteral("  ZUK Administrativo - Competência "));
    // Sixty months: January of last year to December three years ahead, five years of twelve
    // entries.
    QCOMPARE(j.DBComboBox1->count(), 60);
    const int ano = QDate::currentDate().year();
    QCOMPARE(j.DBComboBox1->itemText(0), QStringLiteral("01/%1").arg(ano - 1));
    QCOMPARE(j.DBComboBox1->itemText(59), QStringLiteral("12/%1").arg(ano + 3));
    QVERIFY(p.dialogos.textos.isEmpty());
}

void TesteJanelaPrincipal::login_data()
{
    QTest::addColumn<QStringList>("preparo");
    QTest::addColumn<QString>("nome");
    QTest::addColumn<QString>("senha");
    QTest::addColumn<QStringList>("mensagens");
    QTest::addColumn<QString>("foco");       // object name of the focused control; empty: the program ended
    QTest::addColumn<QString>("estacao");
    QTest::addColumn<QString>("titulo");

    // The window's messages break lines with a bare CR, so the expected text is built with it.
    const QString cr(QLatin1Char('\r'));
    const QString longa = QStringLiteral("Não foi possível selecionar uma área de trabalho para o usuário \"GERENTE\". ") + cr + cr
        + QStringLiteral("Causas prováveis: ") + cr + cr
        + QStringLiteral("  1) Na tabela \"Estacoes.db\" não foi incluída uma estação para o usuário \"GERENTE\".") + cr
        + QStringLiteral("     Obs: Criar também a área de trabalho física (pasta C:\\Quintara\\InterfacXX) para este usuário.") + cr
        + QStringLiteral("  --> Favor contactar o suporte técnico da ZUK SISTEMAS <--");
    const QString semArea = QStringLiteral("Não foi identificada uma área de trabalho para o usuáro GERENTE");
    const QString inicio = QStringLiteral("  ZUK Administrativo - Competência ");

    // Lower-case name and password still log in; NomeUsuario then holds the name in upper case.
    QTest::newRow("nome e senha em minúsculas") << QStringList() << "gerente" << "1234" << QStringList() << "BitBtn5" << "01" << TituloGerente;
    QTest::newRow("senha em minúsculas")
        << QStringList{insercaoUsuario("ANA", "ABC", acessoPara('A')),
                       "insert into ESTACOES (ESTACAO, DATBASNAM, USUARIO) values ('02', 'x', 'ANA')"}
        << "Ana" << "abc" << QStringList() << "BitBtn5" << "02"
        << "  QUINTARA - Financeiro  -  Usuário: \"ANA\"   Estação: 02";
    // Failed logins keep the login panel and put the focus on the field to correct: the name when
    // it is empty or unknown, the password when it is wrong.
    QTest::newRow("nome vazio") << QStringList() << "" << "1234" << QStringList{"Não foi informado o Nome do Usuário."}
                                << "EditNome" << "" << inicio;
    QTest::newRow("senha errada") << QStringList() << "gerente" << "4321" << QStringList{"Senha incorreta. Tente novamente."}
                                  << "EditSenhaU" << "" << inicio;
    QTest::newRow("nome desconhecido") << QStringList() << "joao" << "1234" << QStringList{"Usuário joao não autorizado"}
                                       << "EditNome" << "" << inicio;
    // A 16-character name is refused as unauthorized even though it starts with GERENTE.
    QTest::newRow("nome com mais de 15 caracteres")
        << QStringList() << "GERENTEGERENTEGE" << "1234" << QStringList{"Usuário GERENTEGERENTEGE não autorizado"}
        << "EditNome" << "" << inicio;
    // A shorter ACESSO string refuses an otherwise valid user.
    QTest::newRow("acesso com menos de 24 caracteres")
        << QStringList{"update USUARIOS set ACESSO = 'SSSSSSSSSSSSSSSSSSSSSS'"} << "gerente" << "1234"
        << QStringList{"Usuário gerente não autorizado"} << "EditNome" << "" << inicio;
    // An access string built for another program also refuses the login.
    QTest::newRow("acesso de outro programa")
        << QStringList{QStringLiteral("update USUARIOS set ACESSO = '%1'").arg(acessoPara('G', false))} << "gerente" << "1234"
        << QStringList{"Usuário gerente não autorizado"} << "EditNome" << "" << inicio;
    // With no station row the two messages come in this order and the program ends: empty focus,
    // no station set.
    QTest::newRow("sem estação") << QStringList{"delete from ESTACOES"} << "gerente" << "1234"
                                 << QStringList{longa, semArea} << "" << "" << inicio;
    // A station without DATBASNAM still sets the station number, but the program ends after the
    // message.
    QTest::newRow("estação sem banco") << QStringList{"update ESTACOES set DATBASNAM = null"} << "gerente" << "1234"
                                       << QStringList{semArea} << "" << "01" << inicio;
    // Only two characters of the station are kept: "123" gives "12" in EstacaoUsuario and in the
    // caption.
    QTest::newRow("estação de três caracteres") << QStringList{"update ESTACOES set ESTACAO = '123'"} << "gerente" << "1234"
                                                << QStringList() << "BitBtn5" << "12"
                                                << "  QUINTARA - Financeiro  -  Usuário: \"GERENTE\"   Estação: 12";
    // The typed name matches the stored user, and the station row written with another case
    // matches too; the caption shows the name as stored.
    QTest::newRow("nome com acento, a estação escrita com outra caixa")
        << QStringList{insercaoUsuario("JOSé", "1", acessoPara('J')),
                       "insert into ESTACOES (ESTACAO, DATBASNAM, USUARIO) values ('04', 'x', 'José')"}
        << "josé" << "1" << QStringList() << "BitBtn5" << "04"
        << "  QUINTARA - Financeiro  -  Usuário: \"JOSé\"   Estação: 04";
    // The apostrophe is doubled inside the SQL literals, and the name typed with it still finds
    // the user and the station.
    QTest::newRow("nome com apóstrofo")
        << QStringList{insercaoUsuario("D'AVILA", "1", acessoPara('D')),
                       "insert into ESTACOES (ESTACAO, DATBASNAM, USUARIO) values ('03', 'x', 'd''Avila')"}
        << "d'avila" << "1" << QStringList() << "BitBtn5" << "03"
        << "  QUINTARA - Financeiro  -  Usuário: \"D'AVILA\"   Estação: 03";
}

void TesteJanelaPrincipal::login()
{
    QFETCH(QStringList, preparo);
    QFETCH(QString, nome);
    QFETCH(QString, senha);
    QFETCH(QStringList, mensagens);
    QFETCH(QString, foco);
    QFETCH(QString, estacao);
    QFETCH(QString, titulo);

    ProgramaTeste p(preparo);
    QVERIFY(p.ativa());
    TForm1& j = *p.janela;
    p.entrar(nome, senha);

    QCOMPARE(p.dialogos.textos, mensagens);
    QCOMPARE(EstacaoUsuario.texto(), estacao);
    QCOMPARE(j.windowTitle(), titulo);
    // An empty foco marks the rows where the program ends after its messages, so only the station
    // and caption are checked.
    if (foco.isEmpty()) {
        QVERIFY(!j.isVisible());  // the program ended
        return;
    }
    QVERIFY(j.isVisible());
    QCOMPARE(QApplication::focusWidget()->objectName(), foco);
    // BitBtn5 holds the focus only after a successful login; any other expected focus means the
    // login panel stays and the menus stay disabled.
    const bool entrou = foco == QLatin1String("BitBtn5");
    QCOMPARE(j.PainelLogin->isVisible(), !entrou);
    QCOMPARE(j.abelas1->isEnabled(), entrou);
    if (entrou) {
        // After a login both fields are cleared and NomeUsuario keeps the ASCII upper-case form of
        // the typed name.
        QCOMPARE(NomeUsuario.texto(), maiusculasAscii(nome));
        QVERIFY(j.EditNome->text().isEmpty() && j.EditSenhaU->text().isEmpty());
        // SQLConnection2 is pointed at the station's work area: "interfac" followed by the
        // station, so station 01 gives interfac01.
        QCOMPARE(p.dm.SQLConnection2.parametro(QStringLiteral("Database")),
                 QStringLiteral(":C:\\quintara\\interfac%1\\quintara.bd").arg(estacao));
    } else {
        QCOMPARE(j.EditSenhaU->text(), senha);  // a failed try keeps what was typed
    }
}

void TesteJanelaPrincipal::erroDoBancoAoIdentificarAEstacaoVoltaAoLogin()
{
    // Dropping ESTACOES turns the station lookup into a database error; unlike a missing station
    // it shows one dialog and returns to the login panel instead of ending.
    ProgramaTeste p({QStringLiteral("drop table ESTACOES")});
    QVERIFY(p.ativa());
    TForm1& j = *p.janela;
    p.entrar();
    QCOMPARE(p.dialogos.textos.size(), 1);
    QVERIFY2(p.dialogos.textos.at(0).contains(QStringLiteral("ESTACOES")), qPrintable(p.dialogos.textos.at(0)));
    QVERIFY(j.isVisible());
    QVERIFY(j.PainelLogin->isVisible());
    QVERIFY(!j.abelas1->isEnabled());
    QVERIFY(!j.SelecionarCompetncia1->isEnabled());
}

void TesteJanelaPrincipal::teclasDoLogin()
{
    ProgramaTeste p;
    QVERIFY(p.ativa());
    TForm1& j = *p.janela;
    j.EditNome->clear();
    QTest::keyClicks(j.EditNome, QStringLiteral("gerente"));
    QTest::keyClick(j.EditNome, Qt::Key_Return);  // Enter moves to the password, the name shows in upper case
    QCOMPARE(QApplication::focusWidget(), j.EditSenhaU);
    QCOMPARE(j.EditNome->text(), QStringLiteral("GERENTE"));
    QTest::keyClicks(j.EditSenhaU, QStringLiteral("1234"));
    // The password field shows '#' for each typed character.
    QCOMPARE(j.EditSenhaU->displayText(), QStringLiteral("####"));
    QTest::keyClick(j.EditSenhaU, Qt::Key_Return);  // Enter in the password logs in
    QVERIFY(!j.PainelLogin->isVisible());
    QCOMPARE(j.windowTitle(), TituloGerente);

    // After the login Esc is "Sair".
    QTest::keyClick(&j, Qt::Key_Escape);
    QVERIFY(!j.isVisible());
}

void TesteJanelaPrincipal::escolherCompetenciaEGuardar()
{
    ProgramaTeste p({QStringLiteral("insert into DADOSCORR (COMPETENCIA) values ('03/2026')")});
    QVERIFY(p.ativa());
    TForm1& j = *p.janela;
    // The stored month is loaded at activation, before login, and shown in the caption.
    QCOMPARE(Competencia.texto(), QStringLiteral("03/2026"));
    QCOMPARE(j.windowTitle(), QStringLiteral("  ZUK Administrativo - Competência 03/2026"));
    p.entrar();

    j.SelecionarCompetncia1->trigger();
    QVERIFY(j.PainelCompetencia->isVisible());
    QCOMPARE(j.PainelCompetencia->geometry(), QRect(8, 70, 265, 161));
    QCOMPARE(j.DBComboBox1->currentText(), QStringLiteral("03/2026"));
    QCOMPARE(QApplication::focusWidget(), j.DBComboBox1);

    // Typing or pasting changes nothing; the arrows pick.
    QVERIFY(j.DBComboBox1->lineEdit()->isReadOnly());
    // Ctrl+V with a valid month in the clipboard must leave the combo unchanged.
    QApplication::clipboard()->setText(QStringLiteral("12/2099"));
    QTest::keyClick(j.DBComboBox1->lineEdit(), Qt::Key_V, Qt::ControlModifier);
    {
        // The context menu is checked too, since it is another way to paste; Qt hands the menu to
        // the caller, hence the unique_ptr.
        const std::unique_ptr<QMenu> menu(j.DBComboBox1->lineEdit()->createStandardContextMenu());
        for (QAction* acao : menu->actions())
            QVERIFY2(!acao->text().startsWith(QLatin1String("&Paste")) || !acao->isEnabled(), "o menu oferece colar");
    }
    QCOMPARE(j.DBComboBox1->currentText(), QStringLiteral("03/2026"));
    QTest::keyClicks(j.DBComboBox1, QStringLiteral("1x/"));
    QTest::keyClick(j.DBComboBox1, Qt::Key_Backspace);
    QTest::keyClick(j.DBComboBox1, Qt::Key_Delete);
    QCOMPARE(j.DBComboBox1->currentText(), QStringLiteral("03/2026"));
    // Down moves one entry: 03/2026 becomes 04/2026.
    QTest::keyClick(j.DBComboBox1, Qt::Key_Down);
    QCOMPARE(j.DBComboBox1->currentText(), QStringLiteral("04/2026"));
    // Picking alone changes Competencia, not the caption nor the stored row.
    QCOMPARE(Competencia.texto(), QStringLiteral("04/2026"));
    QCOMPARE(j.windowTitle(), TituloGerente);
    QCOMPARE(p.competenciaGuardada(), QStringLiteral("03/2026"));

    // ContasP is opened first so that pressing OK can be seen closing it along with DadosCorr.
    p.dm.ContasP.open();
    // OK stores the picked month, puts it in the caption, hides the panel and leaves ContasP and
    // DadosCorr closed.
    j.BitBtn1->click();
    QCOMPARE(p.competenciaGuardada(), QStringLiteral("04/2026"));
    QCOMPARE(j.windowTitle(), QStringLiteral("  ZUK Administrativo - Competência 04/2026"));
    QVERIFY(!j.PainelCompetencia->isVisible());
    QVERIFY(!p.dm.ContasP.active());
    QVERIFY(!p.dm.DadosCorr.active());

    // OK without a pick does no harm.
    j.SelecionarCompetncia1->trigger();
    j.BitBtn1->click();
    QVERIFY(p.dialogos.textos.isEmpty());

    // The next start resumes in the stored month.
    p.iniciar();
    QVERIFY(p.ativa());
    QCOMPARE(Competencia.texto(), QStringLiteral("04/2026"));
}

void TesteJanelaPrincipal::competenciaVaziaPedeAntesDeAbrir()
{
    ProgramaTeste p;
    QVERIFY(p.ativa());
    TForm1& j = *p.janela;
    p.entrar();
    QVERIFY(Competencia.isEmpty());
    // With no month, each business action shows the same single message, opens no window and shows
    // the month panel; the panel is hidden first so that its showing comes from that action.
    for (QAction* acao : {j.ContasaPagar1, j.ContasaReceber1, j.FluxodeCaixa1, j.ConciliacaodeCartoes1, j.ExtratoBancario1}) {
        p.dialogos.textos.clear();
        j.PainelCompetencia->hide();
        QCOMPARE(abrirEFechar(acao), QString());
        QCOMPARE(p.dialogos.textos, QStringList{"Favor especificar a competência antes de prosseguir."});
        QVERIFY(j.PainelCompetencia->isVisible());
    }
    // Picking an entry and pressing OK creates the stored row.
    QTest::keyClick(j.DBComboBox1, Qt::Key_Down);
    j.BitBtn1->click();
    QCOMPARE(p.competenciaGuardada(), Competencia.texto());
    QVERIFY(!Competencia.isEmpty());
}

void TesteJanelaPrincipal::janelasDeNegocio()
{
    ProgramaTeste p({QStringLiteral("insert into DADOSCORR (COMPETENCIA) values ('03/2026')")});
    QVERIFY(p.ativa());
    TForm1& j = *p.janela;
    p.entrar();
    // Meses1 opens no modal window.
    QCOMPARE(abrirEFechar(j.Meses1), QString());
    QCOMPARE(abrirEFechar(j.PlanodeContas1), QStringLiteral("FormPlanoCT"));
    QCOMPARE(abrirEFechar(j.ContasaPagar1), QStringLiteral("FormCtaPagar"));
    QCOMPARE(abrirEFechar(j.ContasaReceber1), QStringLiteral("FormCtaReceber"));
    QCOMPARE(abrirEFechar(j.FluxodeCaixa1), QStringLiteral("FormFluxoCaixa"));
    QCOMPARE(abrirEFechar(j.ConciliacaodeCartoes1), QStringLiteral("FormConciliacaoCartoes"));
    QCOMPARE(abrirEFechar(j.ExtratoBancario1), QStringLiteral("FormExtratoBancario"));
    // The waiting notice stays for the timer's five seconds, then goes.
    QVERIFY(j.PainelAguarde->isVisible());
    QCOMPARE(j.PainelAguarde->geometry(), QRect(360, 120, 425, 100));
    QVERIFY(j.Timer1->isActive());
    QCOMPARE(j.Timer1->interval(), 5000);
    // The interval is cut to 1 ms to skip the five-second wait; the timeout hides the notice and
    // stops the timer.
    j.Timer1->start(1);
    QTRY_VERIFY(!j.PainelAguarde->isVisible());
    QVERIFY(!j.Timer1->isActive());
    // Each window was released after closing.
    QVERIFY(j.findChildren<QDialog*>().isEmpty());
    QVERIFY(p.dialogos.textos.isEmpty());
}

void TesteJanelaPrincipal::historico()
{
    ProgramaTeste p;
    QVERIFY(p.ativa());
    TForm1& j = *p.janela;
    p.entrar();

    const QDate hoje = QDate::currentDate();
    const QString mm = hoje.toString(QStringLiteral("MM"));
    const QString yy = hoje.toString(QStringLiteral("yy"));
    // The year comes before the month in the name; the share of this machine is under drive C.
    const QString arquivo = p.ambiente.driveC() + QStringLiteral("/Quintara/LOG/QUITCANCEL_%1_%2.TXT").arg(yy, mm);
    QDir().mkpath(QFileInfo(arquivo).path());
    QFile log(arquivo);
    QVERIFY(log.open(QIODevice::WriteOnly));
    // The text is written in Windows-1252 with CRLF; the memo shows it decoded, with plain line
    // breaks and without the final one.
    log.write(paraWin1252(QStringLiteral("05/%1/%2 Quitação cancelada: Água\r\nSegunda linha\r\n").arg(mm, yy)));
    log.close();

    j.Histricodecancelamentosdequitaes1->trigger();
    QVERIFY(j.PainelLOG->isVisible());
    QCOMPARE(j.PainelLOG->geometry(), j.centralWidget()->rect());
    // Thirty-six months are offered, the current one first as MM/YY.
    QCOMPARE(j.ComboBox1->count(), 36);
    QCOMPARE(j.ComboBox1->itemText(0), mm + QLatin1Char('/') + yy);
    QVERIFY(p.dialogos.textos.isEmpty());

    j.ComboBox1->setCurrentIndex(0);
    QCOMPARE(j.Memo1->toPlainText(), QStringLiteral("05/%1/%2 Quitação cancelada: Água\nSegunda linha").arg(mm, yy));
    QVERIFY(j.Memo1->isReadOnly());

    // Back, and again: the log stays until another month is chosen.
    j.BitBtn7->click();
    QVERIFY(!j.PainelLOG->isVisible());
    j.Histricodecancelamentosdequitaes1->trigger();
    QVERIFY(j.Memo1->toPlainText().contains(QStringLiteral("Água")));

    // A month without a log empties the area and says so.
    j.ComboBox1->setCurrentIndex(1);
    // Index 1 is read after the change, since selecting it is what loads and reports the missing
    // file.
    const QString anterior = j.ComboBox1->itemText(1);
    QCOMPARE(p.dialogos.textos, QStringList{QStringLiteral("Histórico de %1 não encontrado.").arg(anterior)});
    QVERIFY(j.Memo1->toPlainText().isEmpty());

    // Typing loads at every change of the text.
    p.dialogos.textos.clear();
    j.ComboBox1->lineEdit()->clear();
    p.dialogos.textos.clear();
    // A typed "0" reloads at once: the message names "0/" while the combo keeps the text "0".
    QTest::keyClicks(j.ComboBox1->lineEdit(), QStringLiteral("0"));
    QCOMPARE(p.dialogos.textos, QStringList{"Histórico de 0/ não encontrado."});
    QCOMPARE(j.ComboBox1->currentText(), QStringLiteral("0"));
}

void TesteJanelaPrincipal::ativacaoSoUmaVez()
{
    ProgramaTeste p({QStringLiteral("insert into DADOSCORR (COMPETENCIA) values ('03/2026')")});
    QVERIFY(p.ativa());
    TForm1& j = *p.janela;
    p.entrar();
    // The stored month is changed behind the window, so a reload at the next activation would show
    // 07/2026.
    p.banco.executar({QStringLiteral("update DADOSCORR set COMPETENCIA = '07/2026'")});
    // Another window takes the activation and gives it back: no new login, no reload.
    QWidget outra;
    outra.show();
    outra.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&outra));
    j.activateWindow();
    // The window is active again, yet the login panel stays hidden and Competencia keeps 03/2026:
    // the activation work ran only the first time.
    QVERIFY(p.ativa());
    QVERIFY(!j.PainelLogin->isVisible());
    QCOMPARE(Competencia.texto(), QStringLiteral("03/2026"));
    QCOMPARE(j.windowTitle(), TituloGerente);
}

void TesteJanelaPrincipal::competenciaRecusadaPeloServidor()
{
    // A check constraint rejects 04/2026, so storing the month picked with Down fails on the
    // server.
    ProgramaTeste p({QStringLiteral("insert into DADOSCORR (COMPETENCIA) values ('03/2026')"),
                QStringLiteral("alter table DADOSCORR add constraint SO_ATE_ABRIL check (COMPETENCIA <> '04/2026')")});
    QVERIFY(p.ativa());
    TForm1& j = *p.janela;
    p.entrar();
    j.SelecionarCompetncia1->trigger();
    QTest::keyClick(j.DBComboBox1, Qt::Key_Down);
    j.BitBtn1->click();
    // The server's error reaches one dialog naming the constraint, the panel stays open for
    // another pick and the stored month stays 03/2026.
    QCOMPARE(p.dialogos.textos.size(), 1);
    QVERIFY2(p.dialogos.textos.at(0).contains(QStringLiteral("SO_ATE_ABRIL")), qPrintable(p.dialogos.textos.at(0)));
    QVERIFY(j.PainelCompetencia->isVisible());
    QCOMPARE(p.competenciaGuardada(), QStringLiteral("03/2026"));
}

QTEST_MAIN(TesteJanelaPrincipal)
#include "tst_janelaprincipal.moc"
