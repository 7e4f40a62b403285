/*
 * Holds the statements that create the suite's tables in the main and interface databases, and
 * compares them with a live database. The main list's table names are read back out of its own
 * statements by a pattern, then matched against the user tables in the server's catalogue.
 * aplicarEsquema runs a list through the connection in order.
 */
#include "Esquema.h"

#include "ConexaoFirebird.h"

#include <QRegularExpression>

// Each statement begins exactly with lower-case "create table " and the name, which tabelasDaSuite
// reads back. PAGPEDID is keyed on its own CODPAGPED rather than on the order, so one order in
// PEDIDOS may carry several payment rows, even of the same FORMAPAG.
QStringList ddlBancoPrincipal()
{
    return {
        QStringLiteral(
            "create table PLANODECONTAS ("
            " CODPLANOCT integer not null primary key,"
            " GRUPODESP varchar(20),"
            " DESPESA varchar(30),"
            " DATAINICIO date,"
            " DIAVENCIMENTO integer,"
            " CLASSIFICACAO varchar(30),"
            " VALORMEDIO12MESES numeric(15,2),"
            " SITUACAO varchar(30),"
            " FREQUENCIA varchar(10),"
            " CODFUNCIONARIO integer,"
            " CODFORNECEDOR integer,"
            " OBSERVACOES varchar(100))"),
        QStringLiteral(
            "create table CTAPAGAR ("
            " CODCTAPAGAR integer not null primary key,"
            " CODPLANOCT integer,"
            " DESCRICAO varchar(60),"
            " VALOR numeric(15,2),"
            " VENCIMENTO date,"
            " CODBARRA varchar(40),"
            " DATAPAGTO date,"
            " VALORPAGO numeric(15,2),"
            " SITUACAO varchar(30),"
            " COMPETENCIA varchar(20),"
            " FUNCIONARIO varchar(30),"
            " SITUACAOORIGINAL varchar(30),"
            " OBSERVACOES varchar(100))"),
        QStringLiteral("create table DADOSCORR (COMPETENCIA varchar(15) not null primary key)"),
        QStringLiteral(
            "create table USUARIOS ("
            " USUARIO varchar(30) not null primary key,"
            " CODIGO varchar(10),"
            " SENHA varchar(12),"
            " ACESSO varchar(100),"
            " ARQUIVO varchar(8),"
            " LOGADO varchar(1),"
            " ESTACAO varchar(15),"
            " CONSIST_INICIAL varchar(1),"
            " DEFVIDEOZUK integer)"),
        QStringLiteral(
            "create table ESTACOES ("
            " ESTACAO varchar(3) not null primary key,"
            " DATBASNAM varchar(60),"
            " TIPO varchar(16),"
            " ATCAIXA varchar(60),"
            " ESVAZIAR varchar(3),"
            " EMUSO varchar(3),"
            " CAMINHOREQUISICAO varchar(80),"
            " CAMINHOOM varchar(80),"
            " CAMINHOECF varchar(80),"
            " CAMINHOSEQUENCIAL1 varchar(80),"
            " CAMINHO2 varchar(80),"
            " ROTULO1 varchar(80),"
            " ROTULO2 varchar(80),"
            " ROTULO3 varchar(80),"
            " ROTULO4 varchar(80),"
            " ROTULO5 varchar(80),"
            " ROTULO6 varchar(80),"
            " USUARIO varchar(60),"
            " CNPJ varchar(14),"
            " BALANCOCORRENTE date)"),
        QStringLiteral(
            "create table PEDIDOS ("
            " ESTACAO varchar(2) not null,"
            " NPEDIDO integer not null,"
            " DATAPEDIDO date,"
            " NOME varchar(40),"
            " TIPOPEDIDO varchar(10),"
            " RECEBIDOPOR varchar(20),"
            " primary key (ESTACAO, NPEDIDO))"),
        QStringLiteral(
            "create table PAGPEDID ("
            " ESTACAO varchar(2) not null,"
            " NPEDIDO integer not null,"
            " FORMAPAG varchar(30) not null,"
            " VALOR numeric(15,2),"
            " NUMCARTAO varchar(20),"
            " BANDEIRA varchar(20),"
            " NUMPARCELAS integer,"
            " DATAPAGTO date,"
            " VALORPAGO numeric(15,2),"
            " BANCO varchar(30),"
            " AGENCIA varchar(30),"
            " CONTA varchar(15),"
            " TIPOCONTA varchar(15),"
            " NUMCHEQUE varchar(10),"
            " OBS varchar(30),"
            " INFOR1 varchar(30),"
            " INFOR2 varchar(30),"
            " CODPAGPED integer not null primary key,"
            " DATAVENC date)"),
        QStringLiteral(
            "create table FORMASPG ("
            " CODIGOFP integer not null primary key,"
            " TIPO varchar(15),"
            " DESCRICAO varchar(40),"
            " DIAS varchar(250),"
            " QDEPARCELAS integer,"
            " TAXA1 numeric(15,2),"
            " TAXA2 numeric(15,2),"
            " CTABANCO varchar(15),"
            " FORMAPAG varchar(15),"
            " QAUT varchar(1))"),
    };
}

// The interface database's single table has no primary key and keeps totals to eight decimals.
// tabelasDaSuite reads only ddlBancoPrincipal, so tabelasDaSuiteQueFaltam never reports this
// table.
QStringList ddlBancoInterface()
{
    return {
        QStringLiteral(
            "create table PERIODO ("
            " DATAINICIAL date,"
            " DATAFINAL date,"
            " HORAINICIAL time,"
            " HORAFINAL time,"
            " CHAVE varchar(1),"
            " ESTACAO varchar(2),"
            " NPEDIDO integer,"
            " NFORMULA integer,"
            " VALORTOTAL numeric(15,8),"
            " VALORTOTAL2 numeric(15,8))"),
    };
}

QStringList tabelasDaSuite()
{
    // The pattern is built once; it is anchored and case-sensitive and captures the name up to the
    // first non-word character, giving "PLANODECONTAS" from "create table PLANODECONTAS (". A
    // statement not shaped this way adds an empty name.
    static const QRegularExpression criacao(QStringLiteral("^create table (\\w+)"));
    QStringList tabelas;
    for (const QString& comando : ddlBancoPrincipal())
        tabelas << criacao.match(comando).captured(1);
    return tabelas;
}

QStringList tabelasDoBanco(ConexaoFirebird& conexao)
{
    QStringList tabelas;
    for (const QList<QVariant>& linha :
         conexao.consultar(QStringLiteral("select trim(RDB$RELATION_NAME) from RDB$RELATIONS where coalesce(RDB$SYSTEM_FLAG, 0) = 0 "
                                          "and RDB$VIEW_BLR is null order by 1"))
             .linhas)
        tabelas << linha.at(0).toString();
    return tabelas;
}

QStringList tabelasDaSuiteQueFaltam(ConexaoFirebird& conexao)
{
    // The database's tables are read once. The comparison is exact and case-sensitive, and missing
    // names come in ddlBancoPrincipal's order, so an empty result means all eight tables are
    // present.
    const QStringList existentes = tabelasDoBanco(conexao);
    QStringList faltam;
    for (const QString& tabela : tabelasDaSuite())
        if (!existentes.contains(tabela))
            faltam << tabela;
    return faltam;
}

void aplicarEsquema(ConexaoFirebird& conexao, const QStringList& ddl)
{
    // Statements run in list order. If one throws, the statements after it are not run, and the
    // tables already made stay.
    for (const QString& comando : ddl)
        conexao.executar(comando);
}
