#pragma once
#include "JanelaDeNegocio.h"
#include "ReportSystem.h"

class DBComboBox;
class DBEdit;
class DBGrid;
class ReportCanvas;
class QAction;
class QLabel;
class QMenu;
class QPushButton;
class QToolButton;
class QFrame;
class Dinheiro;
struct TotaisPagar;

// The payables window: the accounts payable of the competência, edited in place in one grid,
// with the month's totals under it, the monthly generation from the chart of accounts, the
// settlement menu and the panel for a payable entered by hand.
class TFormCtaPagar : public JanelaDeNegocio
{
    Q_OBJECT
public:
    explicit TFormCtaPagar(QWidget* parent = nullptr);

    QLabel* Label2 = nullptr;
    QLabel* LabelCompetencia = nullptr;
    QToolButton* SpeedButton1 = nullptr;
    QToolButton* SpeedButton2 = nullptr;
    QPushButton* BitBtn6 = nullptr;
    QLabel* Label1 = nullptr;
    QPushButton* BitBtn3 = nullptr;
    QPushButton* BitBtn2 = nullptr;
    QPushButton* BitBtn4 = nullptr;
    QPushButton* BitBtn5 = nullptr;
    QPushButton* BitBtn7 = nullptr;
    QPushButton* BitBtn13 = nullptr;
    QPushButton* btn1 = nullptr;
    QPushButton* BitBtn1 = nullptr;
    DBGrid* DBGrid1 = nullptr;
    // The listing of the grid ("Imprimir").
    ReportSystem RvSystem1;
    QLabel* Label10 = nullptr;
    QLabel* DespesaTotal = nullptr;
    QLabel* Label11 = nullptr;
    QLabel* TotalAPagar = nullptr;
    QLabel* Label12 = nullptr;
    QLabel* TotalPago = nullptr;
    QLabel* Label14 = nullptr;
    QLabel* APagarAteFinalAno = nullptr;
    QLabel* Label9 = nullptr;

    QMenu* PopupMenu1 = nullptr;
    QAction* Quitarestadespesa1 = nullptr;
    QAction* Cancelarquitaodestadespesa1 = nullptr;
    QAction* Mostrarsomenteodiaselecionado1 = nullptr;
    QAction* Mostraromsinteiro1 = nullptr;
    QAction* otalapagarnoms1 = nullptr;
    QAction* otalpagonoms1 = nullptr;
    QAction* ValorTotalcomvencimentonomscorrente1 = nullptr;

    // The panel of a payable entered by hand.
    QFrame* Painel_Incluir_Despesa = nullptr;
    QLabel* Panel1 = nullptr;
    DBEdit* DBEdit1 = nullptr;
    DBEdit* DBEdit2 = nullptr;
    DBEdit* DBEdit4 = nullptr;
    DBEdit* DBEdit3 = nullptr;
    DBComboBox* DBComboBox1 = nullptr;
    DBEdit* DBEdit6 = nullptr;
    QPushButton* BitBtn8 = nullptr;
    QPushButton* BitBtn9 = nullptr;

protected:
    void FormActivate() override;
    bool FormClose() override;
    bool eventFilter(QObject* objeto, QEvent* evento) override;
    void keyPressEvent(QKeyEvent* evento) override;

private:
    void criarControles();
    void BitBtn13Click();
    void RvSystem1Print(ReportCanvas& canvas);
    void criarPainelInclusao();
    void FormCreate();
    void legenda();
    void listarMes(const QString& ordem);
    void deslocarMes(int passo);
    void mostrarTotais(const TotaisPagar& totais);
    void BitBtn6Click();
    void Quitarestadespesa1Click();
    void Cancelarquitaodestadespesa1Click();
    void Mostrarsomenteodiaselecionado1Click();
    void mostrarTotal(Dinheiro TotaisPagar::*qual, const QString& inicio);
    void BitBtn7Click();
    void BitBtn8Click();
    void BitBtn9Click();
    void mostrarPainelInclusao(bool aberto);
    bool encerrarInclusaoAoFechar();
    void DBEdit4Exit();

    QString vencimentoAvisado_;  // the due date last said to be outside the competência
};

// The column list of every payables query.
extern const QString CamposCtaPagar;
