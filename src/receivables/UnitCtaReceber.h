#pragma once
#include "JanelaDeNegocio.h"
#include "ReportSystem.h"

class DBGrid;
class ReportCanvas;
class QAction;
class QFrame;
class QLabel;
class QLineEdit;
class QMenu;
class QPushButton;
class QToolButton;
struct TotaisReceber;

// The receivables window: the payments of the competência's orders, with the card pass that
// settles card payments and expands installment sales, the month's totals, sorting, filters and
// settlement by hand.
class TFormCtaReceber : public JanelaDeNegocio
{
    Q_OBJECT
public:
    explicit TFormCtaReceber(QWidget* parent = nullptr);

    QLabel* Label2 = nullptr;
    QLabel* LabelCompetencia = nullptr;
    QToolButton* SpeedButton1 = nullptr;
    QToolButton* SpeedButton2 = nullptr;
    QFrame* Bevel1 = nullptr;
    QLabel* Label1 = nullptr;
    QPushButton* BitBtn3 = nullptr;
    QPushButton* BitBtn4 = nullptr;
    QPushButton* BitBtn5 = nullptr;
    QPushButton* BitBtn2 = nullptr;
    QPushButton* BitBtn6 = nullptr;
    QPushButton* BitBtn7 = nullptr;
    QPushButton* BitBtn13 = nullptr;
    QPushButton* btn1 = nullptr;
    QPushButton* BitBtn1 = nullptr;
    DBGrid* DBGrid1 = nullptr;
    // The listing of the grid ("Imprimir").
    ReportSystem RvSystem1;
    QLabel* Label3 = nullptr;
    QLineEdit* Edit1 = nullptr;
    QLabel* Label4 = nullptr;
    QLineEdit* Edit2 = nullptr;
    QLabel* Label5 = nullptr;
    QLineEdit* Edit3 = nullptr;

    QMenu* PopupMenu1 = nullptr;
    QAction* Quitarestadespesa1 = nullptr;
    QAction* Cancelarquitaodestadespesa1 = nullptr;
    QAction* Mostrarsomenteodiaselecionado1 = nullptr;
    QAction* Mostrarsomenteoatendenteselecionado1 = nullptr;
    QAction* MostrarsomenteaFdePagtoselecionada1 = nullptr;
    QAction* Mostraromsinteiro1 = nullptr;

    // Shows the window, unless its opening gave up (another station is processing the month).
    int exec() override;

protected:
    void FormActivate() override;
    bool FormClose() override;

private:
    void criarControles();
    void BitBtn13Click();
    void RvSystem1Print(ReportCanvas& canvas);
    void FormCreate();
    void listar(const QString& condicao);
    // False when another station is processing the month and the pass left the rest to it.
    bool passarCartoes();
    void passarCartoesNaLista();
    void desistirDeAbrir();
    void mostrarTotais(const TotaisReceber& totais);
    void deslocarMes(int passo);
    void Quitarestadespesa1Click();
    void Cancelarquitaodestadespesa1Click();
    void Mostrarsomenteodiaselecionado1Click();
    void filtrarPor(const QString& campo, const QString& condicao);

    bool aberturaRecusada_ = false;
};

// The column list of every receivables statement.
extern const QString CamposCtaReceber;
