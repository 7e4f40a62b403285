#include "LeituraOfx.h"

#include "ErroExtrato.h"
#include "Win1252.h"

#include <QRegularExpression>
#include <QSet>
#include <QStringDecoder>
#include <QTimeZone>

#include <vector>

namespace {

const QByteArray MarcaUtf8("\xEF\xBB\xBF");

// Banks write CHARSET:1252 over UTF-8 bodies and UTF-8 headers over Windows-1252 bodies, so the
// bytes decide: valid UTF-8 with multi-byte characters is UTF-8 (Windows-1252 text is that only
// through unlikely pairs such as "Ã©"); anything else is Windows-1252, which takes every byte and
// agrees with both on plain ASCII. Every line end becomes "\n", so lines count as an editor's.
QString decodificar(QByteArray conteudo)
{
    if (conteudo.startsWith(MarcaUtf8))
        conteudo.remove(0, MarcaUtf8.size());
    QStringDecoder utf8(QStringConverter::Utf8, QStringDecoder::Flag::Stateless);
    QString texto = utf8(conteudo);
    if (utf8.hasError())
        texto = deWin1252(conteudo);
    return texto.replace(QStringLiteral("\r\n"), QStringLiteral("\n")).replace(QLatin1Char('\r'), QLatin1Char('\n'));
}

// The aggregates read here or holding leaves named like the ones read (a PAYEE's NAME is not the
// transaction's). They must be closed; any other tag is a leaf, whose closing tag SGML files leave
// out, or an aggregate of no interest, whose leaves then count as its parent's.
bool agregado(const QString& nome)
{
    static const QSet<QString> nomes{
        "OFX", "SIGNONMSGSRSV1", "SONRS", "STATUS", "FI", "BANKMSGSRSV1", "STMTTRNRS", "STMTRS", "BANKACCTFROM",
        "BANKACCTTO", "BANKTRANLIST", "STMTTRN", "PAYEE", "CURRENCY", "ORIGCURRENCY", "LEDGERBAL", "AVAILBAL",
        "BALLIST", "BAL", "CREDITCARDMSGSRSV1", "CCSTMTTRNRS", "CCSTMTRS", "CCACCTFROM", "CCACCTTO"};
    return nomes.contains(nome);
}

// &amp; &lt; &gt; &quot; &apos; and numeric references; an ampersand that starts none of them (a
// bare "M&M" in an SGML file) is kept as written.
QString semEntidades(const QString& texto)
{
    static const QRegularExpression entidade(QStringLiteral("&(amp|lt|gt|quot|apos|#[0-9]{1,7}|#x[0-9A-Fa-f]{1,6});"));
    static const QHash<QString, QString> nomeadas{{"amp", "&"}, {"lt", "<"}, {"gt", ">"}, {"quot", "\""}, {"apos", "'"}};
    QString resultado;
    qsizetype desde = 0;
    for (const QRegularExpressionMatch& m : entidade.globalMatch(texto)) {
        const QString nome = m.captured(1);
        QString caractere = nomeadas.value(nome);
        if (caractere.isEmpty()) {
            const bool hexa = nome.startsWith(QLatin1String("#x"));
            const char32_t codigo = nome.mid(hexa ? 2 : 1).toUInt(nullptr, hexa ? 16 : 10);
            if (codigo == 0 || codigo > 0x10FFFF || (codigo >= 0xD800 && codigo <= 0xDFFF))
                continue;
            caractere = QString::fromUcs4(&codigo, 1);
        }
        resultado += QStringView(texto).sliced(desde, m.capturedStart() - desde);
        resultado += caractere;
        desde = m.capturedEnd();
    }
    resultado += QStringView(texto).sliced(desde);
    return resultado;
}

struct No
{
    QString nome;
    int linha = 0;
    QString valor;  // a leaf's text, entities replaced, blanks around removed
    std::vector<No> filhos;

    const No* filho(const QString& procurado) const
    {
        for (const No& f : filhos)
            if (f.nome == procurado)
                return &f;
        return nullptr;
    }
    QString folha(const QString& procurada) const
    {
        const No* f = filho(procurada);
        return f ? f->valor : QString();
    }
};

// The markup of an OFX file as a tree. A '<' that starts no tag of capitals (OFX writes its tags
// so) is text, so a "<script>" in a NAME stays the text it is.
class Arvore
{
public:
    explicit Arvore(const QString& texto) : texto_(texto) {}

    No ler()
    {
        No raiz;
        std::vector<No*> abertos{&raiz};
        Marca marca;
        while (proxima(marca)) {
            if (!marca.fecha) {
                No no{marca.nome, linhaEm(marca.inicio), {}, {}};
                if (agregado(marca.nome)) {
                    abertos.back()->filhos.push_back(std::move(no));
                    if (!marca.vazia)
                        abertos.push_back(&abertos.back()->filhos.back());
                    continue;
                }
                if (!marca.vazia)
                    lerValor(no);
                abertos.back()->filhos.push_back(std::move(no));
            } else if (agregado(marca.nome)) {
                fechar(abertos, marca);
            }
        }
        if (abertos.size() > 1) {
            const No& aberto = *abertos.back();
            throw ErroExtrato(ultimaLinha(), QStringLiteral("o arquivo acaba com <%1> (linha %2) sem fechar: está incompleto.")
                                                 .arg(aberto.nome).arg(aberto.linha));
        }
        return raiz;
    }

    // The line of the file's last character that is not blank.
    int ultimaLinha() const
    {
        qsizetype fim = texto_.size();
        while (fim > 1 && texto_.at(fim - 1).isSpace())
            --fim;
        return linhaEm(fim - 1);
    }

private:
    struct Marca
    {
        qsizetype inicio = 0;
        qsizetype fim = 0;  // just after its '>'
        QString nome;
        bool fecha = false;
        bool vazia = false;  // <TAG/>
    };

    int linhaEm(qsizetype posicao) const
    {
        for (; contadaAte_ < posicao; ++contadaAte_)
            if (texto_.at(contadaAte_) == QLatin1Char('\n'))
                ++linhaContada_;
        return linhaContada_;
    }

    [[noreturn]] void cortado() const
    {
        throw ErroExtrato(ultimaLinha(), QStringLiteral("o arquivo acaba no meio de uma marca: está incompleto."));
    }

    // The next tag from pos_ on, skipping comments, <?xml ...?> and <!DOCTYPE ...>; false at the end.
    bool proxima(Marca& marca)
    {
        static const QRegularExpression tag(QStringLiteral("\\G<(/?)([A-Z][A-Z0-9._]*)\\s*(/?)>"));
        static const QRegularExpression tagCortada(QStringLiteral("\\G</?[A-Z][A-Z0-9._]*\\s*/?$"));
        static const QRegularExpression comentarioOuDeclaracao(QStringLiteral("\\G<(?:(!--)|(![A-Za-z])|(\\?[A-Za-z]))"));
        for (;;) {
            const qsizetype menor = texto_.indexOf(QLatin1Char('<'), pos_);
            if (menor < 0)
                return false;
            const QRegularExpressionMatch especial = comentarioOuDeclaracao.match(texto_, menor);
            if (especial.hasMatch()) {
                const QString fecha = especial.hasCaptured(1)   ? QStringLiteral("-->")
                                      : especial.hasCaptured(2) ? QStringLiteral(">")
                                                                : QStringLiteral("?>");
                const qsizetype fim = texto_.indexOf(fecha, especial.capturedEnd());
                if (fim < 0)
                    cortado();
                pos_ = fim + fecha.size();
                continue;
            }
            const QRegularExpressionMatch m = tag.match(texto_, menor);
            if (m.hasMatch()) {
                marca = {menor, m.capturedEnd(), m.captured(2), !m.captured(1).isEmpty(), !m.captured(3).isEmpty()};
                pos_ = marca.fim;
                return true;
            }
            if (tagCortada.match(texto_, menor).hasMatch())
                cortado();
            pos_ = menor + 1;
        }
    }

    // A leaf's text runs to the next tag; its own closing tag there is taken with it.
    void lerValor(No& folha)
    {
        const qsizetype inicio = pos_;
        Marca seguinte;
        const bool haSeguinte = proxima(seguinte);
        const qsizetype fim = haSeguinte ? seguinte.inicio : texto_.size();
        folha.valor = semEntidades(texto_.sliced(inicio, fim - inicio)).trimmed();
        if (!haSeguinte || !(seguinte.fecha && seguinte.nome == folha.nome))
            pos_ = fim;
    }

    void fechar(std::vector<No*>& abertos, const Marca& marca)
    {
        for (qsizetype i = abertos.size() - 1; i > 0; --i) {
            if (abertos[i]->nome != marca.nome)
                continue;
            if (i != static_cast<qsizetype>(abertos.size()) - 1) {
                const No& aberto = *abertos.back();
                throw ErroExtrato(linhaEm(marca.inicio), QStringLiteral("</%1> vem antes de fechar <%2> (linha %3): o arquivo está incompleto ou alterado.")
                                                             .arg(marca.nome, aberto.nome).arg(aberto.linha));
            }
            abertos.pop_back();
            return;
        }
        throw ErroExtrato(linhaEm(marca.inicio), QStringLiteral("</%1> fecha o que não foi aberto.").arg(marca.nome));
    }

    const QString& texto_;
    qsizetype pos_ = 0;
    mutable qsizetype contadaAte_ = 0;
    mutable int linhaContada_ = 1;
};

// An OFX amount: a full stop or a comma as the decimal mark, and where both appear the last one
// is ("1.234,56", "1,234.56"); a lone separator is always the decimal mark, for OFX groups no
// thousands ("1.000" is one real). A sign ('+' too) and blanks around; decimals past the cent only
// when they are zeros, for nothing is rounded.
Dinheiro valorOfx(const No& folha)
{
    static const QRegularExpression partes(QStringLiteral("^([+-]?)\\s*([0-9.,]*[0-9][0-9.,]*)$"));
    const auto recusar = [&] {
        return ErroExtrato(folha.linha, QStringLiteral("o valor de <%1> é \"%2\", que não é um número.").arg(folha.nome, folha.valor));
    };
    const QRegularExpressionMatch m = partes.match(folha.valor);
    if (!m.hasMatch())
        throw recusar();
    QString numero = m.captured(2);
    const qsizetype ultimo = std::max(numero.lastIndexOf(QLatin1Char('.')), numero.lastIndexOf(QLatin1Char(',')));
    QString decimais;
    if (ultimo >= 0) {
        const QChar marca = numero.at(ultimo);
        const bool sozinha = numero.count(marca) == 1;
        const bool outraAntes = numero.left(ultimo).contains(marca == QLatin1Char('.') ? QLatin1Char(',') : QLatin1Char('.'));
        if (sozinha || outraAntes) {
            decimais = numero.mid(ultimo + 1);
            numero.truncate(ultimo);
        }
    }
    static const QRegularExpression inteira(QStringLiteral("^([0-9]*|[0-9]{1,3}([.,][0-9]{3})+)$"));
    static const QRegularExpression fracao(QStringLiteral("^[0-9]*$"));
    if (!inteira.match(numero).hasMatch() || !fracao.match(decimais).hasMatch()
        || (numero.contains(QLatin1Char('.')) && numero.contains(QLatin1Char(','))))
        throw recusar();
    if (decimais.size() > 2 && decimais.mid(2).count(QLatin1Char('0')) != decimais.size() - 2)
        throw ErroExtrato(folha.linha, QStringLiteral("o valor de <%1> é \"%2\", com frações de centavo.").arg(folha.nome, folha.valor));
    numero.remove(QLatin1Char('.')).remove(QLatin1Char(','));
    bool excede = false;
    const std::optional<Dinheiro> valor = Dinheiro::deTexto(
        m.captured(1).remove(QLatin1Char('+')) + (numero.isEmpty() ? QStringLiteral("0") : numero) + QLatin1Char(',') + decimais.left(2).leftJustified(2, QLatin1Char('0')),
        &excede);
    if (excede)
        throw ErroExtrato(folha.linha, QStringLiteral("o valor de <%1> é \"%2\", que passa do maior valor que o programa guarda.").arg(folha.nome, folha.valor));
    if (!valor)
        throw recusar();
    return *valor;
}

// The day in São Paulo of an OFX date: YYYYMMDD, then HHMMSS, milliseconds and a zone
// "[-3:BRT]", whose hours count and whose name does not (banks write "[-03:EST]"). A time without
// zone is São Paulo's own; a day without time is that day whatever the zone, as a posting day is
// a calendar day.
QDate dataOfx(const No& folha)
{
    static const QRegularExpression partes(QStringLiteral(
        "^([0-9]{4})([0-9]{2})([0-9]{2})(?:([0-9]{2})([0-9]{2})([0-9]{2})?(?:\\.[0-9]{1,6})?)?"
        "\\s*(?:\\[\\s*([+-]?)([0-9]{1,2})(?:\\.([0-9]{1,2}))?\\s*(?::[^\\]]*)?\\])?$"));
    const auto recusar = [&](const QString& motivo) {
        return ErroExtrato(folha.linha, QStringLiteral("a data de <%1> é \"%2\", %3").arg(folha.nome, folha.valor, motivo));
    };
    const QRegularExpressionMatch m = partes.match(folha.valor);
    if (!m.hasMatch())
        throw recusar(QStringLiteral("que não está no formato AAAAMMDD ou AAAAMMDDHHMMSS[fuso]."));
    const auto numero = [&](int i) { return m.captured(i).toInt(); };
    const QDate dia(numero(1), numero(2), numero(3));
    const QTime hora(numero(4), numero(5), numero(6));
    if (!dia.isValid() || !hora.isValid())
        throw recusar(QStringLiteral("que não é uma data que exista."));
    if (!m.hasCaptured(4) || !m.hasCaptured(8))
        return dia;
    const QString fracao = m.captured(9);
    const int segundos = (numero(8) * 3600 + (fracao.isEmpty() ? 0 : fracao.toInt() * 3600 / (fracao.size() == 1 ? 10 : 100)))
        * (m.captured(7) == QLatin1String("-") ? -1 : 1);
    if (qAbs(segundos) > 14 * 3600)
        throw recusar(QStringLiteral("com um fuso horário que não existe."));
    static const QTimeZone saoPaulo("America/Sao_Paulo");
    return QDateTime(dia, hora, QTimeZone(segundos)).toTimeZone(saoPaulo).date();
}

// A date that may be left out or empty.
QDate dataOpcional(const No& pai, const QString& nome)
{
    const No* folha = pai.filho(nome);
    return folha && !folha->valor.isEmpty() ? dataOfx(*folha) : QDate();
}

// A leaf a transaction cannot do without.
const No& exigida(const No& lancamento, const QString& nome, const QString& oQue)
{
    const No* folha = lancamento.filho(nome);
    if (!folha || folha->valor.isEmpty())
        throw ErroExtrato(lancamento.linha, QStringLiteral("o lançamento não tem %1 (<%2>).").arg(oQue, nome));
    return *folha;
}

LancamentoOfx lancamento(const No& no)
{
    LancamentoOfx l;
    l.numeroLinha = no.linha;
    l.fitid = no.folha("FITID");
    l.data = dataOfx(exigida(no, "DTPOSTED", QStringLiteral("data")));
    l.valor = valorOfx(exigida(no, "TRNAMT", QStringLiteral("valor")));
    l.tipo = no.folha("TRNTYPE");
    l.documento = no.folha("CHECKNUM");
    if (l.documento.isEmpty())
        l.documento = no.folha("REFNUM");
    l.nome = no.folha("NAME");
    if (const No* favorecido = no.filho("PAYEE"); l.nome.isEmpty() && favorecido)
        l.nome = favorecido->folha("NAME");
    l.memo = no.folha("MEMO");
    return l;
}

ContaOfx conta(const No& extrato)
{
    const No* de = extrato.filho(extrato.nome == QLatin1String("CCSTMTRS") ? "CCACCTFROM" : "BANKACCTFROM");
    if (!de || de->folha("ACCTID").isEmpty())
        throw ErroExtrato(extrato.linha, QStringLiteral("o extrato não diz de que conta é (falta <ACCTID>)."));
    ContaOfx c;
    c.banco = de->folha("BANKID");
    c.agencia = de->folha("BRANCHID");
    c.conta = de->folha("ACCTID");
    c.moeda = extrato.folha("CURDEF");
    // An old code of the real some banks still write.
    if (c.moeda == QLatin1String("BRC"))
        c.moeda = QStringLiteral("BRL");
    if (const No* lista = extrato.filho("BANKTRANLIST")) {
        c.inicio = dataOpcional(*lista, "DTSTART");
        c.fim = dataOpcional(*lista, "DTEND");
        for (const No& f : lista->filhos)
            if (f.nome == QLatin1String("STMTTRN"))
                c.lancamentos << lancamento(f);
    }
    if (const No* saldo = extrato.filho("LEDGERBAL")) {
        if (const No* valor = saldo->filho("BALAMT"); valor && !valor->valor.isEmpty())
            c.saldo = valorOfx(*valor);
        c.dataSaldo = dataOpcional(*saldo, "DTASOF");
    }
    return c;
}

// Every account's and card's statement, in the order of the file, in whatever message sets and
// responses hold them.
void juntarContas(const No& no, QList<ContaOfx>& contas)
{
    for (const No& f : no.filhos) {
        if (f.nome == QLatin1String("STMTRS") || f.nome == QLatin1String("CCSTMTRS"))
            contas << conta(f);
        else
            juntarContas(f, contas);
    }
}

} // namespace

QList<ContaOfx> lerOfx(const QByteArray& conteudo)
{
    if (conteudo.trimmed().isEmpty())
        throw ErroExtrato(0, QStringLiteral("O arquivo do extrato está vazio."));
    const QString texto = decodificar(conteudo);
    Arvore arvore(texto);
    const No raiz = arvore.ler();
    const No* ofx = raiz.filho("OFX");
    if (!ofx) {
        static const QRegularExpression cabecalho(QStringLiteral("^\\s*(OFXHEADER\\s*:|<\\?xml[^>]*>\\s*<\\?OFX\\s)"));
        if (cabecalho.match(texto).hasMatch())
            throw ErroExtrato(arvore.ultimaLinha(), QStringLiteral("o arquivo acaba sem o extrato (<OFX>) depois do cabeçalho: está incompleto."));
        throw ErroExtrato(1, QStringLiteral("o arquivo não é um extrato OFX: não tem o cabeçalho OFX nem <OFX>."));
    }
    QList<ContaOfx> contas;
    juntarContas(*ofx, contas);
    if (contas.isEmpty())
        throw ErroExtrato(ofx->linha, QStringLiteral("o arquivo OFX não tem extrato de conta (<STMTRS>) nem de cartão (<CCSTMTRS>)."));
    return contas;
}
