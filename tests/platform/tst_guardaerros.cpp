#include "AmbienteTeste.h"
#include "DialogosGravados.h"
#include "ErroPrograma.h"
#include "GuardaErros.h"

#include <QDir>
#include <QFile>
#include <QTest>

#include <functional>
#include <stdexcept>

Q_DECLARE_METATYPE(std::function<void()>)

// Outside any anonymous namespace and never inlined, so its name stands in the stack trace.
[[noreturn]] __attribute__((noinline)) void falhaProfunda()
{
    throw ErroPrograma(QStringLiteral("Falha ao gravar a despesa"));
}

class TesteGuardaErros : public QObject
{
    Q_OBJECT
private slots:
    void erroMostradoRegistradoEProgramaSegue_data();
    void erroMostradoRegistradoEProgramaSegue();
    void semErroNadaMostrado();
    void registroQueNaoPodeSerGravadoEDito();
};

void TesteGuardaErros::erroMostradoRegistradoEProgramaSegue_data()
{
    QTest::addColumn<std::function<void()>>("acao");
    QTest::addColumn<QString>("mensagem");
    QTest::addColumn<QString>("naPilha");

    QTest::newRow("erro do programa, pilha de onde nasceu")
        << std::function<void()>(falhaProfunda) << "Falha ao gravar a despesa" << "falhaProfunda";
    QTest::newRow("exceção padrão")
        << std::function<void()>([] { throw std::runtime_error("índice fora da faixa"); })
        << "índice fora da faixa" << "erroMostradoRegistradoEProgramaSegue";
    QTest::newRow("exceção sem tipo conhecido")
        << std::function<void()>([] { throw 42; }) << "Erro desconhecido." << "erroMostradoRegistradoEProgramaSegue";
}

void TesteGuardaErros::erroMostradoRegistradoEProgramaSegue()
{
    QFETCH(std::function<void()>, acao);
    QFETCH(QString, mensagem);
    QFETCH(QString, naPilha);

    AmbienteTeste ambiente;
    DialogosGravados dialogos;
    executarProtegido(acao); // returns: the program goes on

    QCOMPARE(dialogos.textos, QStringList{mensagem});
    QVERIFY2(dialogos.pilhas.value(0).contains(naPilha), qPrintable(dialogos.pilhas.value(0)));

    QFile log(arquivoLogErros());
    QVERIFY(log.open(QIODevice::ReadOnly));
    const QString conteudo = QString::fromUtf8(log.readAll());
    QVERIFY(conteudo.contains(mensagem));
    QVERIFY(conteudo.contains(naPilha));
}

void TesteGuardaErros::semErroNadaMostrado()
{
    AmbienteTeste ambiente;
    DialogosGravados dialogos;
    int chamadas = 0;
    executarProtegido([&] { ++chamadas; });
    QCOMPARE(chamadas, 1);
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

QTEST_GUILESS_MAIN(TesteGuardaErros)
#include "tst_guardaerros.moc"
