#pragma once
#include <QByteArray>
#include <QString>

#include <functional>
#include <optional>

class TransacaoFirebird;

// Who imports a file: the program's user and the station.
struct AutorImportacao
{
    QString usuario;
    QString estacao;
};

// A file stored once by its content: its row in `tabela` has the key `colunaChave`, the content's
// identity in IMPRESSAO (unique), and IMPORTADOEM and USUARIO of the first import.

// "Este extrato já foi importado em DD/MM/AAAA às HH:MM por USUÁRIO.", naming the first import of
// the content, when there was one.
std::optional<QString> importacaoAnterior(TransacaoFirebird& t, const QString& tabela, const QByteArray& impressao);

// Stores the file's row through inserir(chave) and gives its key: the highest plus one. A station
// storing another file at the same moment may take that key first, and the next one is tried; a
// content imported before (also by another station meanwhile, through the unique identity) is
// refused with importacaoAnterior's message (ErroPrograma).
int gravarArquivoUmaVez(TransacaoFirebird& t, const QString& tabela, const QString& colunaChave, const QByteArray& impressao,
                        const std::function<void(int chave)>& inserir);
