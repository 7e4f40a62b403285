// The closing steps a signal starts, inside one program: the modal window in front closes first,
// then the main window, and the event loop ends with status 0, even when a window refuses.
#include "EncerramentoPorSinal.h"

#include <QApplication>
#include <QCloseEvent>
#include <QDialog>
#include <QEvent>
#include <QMainWindow>
#include <QTest>
#include <QTimer>

#include <csignal>

namespace {

// Notes the windows in the order they close.
class Fechamentos : public QObject
{
public:
    QStringList janelas;

protected:
    bool eventFilter(QObject* objeto, QEvent* evento) override
    {
        if (evento->type() == QEvent::Close)
            janelas << objeto->objectName();
        return false;
    }
};

// A window whose closing steps refuse, as one with a row the server refused.
class JanelaQueRecusa : public QMainWindow
{
protected:
    void closeEvent(QCloseEvent* evento) override { evento->ignore(); }
};

} // namespace

class TesteSinais : public QObject
{
    Q_OBJECT
private slots:
    void fechaAModalEDepoisAPrincipal_data();
    void fechaAModalEDepoisAPrincipal();
    void janelaQueRecusaNaoSeguraOPrograma();
};

void TesteSinais::fechaAModalEDepoisAPrincipal_data()
{
    QTest::addColumn<int>("sinal");
    QTest::newRow("SIGTERM") << SIGTERM;
    QTest::newRow("SIGINT") << SIGINT;
    QTest::newRow("SIGHUP") << SIGHUP;
}

void TesteSinais::fechaAModalEDepoisAPrincipal()
{
    QFETCH(int, sinal);
    EncerramentoPorSinal encerramento;
    Fechamentos fechamentos;
    QMainWindow principal;
    principal.setObjectName(QStringLiteral("principal"));
    principal.installEventFilter(&fechamentos);
    principal.show();
    QDialog modal(&principal);
    modal.setObjectName(QStringLiteral("modal"));
    modal.installEventFilter(&fechamentos);

    // The signal arrives while the modal window runs its own event loop.
    QTimer::singleShot(0, [sinal] { ::raise(sinal); });
    modal.exec();
    const int status = QApplication::exec();

    QCOMPARE(fechamentos.janelas, (QStringList{"modal", "principal"}));
    QCOMPARE(status, 0);
}

void TesteSinais::janelaQueRecusaNaoSeguraOPrograma()
{
    EncerramentoPorSinal encerramento;
    JanelaQueRecusa principal;
    principal.show();
    QTimer::singleShot(0, [] { ::raise(SIGTERM); });
    QCOMPARE(QApplication::exec(), 0);
    QVERIFY(principal.isVisible());
}

QTEST_MAIN(TesteSinais)
#include "tst_sinais.moc"
