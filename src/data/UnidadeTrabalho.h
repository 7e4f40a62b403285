#pragma once
#include "ConexaoFirebird.h"
#include "ErroBanco.h"

#include <QString>

#include <memory>
#include <optional>

class ConexaoSQL;

// A unit of work: several statements in one transaction on a connection, committed together at
// the end (or not at all). Inside it, a savepoint makes a group of statements succeed or fail as
// one, so a long walk (the card pass, the monthly generation) keeps what went through and drops
// only the group that failed. Rolled back when it ends without commit.
class UnidadeTrabalho
{
public:
    explicit UnidadeTrabalho(ConexaoSQL& conexao);
    ~UnidadeTrabalho();
    UnidadeTrabalho(UnidadeTrabalho&&) noexcept;
    UnidadeTrabalho(const UnidadeTrabalho&) = delete;
    UnidadeTrabalho& operator=(const UnidadeTrabalho&) = delete;

    // A statement prepared once, to run for many rows.
    ComandoFirebird preparar(const QString& sql);
    ResultadoConsulta consultar(const QString& sql, const QList<QVariant>& parametros = {});
    int executar(const QString& sql, const QList<QVariant>& parametros = {});

    // Runs the group; when it throws, what it did is undone and the error goes on to the caller,
    // while what the unit did before it stays.
    template <typename Grupo>
    void emPontoDeSalvamento(Grupo&& grupo)
    {
        const QString nome = abrirPontoDeSalvamento();
        try {
            grupo();
        } catch (...) {
            desfazerAte(nome);  // never throws: a unit that cannot undo the group never commits
            throw;
        }
        liberar(nome);
    }

    // Refused when a failed group could not be undone, with the reason.
    void commit();
    // False once a failed group could not be undone (the transaction is lost: a full disk, a
    // dropped connection): nothing the unit does after can be kept.
    bool podeGravar() const { return !falhaAoDesfazer_; }

private:
    QString abrirPontoDeSalvamento();
    void desfazerAte(const QString& nome);
    void liberar(const QString& nome);

    std::unique_ptr<TransacaoFirebird> transacao_;
    int pontos_ = 0;
    // Why a failed group could not be undone (a lost connection, most often): commit says so.
    std::optional<ErroBanco> falhaAoDesfazer_;
};
