/*
 * Checks the first administrator's name and password and then adds that user in one transaction.
 * senhaDoAdministrador checks the name before it prompts, so a name it refuses never leads to a
 * password prompt. Each refusal is thrown as ErroPrograma, with a note that nothing changed.
 * incluirAdministrador does both of its duplicate checks and works out the next code inside the
 * same TransacaoFirebird that inserts the user. It commits only when everything has passed.
 */
#include "Administrador.h"

#include "Competencias.h"
#include "ConexaoFirebird.h"
#include "ErroPrograma.h"
#include "LeituraSenha.h"
#include "UChKProt.h"
#include "Usuarios.h"
#include "Win1252.h"

namespace {

// The first character that the suite's single-byte text cannot hold, or a control character, as
// the message shows it; empty when there is none.
QString caractereRecusado(const QString& texto)
{
    // toUcs4 yields whole code points, so a character outside the BMP is tested once instead of as
    // two surrogate halves.
    for (const char32_t codigo : texto.toUcs4()) {
        // C0 and C1 controls: the page leaves some of the latter undefined, and the database refuses those.
        if (codigo < 0x20 || (codigo >= 0x7f && codigo <= 0x9f))
            return QStringLiteral("U+%1 (controle)").arg(QString::number(codigo, 16).toUpper().rightJustified(4, QLatin1Char('0')));
        const QString caractere = QString::fromUcs4(&codigo, 1);
        // A character that the conversion cannot carry comes back different from what went in.
        if (deWin1252(paraWin1252(caractere)) != caractere)
            return QLatin1Char('"') + caractere + QLatin1Char('"');
    }
    return QString();
}

// The next user code: one past the greatest numeric CODIGO.
int proximoCodigo(TransacaoFirebird& t)
{
    // A text CODIGO is trimmed before toInt, and a code that is not a number counts as 0. Codes
    // "3", " 7" and "X" give 8, and an empty table gives 1.
    int maior = 0;
    for (const QList<QVariant>& linha : t.consultar(QStringLiteral("select CODIGO from USUARIOS")).linhas)
        maior = std::max(maior, linha.at(0).toString().trimmed().toInt());
    return maior + 1;
}

// Why the name or the password cannot be used; empty when they can.
QString recusaNome(const QString& nome)
{
    if (nome.isEmpty())
        return QStringLiteral("Informe o nome do administrador.");
    // A name padded with spaces is refused here, before any other rule.
    if (nome.trimmed() != nome)
        return QStringLiteral("O nome do administrador não pode começar nem terminar com espaço.");
    const QString recusado = caractereRecusado(nome);
    if (!recusado.isEmpty())
        return QStringLiteral("O nome do administrador tem um caractere que o sistema não aceita: %1.").arg(recusado);
    // The message blames the name's first letter, nome.left(1).
    if (!acessoGravavel(nome))
        return QStringLiteral("O nome do administrador não pode começar com \"%1\": o acesso ao programa não pode ser gravado para "
                              "essa inicial.").arg(nome.left(1));
    // Size counts QString units, after the characters have already been checked.
    if (nome.size() > MaximoNome)
        return QStringLiteral("O nome do administrador pode ter no máximo %1 caracteres; \"%2\" tem %3.")
            .arg(QString::number(MaximoNome), nome, QString::number(nome.size()));
    return QString();
}

QString recusaSenha(const QString& senha)
{
    if (senha.isEmpty())
        return QStringLiteral("A senha não pode ficar vazia.");
    const QString recusado = caractereRecusado(senha);
    if (!recusado.isEmpty())
        return QStringLiteral("A senha tem um caractere que o sistema não aceita: %1.").arg(recusado);
    if (senha.size() > MaximoSenha)
        return QStringLiteral("A senha pode ter no máximo %1 caracteres; a informada tem %2.").arg(MaximoSenha).arg(senha.size());
    return QString();
}

} // namespace

QString senhaDoAdministrador(const QString& nome)
{
    QString recusa = recusaNome(nome);
    if (recusa.isEmpty()) {
        // The prompt receives the name as maiusculasAscii returns it.
        const QString senha = lerSenha(maiusculasAscii(nome));
        recusa = recusaSenha(senha);
        if (recusa.isEmpty())
            return senha;
    }
    // The refusal for the name and the refusal for the password both end here, with the same
    // suffix.
    throw ErroPrograma(recusa + QStringLiteral(" Nada foi alterado."));
}

void incluirAdministrador(ConexaoFirebird& conexao, const QString& nome, const QString& senha, const QString& estacao)
{
    TransacaoFirebird t(conexao);
    const QString maiusculo = maiusculasAscii(nome);
    // The lookup matches on ScrambleText of maiusculasAscii(nome), so two names that become the
    // same text through maiusculasAscii count as one user.
    if (!t.consultar(QStringLiteral("select 1 from USUARIOS where USUARIO = ?"), {ScrambleText(maiusculo)}).linhas.isEmpty())
        throw ErroPrograma(QStringLiteral("O usuário %1 já existe. Nada foi alterado.").arg(maiusculo));
    const ResultadoConsulta dono = t.consultar(QStringLiteral("select USUARIO from ESTACOES where ESTACAO = ?"), {estacao});
    if (!dono.linhas.isEmpty())
        throw ErroPrograma(QStringLiteral("A estação %1 já é a área de trabalho de %2. Nada foi alterado; escolha outra com --estacao.")
                               .arg(estacao, dono.linhas.at(0).at(0).toString()));
    // The code is computed in the same transaction as the insert, after both refusals, so nothing
    // is inserted when either check throws.
    inserirUsuario(t, {nome, senha, true, estacao, QStringLiteral("Retaguarda")}, proximoCodigo(t));
    t.commit();
}
