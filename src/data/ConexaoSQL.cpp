#include "ConexaoSQL.h"

ConexaoSQL::ConexaoSQL(const QList<QPair<QString, QString>>& parametros)
    : parametros_(parametros)
{
}

QString ConexaoSQL::parametro(const QString& nome) const
{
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
    parametros_.append({nome, valor});
}

ConexaoFirebird& ConexaoSQL::conexao()
{
    if (!conexao_) {
        ParametrosConexao p;
        p.database = parametro(QStringLiteral("Database"));
        p.usuario = parametro(QStringLiteral("User_Name"));
        p.senha = parametro(QStringLiteral("Password"));
        p.bibliotecaFornecedor = bibliotecaFornecedor_;
        conexao_ = ConexaoFirebird::anexar(p);
    }
    return *conexao_;
}

void ConexaoSQL::executarDireto(const QString& sql)
{
    conexao().executar(sql);
}
