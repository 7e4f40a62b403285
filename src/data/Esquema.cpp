#include "Esquema.h"

#include "ConexaoFirebird.h"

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
        // A new row's key is max()+1: a descending index makes that a lookup, not a scan.
        QStringLiteral("create descending index PLANODECONTAS_CODIGO_DESC on PLANODECONTAS (CODPLANOCT)"),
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
        QStringLiteral("create descending index CTAPAGAR_CODIGO_DESC on CTAPAGAR (CODCTAPAGAR)"),
        // The month's totals, listings and the cash-flow forecast range over these.
        QStringLiteral("create index CTAPAGAR_COMPETENCIA on CTAPAGAR (COMPETENCIA)"),
        QStringLiteral("create index CTAPAGAR_VENCIMENTO on CTAPAGAR (VENCIMENTO)"),
        QStringLiteral("create index CTAPAGAR_DATAPAGTO on CTAPAGAR (DATAPAGTO)"),
        QStringLiteral("create index CTAPAGAR_PLANO on CTAPAGAR (CODPLANOCT, COMPETENCIA)"),
        // One payable per chart row and competência, also when two stations generate a month at
        // the same moment; manual payables (code 0) are NULL here, and NULLs do not collide.
        QStringLiteral("create unique index CTAPAGAR_PLANO_COMPETENCIA on CTAPAGAR computed by "
                       "(iif(CODPLANOCT = 0, null, CODPLANOCT || '|' || COMPETENCIA))"),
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
        QStringLiteral("create index PAGPEDID_PEDIDO on PAGPEDID (ESTACAO, NPEDIDO)"),
        QStringLiteral("create descending index PAGPEDID_CODIGO_DESC on PAGPEDID (CODPAGPED)"),
        // The receivables' stamps and filters and the forecast range over these.
        QStringLiteral("create index PAGPEDID_INFOR1 on PAGPEDID (INFOR1)"),
        QStringLiteral("create index PAGPEDID_DATAVENC on PAGPEDID (DATAVENC)"),
        QStringLiteral("create index PAGPEDID_DATAPAGTO on PAGPEDID (DATAPAGTO)"),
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
        QStringLiteral("create index FORMASPG_DESCRICAO on FORMASPG (DESCRICAO)"),
    };
}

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

void aplicarEsquema(ConexaoFirebird& conexao, const QStringList& ddl)
{
    // Each statement commits on its own: a table must exist before its indexes are made.
    for (const QString& comando : ddl)
        conexao.executar(comando);
}
