/*
 * Turns a fixed-width statement into statement lines. lerExtratoFixo splits the bytes into
 * records, checks each record's width and type against the layout, decodes the fields the layout
 * declares for it into a Registro, and passes the record by its role to a Leitura. Leitura keeps
 * the current advance operation, the open summary and the sales gathered under it; a new
 * operation, a new summary or the end closes the open summary into lines. The header must be the
 * first record so the statement's type is known before any line is made, and the trailer ends the
 * reading after checking its count and that nothing follows it. Any fault throws ErroExtrato with
 * the line.
 */
#include "LeituraExtratoFixo.h"

#include "ErroExtrato.h"
#include "Win1252.h"

#include <QByteArrayView>

#include <array>
#include <optional>
#include <vector>

namespace {

// One decoded field. presente is false when the record does not declare the field, or when the
// field holds blanks, an all-zero date or text that is empty once trimmed; numero carries numbers
// and signed cents, data dates, texto text.
struct Valor
{
    bool presente = false;
    qint64 numero = 0;  // a number, or an amount in cents
    QDate data;
    QString texto;
};

// A decoded record: its line in the file counted from 1, its definition in the layout, and one
// value slot per CampoFixo indexed by the enum's value, so a field the record does not declare
// stays absent.
struct Registro
{
    int linha = 0;
    const DefinicaoRegistro* definicao = nullptr;
    std::array<Valor, QuantosCamposFixos> valores;

    const Valor& operator[](CampoFixo campo) const { return valores[static_cast<int>(campo)]; }
};

// The field's name with its article, so that messages read as a sentence ("o valor bruto (posições
// ...) tem ..."). The empty string after the switch is reached only for a value outside the enum.
QString nomeDoCampo(CampoFixo campo)
{
    switch (campo) {
    case CampoFixo::OpcaoExtrato: return QStringLiteral("a opção de extrato");
    case CampoFixo::TotalRegistros: return QStringLiteral("o total de registros");
    case CampoFixo::NumeroResumo: return QStringLiteral("o número do resumo");
    case CampoFixo::Bandeira: return QStringLiteral("a bandeira");
    case CampoFixo::Parcela: return QStringLiteral("a parcela");
    case CampoFixo::TotalParcelas: return QStringLiteral("o total de parcelas");
    case CampoFixo::DataVenda: return QStringLiteral("a data da venda");
    case CampoFixo::DataPrevista: return QStringLiteral("a data prevista de pagamento");
    case CampoFixo::DataPagamento: return QStringLiteral("a data de pagamento");
    case CampoFixo::ValorBruto: return QStringLiteral("o valor bruto");
    case CampoFixo::ValorLiquido: return QStringLiteral("o valor líquido");
    case CampoFixo::Autorizacao: return QStringLiteral("a autorização");
    case CampoFixo::Nsu: return QStringLiteral("o NSU");
    case CampoFixo::MotivoRejeicao: return QStringLiteral("o motivo da rejeição");
    }
    return QString();
}

// For inicio 10 and tamanho 3 this gives "posições 10 a 12"; a one-character field gives "posição
// 10".
QString posicoes(int inicio, int tamanho)
{
    return tamanho == 1 ? QStringLiteral("posição %1").arg(inicio)
                        : QStringLiteral("posições %1 a %2").arg(inicio).arg(inicio + tamanho - 1);
}

bool soDigitos(QByteArrayView bytes)
{
    for (const char c : bytes)
        if (c < '0' || c > '9')
            return false;
    // An empty view is not a number, so a zero-width field is refused.
    return !bytes.isEmpty();
}

bool soBrancos(QByteArrayView bytes)
{
    for (const char c : bytes)
        if (c != ' ')
            return false;
    // An empty view counts as blanks.
    return true;
}

// Digits only; at most 18 of them, so the number fits.
qint64 numeroDe(QByteArrayView digitos)
{
    // Accumulates left to right: "0123" gives 123. Callers check the digits and the 18-digit limit
    // first.
    qint64 n = 0;
    for (const char c : digitos)
        n = n * 10 + (c - '0');
    return n;
}

Valor lerCampo(QByteArrayView linha, const DefinicaoCampo& campo, int numeroLinha)
{
    // inicio counts from 1, hence the minus one. The caller has already checked the record's width
    // against layout.largura, so the slice stays inside the record as long as the layout's fields
    // do.
    const QByteArrayView bruto = linha.sliced(campo.inicio - 1, campo.tamanho);
    // Builds the error quoting the raw bytes, converted from Windows-1252 for display.
    const auto recusar = [&](const QString& motivo) {
        return ErroExtrato(numeroLinha, QStringLiteral("%1 (%2) tem \"%3\", %4")
                                            .arg(nomeDoCampo(campo.campo), posicoes(campo.inicio, campo.tamanho),
                                                 deWin1252(bruto.toByteArray()), motivo));
    };
    // Refuses anything but 1 to 18 digits, which also keeps numeroDe from overflowing.
    const auto numero = [&](QByteArrayView digitos) {
        if (!soDigitos(digitos) || digitos.size() > 18)
            throw recusar(QStringLiteral("que não é um número."));
        return numeroDe(digitos);
    };

    Valor valor;
    switch (campo.formato) {
    case FormatoCampo::NumeroOuBrancos:
        // All blanks leave the value absent; anything else falls through to the strict number, so
        // digits mixed with blanks are refused.
        if (soBrancos(bruto))
            break;
        [[fallthrough]];
    case FormatoCampo::Numero:
        valor.numero = numero(bruto);
        valor.presente = true;
        break;
    case FormatoCampo::Texto:
        valor.texto = deWin1252(bruto.toByteArray()).trimmed();
        // Text that is only blanks counts as absent.
        valor.presente = !valor.texto.isEmpty();
        break;
    case FormatoCampo::DataAAMMDD:
    case FormatoCampo::DataAAAAMMDD: {
        const qint64 n = numero(bruto);
        // An all-zero date means "no date" and stays absent.
        if (n == 0)
            break;
        // n holds the digits as YYMMDD or YYYYMMDD: n / 10000 is the year, n / 100 % 100 the month
        // and n % 100 the day. For 991332 the month comes out as 13, the QDate is invalid and the
        // field is refused.
        const int ano = static_cast<int>(n / 10000) + (campo.formato == FormatoCampo::DataAAMMDD ? 2000 : 0);
        valor.data = QDate(ano, static_cast<int>(n / 100 % 100), static_cast<int>(n % 100));
        if (!valor.data.isValid())
            throw recusar(QStringLiteral("que não é uma data que exista."));
        valor.presente = true;
        break;
    }
    case FormatoCampo::ValorComSinal: {
        // The first character is the sign and the rest are cents, so "+000000012345" gives 12345
        // and "-000000012345" gives -12345. The limit is checked on the magnitude, before the sign
        // is applied.
        const char sinal = bruto.front();
        if (sinal != '+' && sinal != '-')
            throw ErroExtrato(numeroLinha, QStringLiteral("o sinal d%1 (%2) é \"%3\", que não é \"+\" nem \"-\".")
                                               .arg(nomeDoCampo(campo.campo), posicoes(campo.inicio, 1),
                                                    deWin1252(QByteArray(1, sinal))));
        const qint64 centavos = numero(bruto.sliced(1));
        if (centavos > Dinheiro::LimiteCentavos)
            throw recusar(QStringLiteral("que passa do maior valor que o programa guarda."));
        valor.numero = sinal == '-' ? -centavos : centavos;
        valor.presente = true;
        break;
    }
    }
    return valor;
}

// The file's lines without their line ends; blank lines at the very end are not records.
std::vector<QByteArrayView> linhasDe(const QByteArray& conteudo)
{
    // Splits on '\n' and drops a '\r' before it, so files with either line end read the same. The
    // views point into conteudo, which must outlive them; an empty line in the middle is kept and
    // then fails the width check.
    std::vector<QByteArrayView> linhas;
    qsizetype inicio = 0;
    while (inicio < conteudo.size()) {
        qsizetype fim = conteudo.indexOf('\n', inicio);
        if (fim < 0)
            fim = conteudo.size();
        QByteArrayView linha(conteudo.constData() + inicio, fim - inicio);
        if (linha.endsWith('\r'))
            linha.chop(1);
        linhas.push_back(linha);
        inicio = fim + 1;
    }
    while (!linhas.empty() && linhas.back().isEmpty())
        linhas.pop_back();
    return linhas;
}

// Shares the total in proportion to the weights, to the cent: each share is the rounded running
// total minus the one before, so the shares always add up to the total. Equal weights when they
// add up to nothing.
QList<Dinheiro> partilhar(Dinheiro total, const QList<Dinheiro>& pesos)
{
    // With rounding to the nearest cent, a total of 100 over three equal weights gives running
    // totals 33, 67 and 100, so shares of 33, 34 and 33. Weights that cancel out, such as 5 and
    // -5, count as equal. No weights give no shares and no division.
    qint64 soma = 0;
    for (const Dinheiro peso : pesos)
        soma += peso.centavos();
    const bool iguais = soma == 0;
    if (iguais)
        soma = pesos.size();
    QList<Dinheiro> partes;
    qint64 acumulado = 0;
    Dinheiro anterior;
    for (const Dinheiro peso : pesos) {
        acumulado += iguais ? 1 : peso.centavos();
        const Dinheiro ate = total.multiplicadoPor(acumulado, soma);
        partes << ate - anterior;
        anterior = ate;
    }
    return partes;
}

char tipoDoPapel(const LayoutFixo& layout, PapelRegistro papel)
{
    // The first record with that role; '?' appears only in messages when the layout has none.
    for (const DefinicaoRegistro& r : layout.registros)
        if (r.papel == papel)
            return r.tipo;
    return '?';
}

// Keeps state from record to record, so its methods must be called in file order; fim is called
// once and hands over all lines.
class Leitura
{
public:
    explicit Leitura(const LayoutFixo& layout) : layout_(layout) {}

    void cabecalho(const Registro& registro)
    {
        // Only options in tipoPorOpcao are read; the chosen type is used by every line whose
        // summary does not fix its own.
        const qint64 opcao = registro[CampoFixo::OpcaoExtrato].numero;
        if (!layout_.tipoPorOpcao.contains(opcao))
            throw ErroExtrato(registro.linha, QStringLiteral("a opção de extrato %1 não é uma das que o programa lê.").arg(opcao));
        tipoDoExtrato_ = layout_.tipoPorOpcao.value(opcao);
    }

    void operacao(Registro registro)
    {
        // The open summary closes first, so its lines still use the previous operation's dates;
        // this operation then stays in force for the summaries after it until the next operation.
        fecharResumo();
        operacao_ = std::move(registro);
    }

    void resumo(Registro registro)
    {
        // Closing the previous summary first makes every sale gathered so far belong to it.
        fecharResumo();
        resumo_ = std::move(registro);
    }

    void detalhe(Registro registro)
    {
        // A sale before any summary, or after an operation closed the summary, has no summary to
        // belong to.
        if (!resumo_)
            throw ErroExtrato(registro.linha, QStringLiteral("a venda não vem depois de um resumo de operações."));
        const Valor& doResumo = (*resumo_)[CampoFixo::NumeroResumo];
        const Valor& daVenda = registro[CampoFixo::NumeroResumo];
        // The numbers are compared only when both records carry one.
        if (doResumo.presente && daVenda.presente && doResumo.numero != daVenda.numero)
            throw ErroExtrato(registro.linha, QStringLiteral("a venda é do resumo %1, mas vem depois do resumo %2 (linha %3).")
                                                  .arg(daVenda.numero).arg(doResumo.numero).arg(resumo_->linha));
        vendas_.push_back(std::move(registro));
    }

    QList<LinhaExtrato> fim()
    {
        // Closes the last summary; moving linhas_ out leaves nothing behind.
        fecharResumo();
        return std::move(linhas_);
    }

private:
    // The summary's lines: one per accepted sale, or the summary itself when no sale came under it.
    void fecharResumo()
    {
        if (!resumo_)
            return;
        const Dinheiro liquido = Dinheiro::deCentavos((*resumo_)[CampoFixo::ValorLiquido].numero);
        // A summary with no sales gives one line for itself with its whole net amount.
        if (vendas_.empty())
            linhas_ << linha(nullptr, liquido);
        std::vector<const Registro*> aceitas;
        QList<Dinheiro> brutos;
        // Only accepted sales share the net, so a rejected sale's part goes to the others; when
        // every sale is rejected there are no weights and no lines. A net of 950 over gross
        // amounts of 600 and 400 gives 570 and 380.
        for (const Registro& venda : vendas_)
            if (!venda[CampoFixo::MotivoRejeicao].presente) {
                aceitas.push_back(&venda);
                brutos << Dinheiro::deCentavos(venda[CampoFixo::ValorBruto].numero);
            }
        const QList<Dinheiro> liquidos = partilhar(liquido, brutos);
        for (size_t i = 0; i < aceitas.size(); ++i)
            linhas_ << linha(aceitas[i], liquidos.at(i));
        // Cleared so a later operation or fim does not emit this summary again.
        resumo_.reset();
        vendas_.clear();
    }

    LinhaExtrato linha(const Registro* venda, Dinheiro liquido) const
    {
        const Registro& resumo = *resumo_;
        // Returned when no record has the field: number 0, invalid date, empty text.
        static const Valor ausente;
        // The sale's own value, else its summary's, else the advance operation's.
        const auto campo = [&](CampoFixo c) -> const Valor& {
            for (const Registro* r : {venda, &resumo, operacao_ ? &*operacao_ : nullptr})
                if (r && (*r)[c].presente)
                    return (*r)[c];
            return ausente;
        };
        LinhaExtrato l;
        l.numeroLinha = venda ? venda->linha : resumo.linha;
        l.valorBruto = Dinheiro::deCentavos(campo(CampoFixo::ValorBruto).numero);
        l.valorLiquido = liquido;
        // The fee follows from the gross amount and the share of the net, so it keeps the
        // statement's sign.
        l.taxa = l.valorBruto - l.valorLiquido;
        // A negative gross amount is always Estorno, ahead of the type the summary's record fixes
        // or the statement's option.
        l.tipo = l.valorBruto < Dinheiro() ? TipoLinhaExtrato::Estorno : resumo.definicao->tipoLinha.value_or(tipoDoExtrato_);
        const Valor& bandeira = campo(CampoFixo::Bandeira);
        // Code 0, or no brand at all, gives an empty brand; a code the layout does not list is
        // shown as its number.
        l.bandeira = bandeira.numero == 0 ? QString()
                                          : layout_.bandeiras.value(bandeira.numero, QString::number(bandeira.numero));
        l.dataVenda = campo(CampoFixo::DataVenda).data;
        l.dataPrevista = campo(CampoFixo::DataPrevista).data;
        l.dataPagamento = campo(CampoFixo::DataPagamento).data;
        if (!l.dataPagamento.isValid() && tipoDoExtrato_ == TipoLinhaExtrato::Pagamento)
            l.dataPagamento = l.dataPrevista;
        // An absent or zero installment number or count becomes 1.
        l.parcela = qMax<qint64>(1, campo(CampoFixo::Parcela).numero);
        l.totalParcelas = qMax<qint64>(1, campo(CampoFixo::TotalParcelas).numero);
        l.autorizacao = campo(CampoFixo::Autorizacao).texto;
        l.nsu = campo(CampoFixo::Nsu).texto;
        return l;
    }

    const LayoutFixo& layout_;
    TipoLinhaExtrato tipoDoExtrato_ = TipoLinhaExtrato::Venda;
    std::optional<Registro> operacao_;
    std::optional<Registro> resumo_;
    std::vector<Registro> vendas_;
    QList<LinhaExtrato> linhas_;
};

} // namespace

QList<LinhaExtrato> lerExtratoFixo(const QByteArray& conteudo, const LayoutFixo& layout)
{
    const std::vector<QByteArrayView> linhas = linhasDe(conteudo);
    if (linhas.empty())
        throw ErroExtrato(0, QStringLiteral("O arquivo do extrato está vazio."));
    const char tipoTrailer = tipoDoPapel(layout, PapelRegistro::Trailer);
    Leitura leitura(layout);
    for (size_t i = 0; i < linhas.size(); ++i) {
        const int numeroLinha = static_cast<int>(i) + 1;
        const QByteArrayView linha = linhas[i];
        // Checked before anything else, so every field slice lies inside the record.
        if (linha.size() != layout.largura)
            throw ErroExtrato(numeroLinha, QStringLiteral("o registro tem %1 caracteres, mas os do extrato têm %2; o arquivo pode ter sido cortado ou alterado.")
                                               .arg(linha.size()).arg(layout.largura));
        const char tipo = linha.at(layout.posicaoTipo - 1);
        Registro registro;
        registro.linha = numeroLinha;
        registro.definicao = layout.registro(tipo);
        if (!registro.definicao)
            throw ErroExtrato(numeroLinha, QStringLiteral("o tipo de registro \"%1\" não existe no layout do extrato.")
                                               .arg(deWin1252(QByteArray(1, tipo))));
        const PapelRegistro papel = registro.definicao->papel;
        // The header must be the first record and no other record may be a header.
        if ((i == 0) != (papel == PapelRegistro::Cabecalho))
            throw ErroExtrato(numeroLinha, i == 0 ? QStringLiteral("o arquivo não começa pelo cabeçalho (registro \"%1\").")
                                                        .arg(tipoDoPapel(layout, PapelRegistro::Cabecalho))
                                                  : QStringLiteral("um segundo cabeçalho no meio do arquivo."));
        // Every declared field is decoded before dispatch, so a bad field refuses the file even in
        // an ignored record.
        for (const DefinicaoCampo& campo : registro.definicao->campos)
            registro.valores[static_cast<int>(campo.campo)] = lerCampo(linha, campo, numeroLinha);
        switch (papel) {
        case PapelRegistro::Cabecalho: leitura.cabecalho(registro); break;
        case PapelRegistro::Operacao: leitura.operacao(std::move(registro)); break;
        case PapelRegistro::Resumo: leitura.resumo(std::move(registro)); break;
        case PapelRegistro::Detalhe: leitura.detalhe(std::move(registro)); break;
        case PapelRegistro::Ignorado: break;
        case PapelRegistro::Trailer: {
            const qint64 contados = registro[CampoFixo::TotalRegistros].numero;
            const qint64 entre = numeroLinha - 2;
            if (contados != entre)
                throw ErroExtrato(numeroLinha, QStringLiteral("o trailer diz que há %1 registros, mas há %2 entre o cabeçalho e o trailer.")
                                                   .arg(contados).arg(entre));
            // Lines after the trailer refuse the file, not just get dropped.
            if (i + 1 < linhas.size())
                throw ErroExtrato(numeroLinha + 1, QStringLiteral("há registros depois do trailer (registro \"%1\"), que encerra o extrato.")
                                                       .arg(tipoTrailer));
            return leitura.fim();
        }
        }
    }
    // Reached only when the loop ends without meeting a trailer.
    throw ErroExtrato(static_cast<int>(linhas.size()), QStringLiteral("o arquivo acaba sem o trailer (registro \"%1\"): está incompleto.")
                                                           .arg(tipoTrailer));
}
