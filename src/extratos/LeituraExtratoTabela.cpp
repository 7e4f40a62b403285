/*
 * Turns CSV or XLSX statement rows into statement lines by a configurable LayoutExtrato. The read
 * functions check the layout, read the table with lerTabelaCsv or lerPlanilhaXlsx, drop the rows
 * the layout skips, and hand the rest to Interpretacao, which maps each non-empty row's columns to
 * a LinhaExtrato or throws ErroExtrato naming the row and column. Cells stored as spreadsheet
 * numbers go through Decimal, so exponents come out as the written digits, while typed cells use
 * the layout's decimal mark and date format. The primeirasLinhas functions give the first rows as
 * text for a preview.
 */
#include "LeituraExtratoTabela.h"

#include "Csv.h"
#include "ErroExtrato.h"
#include "Xlsx.h"

#include <QHash>
#include <QRegularExpression>

#include <optional>

namespace {

// A number as a spreadsheet writes it ("1234.5", "-4.5E-2"), its exponent applied: the sign, the
// digits before the point and those after it. Nothing when the text is not such a number.
struct Decimal
{
    // inteira is left without leading zeros and fracao without trailing zeros; either may be
    // empty, for example both for "0".
    bool negativo = false;
    QString inteira;
    QString fracao;
};

std::optional<Decimal> decimalDe(const QString& texto)
{
    // An optional sign, integer digits, an optional point with its digits and an optional exponent
    // of up to three digits; the check after the match requires at least one digit before or after
    // the point.
    static const QRegularExpression padrao(
        QRegularExpression::anchoredPattern(QStringLiteral("([+-]?)([0-9]*)(?:\\.([0-9]*))?(?:[eE]([+-]?[0-9]{1,3}))?")));
    const QRegularExpressionMatch partes = padrao.match(texto.trimmed());
    if (!partes.hasMatch() || partes.captured(2).size() + partes.captured(3).size() == 0)
        return std::nullopt;
    QString digitos = partes.captured(2) + partes.captured(3);
    // ponto is where the point falls in the digits once the exponent moves it. For "-4.5E-2" the
    // digits are "45" and ponto is 1 - 2 = -1, so a zero is prepended: "045" with the point at 0.
    // For "12E3" ponto is 5 and "000" is appended.
    qsizetype ponto = partes.captured(2).size() + partes.captured(4).toInt();
    if (ponto < 0) {
        digitos.prepend(QString(-ponto, QLatin1Char('0')));
        ponto = 0;
    }
    if (ponto > digitos.size())
        digitos.append(QString(ponto - digitos.size(), QLatin1Char('0')));
    Decimal d{partes.captured(1) == QLatin1String("-"), digitos.left(ponto), digitos.mid(ponto)};
    // "007.50" ends as inteira "7" and fracao "5".
    while (d.inteira.startsWith(QLatin1Char('0')))
        d.inteira.remove(0, 1);
    while (d.fracao.endsWith(QLatin1Char('0')))
        d.fracao.chop(1);
    return d;
}

// The number written out in full, without exponent or trailing zeros ("1.23456E5" -> "123456").
QString textoDoNumero(const QString& texto)
{
    const std::optional<Decimal> d = decimalDe(texto);
    // Text that is not a number comes back trimmed, unchanged otherwise.
    if (!d)
        return texto.trimmed();
    const QString inteira = d->inteira.isEmpty() ? QStringLiteral("0") : d->inteira;
    // A value that is all zeros loses its sign, so "-0.0" is written "0"; "-4.5E-2" is written
    // "-0.045".
    const QString sinal = d->negativo && (!d->inteira.isEmpty() || !d->fracao.isEmpty()) ? QStringLiteral("-") : QString();
    return sinal + inteira + (d->fracao.isEmpty() ? QString() : QLatin1Char('.') + d->fracao);
}

// A spreadsheet number as money, rounded half away from zero to the cent.
std::optional<Dinheiro> dinheiroDoNumero(const QString& texto, bool* excede)
{
    const std::optional<Decimal> d = decimalDe(texto);
    if (!d)
        return std::nullopt;
    // At most 13 integer digits, so multiplying by 100 stays within qint64.
    if (d->inteira.size() > 13) {
        *excede = true;
        return std::nullopt;
    }
    // Pads the fraction to three digits: two for the cents and a third that decides the rounding.
    // "12.345" gives 1234 + 1 = 1235 cents, "0.004" gives 0. The sign is applied after, which
    // makes the rounding half away from zero.
    const QString fracao = d->fracao.leftJustified(3, QLatin1Char('0'));
    qint64 centavos = d->inteira.toLongLong() * 100 + fracao.left(2).toLongLong() + (fracao.at(2) >= QLatin1Char('5') ? 1 : 0);
    if (centavos > Dinheiro::LimiteCentavos) {
        *excede = true;
        return std::nullopt;
    }
    return Dinheiro::deCentavos(d->negativo ? -centavos : centavos);
}

// A typed amount with the layout's decimal mark, "R$" and blanks allowed.
std::optional<Dinheiro> dinheiroDoTexto(QString texto, QChar marcaDecimal, bool* excede)
{
    // Also drops non-breaking spaces, which may separate "R$" from the amount.
    texto.remove(QLatin1String("R$")).remove(QLatin1Char(' ')).remove(QChar(0xA0));
    if (marcaDecimal == QLatin1Char('.')) {
        // The money parser takes the Brazilian marks: swap the point and the comma.
        for (QChar& c : texto)
            c = c == QLatin1Char('.') ? QLatin1Char(',') : c == QLatin1Char(',') ? QLatin1Char('.') : c;
    }
    return Dinheiro::deTexto(texto, excede);
}

class Interpretacao
{
public:
    Interpretacao(const LayoutExtrato& layout, bool datas1904)
        : layout_(layout)
        , datas1904_(datas1904)
    {
        // The texts are keyed trimmed and case-folded, and looked up the same way, so case and
        // surrounding blanks do not matter.
        for (auto [texto, tipo] : layout.tiposPorTexto.asKeyValueRange())
            tipos_.insert(texto.trimmed().toCaseFolded(), tipo);
    }

    QList<LinhaExtrato> linhas(const QList<LinhaTabela>& dados) const
    {
        QList<LinhaExtrato> linhas;
        // Rows whose cells are all blank are skipped; the others keep the table's order.
        for (const LinhaTabela& dado : dados)
            if (!vazia(dado))
                linhas << linha(dado);
        return linhas;
    }

private:
    static bool vazia(const LinhaTabela& linha)
    {
        for (const CelulaTabela& c : linha.celulas)
            if (!c.texto.trimmed().isEmpty())
                return false;
        return true;
    }

    LinhaExtrato linha(const LinhaTabela& dado) const
    {
        LinhaExtrato l;
        l.numeroLinha = dado.numero;
        const std::optional<Dinheiro> bruto = dinheiro(dado, ColunaExtrato::ValorBruto);
        if (!bruto)
            throw ErroExtrato(dado.numero, QStringLiteral("a coluna %1 (%2) está vazia.")
                                               .arg(layout_.coluna(ColunaExtrato::ValorBruto) + 1).arg(nomeDaColuna(ColunaExtrato::ValorBruto)));
        const std::optional<Dinheiro> liquido = dinheiro(dado, ColunaExtrato::ValorLiquido);
        std::optional<Dinheiro> taxa = dinheiro(dado, ColunaExtrato::Taxa);
        // Each of net amount and fee is derived from the other when one is missing; when both are
        // given each is taken as written.
        if (!liquido && !taxa)
            throw ErroExtrato(dado.numero, QStringLiteral("faltam o valor líquido e a taxa."));
        // A fee of the opposite sign is the deduction written with a minus.
        if (taxa && *taxa != Dinheiro() && (*taxa < Dinheiro()) != (*bruto < Dinheiro()))
            taxa = -*taxa;
        l.valorBruto = *bruto;
        l.valorLiquido = liquido ? *liquido : *bruto - *taxa;
        l.taxa = taxa ? *taxa : *bruto - *liquido;

        l.dataVenda = data(dado, ColunaExtrato::DataVenda);
        l.dataPrevista = data(dado, ColunaExtrato::DataPrevista);
        l.dataPagamento = data(dado, ColunaExtrato::DataPagamento);
        parcelas(dado, l);
        l.autorizacao = texto(dado, ColunaExtrato::Autorizacao);
        l.nsu = texto(dado, ColunaExtrato::Nsu);
        l.bandeira = texto(dado, ColunaExtrato::Bandeira).toUpper();
        // With a Tipo column its text alone decides the type, even for a negative gross amount;
        // without one the sign decides between Estorno and the layout's default.
        if (layout_.colunas.contains(ColunaExtrato::Tipo)) {
            const QString tipo = texto(dado, ColunaExtrato::Tipo);
            const auto achado = tipos_.constFind(tipo.toCaseFolded());
            if (achado == tipos_.cend())
                throw recusa(dado, ColunaExtrato::Tipo, QStringLiteral("que não é um dos tipos do layout (%1).")
                                                            .arg(layout_.tiposPorTexto.keys().join(QStringLiteral(", "))));
            l.tipo = *achado;
        } else {
            l.tipo = l.valorBruto < Dinheiro() ? TipoLinhaExtrato::Estorno : layout_.tipoPadrao;
        }
        return l;
    }

    const CelulaTabela& celula(const LinhaTabela& dado, ColunaExtrato campo) const
    {
        static const CelulaTabela vazia;
        const int coluna = layout_.coluna(campo);
        // A negative column or one past the row's last cell reads as an empty cell, so the field
        // is absent.
        return coluna >= 0 && coluna < dado.celulas.size() ? dado.celulas.at(coluna) : vazia;
    }

    ErroExtrato recusa(const LinhaTabela& dado, ColunaExtrato campo, const QString& motivo) const
    {
        // The column is shown counted from 1.
        return ErroExtrato(dado.numero, QStringLiteral("a coluna %1 (%2) tem \"%3\", %4")
                                            .arg(layout_.coluna(campo) + 1)
                                            .arg(nomeDaColuna(campo), celula(dado, campo).texto.trimmed(), motivo));
    }

    QString texto(const LinhaTabela& dado, ColunaExtrato campo) const
    {
        const CelulaTabela& c = celula(dado, campo);
        // A numeric cell is written out in full, so an NSU stored as "1.23456E5" reads "123456".
        return c.numero ? textoDoNumero(c.texto) : c.texto.trimmed();
    }

    // Nothing when the layout has no such column or the cell is empty.
    std::optional<Dinheiro> dinheiro(const LinhaTabela& dado, ColunaExtrato campo) const
    {
        const CelulaTabela& c = celula(dado, campo);
        if (c.texto.trimmed().isEmpty())
            return std::nullopt;
        // excede tells a value too large to keep from text that is no amount at all.
        bool excede = false;
        const std::optional<Dinheiro> valor = c.numero ? dinheiroDoNumero(c.texto, &excede)
                                                       : dinheiroDoTexto(c.texto, layout_.marcaDecimal, &excede);
        if (!valor)
            throw recusa(dado, campo, excede ? QStringLiteral("que passa do maior valor que o programa guarda.")
                                             : QStringLiteral("que não é um valor em reais."));
        return valor;
    }

    QDate data(const LinhaTabela& dado, ColunaExtrato campo) const
    {
        const CelulaTabela& c = celula(dado, campo);
        QString texto = c.texto.trimmed();
        if (texto.isEmpty())
            return QDate();
        // A numeric cell is a date serial number, counted from the workbook's 1900 or 1904 base.
        if (c.numero) {
            bool numero = false;
            const QDate d = dataDoNumeroDeSerie(texto.toDouble(&numero), datas1904_);
            if (!numero || !d.isValid())
                throw recusa(dado, campo, QStringLiteral("que não é o número de uma data."));
            return d;
        }
        // A time after the date is no part of it.
        if (!layout_.formatoData.contains(QLatin1Char(' ')))
            texto = texto.section(QLatin1Char(' '), 0, 0);
        QDate d = QDate::fromString(texto, layout_.formatoData);
        if (!d.isValid())
            throw recusa(dado, campo, QStringLiteral("que não é uma data no formato %1.").arg(layout_.formatoData));
        // Qt reads a two-digit year in the 1900s; statements are of this century.
        if (!layout_.formatoData.contains(QLatin1String("yyyy")))
            d = d.addYears(100);
        return d;
    }

    // An installment number or count: 0 when the cell is empty.
    int inteiro(const LinhaTabela& dado, ColunaExtrato campo) const
    {
        // A numeric cell stored as 3.0 reads as "3" and passes.
        const QString t = texto(dado, campo);
        if (t.isEmpty())
            return 0;
        bool numero = false;
        const int n = t.toInt(&numero);
        // Counts from 0 to 999 are taken; a negative, larger or non-integer text is refused.
        if (!numero || n < 0 || n > 999)
            throw recusa(dado, campo, QStringLiteral("que não é um número de parcelas."));
        return n;
    }

    void parcelas(const LinhaTabela& dado, LinhaExtrato& l) const
    {
        int parcela = 0;
        int total = 0;
        if (layout_.colunas.contains(ColunaExtrato::ParcelaDeTotal)) {
            // Installment and total with optional blanks around the slash, such as "2 / 6".
            static const QRegularExpression padrao(QRegularExpression::anchoredPattern(QStringLiteral("([0-9]{1,3}) */ *([0-9]{1,3})")));
            const QString t = texto(dado, ColunaExtrato::ParcelaDeTotal);
            const QRegularExpressionMatch partes = padrao.match(t);
            // An empty cell does not match either, and its empty captures give 0 of 0.
            if (!t.isEmpty() && !partes.hasMatch())
                throw recusa(dado, ColunaExtrato::ParcelaDeTotal, QStringLiteral("que não é parcela e total como \"2/6\"."));
            parcela = partes.captured(1).toInt();
            total = partes.captured(2).toInt();
        } else {
            parcela = inteiro(dado, ColunaExtrato::Parcela);
            total = inteiro(dado, ColunaExtrato::TotalParcelas);
        }
        // A single payment may come as 0 of 0, or with no installment at all.
        if (parcela == 0 && total == 0)
            parcela = total = 1;
        // For example 3 of 2, 0 of 4 or 2 of 0 are refused.
        if (parcela < 1 || total < parcela)
            throw ErroExtrato(dado.numero, QStringLiteral("a parcela %1 de %2 não existe.").arg(parcela).arg(total));
        l.parcela = parcela;
        l.totalParcelas = total;
    }

    const LayoutExtrato& layout_;
    const bool datas1904_;
    QHash<QString, TipoLinhaExtrato> tipos_;
};

QStringList textos(const LinhaTabela& linha, bool datas1904)
{
    QStringList textos;
    for (const CelulaTabela& c : linha.celulas) {
        // Date cells are shown as dd/MM/yyyy; one whose number gives no valid date falls back to
        // the number's text.
        const QDate data = c.data ? dataDoNumeroDeSerie(c.texto.toDouble(), datas1904) : QDate();
        textos << (data.isValid() ? data.toString(QStringLiteral("dd/MM/yyyy")) : c.numero ? textoDoNumero(c.texto) : c.texto);
    }
    return textos;
}

} // namespace

QList<LinhaExtrato> lerExtratoCsv(const QByteArray& conteudo, const LayoutExtrato& layout)
{
    // The layout is checked before any byte is read.
    layout.conferir();
    const QList<LinhaTabela> dados = lerTabelaCsv(conteudo, layout.separador, layout.codificacao).mid(layout.linhasIgnoradas);
    // A file with no data rows after the skipped ones gives no lines rather than an error.
    if (dados.isEmpty())
        return {};
    const LinhaTabela& primeira = dados.first();
    // The first data row fixes the column count: every column the layout uses must exist in it,
    // and every other row must have the same count.
    for (auto [campo, coluna] : layout.colunas.asKeyValueRange())
        if (coluna >= primeira.celulas.size())
            throw ErroExtrato(primeira.numero, QStringLiteral("o layout põe %1 na coluna %2, mas o arquivo tem %3 colunas.")
                                                   .arg(nomeDaColuna(campo)).arg(coluna + 1).arg(primeira.celulas.size()));
    for (const LinhaTabela& dado : dados)
        if (dado.celulas.size() != primeira.celulas.size())
            throw ErroExtrato(dado.numero, QStringLiteral("a linha tem %1 colunas, mas a primeira linha de dados (linha %2) tem %3.")
                                               .arg(dado.celulas.size()).arg(primeira.numero).arg(primeira.celulas.size()));
    // CSV has no workbook date base, so serial numbers count from 1900.
    return Interpretacao(layout, false).linhas(dados);
}

QList<LinhaExtrato> lerExtratoXlsx(const QByteArray& conteudo, const LayoutExtrato& layout)
{
    layout.conferir();
    const PlanilhaXlsx planilha = lerPlanilhaXlsx(conteudo);
    QList<LinhaTabela> dados;
    // Rows are skipped by their sheet row number rather than by position, since an XLSX file may
    // leave empty rows out.
    for (const LinhaTabela& linha : planilha.linhas)
        if (linha.numero > layout.linhasIgnoradas)
            dados << linha;
    return Interpretacao(layout, planilha.datas1904).linhas(dados);
}

QList<QStringList> primeirasLinhasCsv(const QByteArray& conteudo, const LayoutExtrato& layout, int quantas)
{
    QList<QStringList> linhas;
    for (const LinhaTabela& linha : lerTabelaCsv(conteudo, layout.separador, layout.codificacao, quantas))
        linhas << textos(linha, false);
    return linhas;
}

QList<QStringList> primeirasLinhasXlsx(const QByteArray& conteudo, int quantas)
{
    const PlanilhaXlsx planilha = lerPlanilhaXlsx(conteudo, quantas);
    QList<QStringList> linhas;
    for (const LinhaTabela& linha : planilha.linhas) {
        // Empty lists fill the rows the sheet left out, so position i holds sheet row i + 1.
        while (linhas.size() < linha.numero - 1)
            linhas << QStringList();
        linhas << textos(linha, planilha.datas1904);
    }
    return linhas;
}
