// Hostile text in every free-text field and filter value: quotes, semicolons, comment marks,
// texts longer than the columns, accents, characters the databases' code page lacks, NUL, line
// breaks and tabs. Nothing may run as SQL (a canary table survives), nothing may crash, and
// nothing may be stored cut or altered without the user seeing it: what the cell shows is what
// the server holds, or the user is told why it was refused.
#include "DBEdit.h"
#include "JanelaTeste.h"
#include "UnitCtaPagar.h"
#include "UnitCtaReceber.h"
#include "UnitPlanoCT.h"
#include "ValoresGlobais.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QLineEdit>
#include <QPushButton>
#include <QWidget>
#include <QTest>

#include <functional>

namespace {

const QString Canario = QStringLiteral("create table CANARIO (VIVO integer)");

// The rows a test prepares, after a canary table that any SQL run from a text would drop.
QStringList comCanario(const QStringList& preparo)
{
    return QStringList{Canario, QStringLiteral("insert into CANARIO values (1)")} + preparo;
}

QString longo(int n)
{
    return QString(n, QLatin1Char('x')) + QStringLiteral("ção");
}

int canariosVivos(const BancoTeste& banco)
{
    return banco.conectar()->consultar(QStringLiteral("select count(*) from CANARIO")).linhas.at(0).at(0).toInt();
}

} // namespace

class TesteEntradas : public QObject
{
    Q_OBJECT
private slots:
    void textosHostis_data();
    void celulasDoPlano_data() { textosHostis_data(); }
    void celulasDoPlano();
    void celulasDoContasAPagar_data() { textosHostis_data(); }
    void celulasDoContasAPagar();
    void painelNovaDespesa_data() { textosHostis_data(); }
    void painelNovaDespesa();
    void filtrosDoContasAReceber_data() { textosHostis_data(); }
    void filtrosDoContasAReceber();
};

void TesteEntradas::textosHostis_data()
{
    QTest::addColumn<QString>("texto");
    QTest::newRow("aspas") << QStringLiteral("D'Ávila \"O'Brien\" ''");
    QTest::newRow("comando encaixado") << QStringLiteral("x'; drop table CANARIO; --");
    QTest::newRow("comentário") << QStringLiteral("a -- b /* c */ d");
    QTest::newRow("ponto e vírgula") << QStringLiteral("a;b;commit;");
    QTest::newRow("mais longo que a coluna") << longo(300);
    QTest::newRow("acentos") << QStringLiteral("Água ÇÃO ñ ü €");
    QTest::newRow("emoji") << QStringLiteral("Luz 💡");
    QTest::newRow("CJK") << QStringLiteral("電気代");
    // Cut at the width of a 30-character column, half of the emoji would stay.
    QTest::newRow("emoji no limite da coluna") << QString(29, QLatin1Char('x')) + QStringLiteral("💡");
    QTest::newRow("NUL") << QStringLiteral("ab") + QChar(0) + QStringLiteral("cd");
    QTest::newRow("quebras de linha e tab") << QStringLiteral("a\r\nb\nc\td");
}

// Pastes the text into the cells of the first row (F2, paste, Enter), then closes the window,
// which posts the row. What the server holds must be what the cells showed; or, refused, nothing
// changed, the window is still open and the user was told why.
void colarNasCelulasEFechar(QWidget& janela, DBGrid& grade, const QList<int>& colunas, const QString& texto,
                            const std::function<QStringList()>& gravado, const DialogosGravados& dialogos)
{
    const QStringList antes = gravado();
    QStringList mostrados;
    for (const int coluna : colunas) {
        grade.setCurrentIndex(grade.model()->index(0, coluna));
        QTest::keyClick(&grade, Qt::Key_F2);
        auto* editor = qobject_cast<QLineEdit*>(grade.indexWidget(grade.currentIndex()));
        QVERIFY(editor);
        QApplication::clipboard()->setText(texto);
        editor->selectAll();
        QTest::keyClick(editor, Qt::Key_V, Qt::ControlModifier);
        mostrados << editor->text();
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    }
    janela.close();
    if (dialogos.textos.isEmpty()) {
        QCOMPARE(gravado(), mostrados);
    } else {
        QCOMPARE(gravado(), antes);
        QVERIFY(janela.isVisible());
        QVERIFY2(dialogos.textos.first().contains(QStringLiteral("não aceita")), qPrintable(dialogos.textos.first()));
    }
}

QStringList linhaNoServidor(const BancoTeste& banco, const QString& sql)
{
    const ResultadoConsulta resultado = banco.conectar()->consultar(sql);
    QStringList valores;
    for (const QVariant& v : resultado.linhas.at(0))
        valores << v.toString();
    return valores;
}

void TesteEntradas::celulasDoPlano()
{
    QFETCH(QString, texto);
    JanelaTeste<TFormPlanoCT> j(
        comCanario({QStringLiteral("insert into PLANODECONTAS (CODPLANOCT, DESPESA, OBSERVACOES) values (1, 'Aluguel', 'nada')")}),
        QStringLiteral("03/2024"));
    QVERIFY(j.ativa());
    // Description and remarks.
    colarNasCelulasEFechar(*j.janela, j.grade(), {2, 8}, texto,
                           [&] { return linhaNoServidor(j.banco, QStringLiteral("select DESPESA, OBSERVACOES from PLANODECONTAS")); },
                           j.dialogos);
    QCOMPARE(canariosVivos(j.banco), 1);
}

void TesteEntradas::celulasDoContasAPagar()
{
    QFETCH(QString, texto);
    JanelaTeste<TFormCtaPagar> j(
        comCanario({QStringLiteral("insert into CTAPAGAR (CODCTAPAGAR, CODPLANOCT, DESCRICAO, OBSERVACOES, VALOR, VENCIMENTO, COMPETENCIA) "
                                   "values (1, 0, 'Aluguel', 'nada', 100, '2024-03-10', '03/2024')")}),
        QStringLiteral("03/2024"));
    QVERIFY(j.ativa());
    // Description and remarks.
    colarNasCelulasEFechar(*j.janela, j.grade(), {1, 6}, texto,
                           [&] { return linhaNoServidor(j.banco, QStringLiteral("select DESCRICAO, OBSERVACOES from CTAPAGAR")); },
                           j.dialogos);
    QCOMPARE(canariosVivos(j.banco), 1);
}

void TesteEntradas::painelNovaDespesa()
{
    QFETCH(QString, texto);
    JanelaTeste<TFormCtaPagar> j(comCanario({}), QStringLiteral("03/2024"));
    QVERIFY(j.ativa());
    TFormCtaPagar& janela = *j.janela;
    janela.BitBtn7->click();
    // Pasted into the description and the remarks: each box keeps what fits its column.
    QApplication::clipboard()->setText(texto);
    for (DBEdit* caixa : {janela.DBEdit1, janela.DBEdit6}) {
        caixa->setFocus();
        QTest::keyClick(caixa, Qt::Key_V, Qt::ControlModifier);
    }
    const QStringList mostrados{janela.DBEdit1->text(), janela.DBEdit6->text()};
    janela.BitBtn8->click();
    const auto linhas = j.banco.conectar()->consultar(QStringLiteral("select DESCRICAO, OBSERVACOES from CTAPAGAR")).linhas;
    if (j.dialogos.textos.isEmpty()) {
        QCOMPARE(linhas.size(), 1);
        QCOMPARE((QStringList{linhas.at(0).at(0).toString(), linhas.at(0).at(1).toString()}), mostrados);
    } else {
        // Refused: nothing stored, the panel still open with what was typed, and the reason.
        QVERIFY(linhas.isEmpty());
        QVERIFY(janela.Painel_Incluir_Despesa->isVisible());
        QCOMPARE(janela.DBEdit1->text(), mostrados.at(0));
        QVERIFY2(j.dialogos.textos.first().contains(QStringLiteral("não aceita")), qPrintable(j.dialogos.textos.first()));
    }
    QCOMPARE(canariosVivos(j.banco), 1);
}

void TesteEntradas::filtrosDoContasAReceber()
{
    QFETCH(QString, texto);
    DialogosGravados dialogos;
    BancoTeste banco;
    banco.executar(comCanario({QStringLiteral("insert into DADOSCORR (COMPETENCIA) values ('03/2010')")}));
    // The value stored as the sales program would store it, when the code page can hold it.
    try {
        auto conexao = banco.conectar();
        for (int p = 1; p <= 2; ++p) {
            conexao->executar(QStringLiteral("insert into PEDIDOS (ESTACAO, NPEDIDO, DATAPEDIDO, NOME, TIPOPEDIDO, RECEBIDOPOR) "
                                             "values ('01', ?, '2010-03-01', 'Cliente', 'Pedido', ?)"),
                              {p, p == 1 ? texto.left(20) : QStringLiteral("Rita")});
            conexao->executar(QStringLiteral("insert into PAGPEDID (CODPAGPED, ESTACAO, NPEDIDO, FORMAPAG, VALOR, DATAVENC, INFOR1) "
                                             "values (?, '01', ?, ?, 10, '2010-03-05', '03/2010')"),
                              {p, p, p == 1 ? texto.left(30) : QStringLiteral("DINHEIRO")});
        }
    } catch (const ErroPrograma& e) {
        QSKIP(qPrintable(QStringLiteral("o banco não guarda este texto: ") + e.mensagem()));
    }
    TDM dm;
    banco.ligar(dm);
    DM = &dm;
    Competencia = QStringLiteral("03/2010");
    {
        TFormCtaReceber janela;
        janela.show();
        QVERIFY(QTest::qWaitForWindowActive(&janela));
        for (QAction* filtro : {janela.Mostrarsomenteoatendenteselecionado1, janela.MostrarsomenteaFdePagtoselecionada1}) {
            QVERIFY(dm.CtaReceber.locate(QStringLiteral("CODPAGPED"), 1));
            filtro->trigger();
            // Exactly the row that holds the value.
            QCOMPARE(dm.CtaReceber.recordCount(), 1);
            QCOMPARE(dm.CtaReceber.value(QStringLiteral("CODPAGPED")).toInt(), 1);
            QCOMPARE(dialogos.textos, QStringList());
        }
        QCOMPARE(canariosVivos(banco), 1);
    }
    DM = nullptr;
}

QTEST_MAIN(TesteEntradas)
#include "tst_entradas.moc"
