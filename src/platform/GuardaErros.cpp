/*
 * Turns errors into an entry in the user's error log and a dialog. gravarLog appends a timestamped
 * record, first moving the log to a ".1" copy when the record would take it past 1 MB.
 * registrarErro adds a note to the message when the log cannot be written, relatarErro shows that
 * message with the details, and executarProtegido sends each kind of exception from an action to
 * relatarErro. instalarTratadorGlobal covers what escapes all of these: its terminate handler only
 * logs, then aborts.
 */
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

// Past this size the log starts again, the previous one kept beside it.
constexpr qint64 TamanhoMaximoLog = 1024 * 1024;

// The log holds what the user typed and the program's stack traces: only its owner reads it.
constexpr QFile::Permissions SoODono = QFile::ReadOwner | QFile::WriteOwner;

QString arquivoLogAnterior()
{
    return arquivoLogErros() + QStringLiteral(".1");
}

// Appends the error to the log; gives why it could not, or nothing when it did.
QString gravarLog(const QString& mensagem, const QString& detalhes)
{
    QDir().mkpath(pastaDadosUsuario());
    // The folder's permissions are set on every write, not only when mkpath creates it, so a
    // folder that already exists is narrowed too.
    QFile::setPermissions(pastaDadosUsuario(), SoODono | QFile::ExeOwner);
    const QByteArray registro = (QDateTime::currentDateTime().toString(Qt::ISODate) + QLatin1Char(' ') + mensagem
                                 + QLatin1Char('\n') + detalhes + QStringLiteral("\n\n"))
                                    .toUtf8();
    QFile log(arquivoLogErros());
    // Only a non-empty log is moved aside, so a single record larger than the limit is still
    // written into an empty file rather than triggering another move.
    if (log.size() > 0 && log.size() + registro.size() > TamanhoMaximoLog) {
        QFile::remove(arquivoLogAnterior());
        QFile::rename(arquivoLogErros(), arquivoLogAnterior());
    }
    // The permissions given to open apply only when it creates the file, so setPermissions narrows
    // a log that already existed.
    if (!log.open(QIODevice::Append | QIODevice::Text, SoODono) || !log.setPermissions(SoODono)
        || log.write(registro) != registro.size() || !log.flush()) {
        // When the log cannot be written, the message at least reaches standard error.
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

QString registrarErro(const QString& mensagem, const QString& detalhes)
{
    // An empty falha means the record was stored, and the message comes back unchanged.
    const QString falha = gravarLog(mensagem, detalhes);
    if (falha.isEmpty())
        return mensagem;
    return mensagem + QStringLiteral("\n\n(Este erro não pôde ser registrado em %1: %2)").arg(arquivoLogErros(), falha);
}

void relatarErro(const QString& mensagem, const QString& detalhes)
{
    Dialogos::atual().erro(registrarErro(mensagem, detalhes), detalhes);
}

void executarProtegido(const std::function<void()>& acao)
{
    try {
        acao();
    } catch (const OperacaoInterrompida&) {
    } catch (const ErroPrograma& e) {
        // An ErroPrograma brings the stack of the place that raised it; other exceptions below get
        // only the stack of this handler.
        relatarErro(e.mensagem(), e.detalhesComPilha());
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
        // current_exception is null when terminate runs with no exception in flight, and the
        // message then stays "Erro fatal.".
        if (const std::exception_ptr atual = std::current_exception()) {
            try {
                std::rethrow_exception(atual);
            } catch (const std::exception& e) {
                mensagem = QString::fromLocal8Bit(e.what());
            } catch (...) {
            }
        }
        // No dialog here: the record goes to the log, then abort ends the program.
        gravarLog(mensagem, pilhaAtual());
        std::abort();
    });
}
