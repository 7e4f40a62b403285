/*
 * Builds the data module: two connections, one to the main database and one to the station's
 * interface database, and the client datasets over them, each with its select, update table and
 * key field. The constructor sets display formats and edit masks, then hooks the handlers.
 * After-insert handlers fill a new row's key and defaults, after-post and after-delete handlers
 * write the change at once and re-read the list, and the payables dataset also recomputes its
 * totals. Keys come from a max query on the key column. DataModuleCreate then points the
 * connections at their databases, and IdentificarAreaTrabalho later finds the user's station and
 * repoints the interface connection.
 */
#include "UDM.h"

#include "CaminhoLocal.h"
#include "Chaves.h"
#include "CaminhosSistema.h"
#include "Dialogos.h"
#include "Sistema.h"
#include "TextoSql.h"
#include "ValoresGlobais.h"
#include "Win1252.h"

#include <QFile>

// The module's global instance pointer; it starts null.
TDM* DM = nullptr;

namespace {

// Only the connection's name, its database and its server charset vary between the two
// connections; every other parameter is the same for both. The main connection is given an empty
// charset.
QList<QPair<QString, QString>> parametrosConexao(const QString& nome, const QString& database, const QString& charset)
{
    return {
        {QStringLiteral("ConnectionName"), nome},
        {QStringLiteral("DriverName"), QStringLiteral("Interbase")},
        {QStringLiteral("Database"), database},
        {QStringLiteral("RoleName"), QStringLiteral("RoleName")},
        {QStringLiteral("User_Name"), QStringLiteral("sysdba")},
        {QStringLiteral("Password"), QStringLiteral("chavebase")},
        {QStringLiteral("ServerCharSet"), charset},
        {QStringLiteral("SQLDialect"), QStringLiteral("3")},
        {QStringLiteral("BlobSize"), QStringLiteral("-1")},
        {QStringLiteral("CommitRetain"), QStringLiteral("False")},
        {QStringLiteral("WaitOnLocks"), QStringLiteral("True")},
        {QStringLiteral("Interbase TransIsolation"), QStringLiteral("ReadCommited")},
        {QStringLiteral("ErrorResourceFile"), QString()},
        {QStringLiteral("LocaleCode"), QStringLiteral("0000")},
        {QStringLiteral("Trim Char"), QStringLiteral("False")},
    };
}

// First line of the path file, at most 100 characters; empty when the file is missing.
QString pastaDoClienteBanco()
{
    // The path file is looked for through CaminhoLocal; failing to open it is treated like a
    // missing file.
    QFile arquivo(CaminhoLocal(QLatin1String(ArquivoCaminhoGDS)));
    if (!arquivo.open(QIODevice::ReadOnly))
        return QString();
    QByteArray linha = arquivo.readLine();
    // The loop strips a CR, an LF or both, so a CRLF line ending leaves nothing behind.
    while (linha.endsWith('\n') || linha.endsWith('\r'))
        linha.chop(1);
    // The line is cut to 100 bytes before it is decoded from Windows-1252.
    return deWin1252(linha.left(100));
}

// Each query gives the table's largest key under an alias, and novaChave reads that alias by name.
const QString SqlMaiorPlano = QStringLiteral("Select Max(CodPlanoCT) as MaiorCodPlanoCT from PLANODECONTAS");
const QString SqlMaiorContaPagar = QStringLiteral("Select Max(CODCTAPAGAR) as MaiorCODCTAPAGAR from CTAPAGAR");
const QString SqlMaiorPagamento = QStringLiteral("Select Max(CODPAGPED) as MaiorCODPAGPED from PAGPEDID");

} // namespace

// Every dataset but Periodo is given an update table and a key field. CtaReceber's select joins
// PEDIDOS, yet its update table is PAGPEDID keyed by CODPAGPED.
TDM::TDM(QObject* parent)
    : QObject(parent)
    , SQLConnection1(parametrosConexao(QStringLiteral("IBConnection"), QStringLiteral("C:\\QUINTARA\\Dados\\Quintara.BD"), QString()))
    , SQLConnection2(parametrosConexao(QStringLiteral("Interfac"), QStringLiteral("c:\\quintara\\interfac\\quintara.bd"),
                                       QStringLiteral("win1252")))
    , ContasP(QStringLiteral("ContasP"), SQLConnection1,
              QStringLiteral("select CODCTAPAGAR, CODPLANOCT, DESCRICAO, VALOR, VENCIMENTO, CODBARRA, DATAPAGTO, VALORPAGO, "
                             "SITUACAO, COMPETENCIA, FUNCIONARIO, SITUACAOORIGINAL, OBSERVACOES from CTAPAGAR order by VENCIMENTO"),
              QStringLiteral("CTAPAGAR"), QStringLiteral("CODCTAPAGAR"))
    , PlanoCT(QStringLiteral("PlanoCT"), SQLConnection1,
              QStringLiteral("select CODPLANOCT, GRUPODESP, DESPESA, DATAINICIO, DIAVENCIMENTO, CLASSIFICACAO, VALORMEDIO12MESES, "
                             "SITUACAO, FREQUENCIA, CODFUNCIONARIO, CODFORNECEDOR, OBSERVACOES from PLANODECONTAS order by DIAVENCIMENTO"),
              QStringLiteral("PLANODECONTAS"), QStringLiteral("CODPLANOCT"))
    , DadosCorr(QStringLiteral("DadosCorr"), SQLConnection1, QStringLiteral("select COMPETENCIA from DADOSCORR"),
                QStringLiteral("DADOSCORR"), QStringLiteral("COMPETENCIA"))
    , Usuarios(QStringLiteral("Usuarios"), SQLConnection1,
               QStringLiteral("select USUARIO, CODIGO, SENHA, ACESSO, ARQUIVO, LOGADO, ESTACAO, CONSIST_INICIAL, DEFVIDEOZUK "
                              "from USUARIOS order by USUARIO"),
               QStringLiteral("USUARIOS"), QStringLiteral("USUARIO"))
    , Estacoes(QStringLiteral("Estacoes"), SQLConnection1,
               QStringLiteral("select ESTACAO, DATBASNAM, TIPO, ATCAIXA, ESVAZIAR, EMUSO, CAMINHOREQUISICAO, CAMINHOOM, CAMINHOECF, "
                              "CAMINHOSEQUENCIAL1, CAMINHO2, ROTULO1, ROTULO2, ROTULO3, ROTULO4, ROTULO5, ROTULO6, USUARIO, CNPJ, "
                              "BALANCOCORRENTE from ESTACOES order by ESTACAO"),
               QStringLiteral("ESTACOES"), QStringLiteral("ESTACAO"))
    , PagPedid(QStringLiteral("PagPedid"), SQLConnection1,
               QStringLiteral("select ESTACAO, NPEDIDO, FORMAPAG, VALOR, NUMCARTAO, BANDEIRA, NUMPARCELAS, DATAPAGTO, VALORPAGO, "
                              "BANCO, AGENCIA, CONTA, TIPOCONTA, NUMCHEQUE, OBS, INFOR1, INFOR2, CODPAGPED, DATAVENC from PAGPEDID"),
               QStringLiteral("PAGPEDID"), QStringLiteral("CODPAGPED"))
    , CtaReceber(QStringLiteral("CtaReceber"), SQLConnection1,
                 QStringLiteral("select A.ESTACAO, A.NPEDIDO, A.FORMAPAG, A.VALOR, A.NUMCARTAO, A.BANDEIRA, A.NUMPARCELAS, "
                                "A.DATAPAGTO, A.VALORPAGO, A.BANCO, A.AGENCIA, A.CONTA, A.TIPOCONTA, A.NUMCHEQUE, A.OBS, A.INFOR1, "
                                "A.INFOR2, A.CODPAGPED, A.DATAVENC, B.ESTACAO, B.NPEDIDO, B.DATAPEDIDO, B.NOME, B.TIPOPEDIDO, "
                                "B.RECEBIDOPOR from PAGPEDID A, PEDIDOS B where A.ESTACAO=B.ESTACAO and A.NPEDIDO=B.NPEDIDO "
                                "and B.TIPOPEDIDO='Pedido'"),
                 QStringLiteral("PAGPEDID"), QStringLiteral("CODPAGPED"))
    , FormasPg(QStringLiteral("FormasPg"), SQLConnection1,
               QStringLiteral("select CODIGOFP, TIPO, DESCRICAO, DIAS, QDEPARCELAS, TAXA1, TAXA2, CTABANCO, FORMAPAG, QAUT from FORMASPG"),
               QStringLiteral("FORMASPG"), QStringLiteral("CODIGOFP"))
    , Periodo(QStringLiteral("Periodo"), SQLConnection2,
              QStringLiteral("select DATAINICIAL, DATAFINAL, HORAINICIAL, HORAFINAL, CHAVE, ESTACAO, NPEDIDO, NFORMULA, VALORTOTAL, "
                             "VALORTOTAL2 from PERIODO"))
    , SQLQuery1(SQLConnection1)
{
    // Display formats pair with edit masks; an empty format with a mask, as for DATAINICIO, sets
    // only the mask.
    const QString dinheiroAgrupado = QStringLiteral("##,##0.00");
    const QString dinheiroSimples = QStringLiteral("0.00");
    const QString dataCurta = QStringLiteral("dd/mm/yy");
    const QString mascaraData = QStringLiteral("!99/99/00;1;_");
    ContasP.setFieldFormat(QStringLiteral("VALOR"), dinheiroAgrupado);
    ContasP.setFieldFormat(QStringLiteral("VALORPAGO"), dinheiroAgrupado);
    ContasP.setFieldFormat(QStringLiteral("VENCIMENTO"), dataCurta, mascaraData);
    ContasP.setFieldFormat(QStringLiteral("DATAPAGTO"), dataCurta);
    PlanoCT.setFieldFormat(QStringLiteral("VALORMEDIO12MESES"), dinheiroSimples);
    PlanoCT.setFieldFormat(QStringLiteral("DATAINICIO"), QString(), mascaraData);
    // CtaReceber selects the same PAGPEDID columns as PagPedid, so both get the same formats.
    for (ClientDataSet* pagamentos : {&CtaReceber, &PagPedid}) {
        pagamentos->setFieldFormat(QStringLiteral("VALOR"), dinheiroSimples);
        pagamentos->setFieldFormat(QStringLiteral("VALORPAGO"), dinheiroSimples);
        pagamentos->setFieldFormat(QStringLiteral("DATAPAGTO"), dataCurta, mascaraData);
        pagamentos->setFieldFormat(QStringLiteral("DATAVENC"), dataCurta, mascaraData);
    }
    // DATAPEDIDO comes from PEDIDOS and exists only in CtaReceber's select.
    CtaReceber.setFieldFormat(QStringLiteral("DATAPEDIDO"), dataCurta, mascaraData);
    Periodo.setFieldFormat(QStringLiteral("DATAINICIAL"), dataCurta, mascaraData);
    Periodo.setFieldFormat(QStringLiteral("DATAFINAL"), dataCurta, mascaraData);

    // What names a row when the server refuses its change.
    PlanoCT.setDescriptionField(QStringLiteral("DESPESA"));
    ContasP.setDescriptionField(QStringLiteral("DESCRICAO"));
    CtaReceber.setDescriptionField(QStringLiteral("FORMAPAG"));

    // These fill the key and defaults of a row just inserted, before the user edits it.
    PlanoCT.AfterInsert = [this] { PlanoCTAfterInsert(); };
    ContasP.AfterInsert = [this] { ContasPAfterInsert(); };
    CtaReceber.AfterInsert = [this] { CtaReceberAfterInsert(); };
    // These three datasets write through after each post and each delete. A post re-reads the list
    // while keeping the saved record current; a delete re-reads it plainly.
    for (ClientDataSet* gravado : {&PlanoCT, &DadosCorr, &CtaReceber}) {
        gravado->AfterPost = [this, gravado] { aplicarEAtualizar(*gravado, true); };
        gravado->AfterDelete = [this, gravado] { aplicarEAtualizar(*gravado, false); };
    }
    // Deleting the last payable leaves no row to move to: the totals follow all the same.
    ContasP.AfterDelete = [this] {
        aplicarEAtualizar(ContasP, false);
        if (ContasP.isEmpty())
            AtualizaTotaisPagar();
    };
    // A payable's post is followed by the totals as well.
    ContasP.AfterPost = [this] {
        aplicarEAtualizar(ContasP, true);
        AtualizaTotaisPagar();
    };
    // Every move in the payables list queries the totals again.
    ContasP.AfterScroll = [this] { AtualizaTotaisPagar(); };
    // These are the same max queries the after-insert handlers use, kept on each dataset as its
    // source of a fresh key.
    PlanoCT.keyGenerator = [this] { return novaChave(SqlMaiorPlano, QStringLiteral("MaiorCodPlanoCT")); };
    ContasP.keyGenerator = [this] { return novaChave(SqlMaiorContaPagar, QStringLiteral("MaiorCODCTAPAGAR")); };
    CtaReceber.keyGenerator = [this] { return novaChave(SqlMaiorPagamento, QStringLiteral("MaiorCODPAGPED")); };

    // It runs last, after every dataset and handler is in place.
    DataModuleCreate();
}

TDM::~TDM() = default;

void TDM::DataModuleCreate()
{
    // With no path file, the client library stays as the connection has it.
    QString pasta = pastaDoClienteBanco();
    if (!pasta.isEmpty()) {
        // The backslash is added only when missing, so a folder given with or without a trailing
        // one yields the same library path.
        if (!pasta.endsWith(QLatin1Char('\\')))
            pasta += QLatin1Char('\\');
        SQLConnection1.definirBibliotecaFornecedor(pasta + QStringLiteral("GDS32.DLL"));
    }
    SQLConnection1.desconectar();
    SQLConnection1.definirParametro(QStringLiteral("DataBase"), databaseBancoPrincipal(IPServidorCentral));
    // EstacaoUsuario may still be empty here; IdentificarAreaTrabalho sets the interface database
    // again once the station is known.
    SQLConnection2.definirParametro(QStringLiteral("DataBase"), databaseBancoInterface(IPServidorCentral, EstacaoUsuario));
}

// Runs the max query and derives the next key from the largest value through chaveSeguinte.
int TDM::novaChave(const QString& sql, const QString& campo)
{
    // A failing query goes back to the operation that inserted; a field that cannot be read
    // gives the key 1.
    const ResultadoConsulta resultado = SQLQuery1.abrir(sql);
    const int coluna = resultado.indiceColuna(campo);
    if (coluna < 0 || resultado.linhas.isEmpty())
        return 1;
    const QVariant maior = resultado.linhas.at(0).at(coluna);
    bool ok = true;
    // A NULL maximum, as on an empty table, skips the numeric check and reaches chaveSeguinte as
    // an invalid QVariant. A non-numeric value gives 1.
    if (maior.isValid())
        maior.toLongLong(&ok);
    return ok ? chaveSeguinte(maior) : 1;
}

// Sends the dataset's pending changes, then raises the refusal of the last change, if any. The
// list is re-read only when nothing stays pending.
void TDM::aplicarEAtualizar(ClientDataSet& dataset, bool naLinhaGravada)
{
    dataset.applyUpdates(-1);
    // A refused change stays pending: the user corrects it or cancels it. Only the row just
    // posted or deleted reports its refusal here; a change refused earlier keeps waiting, and
    // the list is not re-read over it.
    if (const auto recusa = dataset.lastChangeRefusal())
        throw *recusa;
    // Re-reading with changes still pending would lay the server's rows over them.
    if (dataset.changeCount() > 0)
        return;
    // After a post the saved record can be found again; after a delete it is gone, so the list is
    // simply re-read.
    if (naLinhaGravada)
        dataset.refreshKeepingRecord();
    else
        dataset.refresh();
}

// Writes the competência into the current row of DADOSCORR. The post fires DadosCorr's AfterPost,
// which sends the change and raises the server's refusal here.
void TDM::GravarCompetencia(const QString& competencia)
{
    try {
        DadosCorr.open();
        DadosCorr.edit();
        DadosCorr.setValue(QStringLiteral("COMPETENCIA"), competencia);
        DadosCorr.post();
        DadosCorr.close();
    } catch (...) {
        // Nothing of the refused month stays behind for the next reading: the edit, then the
        // change the server refused, are dropped.
        if (DadosCorr.active()) {
            DadosCorr.cancel();
            if (DadosCorr.changeCount() > 0)
                DadosCorr.cancel();
            // Closing leaves nothing open, so the next open reads the server's row afresh.
            DadosCorr.close();
        }
        // The caller still receives the original failure.
        throw;
    }
}

// The unit of work runs on the main connection.
UnidadeTrabalho TDM::unidadeDeTrabalho()
{
    return UnidadeTrabalho(SQLConnection1);
}

void TDM::PlanoCTAfterInsert()
{
    // The key is drawn outside the guarded step, so a failing max query still reaches the
    // operation that inserted.
    const int chave = novaChave(SqlMaiorPlano, QStringLiteral("MaiorCodPlanoCT"));
    // One guarded step: a failure skips the rest of it, silently.
    try {
        PlanoCT.setValue(QStringLiteral("CODPLANOCT"), chave);
        PlanoCT.setValue(QStringLiteral("CLASSIFICACAO"), QStringLiteral("A pagar"));
        PlanoCT.setValue(QStringLiteral("SITUACAO"), QStringLiteral("Aguardar atualização"));
        PlanoCT.setValue(QStringLiteral("FREQUENCIA"), QStringLiteral("Mensal"));
        PlanoCT.setText(QStringLiteral("DATAINICIO"), QStringLiteral("01/01/14"));
        // The signal goes out only when every value above was set.
        emit planoInserido();
    } catch (const std::exception&) {
    }
}

void TDM::ContasPAfterInsert()
{
    ContasP.setValue(QStringLiteral("CODCTAPAGAR"), novaChave(SqlMaiorContaPagar, QStringLiteral("MaiorCODCTAPAGAR")));
    // The new payable takes the current global competência's text.
    ContasP.setValue(QStringLiteral("COMPETENCIA"), Competencia.texto());
}

void TDM::CtaReceberAfterInsert()
{
    CtaReceber.setValue(QStringLiteral("CODPAGPED"), novaChave(SqlMaiorPagamento, QStringLiteral("MaiorCODPAGPED")));
}

void TDM::AtualizaTotaisPagar()
{
    // Only the first ten characters of the competência text are passed; one that is not a month
    // gives default totals.
    emit totaisPagar(calcularTotaisPagar(SQLConnection1.conexao(), Competencia.texto().left(10)));
}

QString TDM::NomeUsuarioWindows() const
{
    // The system call fills a buffer of 50 characters; a longer name does not fit and gives none.
    const QString nome = nomeUsuarioSistema();
    // A name of 49 characters is returned; one of 50 or more gives an empty text.
    return nome.size() < 50 ? nome : QString();
}

QString TDM::IdentificarAreaTrabalho()
{
    // The station is cleared first, so a failed identification leaves none, and the interface
    // database is then left as it was.
    EstacaoUsuario = QString();
    QString areaDeTrabalho;
    // The server's upper() also folds accented letters (José is JOSÉ): the name is folded there
    // too, so that both sides of the comparison are folded alike.
    const ResultadoConsulta dobrado = SQLConnection1.conexao().consultar(
        QStringLiteral("select upper(cast(? as varchar(60) character set WIN1252)) from RDB$DATABASE"), {NomeUsuario.texto()});
    // A select from RDB$DATABASE gives exactly one row, so row 0 is there.
    const QString nome = dobrado.linhas.at(0).at(0).toString();
    const FecharAoSair fechar(Estacoes);
    // The folded name goes in as a quoted literal, so a quote inside the name cannot end it. Only
    // the first row found is looked at below.
    Estacoes.requery(QStringLiteral("Select ESTACAO, DATBASNAM, TIPO, ATCAIXA, ESVAZIAR, EMUSO, CAMINHOREQUISICAO, CAMINHOOM, "
                                    "CAMINHOECF, CAMINHOSEQUENCIAL1, CAMINHO2, ROTULO1, ROTULO2, ROTULO3, ROTULO4, ROTULO5, "
                                    "ROTULO6, USUARIO, CNPJ, BALANCOCORRENTE  from ESTACOES where upper(USUARIO) = ")
                     + entreAspas(nome));
    // An empty result, or a first row whose user differs from the folded name once both sides are
    // upper-cased here, counts as no station.
    if (Estacoes.isEmpty() || Estacoes.value(QStringLiteral("USUARIO")).toString().toUpper() != nome.toUpper()) {
        // The message's lines are separated by carriage returns.
        const QString cr(QLatin1Char('\r'));
        Dialogos::atual().mensagem(
            QStringLiteral("Não foi possível selecionar uma área de trabalho para o usuário \"") + NomeUsuario.texto()
            + QStringLiteral("\". ") + cr + cr + QStringLiteral("Causas prováveis: ") + cr + cr
            + QStringLiteral("  1) Na tabela \"Estacoes.db\" não foi incluída uma estação para o usuário \"") + NomeUsuario.texto()
            + QStringLiteral("\".") + cr
            + QStringLiteral("     Obs: Criar também a área de trabalho física (pasta C:\\Quintara\\InterfacXX) para este usuário.")
            + cr + QStringLiteral("  --> Favor contactar o suporte técnico da ZUK SISTEMAS <--"));
    } else {
        // The station is the first two characters of ESTACAO.
        EstacaoUsuario = Estacoes.value(QStringLiteral("ESTACAO")).toString().left(2);
        areaDeTrabalho = Estacoes.value(QStringLiteral("DATBASNAM")).toString();
        // The station is known now: the interface database's string names its folder.
        SQLConnection2.definirParametro(QStringLiteral("DataBase"), databaseBancoInterface(IPServidorCentral, EstacaoUsuario));
    }
    // This is empty when no station was found.
    return areaDeTrabalho;
}
