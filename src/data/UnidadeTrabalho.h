#pragma once
#include "ConexaoFirebird.h"
#include "ErroBanco.h"

#include <QString>

#include <memory>
#include <optional>
#include <vector>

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
    // while what the unit did before it stays. Groups may nest.
    template <typename Grupo>
    void emPontoDeSalvamento(Grupo&& grupo)
    {
        const std::size_t nivel = abrirPontoDeSalvamento();
        try {
            grupo();
        } catch (...) {
            desfazerAte(nivel);  // never throws: a unit that cannot undo the group never commits
            throw;
        }
        liberar(nivel);
    }

    // Refused when a failed group could not be undone, with the reason.
    void commit();
    // False once a failed group could not be undone (the transaction is lost: a full disk, a
    // dropped connection): nothing the unit does after can be kept.
    bool podeGravar() const { return !falhaAoDesfazer_; }

private:
    // The statements of the savepoint of one nesting level, prepared for the first group at that
    // level and run again for every later one: a walk opens a savepoint for each of thousands of
    // groups.
    struct PontoDeSalvamento
    {
        ComandoFirebird abrir;
        ComandoFirebird desfazer;
        ComandoFirebird liberar;
    };

    // Gives the level opened.
    std::size_t abrirPontoDeSalvamento();
    void desfazerAte(std::size_t nivel);
    void liberar(std::size_t nivel);

    std::unique_ptr<TransacaoFirebird> transacao_;
    std::vector<PontoDeSalvamento> pontos_;  // by nesting level
    std::size_t abertos_ = 0;                // the levels open now
    // Why a failed group could not be undone (a lost connection, most often): commit says so.
    std::optional<ErroBanco> falhaAoDesfazer_;
};
