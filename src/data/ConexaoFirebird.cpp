#include "ConexaoFirebird.h"

#include "CaminhoLocal.h"
#include "ClienteFirebird.h"
#include "ErroBanco.h"
#include "ValoresFirebird.h"

#include <firebird/Interface.h>

#include <QDir>
#include <QFileInfo>
#include <QStringDecoder>

#include <utility>

using Firebird::FbException;
using Firebird::ThrowStatusWrapper;

namespace {

constexpr unsigned Dialeto = 3;

// A status object for one call into the client library.
class Status
{
public:
    explicit Status(ClienteFirebird& cliente) : wrapper_(cliente.master()->getStatus()) {}
    ~Status() { wrapper_.dispose(); }
    ThrowStatusWrapper* operator->() { return &wrapper_; }
    ThrowStatusWrapper* ptr() { return &wrapper_; }

private:
    ThrowStatusWrapper wrapper_;
};

QString textoDoServidor(const char* bytes)
{
    QStringDecoder utf8(QStringDecoder::Utf8);
    const QString texto = utf8(QByteArray(bytes));
    return utf8.hasError() ? QString::fromLatin1(bytes) : texto;
}

// Whether the status vector names this error anywhere (a cause often comes second).
bool contemCodigo(const ISC_STATUS* erros, ISC_STATUS codigo)
{
    for (const ISC_STATUS* p = erros; p && *p != isc_arg_end; p += 2) {
        if (*p == isc_arg_gds && p[1] == codigo)
            return true;
        if (*p == isc_arg_cstring)
            ++p; // length and pointer
    }
    return false;
}

[[noreturn]] void lancarErroBanco(ClienteFirebird& cliente, const FbException& excecao)
{
    char buffer[2048];
    cliente.util()->formatStatus(buffer, sizeof buffer, excecao.getStatus());
    const ISC_STATUS* erros = excecao.getStatus()->getErrors();
    const qint64 codigo = (erros && erros[0] == isc_arg_gds) ? erros[1] : 0;
    QString mensagem = textoDoServidor(buffer);
    if (contemCodigo(erros, isc_transliteration_failed))
        mensagem = QStringLiteral("O texto contém um caractere que o banco de dados (WIN1252) não aceita.\n") + mensagem;
    throw ErroBanco(mensagem, codigo);
}

// Runs a call into the client library, turning its errors into ErroBanco.
template <typename Funcao>
auto protegido(ClienteFirebird& cliente, Funcao&& funcao)
{
    try {
        return funcao();
    } catch (const FbException& excecao) {
        lancarErroBanco(cliente, excecao);
    }
}

// Holders that hand an interface back to the client library when they go out of scope.
template <typename T>
struct Descartar
{
    T* p = nullptr;
    ~Descartar() { p->dispose(); }
    T* operator->() const { return p; }
};

template <typename T>
struct Liberar
{
    T* p = nullptr;
    ~Liberar()
    {
        if (p)
            p->release();
    }
};

// ":path" and Windows or plain paths are files on this machine, mapped; "server:path" goes to
// the server as it stands.
QString destinoDoDatabase(const QString& database)
{
    if (database.startsWith(QLatin1Char(':')))
        return CaminhoLocal(database.mid(1));
    const qsizetype doisPontos = database.indexOf(QLatin1Char(':'));
    const bool unidade = doisPontos == 1 && database.at(0).isLetter();
    if (doisPontos < 0 || unidade)
        return CaminhoLocal(database);
    return database;
}

Firebird::IXpbBuilder* dpbBasico(ThrowStatusWrapper* status, ClienteFirebird& cliente, const ParametrosConexao& p)
{
    Firebird::IXpbBuilder* dpb = cliente.util()->getXpbBuilder(status, Firebird::IXpbBuilder::DPB, nullptr, 0);
    dpb->insertString(status, isc_dpb_user_name, p.usuario.toUtf8().constData());
    dpb->insertString(status, isc_dpb_password, p.senha.toUtf8().constData());
    dpb->insertString(status, isc_dpb_lc_ctype, "UTF8");
    return dpb;
}

} // namespace

ConexaoFirebird::ConexaoFirebird(ClienteFirebird& cliente, Firebird::IAttachment* anexo)
    : cliente_(cliente)
    , anexo_(anexo)
{
}

std::unique_ptr<ConexaoFirebird> ConexaoFirebird::anexar(const ParametrosConexao& parametros)
{
    ClienteFirebird& cliente = ClienteFirebird::carregar(parametros.bibliotecaFornecedor);
    Status status(cliente);
    return protegido(cliente, [&] {
        const Descartar<Firebird::IXpbBuilder> dpb{dpbBasico(status.ptr(), cliente, parametros)};
        const QByteArray destino = destinoDoDatabase(parametros.database).toUtf8();
        Firebird::IAttachment* anexo = cliente.provider()->attachDatabase(
            status.ptr(), destino.constData(), dpb->getBufferLength(status.ptr()), dpb->getBuffer(status.ptr()));
        return std::unique_ptr<ConexaoFirebird>(new ConexaoFirebird(cliente, anexo));
    });
}

std::unique_ptr<ConexaoFirebird> ConexaoFirebird::criarBanco(const ParametrosConexao& parametros)
{
    ClienteFirebird& cliente = ClienteFirebird::carregar(parametros.bibliotecaFornecedor);
    const QString destino = destinoDoDatabase(parametros.database);
    if (!destino.contains(QLatin1Char(':')))
        QDir().mkpath(QFileInfo(destino).path());
    Status status(cliente);
    return protegido(cliente, [&] {
        const Descartar<Firebird::IXpbBuilder> dpb{dpbBasico(status.ptr(), cliente, parametros)};
        dpb->insertInt(status.ptr(), isc_dpb_sql_dialect, Dialeto);
        dpb->insertInt(status.ptr(), isc_dpb_page_size, 8192);
        dpb->insertString(status.ptr(), isc_dpb_set_db_charset, "WIN1252");
        Firebird::IAttachment* anexo = cliente.provider()->createDatabase(
            status.ptr(), destino.toUtf8().constData(), dpb->getBufferLength(status.ptr()), dpb->getBuffer(status.ptr()));
        return std::unique_ptr<ConexaoFirebird>(new ConexaoFirebird(cliente, anexo));
    });
}

ConexaoFirebird::~ConexaoFirebird()
{
    Status status(cliente_);
    try {
        anexo_->detach(status.ptr());
    } catch (const FbException&) {
        anexo_->release();
    }
}

ResultadoConsulta ConexaoFirebird::consultar(const QString& sql, const QList<QVariant>& parametros)
{
    TransacaoFirebird transacao(*this);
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

TransacaoFirebird::TransacaoFirebird(ConexaoFirebird& conexao)
    : conexao_(conexao)
    , transacao_(nullptr)
{
    ClienteFirebird& cliente = conexao.cliente_;
    Status status(cliente);
    protegido(cliente, [&] {
        const Descartar<Firebird::IXpbBuilder> tpb{
            cliente.util()->getXpbBuilder(status.ptr(), Firebird::IXpbBuilder::TPB, nullptr, 0)};
        tpb->insertTag(status.ptr(), isc_tpb_write);
        tpb->insertTag(status.ptr(), isc_tpb_read_committed);
        tpb->insertTag(status.ptr(), isc_tpb_rec_version);
        tpb->insertTag(status.ptr(), isc_tpb_wait);
        transacao_ = conexao_.anexo_->startTransaction(status.ptr(), tpb->getBufferLength(status.ptr()),
                                                       tpb->getBuffer(status.ptr()));
    });
}

TransacaoFirebird::~TransacaoFirebird()
{
    if (!transacao_)
        return;
    Status status(conexao_.cliente_);
    try {
        transacao_->rollback(status.ptr());
    } catch (const FbException&) {
        transacao_->release();
    }
}

void TransacaoFirebird::commit()
{
    Status status(conexao_.cliente_);
    protegido(conexao_.cliente_, [&] { transacao_->commit(status.ptr()); });
    transacao_ = nullptr;
}

void TransacaoFirebird::rollback()
{
    Status status(conexao_.cliente_);
    protegido(conexao_.cliente_, [&] { transacao_->rollback(status.ptr()); });
    transacao_ = nullptr;
}

ComandoFirebird TransacaoFirebird::preparar(const QString& sql)
{
    Status status(conexao_.cliente_);
    return protegido(conexao_.cliente_, [&] {
        Firebird::IStatement* comando = conexao_.anexo_->prepare(
            status.ptr(), transacao_, 0, sql.toUtf8().constData(), Dialeto,
            Firebird::IStatement::PREPARE_PREFETCH_METADATA);
        return ComandoFirebird(*this, comando);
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
{
}

ComandoFirebird::~ComandoFirebird()
{
    if (!comando_)
        return;
    Status status(transacao_->conexao_.cliente());
    try {
        comando_->free(status.ptr());
    } catch (const FbException&) {
        comando_->release();
    }
}

ResultadoConsulta ComandoFirebird::consultar(const QList<QVariant>& parametros)
{
    ClienteFirebird& cliente = transacao_->conexao_.cliente();
    Status status(cliente);
    return protegido(cliente, [&] {
        Liberar<Firebird::IMessageMetadata> entradaDoComando{comando_->getInputMetadata(status.ptr())};
        Liberar<Firebird::IMessageMetadata> entrada{
            valores_firebird::metadadosEntrada(status.ptr(), entradaDoComando.p, parametros)};
        std::vector<unsigned char> mensagemEntrada;
        valores_firebird::escrever(status.ptr(), entrada.p, parametros, mensagemEntrada);

        Liberar<Firebird::IMessageMetadata> saida{comando_->getOutputMetadata(status.ptr())};
        ResultadoConsulta resultado;
        std::vector<valores_firebird::Leitor> leitores;
        valores_firebird::descreverSaida(status.ptr(), saida.p, resultado.colunas, leitores);
        std::vector<unsigned char> linha(saida.p->getMessageLength(status.ptr()));

        auto lerLinha = [&] {
            QList<QVariant> valores;
            valores.reserve(static_cast<qsizetype>(leitores.size()));
            for (const auto& leitor : leitores)
                valores.append(valores_firebird::ler(linha.data(), leitor));
            resultado.linhas.append(std::move(valores));
        };

        const unsigned tipo = comando_->getType(status.ptr());
        if (tipo == isc_info_sql_stmt_select || tipo == isc_info_sql_stmt_select_for_upd) {
            Firebird::IResultSet* cursor = comando_->openCursor(
                status.ptr(), transacao_->transacao_, entrada.p, mensagemEntrada.data(), saida.p, 0);
            try {
                while (cursor->fetchNext(status.ptr(), linha.data()) == Firebird::IStatus::RESULT_OK)
                    lerLinha();
                cursor->close(status.ptr());
            } catch (...) {
                cursor->release();
                throw;
            }
        } else {
            comando_->execute(status.ptr(), transacao_->transacao_, entrada.p, mensagemEntrada.data(), saida.p,
                              linha.empty() ? nullptr : linha.data());
            if (!leitores.empty())
                lerLinha();
        }
        return resultado;
    });
}

int ComandoFirebird::executar(const QList<QVariant>& parametros)
{
    ClienteFirebird& cliente = transacao_->conexao_.cliente();
    consultar(parametros);
    Status status(cliente);
    return protegido(cliente, [&] { return static_cast<int>(comando_->getAffectedRecords(status.ptr())); });
}
