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

void gravarLog(const QString& mensagem, const QString& pilha)
{
    QDir().mkpath(pastaDadosUsuario());
    QFile log(arquivoLogErros());
    if (!log.open(QIODevice::Append | QIODevice::Text)) {
        std::fprintf(stderr, "%s\n", qUtf8Printable(mensagem));
        return;
    }
    const QString registro = QDateTime::currentDateTime().toString(Qt::ISODate) + QLatin1Char(' ')
        + mensagem + QLatin1Char('\n') + pilha + QStringLiteral("\n\n");
    log.write(registro.toUtf8());
}

} // namespace

QString arquivoLogErros()
{
    return pastaDadosUsuario() + QStringLiteral("/erros.log");
}

void relatarErro(const QString& mensagem, const QString& pilha)
{
    gravarLog(mensagem, pilha);
    Dialogos::atual().erro(mensagem, pilha);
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
