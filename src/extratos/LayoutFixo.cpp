#include "LayoutFixo.h"

const DefinicaoRegistro* LayoutFixo::registro(char tipo) const
{
    for (const DefinicaoRegistro& r : registros)
        if (r.tipo == tipo)
            return &r;
    return nullptr;
}

const LayoutFixo& layoutExtratoEletronico()
{
    using C = CampoFixo;
    using F = FormatoCampo;
    static const LayoutFixo layout{
        250,
        1,
        {
            {'0', PapelRegistro::Cabecalho, {{C::OpcaoExtrato, 48, 2, F::Numero}}},
            // Summary of operations: its totals, the date the acquirer expects to pay, the brand.
            // A summary without sales under it (the second installment onwards of a plan, the
            // open balance) is a line by itself, dated by its presentation.
            {'1', PapelRegistro::Resumo,
             {{C::NumeroResumo, 12, 7, F::Numero},
              {C::Parcela, 19, 2, F::NumeroOuBrancos},
              {C::TotalParcelas, 22, 2, F::NumeroOuBrancos},
              {C::DataVenda, 26, 6, F::DataAAMMDD},
              {C::DataPrevista, 32, 6, F::DataAAMMDD},
              {C::ValorBruto, 44, 14, F::ValorComSinal},
              {C::ValorLiquido, 86, 14, F::ValorComSinal},
              {C::Bandeira, 185, 3, F::Numero}}},
            // A sale (or the installment of it the summary releases).
            {'2', PapelRegistro::Detalhe,
             {{C::NumeroResumo, 12, 7, F::Numero},
              {C::DataVenda, 38, 8, F::DataAAAAMMDD},
              {C::ValorBruto, 46, 14, F::ValorComSinal},
              {C::Parcela, 60, 2, F::Numero},
              {C::TotalParcelas, 62, 2, F::Numero},
              {C::MotivoRejeicao, 64, 3, F::Texto},
              {C::Autorizacao, 67, 6, F::Texto},
              {C::Nsu, 93, 6, F::Texto}}},
            // Named by the layout without fields a line needs.
            {'3', PapelRegistro::Ignorado, {}},
            {'4', PapelRegistro::Ignorado, {}},
            // An advance operation: the day the money was credited.
            {'5', PapelRegistro::Operacao, {{C::DataPagamento, 21, 8, F::DataAAAAMMDD}}},
            // A summary advanced by that operation: its original due date and gross amount, and
            // the net amount the advance paid.
            {'6', PapelRegistro::Resumo,
             {{C::DataPrevista, 21, 8, F::DataAAAAMMDD},
              {C::NumeroResumo, 29, 7, F::Numero},
              {C::Parcela, 36, 2, F::Numero},
              {C::TotalParcelas, 38, 2, F::Numero},
              {C::ValorBruto, 40, 14, F::ValorComSinal},
              {C::ValorLiquido, 82, 14, F::ValorComSinal},
              {C::Bandeira, 96, 3, F::Numero}}},
            // A debit set against an advanced summary: the amount taken from it, on its date.
            {'7', PapelRegistro::Resumo,
             {{C::DataPrevista, 41, 8, F::DataAAAAMMDD},
              {C::DataPagamento, 92, 8, F::DataAAAAMMDD},
              {C::ValorBruto, 114, 14, F::ValorComSinal},
              {C::ValorLiquido, 114, 14, F::ValorComSinal}},
             TipoLinhaExtrato::Estorno},
            {'9', PapelRegistro::Trailer, {{C::TotalRegistros, 2, 11, F::Numero}}},
        },
        {
            {3, TipoLinhaExtrato::Venda},        // sales with the installment plan
            {4, TipoLinhaExtrato::Pagamento},    // payments
            {6, TipoLinhaExtrato::Antecipacao},  // advance of receivables
            {7, TipoLinhaExtrato::Antecipacao},  // assignment of receivables to a bank
            {8, TipoLinhaExtrato::Venda},        // installments pending when the statement began
            {9, TipoLinhaExtrato::Venda},        // open balance
        },
        {
            {1, QStringLiteral("VISA")},
            {2, QStringLiteral("MASTERCARD")},
            {6, QStringLiteral("SOROCRED")},
            {7, QStringLiteral("ELO")},
            {9, QStringLiteral("DINERS")},
            {11, QStringLiteral("AGIPLAN")},
            {15, QStringLiteral("BANESCARD")},
            {23, QStringLiteral("CABAL")},
            {29, QStringLiteral("CREDSYSTEM")},
            {35, QStringLiteral("ESPLANADA")},
            {64, QStringLiteral("CREDZ")},
        },
    };
    return layout;
}
