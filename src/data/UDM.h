#pragma once
#include "ClientDataSet.h"
#include "ConexaoSQL.h"
#include "ConsultaAvulsa.h"
#include "TotaisPagar.h"
#include "UnidadeTrabalho.h"

#include <QObject>

// The data module: the program's only data layer. It owns both connections, one dataset chain
// per kind of data and the scratch query, and the handlers that give every window the same
// behaviour: a new row gets its key at once, and every posted or deleted row reaches the server
// at once.
class TDM : public QObject
{
    Q_OBJECT
public:
    explicit TDM(QObject* parent = nullptr);
    ~TDM() override;

    // Main database.
    ConexaoSQL SQLConnection1;
    // Station interface database: declared, never opened.
    ConexaoSQL SQLConnection2;

    ClientDataSet ContasP;
    ClientDataSet PlanoCT;
    ClientDataSet DadosCorr;
    ClientDataSet Usuarios;
    ClientDataSet Estacoes;
    ClientDataSet PagPedid;
    ClientDataSet CtaReceber;
    ClientDataSet FormasPg;
    ClientDataSet Periodo;

    ConsultaAvulsa SQLQuery1;

    // Applies the path file and points both connections at the central server.
    void DataModuleCreate();

    // The operating system's user name, as the login box first shows it.
    QString NomeUsuarioWindows() const;
    // The user's work area: sets EstacaoUsuario (and the interface database's string) from the
    // station row of NomeUsuario and gives its DATBASNAM; empty, after the long message, when
    // no row belongs to the user.
    QString IdentificarAreaTrabalho();

    // Recomputes the payables totals of the competência for the payables window.
    void AtualizaTotaisPagar();

    // Stores the competência in DADOSCORR, for the next start. A refusal leaves the stored month
    // as it was (and the dataset closed) and reaches the caller.
    void GravarCompetencia(const QString& competencia);

    // Several statements in one transaction on the main connection (the card pass, the monthly
    // generation): windows never reach the driver themselves.
    UnidadeTrabalho unidadeDeTrabalho();

signals:
    // Windows connect with themselves as the context, so no connection outlives its window.
    // The payables totals, computed again.
    void totaisPagar(const TotaisPagar& totais);
    // A chart row was inserted: the chart window starts it in the "Tipo de Despesa" column.
    void planoInserido();

private:
    int novaChave(const QString& sql, const QString& campo);
    // After a post the current row stays the posted record; after a delete, the same position.
    void aplicarEAtualizar(ClientDataSet& dataset, bool naLinhaGravada);
    void PlanoCTAfterInsert();
    void ContasPAfterInsert();
    void CtaReceberAfterInsert();
};

// The single instance, created at start right after the main window.
extern TDM* DM;
