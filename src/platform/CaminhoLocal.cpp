/*
 * Maps Windows-style paths to local folders. A UNC path whose host is local goes under the C root,
 * and any other host goes under the UNC root. A drive letter maps to the C root, or to a folder
 * beside it named by the letter. Anything else only has its backslashes turned into slashes. The
 * roots come from environment variables, with defaults under the user's data folder.
 * juntarComponentes then appends the components one by one, taking the on-disk spelling where one
 * matches without regard to case.
 */
#include "CaminhoLocal.h"

#include <QDir>
#include <QFileInfo>
#include <QHostAddress>
#include <QRegularExpression>

namespace {

QString variavelOuPadrao(const char* nome, const QString& padrao)
{
    const QString valor = qEnvironmentVariable(nome);
    // A variable that is set but empty counts as unset and gives the default.
    return valor.isEmpty() ? padrao : valor;
}

QString raizDriveC()
{
    return variavelOuPadrao("QUINTARA_C", pastaDadosUsuario() + QStringLiteral("/C"));
}

QString raizUNC()
{
    return variavelOuPadrao("QUINTARA_UNC", pastaDadosUsuario() + QStringLiteral("/UNC"));
}

bool hostLocal(const QString& host)
{
    // "\\\\\\share\\x" splits into an empty host, which is treated as this machine.
    if (host.isEmpty() || host.compare(QLatin1String("localhost"), Qt::CaseInsensitive) == 0)
        return true;
    const QHostAddress endereco(host);
    return !endereco.isNull() && endereco.isLoopback();
}

// Appends each component to base, taking the spelling that exists on disk when one
// matches without regard to case.
QString juntarComponentes(QString atual, const QStringList& componentes)
{
    // existe tells whether atual is an existing folder. Once a component is missing, every later
    // one keeps its written spelling without any listing.
    bool existe = QFileInfo(atual).isDir();
    for (const QString& componente : componentes) {
        // Empty components come from doubled or trailing separators.
        if (componente.isEmpty() || componente == QLatin1String("."))
            continue;
        QString escolhido = componente;
        if (existe && !QFileInfo::exists(atual + QLatin1Char('/') + componente)) {
            // The folder is listed only when the exact spelling is missing. If several entries
            // differ only in case, the first one in the listing's order wins.
            const QStringList entradas = QDir(atual).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
            existe = false;
            for (const QString& entrada : entradas) {
                if (entrada.compare(componente, Qt::CaseInsensitive) == 0) {
                    escolhido = entrada;
                    existe = true;
                    break;
                }
            }
        }
        atual += QLatin1Char('/') + escolhido;
        existe = existe && QFileInfo(atual).isDir();
    }
    return atual;
}

} // namespace

QString pastaDadosUsuario()
{
    const QString xdg = variavelOuPadrao("XDG_DATA_HOME", QDir::homePath() + QStringLiteral("/.local/share"));
    return xdg + QStringLiteral("/quintara");
}

QString CaminhoLocal(const QString& caminhoWindows)
{
    static const QRegularExpression separadores(QStringLiteral("[\\\\/]"));
    const QString& p = caminhoWindows;

    if (p.startsWith(QLatin1String("\\\\")) || p.startsWith(QLatin1String("//"))) {
        QStringList partes = p.mid(2).split(separadores);
        const QString host = partes.isEmpty() ? QString() : partes.takeFirst();
        if (hostLocal(host))
            return juntarComponentes(raizDriveC(), partes);
        partes.prepend(host);
        return juntarComponentes(raizUNC(), partes);
    }

    // An ASCII letter and a colon: "d:\\x" gives drive D. With the default C root …/quintara/C,
    // its root is …/quintara/D. A drive-relative "C:rest" also works, since mid(2) is "rest".
    if (p.size() >= 2 && p.at(1) == QLatin1Char(':') && p.at(0).isLetter() && p.at(0).unicode() < 128) {
        const QChar drive = p.at(0).toUpper();
        const QString raizC = raizDriveC();
        const QString raiz = drive == QLatin1Char('C')
            ? raizC
            : QFileInfo(raizC).path() + QLatin1Char('/') + drive;
        return juntarComponentes(raiz, p.mid(2).split(separadores));
    }

    return QString(p).replace(QLatin1Char('\\'), QLatin1Char('/'));
}
