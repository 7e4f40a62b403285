/*
 * Stores a parsed card statement in the database and reads statements back. importarExtrato checks
 * the text lengths of every line, then in one transaction records the file in EXTRATOSCARTAO and
 * inserts its lines into LINHASEXTRATOCARTAO through multi-row execute blocks. linhasImportadas
 * reads one file's lines back in line order. extratosDoPeriodo reads the lines of every file
 * within a date range, groups them by acquirer together with that acquirer's tolerance, and
 * renumbers them across the whole period; origens keeps the file and line each new number came
 * from. Type names go to and from the database through nomesDosTipos.
 */
#include "ExtratosImportados.h"

#include "ArquivoUnico.h"
#include "ConexaoFirebird.h"
#include "ErroExtrato.h"
#include "TextoDaLinha.h"
#include "Win1252.h"

#include <algorithm>
#include <optional>
#include <utility>

namespace {

// Column widths of BANDEIRA, AUTORIZACAO and NSU; conferirTexto checks the lines against them
// before the transaction opens.
constexpr int TamanhoBandeira = 20;
constexpr int TamanhoCodigo = 30;  // AUTORIZACAO and NSU

const QList<std::pair<TipoLinhaExtrato, QString>>& nomesDosTipos()
{
    // The text stored for each type; tipoDoNome refuses any other text read back.
    static const QList<std::pair<TipoLinhaExtrato, QString>> nomes = {
        {TipoLinhaExtrato::Venda, QStringLiteral("VENDA")},
        {TipoLinhaExtrato::Pagamento, QStringLiteral("PAGAMENTO")},
        {TipoLinhaExtrato::Antecipacao, QStringLiteral("ANTECIPACAO")},
        {TipoLinhaExtrato::Estorno, QStringLiteral("ESTORNO")},
    };
    return nomes;
}

QString nomeDoTipo(TipoLinhaExtrato tipo)
{
    for (const auto& [t, nome] : nomesDosTipos())
        if (t == tipo)
            return nome;
    // Empty for a type not in the list.
    return QString();
}

TipoLinhaExtrato tipoDoNome(const QString& nome)
{
    for (const auto& [t, n] : nomesDosTipos())
        if (n == nome)
            return t;
    throw ErroPrograma(QStringLiteral("Tipo de linha de extrato desconhecido no banco: \"%1\".").arg(nome));
}

QVariant dataOuNula(const QDate& data)
{
    // An invalid date is stored as NULL.
    return data.isValid() ? QVariant(data) : QVariant();
}

// The lines go to the server this many to a statement: each call has a fixed cost (the driver's
// message, the watch over the call) above that of storing a line, and one call per line made a
// large file's import several times slower.
constexpr int LinhasPorComando = 20;

const QString ColunasGravadas = QStringLiteral(
    "CODEXTRATO, NUMLINHA, TIPO, BANDEIRA, DATAVENDA, DATAPREVISTA, DATAPAGAMENTO, VALORBRUTO, VALORLIQUIDO, TAXA, PARCELA, TOTALPARCELAS,"
    " AUTORIZACAO, NSU");

// A block storing `quantas` lines of one file: its parameters are the file's key, then each line's
// values in the order of ColunasGravadas (acrescentarParametros).
QString insercaoDeLinhas(int quantas)
{
    // Each line's parameters carry the suffix of its index: for 2 lines the block declares c, n0
    // to s0 and n1 to s1, 27 parameters in all.
    QString parametros = QStringLiteral("c integer = ?");
    QString insercoes;
    for (int i = 0; i < quantas; ++i) {
        parametros += QStringLiteral(", n%1 integer = ?, t%1 varchar(12) = ?, b%1 varchar(20) = ?, dv%1 date = ?, dp%1 date = ?,"
                                     " dg%1 date = ?, vb%1 numeric(15,2) = ?, vl%1 numeric(15,2) = ?, tx%1 numeric(15,2) = ?,"
                                     " p%1 integer = ?, tp%1 integer = ?, a%1 varchar(30) = ?, s%1 varchar(30) = ?")
                          .arg(i);
        insercoes += QStringLiteral(" insert into LINHASEXTRATOCARTAO (%1) values (:c, :n%2, :t%2, :b%2, :dv%2, :dp%2, :dg%2, :vb%2, :vl%2,"
                                    " :tx%2, :p%2, :tp%2, :a%2, :s%2);")
                         .arg(ColunasGravadas)
                         .arg(i);
    }
    return QStringLiteral("execute block (%1) as begin%2 end").arg(parametros, insercoes);
}

void acrescentarParametros(QList<QVariant>& parametros, const LinhaExtrato& l)
{
    // The order must match the n, t, b, dv, dp, dg, vb, vl, tx, p, tp, a, s declarations; the file
    // key is given once, ahead of all the lines.
    parametros << l.numeroLinha << nomeDoTipo(l.tipo) << l.bandeira << dataOuNula(l.dataVenda) << dataOuNula(l.dataPrevista)
               << dataOuNula(l.dataPagamento) << QVariant::fromValue(l.valorBruto) << QVariant::fromValue(l.valorLiquido)
               << QVariant::fromValue(l.taxa) << l.parcela << l.totalParcelas << l.autorizacao << l.nsu;
}

// Stores the lines in blocks of LinhasPorComando, the last block as long as what remains.
void inserirLinhas(TransacaoFirebird& t, int chave, const QList<LinhaExtrato>& linhas)
{
    // The full-size statement is prepared once and reused: 45 lines run two blocks of 20 through
    // it, and a 5-line block prepared on its own.
    std::optional<ComandoFirebird> blocoCheio;
    for (qsizetype inicio = 0; inicio < linhas.size(); inicio += LinhasPorComando) {
        const int quantas = static_cast<int>(std::min<qsizetype>(LinhasPorComando, linhas.size() - inicio));
        QList<QVariant> parametros{chave};
        for (int i = 0; i < quantas; ++i)
            acrescentarParametros(parametros, linhas.at(inicio + i));
        if (quantas < LinhasPorComando) {
            t.preparar(insercaoDeLinhas(quantas)).executar(parametros);
            continue;
        }
        if (!blocoCheio)
            blocoCheio.emplace(t.preparar(insercaoDeLinhas(LinhasPorComando)));
        blocoCheio->executar(parametros);
    }
}

} // namespace

int importarExtrato(ConexaoFirebird& conexao, const ExtratoLido& extrato, const AutorImportacao& autor)
{
    // Every line is checked before the transaction opens, so one bad line means nothing is
    // written.
    for (const LinhaExtrato& l : extrato.linhas) {
        conferirTexto(l.numeroLinha, QStringLiteral("A bandeira"), l.bandeira, TamanhoBandeira);
        conferirTexto(l.numeroLinha, QStringLiteral("A autorização"), l.autorizacao, TamanhoCodigo);
        conferirTexto(l.numeroLinha, QStringLiteral("O NSU"), l.nsu, TamanhoCodigo);
    }
    TransacaoFirebird t(conexao);
    // The file's name is only shown: a character the database lacks is stored as '?'.
    const int chave = gravarArquivoUmaVez(t, QStringLiteral("EXTRATOSCARTAO"), QStringLiteral("CODEXTRATO"), extrato.impressao, [&](int codigo) {
        t.executar(QStringLiteral("insert into EXTRATOSCARTAO (CODEXTRATO, ADQUIRENTE, ARQUIVO, IMPRESSAO, IMPORTADOEM, USUARIO,"
                                  " ESTACAO, LINHAS) values (?, ?, ?, ?, current_timestamp, ?, ?, ?)"),
                   {codigo, extrato.adquirente.left(40), deWin1252(paraWin1252(extrato.nomeArquivo.right(250))), QString::fromLatin1(extrato.impressao),
                    autor.usuario.left(30), autor.estacao.left(15), static_cast<int>(extrato.linhas.size())});
    });

    inserirLinhas(t, chave, extrato.linhas);
    // The file row and its lines are committed together.
    t.commit();
    return chave;
}

namespace {

const QString ColunasLidas = QStringLiteral("L.NUMLINHA, L.TIPO, L.BANDEIRA, L.DATAVENDA, L.DATAPREVISTA, L.DATAPAGAMENTO, L.VALORBRUTO,"
                                              " L.VALORLIQUIDO, L.TAXA, L.PARCELA, L.TOTALPARCELAS, L.AUTORIZACAO, L.NSU");

// A line as ColunasLidas read it, from column `primeira` on.
LinhaExtrato linhaLida(const QList<QVariant>& v, int primeira)
{
    // Columns are read relative to primeira, so the same reader serves queries that place other
    // columns first.
    const auto coluna = [&](int i) -> const QVariant& { return v.at(primeira + i); };
    LinhaExtrato l;
    l.numeroLinha = coluna(0).toInt();
    // A type text the list lacks throws ErroPrograma.
    l.tipo = tipoDoNome(coluna(1).toString());
    l.bandeira = coluna(2).toString();
    l.dataVenda = coluna(3).toDate();
    l.dataPrevista = coluna(4).toDate();
    l.dataPagamento = coluna(5).toDate();
    l.valorBruto = coluna(6).value<Dinheiro>();
    l.valorLiquido = coluna(7).value<Dinheiro>();
    l.taxa = coluna(8).value<Dinheiro>();
    l.parcela = coluna(9).toInt();
    l.totalParcelas = coluna(10).toInt();
    l.autorizacao = coluna(11).toString();
    l.nsu = coluna(12).toString();
    return l;
}

} // namespace

QList<LinhaExtrato> linhasImportadas(ConexaoFirebird& conexao, int codExtrato)
{
    QList<LinhaExtrato> linhas;
    for (const auto& v : conexao
                             .consultar(QStringLiteral("select ") + ColunasLidas +
                                            QStringLiteral(" from LINHASEXTRATOCARTAO L where L.CODEXTRATO = ? order by L.NUMLINHA"),
                                        {codExtrato})
                             .linhas)
        linhas << linhaLida(v, 0);
    return linhas;
}

ExtratosDoPeriodo extratosDoPeriodo(ConexaoFirebird& conexao, const QDate& de, const QDate& ate)
{
    // The date is the expression of the lines' date index, so the index serves it.
    const auto r = conexao.consultar(
        QStringLiteral("select E.ADQUIRENTE, A.TOLERANCIA, A.DIASCARENCIA, E.CODEXTRATO, E.ARQUIVO, ") + ColunasLidas +
            QStringLiteral(" from LINHASEXTRATOCARTAO L join EXTRATOSCARTAO E on E.CODEXTRATO = L.CODEXTRATO"
                           " left join ADQUIRENTESCARTAO A on A.NOME = E.ADQUIRENTE"
                           " where coalesce(L.DATAPAGAMENTO, L.DATAPREVISTA, L.DATAVENDA) between ? and ?"
                           " order by E.ADQUIRENTE, E.CODEXTRATO, L.NUMLINHA"),
        {de, ate});
    ExtratosDoPeriodo periodo;
    for (const auto& v : r.linhas) {
        const QString adquirente = v.at(0).toString();
        // Rows arrive ordered by acquirer, so a new group starts whenever the name differs from
        // the last group's, and its tolerance is taken from that first row; an acquirer missing
        // from ADQUIRENTESCARTAO reads NULL as zero cents and zero days.
        if (periodo.adquirentes.isEmpty() || periodo.adquirentes.last().adquirente != adquirente) {
            ExtratoDaAdquirente nova;
            nova.adquirente = adquirente;
            nova.tolerancia = {Dinheiro::deCentavos(v.at(1).toLongLong()), v.at(2).toInt()};
            periodo.adquirentes << nova;
        }
        LinhaExtrato l = linhaLida(v, 5);
        // Numbers run from 1 across the whole period: the third row read gets 3 whatever its file,
        // and origens maps 3 back to its file key, its line in that file and the file's name.
        const int numero = static_cast<int>(periodo.origens.size()) + 1;
        periodo.origens.insert(numero, {v.at(3).toInt(), l.numeroLinha, v.at(4).toString()});
        l.numeroLinha = numero;
        periodo.adquirentes.last().linhas << l;
    }
    return periodo;
}
