#include "ImportacaoExtratoBancario.h"

#include "ConexaoFirebird.h"
#include "IdentidadeLancamento.h"
#include "Win1252.h"

#include <QMap>
#include <QSet>

#include <algorithm>
#include <optional>

namespace {

// The lines go to the server this many to a statement: a call costs more than storing a line, and
// this many stay well inside the server's limit on a statement's parameters.
constexpr int LancamentosPorComando = 10;

// A block storing `quantos` transactions of one account: its parameters are the file's key and the
// account, then each transaction's values (acrescentarParametros). It gives the line number of each
// one stored. One the account already has (stored before, or by another station meanwhile: the
// insert waits for it to commit) is left out; any other refusal stops the import.
QString insercaoDeLancamentos(int quantos)
{
    QString parametros = QStringLiteral("e integer = ?, b varchar(10) = ?, ag varchar(22) = ?, ct varchar(22) = ?");
    QString insercoes;
    for (int i = 0; i < quantos; ++i) {
        parametros += QStringLiteral(", n%1 integer = ?, f%1 varchar(255) = ?, d%1 date = ?, v%1 numeric(15,2) = ?, t%1 varchar(20) = ?,"
                                     " doc%1 varchar(32) = ?, nm%1 varchar(100) = ?, m%1 varchar(255) = ?")
                          .arg(i);
        insercoes += QStringLiteral(
                         " GRAVADO = null;"
                         " begin"
                         " insert into LANCAMENTOSBANCARIOS (CODEXTRATO, NUMLINHA, BANCO, AGENCIA, CONTA, FITID, DATA, VALOR, TIPO, DOCUMENTO,"
                         " NOME, MEMO) values (:e, :n%1, :b, :ag, :ct, :f%1, :d%1, :v%1, :t%1, :doc%1, :nm%1, :m%1);"
                         " GRAVADO = :n%1;"
                         " when gdscode unique_key_violation, gdscode no_dup do"
                         " if (not exists (select 1 from LANCAMENTOSBANCARIOS where BANCO = :b and AGENCIA = :ag and CONTA = :ct"
                         " and FITID = :f%1 and DATA = :d%1 and VALOR = :v%1)) then exception;"
                         " end"
                         " if (GRAVADO is not null) then suspend;")
                         .arg(i);
    }
    return QStringLiteral("execute block (%1) returns (GRAVADO integer) as begin%2 end").arg(parametros, insercoes);
}

void acrescentarParametros(QList<QVariant>& parametros, const LancamentoOfx& l)
{
    parametros << l.numeroLinha << l.fitid << l.data << QVariant::fromValue(l.valor) << l.tipo << l.documento << l.nome << l.memo;
}

// The account's transactions not seen yet in the file (vistos: its accounts before, the same
// account given twice too), each once: the first.
QList<LancamentoOfx> lancamentosUmaVez(const ContaOfx& conta, QSet<IdentidadeLancamento>& vistos, int& repetidos)
{
    QList<LancamentoOfx> unicos;
    for (const LancamentoOfx& l : conta.lancamentos) {
        const IdentidadeLancamento identidade = identidadeDe(conta, l);
        if (vistos.contains(identidade)) {
            ++repetidos;
            continue;
        }
        vistos.insert(identidade);
        unicos << l;
    }
    return unicos;
}

// Stores them in blocks of LancamentosPorComando; gives how many were new.
int inserirLancamentos(TransacaoFirebird& t, int codExtrato, const ContaBancaria& conta, const QList<LancamentoOfx>& lancamentos)
{
    int gravados = 0;
    std::optional<ComandoFirebird> blocoCheio;
    for (qsizetype inicio = 0; inicio < lancamentos.size(); inicio += LancamentosPorComando) {
        const int quantos = static_cast<int>(std::min<qsizetype>(LancamentosPorComando, lancamentos.size() - inicio));
        QList<QVariant> parametros{codExtrato, conta.banco, conta.agencia, conta.conta};
        for (int i = 0; i < quantos; ++i)
            acrescentarParametros(parametros, lancamentos.at(inicio + i));
        if (quantos < LancamentosPorComando) {
            gravados += static_cast<int>(t.preparar(insercaoDeLancamentos(quantos)).consultar(parametros).linhas.size());
            continue;
        }
        if (!blocoCheio)
            blocoCheio.emplace(t.preparar(insercaoDeLancamentos(LancamentosPorComando)));
        gravados += static_cast<int>(blocoCheio->consultar(parametros).linhas.size());
    }
    return gravados;
}

// The closing balance of each account of the file that gives one, on its day (the statement's
// end when the bank gives no day); an account given twice keeps its latest.
void gravarSaldos(TransacaoFirebird& t, int codExtrato, const QList<ContaOfx>& contas)
{
    QMap<ContaBancaria, std::pair<QDate, Dinheiro>> saldos;
    for (const ContaOfx& c : contas) {
        const QDate dia = c.dataSaldo.isValid() ? c.dataSaldo : c.fim;
        if (!c.saldo || !dia.isValid())
            continue;
        const ContaBancaria conta = contaComparada(c);
        if (!saldos.contains(conta) || saldos.value(conta).first <= dia)
            saldos.insert(conta, {dia, *c.saldo});
    }
    for (auto s = saldos.constBegin(); s != saldos.constEnd(); ++s)
        t.executar(QStringLiteral("insert into SALDOSBANCARIOS (CODEXTRATO, BANCO, AGENCIA, CONTA, DATA, SALDO) values (?, ?, ?, ?, ?, ?)"),
                   {codExtrato, s.key().banco, s.key().agencia, s.key().conta, s.value().first, QVariant::fromValue(s.value().second)});
}

} // namespace

ResultadoImportacaoBancaria importarExtratoBancario(ConexaoFirebird& conexao, const ArquivoBancario& arquivo, const AutorImportacao& autor)
{
    conferirArquivoBancario(arquivo);
    TransacaoFirebird t(conexao);
    ResultadoImportacaoBancaria resultado;
    resultado.codExtrato = gravarArquivoUmaVez(t, QStringLiteral("EXTRATOSBANCARIOS"), QStringLiteral("CODEXTRATO"), arquivo.impressao, [&](int codigo) {
        t.executar(QStringLiteral("insert into EXTRATOSBANCARIOS (CODEXTRATO, ARQUIVO, IMPRESSAO, IMPORTADOEM, USUARIO, ESTACAO)"
                                  " values (?, ?, ?, current_timestamp, ?, ?)"),
                   {codigo, deWin1252(paraWin1252(arquivo.nome.right(250))), QString::fromLatin1(arquivo.impressao), autor.usuario.left(30),
                    autor.estacao.left(15)});
    });

    // Two stations importing at once draw the same key for their files (the highest committed plus
    // one), so the second waits on it until the first commits, and then finds the lines the first
    // stored: the lines of two imports never interleave, and no two stations wait on each other.
    QSet<IdentidadeLancamento> vistos;
    for (const ContaOfx& c : arquivo.contas) {
        const QList<LancamentoOfx> unicos = lancamentosUmaVez(c, vistos, resultado.repetidosNoArquivo);
        const int gravados = inserirLancamentos(t, resultado.codExtrato, contaComparada(c), unicos);
        resultado.gravados += gravados;
        resultado.jaImportados += static_cast<int>(unicos.size()) - gravados;
    }
    gravarSaldos(t, resultado.codExtrato, arquivo.contas);
    t.commit();
    return resultado;
}
