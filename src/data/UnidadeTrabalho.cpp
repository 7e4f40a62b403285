#include "UnidadeTrabalho.h"

#include "ConexaoSQL.h"
#include "ErroBanco.h"

UnidadeTrabalho::UnidadeTrabalho(ConexaoSQL& conexao)
    : transacao_(std::make_unique<TransacaoFirebird>(conexao.conexao()))
{
}

UnidadeTrabalho::~UnidadeTrabalho() = default;
UnidadeTrabalho::UnidadeTrabalho(UnidadeTrabalho&&) noexcept = default;

ComandoFirebird UnidadeTrabalho::preparar(const QString& sql)
{
    return transacao_->preparar(sql);
}

ResultadoConsulta UnidadeTrabalho::consultar(const QString& sql, const QList<QVariant>& parametros)
{
    return transacao_->consultar(sql, parametros);
}

int UnidadeTrabalho::executar(const QString& sql, const QList<QVariant>& parametros)
{
    return transacao_->executar(sql, parametros);
}

void UnidadeTrabalho::commit()
{
    if (desfeitaPelaMetade_)
        throw ErroBanco(QStringLiteral("Nada foi gravado: uma parte do trabalho falhou e não pôde ser desfeita."));
    transacao_->commit();
}

QString UnidadeTrabalho::abrirPontoDeSalvamento()
{
    const QString nome = QStringLiteral("PONTO_%1").arg(++pontos_);
    transacao_->executar(QStringLiteral("savepoint ") + nome);
    return nome;
}

void UnidadeTrabalho::desfazerAte(const QString& nome)
{
    try {
        transacao_->executar(QStringLiteral("rollback to savepoint ") + nome);
        liberar(nome);
    } catch (const std::exception&) {
        desfeitaPelaMetade_ = true;
    }
}

void UnidadeTrabalho::liberar(const QString& nome)
{
    transacao_->executar(QStringLiteral("release savepoint ") + nome + QStringLiteral(" only"));
}
