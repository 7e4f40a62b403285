#pragma once
#include <QColor>
#include <QDate>
#include <QList>
#include <QMap>
#include <QString>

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

// A one-sheet workbook of text and date cells, gathered in memory and saved in the format its
// file name's extension asks for: .xlsx (Office Open XML) or any other extension as the Excel
// 97-2003 binary format. Rows and columns count from 0.
class Planilha
{
public:
    // The number format of every date cell.
    static constexpr const char* FormatoData = "dd/mm/yyyy";

    struct Celula
    {
        int linha;
        int coluna;
        QString texto;  // a text cell when the date is null; an empty text leaves the cell blank but styled
        QDate data;
        int estilo;  // index in estilos()
    };

    void escreverTexto(int linha, int coluna, const QString& texto, const EstiloCelula& estilo);
    void escreverData(int linha, int coluna, const QDate& data, const EstiloCelula& estilo);
    // The width of a column in characters of the default font.
    void definirLargura(int coluna, double caracteres);

    // Writes the workbook to a temporary file beside the path and renames it over the path, so
    // that a failure never leaves a half-written file under the chosen name. Raises ErroPlanilha.
    void salvar(const QString& caminho) const;

    const std::vector<Celula>& celulas() const { return celulas_; }
    const QList<EstiloCelula>& estilos() const { return estilos_; }
    const QMap<int, double>& larguras() const { return larguras_; }

private:
    int indiceEstilo(const EstiloCelula& estilo);

    std::vector<Celula> celulas_;
    QList<EstiloCelula> estilos_;
    QMap<int, double> larguras_;
};
