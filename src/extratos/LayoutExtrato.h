#pragma once
#include "LinhaExtrato.h"

#include <QChar>
#include <QMap>
#include <QString>

// What a column of an acquirer portal's export holds.
enum class ColunaExtrato {
    DataVenda,
    DataPrevista,
    DataPagamento,
    ValorBruto,
    ValorLiquido,
    Taxa,
    Parcela,
    TotalParcelas,
    ParcelaDeTotal,  // installment and count in one cell: "2/6"
    Autorizacao,
    Nsu,
    Bandeira,
    Tipo,
};

enum class CodificacaoTexto { Utf8, Windows1252 };

// The column's name for the user ("valor bruto").
QString nomeDaColuna(ColunaExtrato coluna);

// How to read one acquirer's CSV or XLSX export: which column holds what, and how the file
// writes its text, numbers and dates. Saved per acquirer as its text form (paraTexto), so a
// layout is made once, in the preview of a file, and read back for every file after.
struct LayoutExtrato
{
    // Columns count from 0; a field the export lacks has no entry. The gross amount is needed,
    // and the net amount or the fee (either one gives the other), and one of the dates.
    QMap<ColunaExtrato, int> colunas;
    // The texts of the Tipo column (compared without regard to case) and the type each means; a
    // text not listed stops the reading.
    QMap<QString, TipoLinhaExtrato> tiposPorTexto;
    // Without a Tipo column every line is of this type, but a negative gross amount is a
    // chargeback or cancellation.
    TipoLinhaExtrato tipoPadrao = TipoLinhaExtrato::Venda;
    QChar separador = QLatin1Char(';');          // CSV only
    CodificacaoTexto codificacao = CodificacaoTexto::Utf8;  // CSV only; a UTF-8 mark at the start is dropped
    QChar marcaDecimal = QLatin1Char(',');       // ',' or '.'; the other one groups thousands
    int linhasIgnoradas = 0;                     // titles and headings above the first line of data
    QString formatoData = QStringLiteral("dd/MM/yyyy");  // Qt's notation; text after the date (a time) is ignored

    int coluna(ColunaExtrato campo) const { return colunas.value(campo, -1); }

    // What keeps this layout from reading any file, in Portuguese; empty when nothing does.
    QString problema() const;
    // Raises ErroExtrato with the problema(), if there is one.
    void conferir() const;

    // As JSON text, to be saved, and back. deTexto raises ErroExtrato with a Portuguese message
    // for a text that is not a layout, or whose layout has a problema().
    QString paraTexto() const;
    static LayoutExtrato deTexto(const QString& texto);

    bool operator==(const LayoutExtrato&) const = default;
};
