#pragma once
#include "ClientDataSet.h"
#include "ConexaoSQL.h"
#include "ConsultaAvulsa.h"

#include <QObject>

#include <functional>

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

    // Recomputes the payables totals for the payables window, through its call-back.
    void AtualizaTotaisPagar();

    // Call-backs a window registers while it is open (empty otherwise).
    // The payables window: show the totals.
    std::function<void()> aoAtualizarTotaisPagar;
    // The chart-of-accounts window: a new row starts in the "Tipo de Despesa" column.
    std::function<void()> aoInserirPlano;

private:
    int novaChave(const QString& sql, const QString& campo);
    void aplicarEAtualizar(ClientDataSet& dataset);
    void PlanoCTAfterInsert();
    void ContasPAfterInsert();
    void CtaReceberAfterInsert();
};

// The single instance, created at start right after the main window.
extern TDM* DM;
