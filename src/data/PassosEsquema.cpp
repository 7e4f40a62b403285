#include "PassosEsquema.h"

#include "ConexaoFirebird.h"
#include "ErroBanco.h"

#include <QSet>

#include <ibase.h>

namespace {

QList<PassoEsquema> criarPassos()
{
    return {
        // A new row's key is max()+1: a descending index makes that a lookup, not a scan.
        {1, QStringLiteral("Índices das chaves novas"),
         QStringLiteral("Cria índices descendentes nas chaves de PLANODECONTAS, CTAPAGAR e PAGPEDID, que dão a próxima "
                        "chave (a maior mais 1) sem ler a tabela inteira."),
         QStringLiteral("Cada despesa do plano, conta a pagar ou pagamento incluído lê a tabela inteira para achar a "
                        "próxima chave, o que fica lento com os anos de movimento."),
         {{QStringLiteral("PLANODECONTAS_CODIGO_DESC"),
           QStringLiteral("create descending index PLANODECONTAS_CODIGO_DESC on PLANODECONTAS (CODPLANOCT)")},
          {QStringLiteral("CTAPAGAR_CODIGO_DESC"),
           QStringLiteral("create descending index CTAPAGAR_CODIGO_DESC on CTAPAGAR (CODCTAPAGAR)")},
          {QStringLiteral("PAGPEDID_CODIGO_DESC"),
           QStringLiteral("create descending index PAGPEDID_CODIGO_DESC on PAGPEDID (CODPAGPED)")}},
         {}},
        // The month's totals, listings, the generation and the cash-flow forecast range over these.
        {2, QStringLiteral("Índices de contas a pagar por competência e data"),
         QStringLiteral("Cria em CTAPAGAR os índices da competência, do vencimento, da data de pagamento e da despesa "
                        "do plano com a competência."),
         QStringLiteral("A janela de contas a pagar, seus totais, a geração do mês e o fluxo de caixa leem todas as "
                        "contas a pagar a cada consulta."),
         {{QStringLiteral("CTAPAGAR_COMPETENCIA"), QStringLiteral("create index CTAPAGAR_COMPETENCIA on CTAPAGAR (COMPETENCIA)")},
          {QStringLiteral("CTAPAGAR_VENCIMENTO"), QStringLiteral("create index CTAPAGAR_VENCIMENTO on CTAPAGAR (VENCIMENTO)")},
          {QStringLiteral("CTAPAGAR_DATAPAGTO"), QStringLiteral("create index CTAPAGAR_DATAPAGTO on CTAPAGAR (DATAPAGTO)")},
          {QStringLiteral("CTAPAGAR_PLANO"), QStringLiteral("create index CTAPAGAR_PLANO on CTAPAGAR (CODPLANOCT, COMPETENCIA)")}},
         {}},
        // The receivables' stamps and filters, the card pass and the forecast range over these.
        {3, QStringLiteral("Índices de contas a receber e formas de pagamento"),
         QStringLiteral("Cria em PAGPEDID os índices do pedido, da competência (INFOR1), do vencimento e da data de "
                        "pagamento, e em FORMASPG o índice da descrição."),
         QStringLiteral("A janela de contas a receber, a passagem dos cartões e o fluxo de caixa leem todos os "
                        "pagamentos e formas de pagamento a cada consulta."),
         {{QStringLiteral("PAGPEDID_PEDIDO"), QStringLiteral("create index PAGPEDID_PEDIDO on PAGPEDID (ESTACAO, NPEDIDO)")},
          {QStringLiteral("PAGPEDID_INFOR1"), QStringLiteral("create index PAGPEDID_INFOR1 on PAGPEDID (INFOR1)")},
          {QStringLiteral("PAGPEDID_DATAVENC"), QStringLiteral("create index PAGPEDID_DATAVENC on PAGPEDID (DATAVENC)")},
          {QStringLiteral("PAGPEDID_DATAPAGTO"), QStringLiteral("create index PAGPEDID_DATAPAGTO on PAGPEDID (DATAPAGTO)")},
          {QStringLiteral("FORMASPG_DESCRICAO"), QStringLiteral("create index FORMASPG_DESCRICAO on FORMASPG (DESCRICAO)")}},
         {}},
        // Manual payables (code 0) are NULL in the index, and NULLs do not collide; so do rows
        // without a competência.
        {4, QStringLiteral("Uma conta gerada por despesa e competência"),
         QStringLiteral("Cria em CTAPAGAR um índice único que recusa uma segunda conta gerada da mesma despesa do plano "
                        "na mesma competência (as contas lançadas à mão, de código de plano 0, ficam de fora)."),
         QStringLiteral("Duas estações que geram as despesas do mesmo mês ao mesmo tempo podem lançar a mesma despesa "
                        "do plano duas vezes."),
         {{QLatin1String(IndicePlanoCompetencia),
           QStringLiteral("create unique index %1 on CTAPAGAR computed by "
                          "(iif(CODPLANOCT = 0, null, CODPLANOCT || '|' || COMPETENCIA))")
               .arg(QLatin1String(IndicePlanoCompetencia))}},
         {QStringLiteral("select C.CODCTAPAGAR, C.CODPLANOCT, C.COMPETENCIA, C.DESCRICAO, C.VALOR, C.VALORPAGO, C.SITUACAO"
                         " from CTAPAGAR C join (select CODPLANOCT, COMPETENCIA from CTAPAGAR where CODPLANOCT <> 0"
                         " group by CODPLANOCT, COMPETENCIA having count(*) > 1) R"
                         " on R.CODPLANOCT = C.CODPLANOCT and R.COMPETENCIA = C.COMPETENCIA"
                         " order by C.CODPLANOCT, C.COMPETENCIA, C.CODCTAPAGAR"),
          QStringLiteral("Há contas a pagar geradas mais de uma vez da mesma despesa do plano (CODPLANOCT) na mesma "
                         "competência:"),
          QStringLiteral("Nenhuma conta foi alterada. Resolva-as à mão em \"Contas a Pagar\" (apague a conta repetida "
                         "ou corrija a competência dela) e rode a atualização de novo.")}},
        // The card reconciliation keeps its own data: the statements imported (each file once, by
        // its content), their lines, the rows confirmed with what they held before, and each
        // acquirer's settings. PAGPEDID itself gains nothing: the suite's other programs write it.
        {5, QStringLiteral("Tabelas da conciliação de cartões"),
         QStringLiteral("Cria as tabelas dos extratos das adquirentes importados (um arquivo de cada conteúdo), das "
                        "linhas deles, dos pagamentos conciliados com os valores de antes e da configuração de cada "
                        "adquirente."),
         QStringLiteral("A conciliação de cartões não pode importar extratos, gravar o que confirmou nem guardar a "
                        "configuração das adquirentes."),
         {{QStringLiteral("EXTRATOSCARTAO"),
           QStringLiteral("create table EXTRATOSCARTAO ("
                          " CODEXTRATO integer not null primary key,"
                          " ADQUIRENTE varchar(40) not null,"
                          " ARQUIVO varchar(250) not null,"
                          " IMPRESSAO varchar(64) not null,"
                          " IMPORTADOEM timestamp not null,"
                          " USUARIO varchar(30),"
                          " ESTACAO varchar(15),"
                          " LINHAS integer not null,"
                          " constraint EXTRATOSCARTAO_IMPRESSAO unique (IMPRESSAO))")},
          {QStringLiteral("LINHASEXTRATOCARTAO"),
           QStringLiteral("create table LINHASEXTRATOCARTAO ("
                          " CODEXTRATO integer not null,"
                          " NUMLINHA integer not null,"
                          " TIPO varchar(12) not null,"
                          " BANDEIRA varchar(20),"
                          " DATAVENDA date,"
                          " DATAPREVISTA date,"
                          " DATAPAGAMENTO date,"
                          " VALORBRUTO numeric(15,2) not null,"
                          " VALORLIQUIDO numeric(15,2) not null,"
                          " TAXA numeric(15,2) not null,"
                          " PARCELA integer not null,"
                          " TOTALPARCELAS integer not null,"
                          " AUTORIZACAO varchar(30),"
                          " NSU varchar(30),"
                          " primary key (CODEXTRATO, NUMLINHA))")},
          {QStringLiteral("CONCILIACOESCARTAO"),
           QStringLiteral("create table CONCILIACOESCARTAO ("
                          " CODPAGPED integer not null primary key,"
                          " CODEXTRATO integer not null,"
                          " NUMLINHA integer not null,"
                          " ESTADO varchar(20) not null,"
                          " VALORPAGOANTES numeric(15,2),"
                          " DATAPAGTOANTES date,"
                          " VALORPAGOCONCILIADO numeric(15,2) not null,"
                          " DATAPAGTOCONCILIADO date not null,"
                          " CONFIRMADOEM timestamp not null,"
                          " CONFIRMADOPOR varchar(30))")},
          {QStringLiteral("ADQUIRENTESCARTAO"),
           QStringLiteral("create table ADQUIRENTESCARTAO ("
                          " NOME varchar(40) not null primary key,"
                          " LAYOUT varchar(4000),"
                          " TOLERANCIA integer not null,"
                          " DIASCARENCIA integer not null)")}},
         {}},
        // The reconciliation of a month reads the lines about its days out of every file imported,
        // and the card payments not settled yet over the longest plan before it: both by date.
        {6, QStringLiteral("Índices da conciliação de cartões"),
         QStringLiteral("Cria em LINHASEXTRATOCARTAO o índice da data de cada linha (a do pagamento, senão a prevista, "
                        "senão a da venda) e em PAGPEDID o índice da parcela com a data de venda e o da data de venda "
                        "dos pagamentos ainda não liquidados."),
         QStringLiteral("A conciliação de cartões lê as linhas de todos os extratos já importados e todos os pagamentos "
                        "de mais de um ano para montar cada mês."),
         {{QStringLiteral("LINHASEXTRATOCARTAO_DATA"),
           QStringLiteral("create index LINHASEXTRATOCARTAO_DATA on LINHASEXTRATOCARTAO"
                          " computed by (coalesce(DATAPAGAMENTO, DATAPREVISTA, DATAVENDA))")},
          {QStringLiteral("PAGPEDID_PARCELA_DATAVENC"),
           QStringLiteral("create index PAGPEDID_PARCELA_DATAVENC on PAGPEDID (NUMPARCELAS, DATAVENC)")},
          {QStringLiteral("PAGPEDID_ABERTOS_DATAVENC"),
           QStringLiteral("create index PAGPEDID_ABERTOS_DATAVENC on PAGPEDID computed by (iif(VALORPAGO > 0, null, DATAVENC))")}},
         {}},
        // The bank reconciliation keeps its own data: the statements imported (each file once, by its
        // content), their transactions (each once, however many files bring it), the accounts'
        // closing balances, and the lines confirmed with what the rows held before. CTAPAGAR and
        // PAGPEDID gain nothing: the suite's other programs write them.
        {7, QStringLiteral("Tabelas da conciliação bancária"),
         QStringLiteral("Cria as tabelas dos extratos bancários importados (um arquivo de cada conteúdo), dos lançamentos "
                        "deles (cada um uma vez só), dos saldos das contas e dos lançamentos conciliados com os valores de "
                        "antes, com seus índices."),
         QStringLiteral("A conciliação bancária não pode importar extratos do banco, gravar o que confirmou nem dar ao "
                        "fluxo de caixa o saldo do banco."),
         {{QStringLiteral("EXTRATOSBANCARIOS"),
           QStringLiteral("create table EXTRATOSBANCARIOS ("
                          " CODEXTRATO integer not null primary key,"
                          " ARQUIVO varchar(250) not null,"
                          " IMPRESSAO varchar(64) not null,"
                          " IMPORTADOEM timestamp not null,"
                          " USUARIO varchar(30),"
                          " ESTACAO varchar(15),"
                          " constraint EXTRATOSBANCARIOS_IMPRESSAO unique (IMPRESSAO))")},
          // The key is drawn by the server: two stations storing lines at once never want the same
          // one, so the only key they can meet on is the transaction's own identity below.
          {QStringLiteral("LANCAMENTOSBANCARIOS"),
           QStringLiteral("create table LANCAMENTOSBANCARIOS ("
                          " CODLANCAMENTO integer generated by default as identity primary key,"
                          " CODEXTRATO integer not null,"
                          " NUMLINHA integer not null,"
                          " BANCO varchar(10) not null,"
                          " AGENCIA varchar(22) not null,"
                          " CONTA varchar(22) not null,"
                          " FITID varchar(255) not null,"
                          " DATA date not null,"
                          " VALOR numeric(15,2) not null,"
                          " TIPO varchar(20),"
                          " DOCUMENTO varchar(32),"
                          " NOME varchar(100),"
                          " MEMO varchar(255))")},
          // A transaction is the same one only when the account, the bank's identifier, the day and
          // the amount all agree: banks that repeat an identifier keep both transactions.
          {QStringLiteral("LANCAMENTOSBANCARIOS_IDENTIDADE"),
           QStringLiteral("create unique index LANCAMENTOSBANCARIOS_IDENTIDADE on LANCAMENTOSBANCARIOS"
                          " (BANCO, AGENCIA, CONTA, FITID, DATA, VALOR)")},
          {QStringLiteral("LANCAMENTOSBANCARIOS_DATA"),
           QStringLiteral("create index LANCAMENTOSBANCARIOS_DATA on LANCAMENTOSBANCARIOS (DATA)")},
          {QStringLiteral("SALDOSBANCARIOS"),
           QStringLiteral("create table SALDOSBANCARIOS ("
                          " CODEXTRATO integer not null,"
                          " BANCO varchar(10) not null,"
                          " AGENCIA varchar(22) not null,"
                          " CONTA varchar(22) not null,"
                          " DATA date not null,"
                          " SALDO numeric(15,2) not null,"
                          " primary key (CODEXTRATO, BANCO, AGENCIA, CONTA))")},
          {QStringLiteral("SALDOSBANCARIOS_CONTA_DATA"),
           QStringLiteral("create index SALDOSBANCARIOS_CONTA_DATA on SALDOSBANCARIOS (BANCO, AGENCIA, CONTA, DATA)")},
          {QStringLiteral("CONCILIACOESBANCARIAS"),
           QStringLiteral("create table CONCILIACOESBANCARIAS ("
                          " CODLANCAMENTO integer not null primary key,"
                          " TIPO varchar(20) not null,"
                          " CODCTAPAGAR integer,"
                          " CODPAGPED integer,"
                          " ADQUIRENTE varchar(40),"
                          " DATADEPOSITO date,"
                          " DATAPAGTOANTES date,"
                          " VALORPAGOANTES numeric(15,2),"
                          " SITUACAOANTES varchar(30),"
                          " SITUACAOORIGINALANTES varchar(30),"
                          " DATAPAGTOCONCILIADO date,"
                          " VALORPAGOCONCILIADO numeric(15,2),"
                          " SITUACAOCONCILIADA varchar(30),"
                          " SITUACAOORIGINALCONCILIADA varchar(30),"
                          " CONFIRMADOEM timestamp not null,"
                          " CONFIRMADOPOR varchar(30))")},
          // Each payable, receivable and acquirer's day answers one bank line at most, also when two
          // stations confirm at once; the rows of the other kinds leave these empty.
          {QStringLiteral("CONCILIACOESBANCARIAS_CONTA"),
           QStringLiteral("create unique index CONCILIACOESBANCARIAS_CONTA on CONCILIACOESBANCARIAS (CODCTAPAGAR)")},
          {QStringLiteral("CONCILIACOESBANCARIAS_PAGAMENTO"),
           QStringLiteral("create unique index CONCILIACOESBANCARIAS_PAGAMENTO on CONCILIACOESBANCARIAS (CODPAGPED)")},
          {QStringLiteral("CONCILIACOESBANCARIAS_DEPOSITO"),
           QStringLiteral("create unique index CONCILIACOESBANCARIAS_DEPOSITO on CONCILIACOESBANCARIAS"
                          " computed by (iif(ADQUIRENTE is null, null, ADQUIRENTE || '|' || DATADEPOSITO))")}},
         {}},
    };
}

} // namespace

const QList<PassoEsquema>& passosEsquema()
{
    static const QList<PassoEsquema> passos = criarPassos();
    return passos;
}

QString ddlTabelaPassos()
{
    // A Firebird user name has at most 31 characters; the machine's name is cut to the 15 of
    // USUARIOS.ESTACAO.
    return QStringLiteral("create table %1 ("
                          " PASSO integer not null primary key,"
                          " APLICADOEM timestamp not null,"
                          " USUARIO varchar(31),"
                          " ESTACAO varchar(15),"
                          " VERSAO varchar(20))")
        .arg(QLatin1String(TabelaPassos));
}

bool tabelaPassosExiste(ConexaoFirebird& conexao)
{
    return conexao.consultar(QStringLiteral("select count(*) from RDB$RELATIONS where RDB$RELATION_NAME = ?"),
                             {QLatin1String(TabelaPassos)})
               .linhas.at(0)
               .at(0)
               .toInt()
        > 0;
}

void recusarTabelaPassosDeOutroFeitio(const ErroBanco& erro)
{
    // An unknown column or a value too wide (a statement the server cannot run as written), a
    // column left empty that may not be.
    if (erro.codigo() != isc_dsql_error && erro.codigo() != isc_not_valid)
        return;
    throw ErroBanco(QStringLiteral("A tabela %1 deste banco não tem a forma que este programa lhe dá, e os passos aplicados não "
                                   "podem ser lidos nem registrados nela. Apague-a (drop table %1) e rode criabase --atualizar "
                                   "de novo: os passos que já estão no banco são reconhecidos e só registrados.")
                        .arg(QLatin1String(TabelaPassos)),
                    erro.codigo(), erro.detalhes().isEmpty() ? erro.mensagem() : erro.detalhes());
}

QList<PassoEsquema> passosFaltando(ConexaoFirebird& conexao)
{
    QSet<int> aplicados;
    if (tabelaPassosExiste(conexao)) {
        // Every column the program records, so a table made otherwise is found before anything is done.
        ResultadoConsulta registrados;
        try {
            registrados = conexao.consultar(
                QStringLiteral("select PASSO, APLICADOEM, USUARIO, ESTACAO, VERSAO from %1").arg(QLatin1String(TabelaPassos)));
        } catch (const ErroBanco& e) {
            recusarTabelaPassosDeOutroFeitio(e);
            throw;
        }
        for (const auto& linha : registrados.linhas)
            aplicados.insert(linha.at(0).toInt());
    }
    QList<PassoEsquema> faltando;
    for (const PassoEsquema& passo : passosEsquema())
        if (!aplicados.contains(passo.numero))
            faltando << passo;
    return faltando;
}
