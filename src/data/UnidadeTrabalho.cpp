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
    if (falhaAoDesfazer_)
        throw ErroBanco(QStringLiteral("Nada foi gravado: uma parte do trabalho falhou e não pôde ser desfeita.\n")
                            + falhaAoDesfazer_->mensagem(),
                        falhaAoDesfazer_->codigo(), falhaAoDesfazer_->detalhes());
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
    } catch (const ErroBanco& erro) {
        if (!falhaAoDesfazer_)
            falhaAoDesfazer_ = erro;
    } catch (const std::exception& erro) {
        if (!falhaAoDesfazer_)
            falhaAoDesfazer_ = ErroBanco(QString::fromUtf8(erro.what()));
    }
}

void UnidadeTrabalho::liberar(const QString& nome)
{
    transacao_->executar(QStringLiteral("release savepoint ") + nome + QStringLiteral(" only"));
}
