#include "GuardaErros.h"

#include "CaminhoLocal.h"
#include "Dialogos.h"
#include "ErroPrograma.h"

#include <QDateTime>
#include <QDir>
#include <QFile>

#include <cstdio>
#include <exception>

namespace {

// Appends the error to the log; gives why it could not, or nothing when it did.
QString gravarLog(const QString& mensagem, const QString& pilha)
{
    QDir().mkpath(pastaDadosUsuario());
    QFile log(arquivoLogErros());
    const QString registro = QDateTime::currentDateTime().toString(Qt::ISODate) + QLatin1Char(' ')
        + mensagem + QLatin1Char('\n') + pilha + QStringLiteral("\n\n");
    const QByteArray bytes = registro.toUtf8();
    if (!log.open(QIODevice::Append | QIODevice::Text) || log.write(bytes) != bytes.size() || !log.flush()) {
        std::fprintf(stderr, "%s\n", qUtf8Printable(mensagem));
        return log.errorString();
    }
    return QString();
}

} // namespace

QString arquivoLogErros()
{
    return pastaDadosUsuario() + QStringLiteral("/erros.log");
}

void relatarErro(const QString& mensagem, const QString& pilha)
{
    const QString falha = gravarLog(mensagem, pilha);
    if (falha.isEmpty())
        Dialogos::atual().erro(mensagem, pilha);
    else
        Dialogos::atual().erro(mensagem + QStringLiteral("\n\n(Este erro não pôde ser registrado em %1: %2)").arg(arquivoLogErros(), falha),
                               pilha);
}

void executarProtegido(const std::function<void()>& acao)
{
    try {
        acao();
    } catch (const ErroPrograma& e) {
        relatarErro(e.mensagem(), e.pilha());
    } catch (const std::exception& e) {
        relatarErro(QString::fromLocal8Bit(e.what()), pilhaAtual());
    } catch (...) {
        relatarErro(QStringLiteral("Erro desconhecido."), pilhaAtual());
    }
}

void instalarTratadorGlobal()
{
    std::set_terminate([] {
        QString mensagem = QStringLiteral("Erro fatal.");
        if (const std::exception_ptr atual = std::current_exception()) {
            try {
                std::rethrow_exception(atual);
            } catch (const std::exception& e) {
                mensagem = QString::fromLocal8Bit(e.what());
            } catch (...) {
            }
        }
        gravarLog(mensagem, pilhaAtual());
        std::abort();
    });
}
