#pragma once
#include <QMainWindow>

#include <functional>

class DBComboBox;
class QAction;
class QComboBox;
class QFrame;
class QLabel;
class QLineEdit;
class QMenu;
class QPlainTextEdit;
class QPushButton;
class QTimer;

// The main window: the program's home. Four large buttons, the menu bar, two pictures, and the
// panels that appear over it: competência, login, waiting notice and cancellation history.
class TForm1 : public QMainWindow
{
    Q_OBJECT
public:
    explicit TForm1(QWidget* parent = nullptr);

    // False when QUINTARA.INI was missing: the program must end without showing the window.
    bool configuracaoLida() const { return configuracaoLida_; }

    // Buttons along the top edge.
    QPushButton* BitBtn12 = nullptr;
    QPushButton* BitBtn5 = nullptr;
    QPushButton* BitBtn6 = nullptr;
    QPushButton* BitBtn14 = nullptr;  // "Fluxo de Caixa"
    QPushButton* BitBtn15 = nullptr;  // "Conciliação de Cartões"
    QPushButton* BitBtn16 = nullptr;  // "Extrato Bancário"
    QPushButton* BitBtn2 = nullptr;

    // Menu bar.
    QAction* abelas1 = nullptr;
    QAction* PlanodeContas1 = nullptr;
    QAction* ContasaPagar1 = nullptr;
    QAction* ContasaReceber1 = nullptr;
    QAction* FluxodeCaixa1 = nullptr;
    QAction* ConciliacaodeCartoes1 = nullptr;
    QAction* ExtratoBancario1 = nullptr;
    QAction* Meses1 = nullptr;
    QAction* CopiadeSeguranca1 = nullptr;
    QAction* SelecionarCompetncia1 = nullptr;
    QAction* Sair1 = nullptr;

    QLabel* Image1 = nullptr;
    // Everything of the window but its background and the login panel: out of reach until
    // someone logs in.
    QWidget* AreaTrabalho = nullptr;
    QLabel* Image2 = nullptr;
    QMenu* PopupMenu2 = nullptr;
    QAction* Histricodecancelamentosdequitaes1 = nullptr;

    // Competência panel.
    QFrame* PainelCompetencia = nullptr;
    QLabel* Panel2 = nullptr;
    DBComboBox* DBComboBox1 = nullptr;
    QPushButton* BitBtn1 = nullptr;

    // Waiting notice.
    QFrame* PainelAguarde = nullptr;
    QLabel* Label5 = nullptr;
    QLabel* Label6 = nullptr;
    QTimer* Timer1 = nullptr;

    // Login panel.
    QFrame* PainelLogin = nullptr;
    QFrame* Panel4 = nullptr;
    QLabel* Panel5 = nullptr;
    QLabel* Label3 = nullptr;
    QLineEdit* EditNome = nullptr;
    QLabel* Label4 = nullptr;
    QLineEdit* EditSenhaU = nullptr;
    QPushButton* BotOkSenha = nullptr;
    QPushButton* BotCancSenha = nullptr;

    // Cancellation history panel.
    QFrame* PainelLOG = nullptr;
    QLabel* Label7 = nullptr;
    QComboBox* ComboBox1 = nullptr;
    QPushButton* BitBtn7 = nullptr;
    QPlainTextEdit* Memo1 = nullptr;

    void PreencherCompetencias();
    void ValidarLogin();

protected:
    void changeEvent(QEvent* evento) override;
    void closeEvent(QCloseEvent* evento) override;
    bool eventFilter(QObject* objeto, QEvent* evento) override;

private:
    void FormCreate();
    void criarBotoesEMenu();
    void executarComando(const std::function<void()>& manipulador);
    void ligarComando(QAction* acao, void (TForm1::*manipulador)());
    void criarPainelCompetencia();
    void criarPainelAguarde();
    void criarPainelLogin();
    void criarPainelHistorico();

    void FormActivate();
    void prepararLogin();
    void definirLogado(bool logado);
    void mostrarLogin();
    void abrirPrograma(const QString& nome);
    void SelecionarCompetncia1Click();
    void DBComboBox1Change();
    void BitBtn1Click();
    void PlanodeContas1Click();
    void ContasaPagar1Click();
    void ContasaReceber1Click();
    void FluxodeCaixa1Click();
    void ConciliacaodeCartoes1Click();
    void ExtratoBancario1Click();
    void CopiadeSeguranca1Click();
    void avisarPassosFaltando();
    bool competenciaEscolhida();
    template <typename Janela>
    void abrirJanela();
    void Timer1Timer();
    void legendaCompetencia();

    void Histricodecancelamentosdequitaes1Click();
    void ComboBox1Change(const QString& texto);

    // The button Esc presses: "Cancela" while the login is up, "Sair" after it.
    QPushButton* botaoCancelar_ = nullptr;
    bool logado_ = false;
    bool passosAvisados_ = false;
    bool configuracaoLida_ = false;
    bool ativada_ = false;
};

extern TForm1* Form1;
