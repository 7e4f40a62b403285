#pragma once
#include "Dinheiro.h"

#include <QColor>
#include <QDate>
#include <QList>
#include <QMap>
#include <QString>

#include <optional>
#include <stdexcept>
#include <vector>

// Why a workbook could not be written, in words for the user.
class ErroPlanilha : public std::runtime_error
{
public:
    explicit ErroPlanilha(const QString& motivo) : std::runtime_error(motivo.toStdString()), motivo_(motivo) {}
    const QString& motivo() const { return motivo_; }

private:
    QString motivo_;
};

// How a cell looks. An invalid colour leaves that part as the spreadsheet's default: no fill,
// automatic font colour, no border (a valid border colour draws a thin line around the cell).
struct EstiloCelula
{
    bool negrito = false;
    QColor fundo;
    QColor fonte;
    QColor borda;

    bool operator==(const EstiloCelula&) const = default;
};

// A one-sheet workbook of text, number and date cells, gathered in memory and saved in the format
// its file name's extension asks for: .xlsx (Office Open XML) or any other extension as the Excel
// 97-2003 binary format. Rows and columns count from 0.
class Planilha
{
public:
    static constexpr const char* NomeDaFolha = "Planilha1";

    // How a cell's number shows: as the spreadsheet's General format (texts and plain numbers),
    // as a date, or as an amount with thousands grouped and two decimals.
    enum class FormatoNumero { Geral, Data, Dinheiro };
    static constexpr int QuantosFormatos = 3;
    // The format's code in the spreadsheets' own notation (shown with the reader's regional
    // marks); none for General.
    static const char* codigoDoFormato(FormatoNumero formato);

    struct Celula
    {
        int linha;
        int coluna;
        FormatoNumero formato;
        bool ehTexto;    // a text cell, else a number (a date as days since 30/12/1899)
        QString texto;   // an empty text leaves the cell blank but styled
        double numero;
        int estilo;      // index in estilos()
    };

    void escreverTexto(int linha, int coluna, const QString& texto, const EstiloCelula& estilo);
    void escreverNumero(int linha, int coluna, double numero, const EstiloCelula& estilo);
    // An amount as a number shown "#,##0.00", exact to the cent up to the largest amount a
    // NUMERIC(15,2) column holds; a larger one makes salvar refuse the file.
    void escreverDinheiro(int linha, int coluna, Dinheiro valor, const EstiloCelula& estilo);
    // A date shown dd/mm/yyyy. One the spreadsheets cannot show right (before 01/03/1900) goes
    // as its text; a null date leaves the cell blank.
    void escreverData(int linha, int coluna, const QDate& data, const EstiloCelula& estilo);
    // The width of a column in characters of the default font.
    void definirLargura(int coluna, double caracteres);

    // Writes the workbook to a temporary file beside the path and renames it over the path, so
    // that a failure never leaves a half-written file under the chosen name. Raises ErroPlanilha,
    // also when an amount had more digits than the sheet keeps exact.
    void salvar(const QString& caminho) const;

    const std::vector<Celula>& celulas() const { return celulas_; }
    const QList<EstiloCelula>& estilos() const { return estilos_; }
    const QMap<int, double>& larguras() const { return larguras_; }

private:
    int indiceEstilo(const EstiloCelula& estilo);

    std::vector<Celula> celulas_;
    QList<EstiloCelula> estilos_;
    QMap<int, double> larguras_;
    std::optional<Dinheiro> valorInexato_;
};
