#pragma once
#include "ConexaoFirebird.h"

#include <QList>
#include <QPair>
#include <QString>

#include <memory>

// A database connection as the data module declares it: parameter lines "Name=Value" (names
// match without regard to case), the vendor (client) library, and an attachment that is made
// when the first dataset or statement needs it.
class ConexaoSQL
{
public:
    explicit ConexaoSQL(const QList<QPair<QString, QString>>& parametros);

    QString parametro(const QString& nome) const;
    void definirParametro(const QString& nome, const QString& valor);

    const QString& bibliotecaFornecedor() const { return bibliotecaFornecedor_; }
    void definirBibliotecaFornecedor(const QString& biblioteca) { bibliotecaFornecedor_ = biblioteca; }

    // Where and as whom this connection attaches: for whatever else must reach the same database
    // (a backup through the server's service manager).
    ParametrosConexao parametrosConexao() const;

    bool conectada() const { return conexao_ != nullptr; }
    void desconectar() { conexao_.reset(); }
    // The attachment, made now if there is none. A failure carries the server's message. One the
    // network or the server dropped attaches again at its next transaction.
    ConexaoFirebird& conexao();

    // A direct statement: no parameters, no result, committed on its own.
    void executarDireto(const QString& sql);

private:
    QList<QPair<QString, QString>> parametros_;
    QString bibliotecaFornecedor_ = QStringLiteral("gds32.dll");
    std::unique_ptr<ConexaoFirebird> conexao_;
};
