#include "LayoutExtrato.h"

#include "ErroExtrato.h"

#include <QJsonDocument>
#include <QJsonObject>

#include <algorithm>
#include <array>

namespace {

struct NomesColuna
{
    ColunaExtrato coluna;
    const char* chave;  // in the text form
    const char* nome;   // for the user
};

// A column added to ColunaExtrato needs a row here, or paraTexto leaves it out, deTexto refuses
// its key and nomeDaColuna returns empty.
constexpr std::array<NomesColuna, 13> Colunas{{
    {ColunaExtrato::DataVenda, "dataVenda", "data da venda"},
    {ColunaExtrato::DataPrevista, "dataPrevista", "data prevista de pagamento"},
    {ColunaExtrato::DataPagamento, "dataPagamento", "data de pagamento"},
    {ColunaExtrato::ValorBruto, "valorBruto", "valor bruto"},
    {ColunaExtrato::ValorLiquido, "valorLiquido", "valor líquido"},
    {ColunaExtrato::Taxa, "taxa", "taxa"},
    {ColunaExtrato::Parcela, "parcela", "parcela"},
    {ColunaExtrato::TotalParcelas, "totalParcelas", "total de parcelas"},
    {ColunaExtrato::ParcelaDeTotal, "parcelaDeTotal", "parcela/total"},
    {ColunaExtrato::Autorizacao, "autorizacao", "autorização"},
    {ColunaExtrato::Nsu, "nsu", "NSU"},
    {ColunaExtrato::Bandeira, "bandeira", "bandeira"},
    {ColunaExtrato::Tipo, "tipo", "tipo"},
}};

const QMap<TipoLinhaExtrato, QString>& nomesDosTipos()
{
    // These names are the values written and accepted in the JSON, matched exactly, with case.
    static const QMap<TipoLinhaExtrato, QString> nomes{
        {TipoLinhaExtrato::Venda, QStringLiteral("venda")},
        {TipoLinhaExtrato::Pagamento, QStringLiteral("pagamento")},
        {TipoLinhaExtrato::Antecipacao, QStringLiteral("antecipacao")},
        {TipoLinhaExtrato::Estorno, QStringLiteral("estorno")},
    };
    return nomes;
}

const QMap<CodificacaoTexto, QString>& nomesDasCodificacoes()
{
    static const QMap<CodificacaoTexto, QString> nomes{
        {CodificacaoTexto::Utf8, QStringLiteral("utf-8")},
        {CodificacaoTexto::Windows1252, QStringLiteral("windows-1252")},
    };
    return nomes;
}

[[noreturn]] void recusar(const QString& motivo)
{
    // Every refusal is about the layout as a whole, so the line is 0 and the message carries a
    // common prefix.
    throw ErroExtrato(0, QStringLiteral("O layout do extrato não serve: %1").arg(motivo));
}

// The value the name stands for in the table of names, or a refusal that says what is accepted.
template <typename T>
T peloNome(const QMap<T, QString>& nomes, const QJsonValue& valor, const QString& chave)
{
    // T{} is both the lookup's fallback and a real value (the first enumerator), so the second
    // test checks that the text truly names it: "xyz" falls back to Venda, whose name "venda"
    // differs, and is refused; a non-string reads as empty text and is refused too.
    const T achado = nomes.key(valor.toString(), T{});
    if (!valor.isString() || nomes.value(achado) != valor.toString())
        recusar(QStringLiteral("\"%1\" deve ser um destes textos: %2.").arg(chave, nomes.values().join(QStringLiteral(", "))));
    return achado;
}

int inteiro(const QJsonValue& valor, const QString& chave)
{
    // A value that is not a number reads as -1 and fails; a fraction fails the cast test (2.5
    // casts to 2); the upper bound keeps the cast inside int.
    const double numero = valor.toDouble(-1);
    if (!valor.isDouble() || numero < 0 || numero > 1'000'000 || numero != static_cast<int>(numero))
        recusar(QStringLiteral("\"%1\" deve ser um número inteiro de 0 em diante.").arg(chave));
    return static_cast<int>(numero);
}

QChar caractere(const QJsonValue& valor, const QString& chave)
{
    // One UTF-16 unit exactly, so a character outside the basic plane, which takes two units, is
    // refused.
    if (!valor.isString() || valor.toString().size() != 1)
        recusar(QStringLiteral("\"%1\" deve ser um só caractere.").arg(chave));
    return valor.toString().at(0);
}

} // namespace

QString nomeDaColuna(ColunaExtrato coluna)
{
    for (const NomesColuna& n : Colunas)
        if (n.coluna == coluna)
            return QString::fromUtf8(n.nome);
    // Reached only for a value absent from the table.
    return QString();
}

// Checks run in a fixed order and only the first failure is reported; negative indices cannot come
// from deTexto, whose inteiro refuses them, but can come from a layout built in code.
QString LayoutExtrato::problema() const
{
    const auto tem = [this](ColunaExtrato c) { return colunas.contains(c); };
    for (auto [campo, indice] : colunas.asKeyValueRange())
        if (indice < 0)
            return QStringLiteral("a coluna do campo \"%1\" não pode ser negativa.").arg(nomeDaColuna(campo));
    if (!tem(ColunaExtrato::ValorBruto))
        return QStringLiteral("falta a coluna do valor bruto.");
    // Either amount is enough, since one is derived from the other.
    if (!tem(ColunaExtrato::ValorLiquido) && !tem(ColunaExtrato::Taxa))
        return QStringLiteral("falta a coluna do valor líquido ou a da taxa.");
    if (!tem(ColunaExtrato::DataVenda) && !tem(ColunaExtrato::DataPrevista) && !tem(ColunaExtrato::DataPagamento))
        return QStringLiteral("falta uma coluna de data (da venda, prevista ou de pagamento).");
    if (tem(ColunaExtrato::Parcela) != tem(ColunaExtrato::TotalParcelas))
        return QStringLiteral("a parcela e o total de parcelas vêm juntos: as duas colunas ou nenhuma.");
    // Checked after the pair rule, so excluding Parcela also excludes TotalParcelas.
    if (tem(ColunaExtrato::ParcelaDeTotal) && tem(ColunaExtrato::Parcela))
        return QStringLiteral("as parcelas vêm numa coluna \"2/6\" ou em duas colunas, não das duas formas.");
    if (tem(ColunaExtrato::Tipo) && tiposPorTexto.isEmpty())
        return QStringLiteral("a coluna do tipo precisa dos textos que ela traz e do tipo de cada um.");
    if (marcaDecimal != QLatin1Char(',') && marcaDecimal != QLatin1Char('.'))
        return QStringLiteral("a marca decimal é a vírgula ou o ponto.");
    // These characters have their own meaning to the CSV reader, so they cannot split fields.
    if (separador == QLatin1Char('"') || separador == QLatin1Char('\n') || separador == QLatin1Char('\r'))
        return QStringLiteral("o separador não pode ser aspas nem fim de linha.");
    if (linhasIgnoradas < 0)
        return QStringLiteral("as linhas a ignorar no começo não podem ser negativas.");
    // Only checks that day, month and a two-digit year appear: "d/M/yy" and "dd/MM/yyyy" pass,
    // "dd/MM" fails; the rest of the format is not parsed here.
    if (!formatoData.contains(QLatin1Char('d')) || !formatoData.contains(QLatin1Char('M')) || !formatoData.contains(QLatin1String("yy")))
        return QStringLiteral("o formato de data \"%1\" precisa de dia (d), mês (M) e ano (yy ou yyyy).").arg(formatoData);
    return QString();
}

void LayoutExtrato::conferir() const
{
    const QString motivo = problema();
    if (!motivo.isEmpty())
        recusar(motivo);
}

QString LayoutExtrato::paraTexto() const
{
    QJsonObject jsonColunas;
    // Only the columns the layout maps are written, each under its JSON key.
    for (const NomesColuna& n : Colunas)
        if (colunas.contains(n.coluna))
            jsonColunas.insert(QLatin1String(n.chave), colunas.value(n.coluna));
    QJsonObject tipos;
    for (auto [texto, tipo] : tiposPorTexto.asKeyValueRange())
        tipos.insert(texto, nomesDosTipos().value(tipo));
    const QJsonObject layout{
        {QStringLiteral("colunas"), jsonColunas},
        {QStringLiteral("tipos"), tipos},
        {QStringLiteral("tipoPadrao"), nomesDosTipos().value(tipoPadrao)},
        {QStringLiteral("separador"), QString(separador)},
        {QStringLiteral("codificacao"), nomesDasCodificacoes().value(codificacao)},
        {QStringLiteral("marcaDecimal"), QString(marcaDecimal)},
        {QStringLiteral("linhasIgnoradas"), linhasIgnoradas},
        {QStringLiteral("formatoData"), formatoData},
    };
    // Compact form: the whole layout on one line, with no spaces.
    return QString::fromUtf8(QJsonDocument(layout).toJson(QJsonDocument::Compact));
}

LayoutExtrato LayoutExtrato::deTexto(const QString& texto)
{
    QJsonParseError erro;
    const QJsonDocument documento = QJsonDocument::fromJson(texto.toUtf8(), &erro);
    if (erro.error != QJsonParseError::NoError)
        recusar(QStringLiteral("o texto não é JSON (%1, no caractere %2).").arg(erro.errorString()).arg(erro.offset));
    if (!documento.isObject())
        recusar(QStringLiteral("o texto não é um objeto JSON."));

    LayoutExtrato layout;
    const QJsonObject objeto = documento.object();
    // Keys may come in any order; a key left out keeps its default, so "{}" parses but is then
    // refused by conferir for lacking the gross amount column.
    for (auto item = objeto.begin(); item != objeto.end(); ++item) {
        const QString chave = item.key();
        const QJsonValue valor = item.value();
        // Tested before the branches, so toObject below never meets a value of another kind.
        if ((chave == QLatin1String("colunas") || chave == QLatin1String("tipos")) && !valor.isObject())
            recusar(QStringLiteral("\"%1\" deve ser um objeto JSON.").arg(chave));
        if (chave == QLatin1String("colunas")) {
            const QJsonObject colunas = valor.toObject();
            for (auto coluna = colunas.begin(); coluna != colunas.end(); ++coluna) {
                const auto n = std::find_if(Colunas.begin(), Colunas.end(),
                                            [&](const NomesColuna& c) { return coluna.key() == QLatin1String(c.chave); });
                if (n == Colunas.end())
                    recusar(QStringLiteral("a coluna \"%1\" não é um campo do extrato.").arg(coluna.key()));
                // The index is whole and from 0 to 1,000,000, as inteiro requires.
                layout.colunas.insert(n->coluna, inteiro(coluna.value(), coluna.key()));
            }
        } else if (chave == QLatin1String("tipos")) {
            const QJsonObject tipos = valor.toObject();
            for (auto tipo = tipos.begin(); tipo != tipos.end(); ++tipo)
                layout.tiposPorTexto.insert(tipo.key(), peloNome(nomesDosTipos(), tipo.value(), tipo.key()));
        } else if (chave == QLatin1String("tipoPadrao")) {
            layout.tipoPadrao = peloNome(nomesDosTipos(), valor, chave);
        } else if (chave == QLatin1String("separador")) {
            layout.separador = caractere(valor, chave);
        } else if (chave == QLatin1String("codificacao")) {
            layout.codificacao = peloNome(nomesDasCodificacoes(), valor, chave);
        } else if (chave == QLatin1String("marcaDecimal")) {
            layout.marcaDecimal = caractere(valor, chave);
        } else if (chave == QLatin1String("linhasIgnoradas")) {
            layout.linhasIgnoradas = inteiro(valor, chave);
        } else if (chave == QLatin1String("formatoData")) {
            if (!valor.isString())
                recusar(QStringLiteral("\"formatoData\" deve ser um texto."));
            layout.formatoData = valor.toString();
        } else {
            recusar(QStringLiteral("a chave \"%1\" não é de um layout de extrato.").arg(chave));
        }
    }
    // Valid JSON with well-formed values is still refused here if the layout cannot read a file.
    layout.conferir();
    return layout;
}
