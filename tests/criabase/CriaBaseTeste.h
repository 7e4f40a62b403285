#pragma once
// The set-up tool run as an administrator runs it, and the files it leaves behind.
#include "ArquivoTeste.h"
#include "QuintaraIni.h"

#include <QFile>
#include <QProcess>
#include <QStringList>

struct Execucao
{
    int codigo;
    QString saida; // what it wrote to its output and to its errors
};

// Starts the tool. ambiente: NOME=valor pairs over the test's own environment, from which the
// Firebird tools' user and password are taken out.
inline void iniciarCriabase(QProcess& processo, const QStringList& argumentos, const QStringList& ambiente = {})
{
    QProcessEnvironment variaveis = QProcessEnvironment::systemEnvironment();
    variaveis.remove(QStringLiteral("ISC_USER"));
    variaveis.remove(QStringLiteral("ISC_PASSWORD"));
    for (const QString& v : ambiente)
        variaveis.insert(v.section(QLatin1Char('='), 0, 0), v.section(QLatin1Char('='), 1));
    processo.setProcessEnvironment(variaveis);
    processo.start(QStringLiteral(CRIABASE), argumentos);
}

// Runs the tool to its end; entrada is what it reads on its standard input, a pipe.
inline Execucao criabase(const QStringList& argumentos, const QStringList& ambiente = {}, const QByteArray& entrada = {})
{
    QProcess processo;
    iniciarCriabase(processo, argumentos, ambiente);
    processo.write(entrada);
    processo.closeWriteChannel();
    processo.waitForFinished(120000);
    return {processo.exitCode(), QString::fromUtf8(processo.readAllStandardOutput() + processo.readAllStandardError())};
}

// A station's configuration from before, pointing at another server.
inline QByteArray iniDeOutroServidor()
{
    return linhaConfiguracao(QLatin1String(RotuloIPServidorCentral), QStringLiteral("10.0.0.7"));
}
