/*
 * Wraps the Firebird client API into a connection, its transactions and their prepared statements,
 * and turns every client error into ErroBanco. Each transaction holds its own reference to the
 * attachment that was current when it started. Statements reach the connection only through their
 * transaction. ChamadaFirebird watches each call and marks the connection lost on an error that
 * ends the attachment, so the next transaction attaches again through reanexar. Objects of a lost
 * attachment are only released, never freed, rolled back or detached on the server. A statement
 * keeps a plain pointer to its transaction, and a transaction keeps a plain reference to its
 * connection, so neither may outlive what it points to.
 */
#include "ConexaoFirebird.h"

#include "AvisoFirebird.h"
#include "CaminhoLocal.h"
#include "ClienteFirebird.h"
#include "ErroBanco.h"
#include "InterfaceFirebird.h"
#include "LimitesEspera.h"
#include "ValoresFirebird.h"
#include "VigiaServidor.h"

#include <QDir>
#include <QFileInfo>
#include <QScopeGuard>

#include <utility>

using Firebird::FbException;
using Firebird::ThrowStatusWrapper;

namespace {

// Used both when a database is created and when every statement is prepared.
constexpr unsigned Dialeto = 3;

// The client library's error as ErroBanco, with what it means for the user where the program knows.
[[noreturn]] void lancarErroBanco(ClienteFirebird& cliente, const FbException& excecao, MomentoErro momento,
                                  bool semResposta = false)
{
    // The error vector and the moment (attaching or using) choose the user's aviso; lancarErro
    // throws, so control never comes back here.
    cliente.lancarErro(excecao, avisoDoErro(excecao.getStatus()->getErrors(), momento, semResposta));
}

// Attaching or creating a database, turning the client library's errors into ErroBanco.
template <typename Funcao>
auto anexando(ClienteFirebird& cliente, Funcao&& funcao)
{
    // Gives back whatever funcao returns; the catch needs no return because lancarErroBanco is
    // [[noreturn]].
    try {
        return funcao();
    } catch (const FbException& excecao) {
        lancarErroBanco(cliente, excecao, MomentoErro::Anexando);
    }
}

// Builds the block that attaching and creating share. The caller owns the builder, and both
// callers here wrap it in Descartar. The connect timeout is read from LimitesEspera at the moment
// the block is built.
Firebird::IXpbBuilder* dpbBasico(ThrowStatusWrapper* status, ClienteFirebird& cliente, const ParametrosConexao& p)
{
    Firebird::IXpbBuilder* dpb = cliente.util()->getXpbBuilder(status, Firebird::IXpbBuilder::DPB, nullptr, 0);
    // The temporary QByteArray lives until the end of the full expression, so constData stays
    // valid for the call.
    dpb->insertString(status, isc_dpb_user_name, p.usuario.toUtf8().constData());
    dpb->insertString(status, isc_dpb_password, p.senha.toUtf8().constData());
    dpb->insertString(status, isc_dpb_lc_ctype, "UTF8");
    dpb->insertInt(status, isc_dpb_connect_timeout, LimitesEspera::atuais().conexao);
    return dpb;
}

} // namespace

// Examples: "srv:/d/x.fdb" has its colon at 3 and gives "srv"; "host/3050:/x" gives "host/3050";
// "C:\d\x.fdb" has a letter before a colon at 1, a drive, and gives empty; ":x.fdb" (colon at 0)
// and "x.fdb" (no colon) give empty.
QString servidorDoDatabase(const QString& database)
{
    const qsizetype doisPontos = database.indexOf(QLatin1Char(':'));
    const bool unidade = doisPontos == 1 && database.at(0).isLetter();
    return doisPontos <= 0 || unidade ? QString() : database.left(doisPontos);
}

QString destinoDoDatabase(const QString& database)
{
    if (!servidorDoDatabase(database).isEmpty())
        return database;
    // For example, ":/d/x.fdb" becomes CaminhoLocal("/d/x.fdb"); a plain or Windows path goes to
    // CaminhoLocal as it stands.
    return CaminhoLocal(database.startsWith(QLatin1Char(':')) ? database.mid(1) : database);
}

// A call into the client library on one attachment: watched, so a silent server cannot hold it
// forever, and with its errors turned into ErroBanco; an error that ends the attachment marks the
// connection lost while the attachment is still the connection's own.
class ChamadaFirebird
{
public:
    // The watchdog covers the call for the whole scope of vigiada. Comparing anexo with the
    // connection's current attachment keeps a failure on an older attachment, still held by a
    // transaction, from marking a freshly attached connection lost.
    template <typename Funcao>
    static auto executar(ConexaoFirebird& conexao, Firebird::IAttachment* anexo, Funcao&& funcao)
    {
        ChamadaVigiada vigiada(conexao.cliente_.master(), anexo);
        // The watchdog may abort a call in the instant it returns: the attachment is closed all the same.
        const auto aoSair = qScopeGuard([&] {
            // The guard runs both when funcao returns and when it throws.
            if (vigiada.abortada() && anexo == conexao.anexo_)
                conexao.perdida_ = conexao.semResposta_ = true;
        });
        try {
            return funcao();
        } catch (const FbException& excecao) {
            const bool doAnexoAtual = anexo == conexao.anexo_;
            if (doAnexoAtual && conexaoPerdida(excecao.getStatus()->getErrors()))
                conexao.perdida_ = true;
            // Once the server stopped answering, what fails after on that attachment says so too.
            const bool semResposta = vigiada.abortada() || (doAnexoAtual && conexao.semResposta_);
            lancarErroBanco(conexao.cliente_, excecao, MomentoErro::Usando, semResposta);
        }
    }

    // For destructors: a failure only gives the interface back.
    template <typename Interface, typename Funcao>
    static void encerrar(ConexaoFirebird& conexao, Firebird::IAttachment* anexo, Interface* interface,
                         Funcao&& funcao) noexcept
    {
        // A destructor never throws from here: an ErroBanco is swallowed, and the interface is
        // released locally. After a successful call the interface is not touched again.
        try {
            executar(conexao, anexo, funcao);
        } catch (const ErroBanco&) {
            interface->release();
        }
    }
};

ConexaoFirebird::ConexaoFirebird(ClienteFirebird& cliente, Firebird::IAttachment* anexo,
                                 const ParametrosConexao& parametros)
    : cliente_(cliente)
    , anexo_(anexo)
    , parametros_(parametros)
{
}

namespace {

Firebird::IAttachment* anexarBanco(ClienteFirebird& cliente, const ParametrosConexao& parametros)
{
    StatusFirebird status(cliente);
    return anexando(cliente, [&] {
        const Descartar<Firebird::IXpbBuilder> dpb{dpbBasico(status.ptr(), cliente, parametros)};
        // Kept in a named array so its bytes stay valid for the whole attachDatabase call.
        const QByteArray destino = destinoDoDatabase(parametros.database).toUtf8();
        return cliente.provider()->attachDatabase(status.ptr(), destino.constData(),
                                                  dpb->getBufferLength(status.ptr()), dpb->getBuffer(status.ptr()));
    });
}

} // namespace

std::unique_ptr<ConexaoFirebird> ConexaoFirebird::anexar(const ParametrosConexao& parametros)
{
    // The client library is loaded, or reused, first; if attaching throws, no connection object is
    // made.
    ClienteFirebird& cliente = ClienteFirebird::carregar(parametros.bibliotecaFornecedor);
    return std::unique_ptr<ConexaoFirebird>(new ConexaoFirebird(cliente, anexarBanco(cliente, parametros), parametros));
}

std::unique_ptr<ConexaoFirebird> ConexaoFirebird::criarBanco(const ParametrosConexao& parametros)
{
    ClienteFirebird& cliente = ClienteFirebird::carregar(parametros.bibliotecaFornecedor);
    const QString destino = destinoDoDatabase(parametros.database);
    // Only a destination without a colon, a file of this machine, has its folder created before
    // the server is asked.
    if (!destino.contains(QLatin1Char(':')))
        QDir().mkpath(QFileInfo(destino).path());
    StatusFirebird status(cliente);
    return anexando(cliente, [&] {
        const Descartar<Firebird::IXpbBuilder> dpb{dpbBasico(status.ptr(), cliente, parametros)};
        // Dialect, page size and database charset are set only here at creation; the connection
        // itself still talks UTF8, as set in dpbBasico.
        dpb->insertInt(status.ptr(), isc_dpb_sql_dialect, Dialeto);
        dpb->insertInt(status.ptr(), isc_dpb_page_size, 8192);
        dpb->insertString(status.ptr(), isc_dpb_set_db_charset, "WIN1252");
        Firebird::IAttachment* anexo = cliente.provider()->createDatabase(
            status.ptr(), destino.toUtf8().constData(), dpb->getBufferLength(status.ptr()), dpb->getBuffer(status.ptr()));
        return std::unique_ptr<ConexaoFirebird>(new ConexaoFirebird(cliente, anexo, parametros));
    });
}

ConexaoFirebird::~ConexaoFirebird()
{
    // The attachment is null after apagarBanco, or after reanexar failed to attach.
    if (!anexo_)
        return;
    // A lost attachment is only given back: detaching would go to a server that is not there.
    if (perdida_) {
        anexo_->release();
        return;
    }
    StatusFirebird status(cliente_);
    ChamadaFirebird::encerrar(*this, anexo_, anexo_, [&] { anexo_->detach(status.ptr()); });
}

// Called only when the attachment is lost or missing, so the old one is released, never detached.
// Clearing anexo_ first means a failed attach leaves no attachment and perdida_ still set, so the
// next transaction tries again. Older transactions keep their own reference.
void ConexaoFirebird::reanexar()
{
    if (anexo_) {
        anexo_->release();
        anexo_ = nullptr;
    }
    anexo_ = anexarBanco(cliente_, parametros_);
    perdida_ = false;
    semResposta_ = false;
}

ResultadoConsulta ConexaoFirebird::consultar(const QString& sql, const QList<QVariant>& parametros)
{
    TransacaoFirebird transacao(*this);
    // If consultar or commit throws, the transaction's destructor rolls it back, or only releases
    // it when the attachment is lost.
    ResultadoConsulta resultado = transacao.consultar(sql, parametros);
    transacao.commit();
    return resultado;
}

int ConexaoFirebird::executar(const QString& sql, const QList<QVariant>& parametros)
{
    TransacaoFirebird transacao(*this);
    const int afetadas = transacao.executar(sql, parametros);
    transacao.commit();
    return afetadas;
}

void ConexaoFirebird::apagarBanco()
{
    // Same rule as a new transaction: a lost or missing attachment is replaced before the drop.
    if (perdida_ || !anexo_)
        reanexar();
    StatusFirebird status(cliente_);
    // If the drop throws, anexo_ is left as it was, and the destructor later detaches or releases
    // it.
    ChamadaFirebird::executar(*this, anexo_, [&] { anexo_->dropDatabase(status.ptr()); });
    // A dropped database's attachment is released with it.
    anexo_ = nullptr;
}

TransacaoFirebird::TransacaoFirebird(ConexaoFirebird& conexao)
    : TransacaoFirebird(conexao, LimitesEspera::atuais().bloqueio)
{
}

TransacaoFirebird::TransacaoFirebird(ConexaoFirebird& conexao, int segundosDeEspera)
    : conexao_(conexao)
    , anexo_(nullptr)
    , transacao_(nullptr)
{
    // A lost or missing attachment is replaced before the transaction starts, so work resumes once
    // the server is back.
    if (conexao.perdida_ || !conexao.anexo_)
        conexao.reanexar();
    ClienteFirebird& cliente = conexao.cliente_;
    StatusFirebird status(cliente);
    Firebird::ITransaction* transacao = ChamadaFirebird::executar(conexao, conexao.anexo_, [&] {
        const Descartar<Firebird::IXpbBuilder> tpb{
            cliente.util()->getXpbBuilder(status.ptr(), Firebird::IXpbBuilder::TPB, nullptr, 0)};
        tpb->insertTag(status.ptr(), isc_tpb_write);
        tpb->insertTag(status.ptr(), isc_tpb_read_committed);
        tpb->insertTag(status.ptr(), isc_tpb_rec_version);
        tpb->insertTag(status.ptr(), isc_tpb_wait);
        // Seconds to wait for a row another transaction holds before failing, instead of waiting
        // without end.
        tpb->insertInt(status.ptr(), isc_tpb_lock_timeout, segundosDeEspera);
        return conexao.anexo_->startTransaction(status.ptr(), tpb->getBufferLength(status.ptr()),
                                                tpb->getBuffer(status.ptr()));
    });
    // The attachment stays valid for this transaction even if the connection attaches anew.
    anexo_ = conexao.anexo_;
    // The destructor always makes the matching release; when the constructor throws earlier, no
    // reference was taken.
    anexo_->addRef();
    transacao_ = transacao;
}

TransacaoFirebird::~TransacaoFirebird()
{
    // transacao_ is null after commit or rollback; otherwise the transaction was left open and is
    // rolled back here.
    if (transacao_) {
        if (anexoPerdido()) {
            transacao_->release();
        } else {
            StatusFirebird status(conexao_.cliente_);
            ChamadaFirebird::encerrar(conexao_, anexo_, transacao_, [&] { transacao_->rollback(status.ptr()); });
        }
    }
    anexo_->release();
}

// Example: a transaction started on attachment A; the connection is then lost and reattached as B,
// so A != B and the transaction counts as lost.
bool TransacaoFirebird::anexoPerdido() const
{
    return anexo_ != conexao_.anexo_ || conexao_.perdida_;
}

void TransacaoFirebird::commit()
{
    StatusFirebird status(conexao_.cliente_);
    ChamadaFirebird::executar(conexao_, anexo_, [&] { transacao_->commit(status.ptr()); });
    // Cleared only after a successful commit; a failed commit leaves the transaction for the
    // destructor.
    transacao_ = nullptr;
}

void TransacaoFirebird::rollback()
{
    StatusFirebird status(conexao_.cliente_);
    ChamadaFirebird::executar(conexao_, anexo_, [&] { transacao_->rollback(status.ptr()); });
    transacao_ = nullptr;
}

ComandoFirebird TransacaoFirebird::preparar(const QString& sql)
{
    StatusFirebird status(conexao_.cliente_);
    // With its length: a NUL inside a quoted value (stored text put into a filter) must not end
    // the statement there.
    const QByteArray texto = sql.toUtf8();
    // Prepare and describe run in one watched call; if descrever throws, the local comando's
    // destructor frees the statement.
    return ChamadaFirebird::executar(conexao_, anexo_, [&] {
        ComandoFirebird comando(*this, anexo_->prepare(status.ptr(), transacao_, static_cast<unsigned>(texto.size()),
                                                       texto.constData(), Dialeto,
                                                       Firebird::IStatement::PREPARE_PREFETCH_METADATA));
        comando.descrever(status.ptr());
        return comando;
    });
}

ResultadoConsulta TransacaoFirebird::consultar(const QString& sql, const QList<QVariant>& parametros)
{
    return preparar(sql).consultar(parametros);
}

int TransacaoFirebird::executar(const QString& sql, const QList<QVariant>& parametros)
{
    return preparar(sql).executar(parametros);
}

ComandoFirebird::ComandoFirebird(TransacaoFirebird& transacao, Firebird::IStatement* comando)
    : transacao_(&transacao)
    , comando_(comando)
{
}

ComandoFirebird::ComandoFirebird(ComandoFirebird&& outro) noexcept
    : transacao_(outro.transacao_)
    , comando_(std::exchange(outro.comando_, nullptr))
    , tipo_(outro.tipo_)
    , entrada_(std::move(outro.entrada_))
    , saida_(std::move(outro.saida_))
{
}

ComandoFirebird::~ComandoFirebird()
{
    if (!comando_)
        return;
    // A statement of a lost attachment is only released: freeing it would go to a server that is
    // not there.
    if (transacao_->anexoPerdido()) {
        comando_->release();
        return;
    }
    StatusFirebird status(transacao_->conexao_.cliente());
    ChamadaFirebird::encerrar(transacao_->conexao_, transacao_->anexo_, comando_,
                              [&] { comando_->free(status.ptr()); });
}

// Called once, after prepare; rodar relies on tipo_, entrada_ and saida_ being set.
void ComandoFirebird::descrever(Firebird::ThrowStatusWrapper* status)
{
    tipo_ = comando_->getType(status);
    entrada_ = std::make_unique<valores_firebird::MensagemEntrada>(status, comando_);
    saida_ = std::make_unique<valores_firebird::MensagemSaida>(status, comando_);
}

// Input is filled anew on each run, so one prepared statement serves many parameter sets. Selects
// are read through a cursor, each fetched row copied out of the output buffer. A statement of
// another type that still has output columns gives its single row.
ResultadoConsulta ComandoFirebird::rodar(Firebird::ThrowStatusWrapper* status, const QList<QVariant>& parametros)
{
    entrada_->preencher(status, parametros);
    ResultadoConsulta resultado;
    resultado.colunas = saida_->colunas();
    Firebird::ITransaction* transacao = transacao_->transacao_;
    if (tipo_ == isc_info_sql_stmt_select || tipo_ == isc_info_sql_stmt_select_for_upd) {
        Firebird::IResultSet* cursor = comando_->openCursor(status, transacao, entrada_->metadados(),
                                                            entrada_->buffer(), saida_->metadados(), 0);
        try {
            while (cursor->fetchNext(status, saida_->buffer()) == Firebird::IStatus::RESULT_OK) {
                // A long result that keeps arriving is not a silent server.
                ChamadaVigiada::servidorRespondeu();
                resultado.linhas.append(saida_->linha());
            }
            cursor->close(status);
        } catch (...) {
            cursor->release();
            throw;
        }
    } else {
        comando_->execute(status, transacao, entrada_->metadados(), entrada_->buffer(), saida_->metadados(),
                          saida_->buffer());
        if (saida_->temColunas())
            resultado.linhas.append(saida_->linha());
    }
    return resultado;
}

ResultadoConsulta ComandoFirebird::consultar(const QList<QVariant>& parametros)
{
    StatusFirebird status(transacao_->conexao_.cliente());
    // Runs on the attachment the transaction holds, not on the connection's current one.
    return ChamadaFirebird::executar(transacao_->conexao_, transacao_->anexo_,
                                     [&] { return rodar(status.ptr(), parametros); });
}

int ComandoFirebird::executar(const QList<QVariant>& parametros)
{
    StatusFirebird status(transacao_->conexao_.cliente());
    return ChamadaFirebird::executar(transacao_->conexao_, transacao_->anexo_, [&] {
        rodar(status.ptr(), parametros);
        // Counted after rodar on the same statement, then narrowed to int.
        return static_cast<int>(comando_->getAffectedRecords(status.ptr()));
    });
}
