/*
 * Runs statements through one Firebird transaction that the unit owns, and lays nested savepoints
 * over it. emPontoDeSalvamento opens a level with abrirPontoDeSalvamento and ends it with liberar
 * when the group succeeds or desfazerAte when it fails. An undo that fails is kept in
 * falhaAoDesfazer_, and commit then throws instead of committing.
 */
#include "UnidadeTrabalho.h"

#include "ConexaoSQL.h"
#include "ErroBanco.h"

// The transaction is created on the connection's handle and owned by this unit alone, so preparar,
// consultar and executar all run inside it.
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
    // Only the first failed undo is kept; its code and details go on in the thrown error after the
    // reason nothing was stored, and the transaction is not committed.
    if (falhaAoDesfazer_)
        throw ErroBanco(QStringLiteral("Nada foi gravado: uma parte do trabalho falhou e não pôde ser desfeita.\n")
                            + falhaAoDesfazer_->mensagem(),
                        falhaAoDesfazer_->codigo(), falhaAoDesfazer_->detalhes());
    transacao_->commit();
}

std::size_t UnidadeTrabalho::abrirPontoDeSalvamento()
{
    const std::size_t nivel = abertos_;
    // Statements are prepared only the first time a level is reached: the first top-level group
    // prepares PONTO_1 and gets 0, a group nested in it prepares PONTO_2 and gets 1, and later
    // groups at those levels run them again.
    if (pontos_.size() == nivel) {
        const QString nome = QStringLiteral("PONTO_%1").arg(nivel + 1);
        pontos_.push_back({transacao_->preparar(QStringLiteral("savepoint ") + nome),
                           transacao_->preparar(QStringLiteral("rollback to savepoint ") + nome),
                           transacao_->preparar(QStringLiteral("release savepoint ") + nome + QStringLiteral(" only"))});
    }
    pontos_[nivel].abrir.executar();
    // Raised only after the savepoint statement succeeded, so a failed one leaves the count of
    // open levels unchanged.
    abertos_ = nivel + 1;
    return nivel;
}

void UnidadeTrabalho::desfazerAte(std::size_t nivel)
{
    abertos_ = nivel;  // the group is over, undone or not
    try {
        pontos_[nivel].desfazer.executar();
        liberar(nivel);
    } catch (const ErroBanco& erro) {
        // Recorded, not thrown, so the group's own error is the one the caller sees; liberar is
        // skipped for this level.
        if (!falhaAoDesfazer_)
            falhaAoDesfazer_ = erro;
    } catch (const std::exception& erro) {
        if (!falhaAoDesfazer_)
            falhaAoDesfazer_ = ErroBanco(QString::fromUtf8(erro.what()));
    }
}

void UnidadeTrabalho::liberar(std::size_t nivel)
{
    abertos_ = nivel;  // the group is over, also when the server cannot release its savepoint
    pontos_[nivel].liberar.executar();
}
