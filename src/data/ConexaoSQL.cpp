/*
 * Keeps the declared "Name=Value" lines and turns Database, User_Name and Password into the
 * parameters of an attachment. The attachment is made on the first call to conexao() and reused
 * until desconectar.
 */
#include "ConexaoSQL.h"

ConexaoSQL::ConexaoSQL(const QList<QPair<QString, QString>>& parametros)
    : parametros_(parametros)
{
}

QString ConexaoSQL::parametro(const QString& nome) const
{
    // The first line whose name matches wins; a name not there gives an empty string.
    for (const auto& linha : parametros_)
        if (linha.first.compare(nome, Qt::CaseInsensitive) == 0)
            return linha.second;
    return QString();
}

void ConexaoSQL::definirParametro(const QString& nome, const QString& valor)
{
    for (auto& linha : parametros_) {
        if (linha.first.compare(nome, Qt::CaseInsensitive) == 0) {
            linha.second = valor;
            return;
        }
    }
    // A name not yet there is appended as a new line, after the earlier ones.
    parametros_.append({nome, valor});
}

ParametrosConexao ConexaoSQL::parametrosConexao() const
{
    ParametrosConexao p;
    p.database = parametro(QStringLiteral("Database"));
    // Without a User_Name line the user is empty, not the struct's "sysdba".
    p.usuario = parametro(QStringLiteral("User_Name"));
    p.senha = parametro(QStringLiteral("Password"));
    p.bibliotecaFornecedor = bibliotecaFornecedor_;
    return p;
}

ConexaoFirebird& ConexaoSQL::conexao()
{
    if (!conexao_)
        conexao_ = ConexaoFirebird::anexar(parametrosConexao());
    return *conexao_;
}

void ConexaoSQL::executarDireto(const QString& sql)
{
    conexao().executar(sql);
}
