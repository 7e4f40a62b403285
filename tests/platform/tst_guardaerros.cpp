#include "AmbienteTeste.h"
#include "ArquivoTeste.h"
#include "CaminhoLocal.h"
#include "DialogosGravados.h"
#include "ErroPrograma.h"
#include "GuardaErros.h"

#include <QDir>
#include <QFile>
#include <QTest>

#include <functional>
#include <stdexcept>
#include <sys/stat.h>

Q_DECLARE_METATYPE(std::function<void()>)

// Outside any anonymous namespace and never inlined, so its name stands in the stack trace.
[[noreturn]] __attribute__((noinline)) void falhaProfunda()
{
    throw ErroPrograma(QStringLiteral("Falha ao gravar a despesa"));
}

namespace {

// The permission bits of a file or folder.
int modo(const QString& caminho)
{
    struct stat estado{};
    return ::stat(QFile::encodeName(caminho).constData(), &estado) == 0 ? static_cast<int>(estado.st_mode & 07777) : -1;
}

} // namespace

class TesteGuardaErros : public QObject
{
    Q_OBJECT
private slots:
    void erroMostradoRegistradoEProgramaSegue_data();
    void erroMostradoRegistradoEProgramaSegue();
    void semErroNadaMostrado();
    void registroQueNaoPodeSerGravadoEDito();
    void registroSoDoDono_data();
    void registroSoDoDono();
    void registroRecomecaAoPassarDeUmMega();
};

void TesteGuardaErros::erroMostradoRegistradoEProgramaSegue_data()
{
    QTest::addColumn<std::function<void()>>("acao");
    QTest::addColumn<QString>("mensagem");
    QTest::addColumn<QString>("original");  // what the details begin with, before the stack
    QTest::addColumn<QString>("naPilha");

    QTest::newRow("erro do programa, pilha de onde nasceu")
        << std::function<void()>(falhaProfunda) << "Falha ao gravar a despesa" << "" << "falhaProfunda";
    QTest::newRow("erro com o texto original, nos detalhes")
        << std::function<void()>([] { throw ErroPrograma(QStringLiteral("O disco está cheio."), QStringLiteral("No space left on device")); })
        << "O disco está cheio." << "No space left on device" << "erroMostradoRegistradoEProgramaSegue";
    QTest::newRow("exceção padrão")
        << std::function<void()>([] { throw std::runtime_error("índice fora da faixa"); })
        << "índice fora da faixa" << "" << "erroMostradoRegistradoEProgramaSegue";
    QTest::newRow("exceção sem tipo conhecido")
        << std::function<void()>([] { throw 42; }) << "Erro desconhecido." << "" << "erroMostradoRegistradoEProgramaSegue";
}

void TesteGuardaErros::erroMostradoRegistradoEProgramaSegue()
{
    QFETCH(std::function<void()>, acao);
    QFETCH(QString, mensagem);
    QFETCH(QString, original);
    QFETCH(QString, naPilha);

    AmbienteTeste ambiente;
    DialogosGravados dialogos;
    executarProtegido(acao); // returns: the program goes on

    QCOMPARE(dialogos.textos, QStringList{mensagem});
    const QString detalhes = dialogos.detalhes.value(0);
    QVERIFY2(detalhes.startsWith(original) && detalhes.contains(naPilha), qPrintable(detalhes));

    QFile log(arquivoLogErros());
    QVERIFY(log.open(QIODevice::ReadOnly));
    const QString conteudo = QString::fromUtf8(log.readAll());
    QVERIFY(conteudo.contains(mensagem));
    QVERIFY(conteudo.contains(original));
    QVERIFY(conteudo.contains(naPilha));
}

void TesteGuardaErros::semErroNadaMostrado()
{
    AmbienteTeste ambiente;
    DialogosGravados dialogos;
    int chamadas = 0;
    executarProtegido([&] { ++chamadas; });
    QCOMPARE(chamadas, 1);
    // An operation stopped by what has already told the user ends here without a second word.
    executarProtegido([&] {
        ++chamadas;
        throw OperacaoInterrompida();
    });
    QCOMPARE(chamadas, 2);
    QVERIFY(dialogos.textos.isEmpty());
    QVERIFY(!QFile::exists(arquivoLogErros()));
}

void TesteGuardaErros::registroQueNaoPodeSerGravadoEDito()
{
    AmbienteTeste ambiente;
    // The log's place is taken by a folder: the entry cannot be written.
    QVERIFY(QDir().mkpath(arquivoLogErros()));
    DialogosGravados dialogos;
    executarProtegido(falhaProfunda);
    QCOMPARE(dialogos.textos.size(), 1);
    const QString texto = dialogos.textos.at(0);
    QVERIFY2(texto.startsWith(QStringLiteral("Falha ao gravar a despesa\n\n(Este erro não pôde ser registrado em ") + arquivoLogErros()),
             qPrintable(texto));
}

void TesteGuardaErros::registroSoDoDono_data()
{
    QTest::addColumn<bool>("existia");
    QTest::newRow("criados agora") << false;
    // As an earlier version left them: open to every local user.
    QTest::newRow("pasta e registro abertos a todos") << true;
}

// The log holds what the user typed and stack traces: only its owner reads it.
void TesteGuardaErros::registroSoDoDono()
{
    QFETCH(bool, existia);
    AmbienteTeste ambiente;
    DialogosGravados dialogos;
    if (existia) {
        QVERIFY(QDir().mkpath(pastaDadosUsuario()));
        QVERIFY(::chmod(QFile::encodeName(pastaDadosUsuario()).constData(), 0755) == 0);
        QVERIFY(gravarArquivo(arquivoLogErros(), "registro antigo\n"));
        QVERIFY(::chmod(QFile::encodeName(arquivoLogErros()).constData(), 0644) == 0);
    }
    executarProtegido(falhaProfunda);
    QCOMPARE(modo(pastaDadosUsuario()), 0700);
    QCOMPARE(modo(arquivoLogErros()), 0600);
    const QByteArray conteudo = lerArquivo(arquivoLogErros());
    QCOMPARE(conteudo.startsWith("registro antigo\n"), existia);
    QVERIFY(conteudo.contains("Falha ao gravar a despesa"));
}

// Past 1 MB the log starts again; the one before is kept beside it, and only that one.
void TesteGuardaErros::registroRecomecaAoPassarDeUmMega()
{
    AmbienteTeste ambiente;
    DialogosGravados dialogos;
    const QByteArray cheio = QByteArray(1024 * 1024 - 100, 'x') + '\n';
    QVERIFY(gravarArquivo(arquivoLogErros(), cheio));
    QVERIFY(gravarArquivo(arquivoLogErros() + QStringLiteral(".1"), "o anterior ao anterior\n"));

    executarProtegido(falhaProfunda);
    QCOMPARE(lerArquivo(arquivoLogErros() + QStringLiteral(".1")), cheio);
    const QByteArray novo = lerArquivo(arquivoLogErros());
    QVERIFY2(!novo.contains(QByteArray(100, 'x')) && novo.contains("Falha ao gravar a despesa"), novo.constData());
    QCOMPARE(modo(arquivoLogErros()), 0600);

    // Under the limit the next error is appended.
    executarProtegido(falhaProfunda);
    QCOMPARE(lerArquivo(arquivoLogErros()).count("Falha ao gravar a despesa"), 2);
    QCOMPARE(lerArquivo(arquivoLogErros() + QStringLiteral(".1")), cheio);
    QVERIFY(!QFile::exists(arquivoLogErros() + QStringLiteral(".2")));
}

QTEST_GUILESS_MAIN(TesteGuardaErros)
#include "tst_guardaerros.moc"
