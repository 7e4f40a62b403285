#pragma once
#include <QByteArray>
#include <QString>
#include <QStringList>

#include <optional>

class QWidget;

// A save-file request: the window that owns the dialog, the name filters (the first one is
// selected), the folder shown first, the proposed file name, and the extension given to a name
// chosen under a filter that names none. A name whose extension is none of the filters' takes
// the extension of the filter in view.
struct PedidoSalvar
{
    QWidget* dono = nullptr;
    QString titulo;
    QStringList filtros;
    QString pasta;
    QString nome;
    QString extensaoPadrao;
};

// An open-file request: the window that owns the dialog, its title, the name filters (the first
// one is selected) and the folder shown first.
struct PedidoAbrir
{
    QWidget* dono = nullptr;
    QString titulo;
    QStringList filtros;
    QString pasta;
};

// Every message box and file dialog of the program goes through this interface, so tests can
// record what the user would have been shown and answer in the user's place.
class Dialogos
{
public:
    virtual ~Dialogos() = default;

    // A modal message with a single OK button.
    virtual void mensagem(const QString& texto) = 0;
    // A modal question with OK and Cancel; true for OK.
    virtual bool confirmar(const QString& texto) = 0;
    // The save-file dialog of a request; the chosen file, or empty when the user cancelled.
    virtual QString salvarArquivo(const PedidoSalvar& pedido) = 0;
    // The open-file dialog of a request: an existing file, or empty when the user cancelled.
    virtual QString abrirArquivo(const PedidoAbrir& pedido) = 0;
    // An error no handler dealt with; the details (the original text, the call stack) hidden
    // under a button.
    virtual void erro(const QString& texto, const QString& detalhes) = 0;
    // An error the program cannot go on without, with its details, and the choice between
    // "Tentar de novo" and "Fechar"; true to try again.
    virtual bool tentarDeNovo(const QString& texto, const QString& detalhes) = 0;

    // The dialogs in use. Until one is installed, the Qt dialogs.
    static Dialogos& atual();
    // Installs the dialogs to use (nullptr: back to the Qt dialogs). The caller keeps ownership.
    static void instalar(Dialogos* dialogos);
};

// A file the user chose in the open-file dialog, read whole.
struct ArquivoAberto
{
    QString caminho;
    QString nome;  // without its folder
    QByteArray conteudo;
};

// Asks for the file and reads it; none when the user cancelled or it could not be read (the
// user is told why).
std::optional<ArquivoAberto> abrirArquivoEscolhido(const PedidoAbrir& pedido);
