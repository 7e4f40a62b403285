#pragma once
#include "LinhaExtrato.h"

#include <QMap>
#include <QString>

#include <optional>
#include <vector>

// The description of an acquirer's electronic statement in fixed-width records (EDI): which
// record types it has, where each field the reader needs sits, and how it is written. Acquirers
// publish layouts of the same shape (a header, summaries of operations with the sales under them,
// a trailer that counts the records), so a second layout is a second table of this kind read by
// the same reader (LeituraExtratoFixo).

// What a field means to the reader. A record declares only the fields it carries.
enum class CampoFixo {
    OpcaoExtrato,    // header: which statement the file is (sales, payments, advances, ...)
    TotalRegistros,  // trailer: the records between header and trailer
    NumeroResumo,    // the summary's number, in the summary and in each sale under it
    Bandeira,        // the brand's code (LayoutFixo::bandeiras)
    Parcela,         // zero or blanks for a single payment
    TotalParcelas,
    DataVenda,
    DataPrevista,
    DataPagamento,
    ValorBruto,
    ValorLiquido,
    Autorizacao,
    Nsu,
    MotivoRejeicao,  // blank for a sale the acquirer accepted
};
constexpr int QuantosCamposFixos = static_cast<int>(CampoFixo::MotivoRejeicao) + 1;

// How a field is written.
enum class FormatoCampo {
    Numero,           // digits only
    NumeroOuBrancos,  // digits, or all blanks for "none"
    Texto,            // any characters; the blanks around are dropped
    DataAAMMDD,       // all zeros for "no date"; years 2000 to 2099
    DataAAAAMMDD,     // all zeros for "no date"
    ValorComSinal,    // "+" (credit) or "-" (debit), then the amount in cents
};

struct DefinicaoCampo
{
    CampoFixo campo;
    int inicio;   // counted from 1, as the layouts print it
    int tamanho;  // characters, the sign included
    FormatoCampo formato;
};

// What a record does in the statement.
enum class PapelRegistro {
    Cabecalho,  // the first record
    Operacao,   // an advance operation: its dates hold for the summaries after it
    Resumo,     // a summary (a group of sales, of advanced sales or of debits): brand, dates, totals
    Detalhe,    // one sale of the summary before it
    Ignorado,   // a record the layout names that carries nothing a statement line needs
    Trailer,    // the last record
};

struct DefinicaoRegistro
{
    char tipo;
    PapelRegistro papel;
    std::vector<DefinicaoCampo> campos;
    // The type of the lines from this summary whatever the statement is (the debits against
    // advanced summaries are chargebacks); otherwise the statement's option decides.
    std::optional<TipoLinhaExtrato> tipoLinha = std::nullopt;
};

struct LayoutFixo
{
    int largura;      // every record has exactly this many characters
    int posicaoTipo;  // where the one-character record type sits, from 1
    std::vector<DefinicaoRegistro> registros;
    QMap<int, TipoLinhaExtrato> tipoPorOpcao;  // the header's statement option -> its lines' type
    QMap<int, QString> bandeiras;              // brand code -> name as the suite writes it

    // The record of this type; nullptr for a type the layout does not have.
    const DefinicaoRegistro* registro(char tipo) const;
};

// The acquirers' electronic statement of 250-character records: sales with their installment
// plans, payments, advances (and assignments) of receivables, pending installments and the open
// balance; the debits against advanced summaries come out as chargebacks.
const LayoutFixo& layoutExtratoEletronico();
