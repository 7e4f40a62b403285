#pragma once
#include "ResultadoConsulta.h"

#include <QString>
#include <QVariant>

// The kind of value a field holds.
enum class TipoCampo { Texto, Inteiro, Dinheiro, Decimal, Real, Data, Hora, DataHora, Logico };

// A field object of a client dataset: one selected column with its formats. Display formats and
// edit masks follow the data framework's notation ("##,##0.00", "dd/mm/yy", "!99/99/00;1;_") and
// the Brazilian regional settings.
struct Campo
{
    QString nome;      // FieldName: the column's alias, ESTACAO_1 for the second ESTACAO
    QString origem;    // the column's name in its table
    QString relacao;   // its table; empty for expressions
    TipoCampo tipo = TipoCampo::Texto;
    int tamanho = 0;   // text: characters
    bool obrigatorio = false;
    QString formatoExibicao;
    QString mascaraEdicao;

    static Campo daColuna(const ColunaResultado& coluna);
    // A field of rows the program works out (no table behind it): its name is its column too;
    // tamanho counts the characters of a text.
    static Campo calculado(const QString& nome, TipoCampo tipo, int tamanho = 0);

    // Characters the field shows at most (grid column widths start from it).
    int larguraExibicao() const;
    // The text shown for a value (display format applied); empty for NULL. Called for every cell
    // of a listing or an export, so what the format implies is worked out once per format text.
    QString textoExibicao(const QVariant& valor) const;
    // The text offered for editing: the edit mask's form for dates, no grouping for amounts.
    QString textoEdicao(const QVariant& valor) const;
    // The text a printed listing shows: dates in the short form dd/mm/yyyy (not the grid's
    // dd/mm/yy), amounts in the display format, text as stored; empty for NULL.
    QString textoListagem(const QVariant& valor) const;
    // The value's plain text, without its display format: dates dd/mm/yyyy, amounts as the
    // shortest decimal with a comma (96, 96,5, 1234,56), text as stored; empty for NULL.
    QString textoSimples(const QVariant& valor) const;
    // The value typed as text; empty (or a mask with no digits) gives NULL. Text is cut to the
    // field's size. Text that does not convert raises the framework's message, e.g.
    // "'31/02/24' is not a valid date"; an amount beyond what the column holds says the limit.
    QVariant valorDeTexto(const QString& texto) const;
    // A value stored through code, brought to the field's type (text cut to size). A money field
    // takes Dinheiro, text (read as typed text) or a whole number of reais; a double or any other
    // value is a program error: the caller converts it to Dinheiro and says how it rounds.
    QVariant normalizar(const QVariant& valor) const;
    // The Qt input mask for the edit mask; empty when the field has none.
    QString mascaraQt() const;

private:
    // What textoExibicao derives from formatoExibicao, kept with the format text it came from:
    // the dataset sets the format after the field is made, and fields are copied at each open.
    struct FormatoPreparado
    {
        QString formato;
        QString data;  // Qt's notation for a date
        bool agrupar = false;
        bool pronto = false;
    };
    const FormatoPreparado& formatoPreparado() const;
    mutable FormatoPreparado preparado_;
};

// Day-first date text as the regional settings read it: d/m/yy, dd/mm/yyyy, d/m (this year).
// Two-digit years fall in the 100 years around today (76 is 1976 and 75 is 2075 in 2026).
QDate dataDeTexto(const QString& texto, const QDate& hoje);
