// The bank statement window over a real database: an OFX file imported through the file dialog
// after its preview, each line proposed as what it is in the shop's records, the same file refused,
// an overlapping one adding only what is new, and confirming then undoing.
#include "AmbienteTeste.h"
#include "ArquivoTeste.h"
#include "DialogoPreviaBancaria.h"
#include "GradeTeste.h"
#include "JanelaTeste.h"
#include "SaidasDaJanela.h"
#include "UnitExtratoBancario.h"

#include <QComboBox>
#include <QFile>
#include <QLabel>
#include <QPushButton>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTimer>

namespace {

const QStringList Registros = {
    QStringLiteral("insert into CTAPAGAR (CODCTAPAGAR, CODPLANOCT, DESCRICAO, VALOR, VENCIMENTO, SITUACAO, COMPETENCIA)"
                   " values (1, 0, 'Aluguel D''Ávila', 1500, '2027-03-10', 'A pagar', '03/2027')"),
    QStringLiteral("insert into CTAPAGAR (CODCTAPAGAR, CODPLANOCT, DESCRICAO, VALOR, VENCIMENTO, DATAPAGTO, VALORPAGO, SITUACAO, COMPETENCIA)"
                   " values (2, 0, 'Energia', 320.45, '2027-03-12', '2027-03-12', 320.45, 'Pago', '03/2027')"),
    QStringLiteral("insert into FORMASPG (CODIGOFP, DESCRICAO, DIAS, QDEPARCELAS, TAXA1, QAUT) values (1, 'DINHEIRO', '0', 0, 0, '')"),
    QStringLiteral("insert into PEDIDOS (ESTACAO, NPEDIDO, DATAPEDIDO, TIPOPEDIDO) values ('01', 1, '2027-03-15', 'Pedido')"),
    QStringLiteral("insert into PAGPEDID (CODPAGPED, ESTACAO, NPEDIDO, FORMAPAG, VALOR, DATAVENC, DATAPAGTO, VALORPAGO, INFOR1)"
                   " values (1, '01', 1, 'DINHEIRO', 80, '2027-03-15', '2027-03-15', 80, '03/2027')"),
};

QByteArray transacao(const char* fitid, const char* data, const char* valor, const char* nome)
{
    return QByteArray("<STMTTRN>\r\n<TRNTYPE>OTHER\r\n<DTPOSTED>") + data + "120000[-3:BRT]\r\n<TRNAMT>" + valor + "\r\n<FITID>" + fitid
           + "\r\n<NAME>" + nome + "\r\n</STMTTRN>\r\n";
}

QByteArray ofx(const QByteArray& transacoes, const char* saldo)
{
    return QByteArray("OFXHEADER:100\r\nDATA:OFXSGML\r\nVERSION:102\r\nSECURITY:NONE\r\nENCODING:USASCII\r\nCHARSET:1252\r\n"
                      "COMPRESSION:NONE\r\nOLDFILEUID:NONE\r\nNEWFILEUID:NONE\r\n\r\n<OFX>\r\n<BANKMSGSRSV1>\r\n<STMTTRNRS>\r\n<TRNUID>1\r\n"
                      "<STMTRS>\r\n<CURDEF>BRL\r\n<BANKACCTFROM>\r\n<BANKID>001\r\n<BRANCHID>1234\r\n<ACCTID>56789-0\r\n<ACCTTYPE>CHECKING\r\n"
                      "</BANKACCTFROM>\r\n<BANKTRANLIST>\r\n<DTSTART>20270301\r\n<DTEND>20270331\r\n")
           + transacoes + "</BANKTRANLIST>\r\n<LEDGERBAL>\r\n<BALAMT>" + saldo
           + "\r\n<DTASOF>20270331\r\n</LEDGERBAL>\r\n</STMTRS>\r\n</STMTTRNRS>\r\n</BANKMSGSRSV1>\r\n</OFX>\r\n";
}

// The bank's March: the rent paid a day after its due date, the electricity already settled, the
// cash deposited, and a fee the shop has no record of.
const QByteArray Marco = ofx(transacao("A1", "20270311", "-1500.00", "PAGTO ALUGUEL") + transacao("A2", "20270312", "-320,45", "ENERGIA")
                                 + transacao("A3", "20270315", "80.00", "DEPOSITO DINHEIRO")
                                 + transacao("A4", "20270320", "-9.99", "TARIFA <b>'; drop table CTAPAGAR"),
                             "1234.56");

struct Janela : JanelaTeste<TFormExtratoBancario>
{
    Janela() : JanelaTeste(Registros, QStringLiteral("03/2027")) { NomeUsuario = QStringLiteral("RITA"); }

    QString arquivo(const char* nome, const QByteArray& conteudo)
    {
        const QString caminho = pasta.filePath(QLatin1String(nome));
        gravarArquivo(caminho, conteudo);
        return caminho;
    }

    // Imports the file through the window: the preview's situations are read, then it is
    // accepted (or cancelled).
    QStringList importar(const QString& caminho, bool aceitar = true)
    {
        QStringList previa;
        dialogos.arquivosEscolhidos << caminho;
        QTimer::singleShot(0, [&] {
            auto* d = qobject_cast<DialogoPreviaBancaria*>(QApplication::activeModalWidget());
            if (!d)
                return;
            for (int i = 0; i < d->TabelaPrevia->rowCount(); ++i)
                previa << d->TabelaPrevia->item(i, 0)->text() + QLatin1Char('|') + d->TabelaPrevia->item(i, 3)->text();
            aceitar ? d->accept() : d->reject();
        });
        janela->BotaoImportar->click();
        return previa;
    }

    QStringList linhas() { return linhasDoDataset(janela->Linhas, {"VALOR", "CORRESPONDENCIA", "PAR", "SITUACAO"}); }

    QStringList contas()
    {
        QStringList t;
        for (const auto& l : banco.conectar()->consultar(QStringLiteral("select * from CTAPAGAR order by 1")).linhas) {
            QStringList v;
            for (const QVariant& x : l)
                v << (x.isNull() ? QStringLiteral("<null>") : x.metaType() == QMetaType::fromType<Dinheiro>() ? x.value<Dinheiro>().formatado(true) : x.toString());
            t << v.join(QLatin1Char('|'));
        }
        return t;
    }

    int lancamentosGravados()
    {
        return banco.conectar()->consultar(QStringLiteral("select count(*) from LANCAMENTOSBANCARIOS")).linhas.at(0).at(0).toInt();
    }

    QTemporaryDir pasta;
};

const QStringList Propostas = {
    "-1.500,00|Conta a pagar em aberto|Aluguel D'Ávila|Proposta",
    "-320,45|Conta a pagar quitada|Energia|Proposta",
    "80,00|Recebimento manual|DINHEIRO|Proposta",
    "-9,99|Sem correspondência||",
};

} // namespace

class TesteExtratoBancario : public QObject
{
    Q_OBJECT
private slots:
    void importarEPropor();
    void sobreposicaoECancelamento();
    void arquivoRecusado_data();
    void arquivoRecusado();
    void confirmarEDesfazer();
    void listagemEPlanilha();
    void formasDosBancos();
};

void TesteExtratoBancario::importarEPropor()
{
    Janela j;
    QVERIFY(j.ativa());
    QCOMPARE(j.importar(j.arquivo("marco.ofx", Marco)), (QStringList{"Novo|-1.500,00", "Novo|-320,45", "Novo|80,00", "Novo|-9,99"}));
    QCOMPARE(j.dialogos.textos, QStringList{"Extrato marco.ofx importado: 4 lançamento(s) novo(s), 0 já importado(s), 0 repetido(s) no arquivo."});
    QCOMPARE(j.linhas(), Propostas);
    QVERIFY2(j.janela->LabelSaldo->text().contains(QStringLiteral("001 1234 56789-0: 1.234,56 em 31/03/2027")),
             qPrintable(j.janela->LabelSaldo->text()));
    // Hostile text is kept as text.
    QCOMPARE(j.janela->Linhas.valueAt(3, j.janela->Linhas.fieldIndex(QStringLiteral("NOME"))).toString(),
             QStringLiteral("TARIFA <b>'; drop table CTAPAGAR"));

    // The same file again: refused before any preview, naming the first import.
    j.dialogos.textos.clear();
    QCOMPARE(j.importar(j.arquivo("de-novo.ofx", Marco)), QStringList());
    QCOMPARE(j.dialogos.textos.size(), 1);
    QVERIFY2(j.dialogos.textos.at(0).startsWith(QStringLiteral("Este extrato já foi importado em ")), qPrintable(j.dialogos.textos.at(0)));
    QCOMPARE(j.lancamentosGravados(), 4);
}

// A statement overlapping the one imported adds only what is new; a cancelled preview stores
// nothing.
void TesteExtratoBancario::sobreposicaoECancelamento()
{
    Janela j;
    QVERIFY(j.ativa());
    j.importar(j.arquivo("marco.ofx", Marco));
    const QByteArray fimDoMes = ofx(transacao("A3", "20270315", "80.00", "DEPOSITO DINHEIRO") + transacao("A4", "20270320", "-9.99", "TARIFA")
                                        + transacao("A4", "20270321", "-19.99", "TARIFA") + transacao("A5", "20270330", "-45.00", "TARIFA DOC"),
                                    "1189.56");
    QCOMPARE(j.importar(j.arquivo("fim.ofx", fimDoMes), false),
             (QStringList{"Já importado|80,00", "Já importado|-9,99", "Em conflito|-19,99", "Novo|-45,00"}));
    QCOMPARE(j.lancamentosGravados(), 4);
    j.dialogos.textos.clear();
    j.importar(j.arquivo("fim.ofx", fimDoMes));
    QCOMPARE(j.dialogos.textos, QStringList{"Extrato fim.ofx importado: 2 lançamento(s) novo(s), 2 já importado(s), 0 repetido(s) no arquivo."});
    QCOMPARE(j.lancamentosGravados(), 6);
    QCOMPARE(j.linhas().size(), 6);
}

void TesteExtratoBancario::arquivoRecusado_data()
{
    QTest::addColumn<QByteArray>("conteudo");
    QTest::addColumn<QString>("trecho");
    QTest::newRow("não é OFX") << QByteArray("Data;Valor\r\n01/03/2027;10,00\r\n") << "";
    QTest::newRow("cortado") << Marco.left(Marco.size() / 2) << "Linha";
    QByteArray semValor = Marco;
    semValor.replace("<TRNAMT>-320,45\r\n", "");
    QTest::newRow("lançamento sem valor") << semValor << "Linha";
    QByteArray dataRuim = Marco;
    dataRuim.replace("20270315120000", "20270230120000");
    QTest::newRow("data que não existe") << dataRuim << "Linha";
}

// A file the reader refuses is named with the reason; nothing is stored.
void TesteExtratoBancario::arquivoRecusado()
{
    QFETCH(QByteArray, conteudo);
    QFETCH(QString, trecho);
    Janela j;
    QVERIFY(j.ativa());
    QCOMPARE(j.importar(j.arquivo("ruim.ofx", conteudo)), QStringList());
    QCOMPARE(j.dialogos.textos.size(), 1);
    QVERIFY2(j.dialogos.textos.at(0).startsWith(QStringLiteral("O extrato ruim.ofx não foi importado; nada foi gravado.\n") + trecho),
             qPrintable(j.dialogos.textos.at(0)));
    QCOMPARE(j.lancamentosGravados(), 0);
}

// Confirming settles the open payable with the bank's day and amount and links the rest; undoing
// brings every payable back as it was.
void TesteExtratoBancario::confirmarEDesfazer()
{
    Janela j;
    QVERIFY(j.ativa());
    j.importar(j.arquivo("marco.ofx", Marco));
    const QStringList antes = j.contas();
    j.dialogos.textos.clear();
    j.janela->BotaoConfirmar->click();
    QCOMPARE(j.dialogos.textos.last(), QStringLiteral("3 correspondência(s) confirmada(s)."));
    QCOMPARE(j.contas().at(0), QStringLiteral("1|0|Aluguel D'Ávila|1.500,00|2027-03-10|<null>|2027-03-11|1.500,00|Pago|03/2027|<null>|A pagar|<null>"));
    QCOMPARE(j.contas().at(1), antes.at(1));
    QStringList confirmadas;
    for (const QString& l : Propostas)
        confirmadas << QString(l).replace(QStringLiteral("|Proposta"), QStringLiteral("|Confirmada"));
    // A confirmed line names the row it answers by its code.
    confirmadas[0] = QStringLiteral("-1.500,00|Conta a pagar em aberto|Código 1|Confirmada");
    confirmadas[1] = QStringLiteral("-320,45|Conta a pagar quitada|Código 2|Confirmada");
    confirmadas[2] = QStringLiteral("80,00|Recebimento manual|Código 1|Confirmada");
    QCOMPARE(j.linhas(), confirmadas);

    j.dialogos.textos.clear();
    j.janela->BotaoDesfazer->click();
    QCOMPARE(j.dialogos.textos.last(), QStringLiteral("3 confirmação(ões) desfeita(s)."));
    QCOMPARE(j.contas(), antes);
    QCOMPARE(j.linhas(), Propostas);
}

// The listing and the spreadsheet carry the lines as the grid shows them.
void TesteExtratoBancario::listagemEPlanilha()
{
    AmbienteTeste ambiente;
    Janela j;
    QVERIFY(j.ativa());
    j.importar(j.arquivo("marco.ofx", Marco));
    const SaidasDaJanela saidas = imprimirEExportar(j.janela->BitBtn13, j.janela->btn1, j.dialogos, j.pasta.path());
    QCOMPARE(saidas.paginas.size(), 1);
    for (const char* trecho : {"Extrato Bancário - Mês: 03/2027", "PAGTO ALUGUEL", "-1.500,00", "Conta a pagar em aberto", "Sem correspondência"})
        QVERIFY2(saidas.paginas.first().contains(QString::fromUtf8(trecho)), qPrintable(saidas.paginas.first()));
    QCOMPARE(saidas.mensagens, QStringList{"Procedimento concluído com sucesso!"});
    const PlanilhaLida& lida = saidas.planilha;
    QCOMPARE(lida.erro, QString());
    QCOMPARE(lida.celula(0, 0).valor, QStringLiteral("Data"));
    QCOMPARE(lida.celula(1, 1).tipo + QLatin1Char(':') + lida.celula(1, 1).valor, QStringLiteral("numero:-1500"));
    QCOMPARE(lida.celula(4, 2).valor, QStringLiteral("TARIFA <b>'; drop table CTAPAGAR"));
}

// Statements in the forms the banks really send go in without a line lost or doubled: the same
// month as OFX 2.x in UTF-8, then with the account twice in one file beside another account, with a
// decimal comma, "BRC", an empty balance and the time zone left out; each line is stored once.
void TesteExtratoBancario::formasDosBancos()
{
    Janela j;
    QVERIFY(j.ativa());
    QByteArray xml = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<?OFX OFXHEADER=\"200\" VERSION=\"211\" SECURITY=\"NONE\"?>\n"
                     + Marco.mid(Marco.indexOf("<OFX>"));
    for (const char* folha : {"TRNUID", "CURDEF", "BANKID", "BRANCHID", "ACCTID", "ACCTTYPE", "DTSTART", "DTEND", "TRNTYPE", "DTPOSTED", "TRNAMT",
                              "FITID", "NAME", "BALAMT", "DTASOF"}) {
        // The 2.x form closes every leaf.
        const QByteArray abre = QByteArray("<") + folha + ">";
        qsizetype i = 0;
        while ((i = xml.indexOf(abre, i)) >= 0) {
            const qsizetype fim = xml.indexOf("\r\n", i);
            xml.insert(fim, QByteArray("</") + folha + ">");
            i = fim;
        }
    }
    xml.replace("TARIFA <b>'; drop table CTAPAGAR", "TARIFA &lt;b&gt;'; drop table CTAPAGAR");
    j.importar(j.arquivo("marco.xml.ofx", xml));
    QCOMPARE(j.dialogos.textos.last(), QStringLiteral("Extrato marco.xml.ofx importado: 4 lançamento(s) novo(s), 0 já importado(s), 0 repetido(s) no arquivo."));
    QCOMPARE(j.lancamentosGravados(), 4);

    // The same account again beside a second one, the bank's quirks on the second.
    const QByteArray conta = Marco.mid(Marco.indexOf("<STMTTRNRS>"), Marco.indexOf("</BANKMSGSRSV1>") - Marco.indexOf("<STMTTRNRS>"));
    QByteArray outra = conta;
    outra.replace("<ACCTID>56789-0", "<ACCTID>99999-9").replace("<CURDEF>BRL", "<CURDEF>BRC").replace("-1500.00", "-1500,00");
    outra.replace("<BALAMT>1234.56", "<BALAMT>").replace("120000[-3:BRT]", "120000").replace("<BRANCHID>1234\r\n", "");
    QByteArray duas = Marco;
    duas.insert(duas.indexOf("</BANKMSGSRSV1>"), outra);
    duas.replace("<TRNUID>1", "<TRNUID>2");
    QCOMPARE(j.importar(j.arquivo("duas.ofx", duas)).count(QStringLiteral("Novo|-1.500,00")), 1);
    QCOMPARE(j.dialogos.textos.last(), QStringLiteral("Extrato duas.ofx importado: 4 lançamento(s) novo(s), 4 já importado(s), 0 repetido(s) no arquivo."));
    QCOMPARE(j.lancamentosGravados(), 8);
    QCOMPARE(j.linhas().size(), 8);
    escolherNoCombo(j.janela->ComboConta, QStringLiteral("001 99999-9"));
    QCOMPARE(j.linhas().size(), 4);
    QCOMPARE(j.linhas().first(), QStringLiteral("-1.500,00|Sem correspondência||"));
}

QTEST_MAIN(TesteExtratoBancario)
#include "tst_extratobancario.moc"
