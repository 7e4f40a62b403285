#include "CaixasRespondidas.h"
#include "DialogosQt.h"
#include "TraducoesQt.h"

#include <QAbstractButton>
#include <QApplication>
#include <QComboBox>
#include <QFileDialog>
#include <QLineEdit>
#include <QMessageBox>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

class TesteDialogosQt : public QObject
{
    Q_OBJECT
private slots:
    void salvarComFiltros_data();
    void salvarComFiltros();
    void tentarDeNovoOuFechar_data();
    void tentarDeNovoOuFechar();
    // Last: it changes the texts of Qt for the rest of the process.
    void textosDoQtEmPortugues();
};

void TesteDialogosQt::salvarComFiltros_data()
{
    QTest::addColumn<int>("filtro");        // the filter the user picks
    QTest::addColumn<QString>("digitado");  // what the user types over the name; empty keeps the proposal
    QTest::addColumn<QString>("escolhido");
    QTest::newRow("proposta") << 0 << QString() << QStringLiteral("Contas a pagar - Data 08.12.2014.xls");
    QTest::newRow("proposta no outro filtro") << 1 << QString() << QStringLiteral("Contas a pagar - Data 08.12.2014.xlsx");
    QTest::newRow("digitado sem extensão") << 1 << QStringLiteral("maio") << QStringLiteral("maio.xlsx");
    QTest::newRow("digitado terminando em data") << 0 << QStringLiteral("Resumo 31.05.2024") << QStringLiteral("Resumo 31.05.2024.xls");
    QTest::newRow("digitado com a extensão do outro filtro") << 0 << QStringLiteral("maio.xlsx") << QStringLiteral("maio.xlsx");
}

// The name chosen always ends in the extension of one of the filters: a proposed name ending in
// a date keeps its year when the filter changes.
void TesteDialogosQt::salvarComFiltros()
{
    QFETCH(int, filtro);
    QFETCH(QString, digitado);
    QFETCH(QString, escolhido);
    QTemporaryDir pasta;
    PedidoSalvar pedido;
    pedido.titulo = QStringLiteral("Salvar como");
    pedido.filtros = {QStringLiteral("Pasta de Trabalho do Excel 97-2003 (*.xls)"), QStringLiteral("Pasta de Trabalho do Excel (*.xlsx)")};
    pedido.pasta = pasta.path();
    pedido.nome = QStringLiteral("Contas a pagar - Data 08.12.2014");
    pedido.extensaoPadrao = QStringLiteral("xls");
    QTimer::singleShot(0, [&] {
        auto* dialogo = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
        QVERIFY(dialogo);
        auto* tipos = dialogo->findChild<QComboBox*>(QStringLiteral("fileTypeCombo"));
        tipos->setCurrentIndex(filtro);
        emit tipos->activated(filtro);
        if (!digitado.isEmpty())
            dialogo->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"))->setText(digitado);
        static_cast<QDialog*>(dialogo)->accept();
    });
    QCOMPARE(DialogosQt().salvarArquivo(pedido), pasta.filePath(escolhido));
}

void TesteDialogosQt::tentarDeNovoOuFechar_data()
{
    QTest::addColumn<QString>("botao");  // empty: Esc
    QTest::addColumn<bool>("tentar");
    QTest::newRow("Tentar de novo") << QStringLiteral("Tentar de novo") << true;
    QTest::newRow("Fechar") << QStringLiteral("Fechar") << false;
    QTest::newRow("Esc fecha") << QString() << false;
}

// The message on top, the server's words only under the details, and the answer the button gives.
void TesteDialogosQt::tentarDeNovoOuFechar()
{
    QFETCH(QString, botao);
    QFETCH(bool, tentar);
    CaixasRespondidas caixas;
    if (!botao.isEmpty())
        caixas.botoes << botao;
    const QString texto = QStringLiteral("O banco de dados não foi encontrado (/dados/quintara.bd).");
    const QString detalhes = QStringLiteral("I/O error during \"open\" operation for file \"/dados/quintara.bd\"");
    QCOMPARE(DialogosQt().tentarDeNovo(texto, detalhes), tentar);
    QCOMPARE(caixas.textos, QStringList{texto});
    QCOMPARE(caixas.detalhes, QStringList{detalhes});
}

// With the translations installed, what Qt itself writes on the boxes and the file dialog is
// Portuguese, while the program's own texts stay as they are.
void TesteDialogosQt::textosDoQtEmPortugues()
{
    QVERIFY(instalarTraducoesQt(*QCoreApplication::instance()));
    QStringList vistos;
    const auto lerEFechar = [&vistos] {
        QWidget* modal = QApplication::activeModalWidget();
        if (auto* caixa = qobject_cast<QMessageBox*>(modal)) {
            for (QAbstractButton* botao : caixa->buttons())
                vistos << botao->text().remove(QLatin1Char('&'));
            caixa->reject();
        } else if (auto* dialogo = qobject_cast<QFileDialog*>(modal)) {
            vistos << dialogo->findChild<QComboBox*>(QStringLiteral("fileTypeCombo"))->currentText();
            for (QAbstractButton* botao : dialogo->findChildren<QAbstractButton*>())
                vistos << botao->text().remove(QLatin1Char('&'));
            dialogo->reject();
        }
    };
    QTimer::singleShot(0, lerEFechar);
    DialogosQt().confirmar(QStringLiteral("Delete record?"));
    QTimer::singleShot(0, lerEFechar);
    DialogosQt().erro(QStringLiteral("Falhou."), QStringLiteral("pilha"));
    QTemporaryDir pasta;
    PedidoSalvar pedido;
    pedido.titulo = QStringLiteral("Salvar como");
    pedido.filtros = {QStringLiteral("Pasta de Trabalho do Excel (*.xlsx)")};
    pedido.pasta = pasta.path();
    QTimer::singleShot(0, lerEFechar);
    DialogosQt().salvarArquivo(pedido);
    for (const QString& esperado : {QStringLiteral("Cancelar"), QStringLiteral("Mostrar detalhes..."), QStringLiteral("Salvar")})
        QVERIFY2(vistos.contains(esperado), qPrintable(vistos.join(QLatin1String(" | "))));
    QVERIFY2(!vistos.contains(QStringLiteral("Cancel")) && !vistos.contains(QStringLiteral("Show Details...")),
             qPrintable(vistos.join(QLatin1String(" | "))));
    // The program's own text is not Qt's to translate.
    QVERIFY(vistos.contains(QStringLiteral("Pasta de Trabalho do Excel (*.xlsx)")));
}

QTEST_MAIN(TesteDialogosQt)
#include "tst_dialogosqt.moc"
