/*
 * Edits the PLANODECONTAS rows through the shared DM->PlanoCT dataset. A grid and a navigator are
 * bound to it, and buttons query it again in another order. Enter walks the selection across the
 * columns. Closing saves the pending edit, then deletes the rows left without a description. Every
 * reorder reuses listaColunas_, which FormCreate sets, so ordenar needs FormCreate to have run
 * first.
 */
#include "UnitPlanoCT.h"

#include "ControlesDeJanela.h"
#include "DBGrid.h"
#include "DBNavigator.h"
#include "GuardaErros.h"
#include "UDM.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

// Fixed choices offered by the "Forma Pagamento" (CLASSIFICACAO) and "Situação" columns.
const QStringList FormasPagamento = {
    QStringLiteral("Boleto"), QStringLiteral("Depósito em conta"), QStringLiteral("Débito automático"), QStringLiteral("Em dinheiro")};
const QStringList Situacoes = {
    QStringLiteral("Atualizado (pagar)"), QStringLiteral("Aguardar atualização"), QStringLiteral("Débito automático"),
    QStringLiteral("Ver observação")};

// Enter moves the selected column over the first nine; "Data Início" (9) keeps it.
constexpr int UltimaColunaDoCiclo = 8;

} // namespace

TFormPlanoCT::TFormPlanoCT(QWidget* parent)
    : JanelaDeNegocio(parent)
{
    setObjectName(QStringLiteral("FormPlanoCT"));
    setWindowTitle(QStringLiteral(" ZUK Administrativo - Plano de Contas"));

    Label1 = rotulo(this, "Label1", QStringLiteral("Ordenar por"));
    BitBtn3 = botaoDeComando(this, "BitBtn3", QStringLiteral("Dia Vencimento"), QStringLiteral("color: navy;"));
    BitBtn2 = botaoDeComando(this, "BitBtn2", QStringLiteral("Tipo Despesa"), QStringLiteral("color: green;"));
    BitBtn4 = botaoDeComando(this, "BitBtn4", QStringLiteral("Valor R$"), QStringLiteral("color: maroon;"));
    BitBtn5 = botaoDeComando(this, "BitBtn5", QStringLiteral("Código"), QStringLiteral("color: purple;"));
    DBNavigator1 = new DBNavigator(this);
    DBNavigator1->setObjectName(QStringLiteral("DBNavigator1"));
    BitBtn1 = botaoSair(this);
    DBGrid1 = new DBGrid(this);
    DBGrid1->setObjectName(QStringLiteral("DBGrid1"));
    Label2 = rotulo(this, "Label2", QStringLiteral("<Ins> Incluir             <Ctrl-Del> Excluir"));

    auto* topo = new QHBoxLayout;
    topo->addWidget(Label1);
    for (QWidget* w : {static_cast<QWidget*>(BitBtn3), static_cast<QWidget*>(BitBtn2), static_cast<QWidget*>(BitBtn4),
                       static_cast<QWidget*>(BitBtn5), static_cast<QWidget*>(DBNavigator1)})
        topo->addWidget(w);
    topo->addStretch();
    topo->addWidget(BitBtn1);
    auto* coluna = new QVBoxLayout(this);
    coluna->addLayout(topo);
    coluna->addWidget(DBGrid1, 1);
    coluna->addWidget(Label2);

    // Each button queries again with its ORDER BY text appended as it stands. "VALORMEDIO12MESES
    // DESC" puts the highest average first.
    auto ordem = [this](QPushButton* botao, const QString& clausula) {
        connect(botao, &QPushButton::clicked, this, [this, clausula] { executarProtegido([this, clausula] { ordenar(clausula); }); });
    };
    ordem(BitBtn3, QStringLiteral("DIAVENCIMENTO"));
    ordem(BitBtn2, QStringLiteral("GRUPODESP, DESPESA"));
    ordem(BitBtn4, QStringLiteral("VALORMEDIO12MESES DESC"));
    ordem(BitBtn5, QStringLiteral("CODPLANOCT"));
    // Returning true marks the key handled. False lets the grid treat it as usual.
    DBGrid1->aoTeclar = [this](QKeyEvent* tecla) { return DBGrid1KeyPress(tecla); };

    // A new row starts in "Tipo de Despesa".
    connect(DM, &TDM::planoInserido, this, [this] { DBGrid1->setSelectedIndex(1); });
    // Sizes the window, binds the grid and navigator and loads the rows ordered by code.
    FormCreate();
}

void TFormPlanoCT::FormCreate()
{
    resize(1153, 687);
    centralizarNaTela();
    // Read by every ordenar. It must include every field the grid binds.
    listaColunas_ = QStringLiteral("CODPLANOCT, GRUPODESP, DESPESA, DATAINICIO, DIAVENCIMENTO, CLASSIFICACAO, "
                                   "VALORMEDIO12MESES, SITUACAO, FREQUENCIA, CODFUNCIONARIO, CODFORNECEDOR, OBSERVACOES");
    // The grid's column order differs from the query's. Enter counts grid columns: 0 is Código, 8
    // Observações and 9 Data Início.
    DBGrid1->ligar(DM->PlanoCT, {
                                    {QStringLiteral("CODPLANOCT"), QStringLiteral("Código"), 60},
                                    {QStringLiteral("GRUPODESP"), QStringLiteral("Tipo de Despesa"), 130},
                                    {QStringLiteral("DESPESA"), QStringLiteral("Descrição da Despesa"), 220},
                                    {QStringLiteral("VALORMEDIO12MESES"), QStringLiteral("Valor Médio"), 90},
                                    {QStringLiteral("DIAVENCIMENTO"), QStringLiteral("Dia "), 40},
                                    {QStringLiteral("FREQUENCIA"), QStringLiteral("Frequência"), 80},
                                    {QStringLiteral("CLASSIFICACAO"), QStringLiteral("Forma Pagamento"), 140, FormasPagamento},
                                    {QStringLiteral("SITUACAO"), QStringLiteral("Situação"), 150, Situacoes},
                                    {QStringLiteral("OBSERVACOES"), QStringLiteral("Observações"), 250},
                                    {QStringLiteral("DATAINICIO"), QStringLiteral("Data Início"), 85},
                                });
    DBNavigator1->ligar(DM->PlanoCT);
    ordenar(QStringLiteral("CODPLANOCT"));
    DBGrid1->setFocus();
}

void TFormPlanoCT::ordenar(const QString& ordem)
{
    // The whole statement is rebuilt on each call, with ordem spliced in as text.
    DM->PlanoCT.requery(QStringLiteral("Select ") + listaColunas_ + QStringLiteral(" from PLANODECONTAS order by ") + ordem);
}

bool TFormPlanoCT::DBGrid1KeyPress(QKeyEvent* tecla)
{
    if (tecla->key() != Qt::Key_Return && tecla->key() != Qt::Key_Enter)
        return false;
    executarProtegido([this] {
        // A refused text keeps the selection where it is.
        if (!DBGrid1->gravarEdicaoDaCelula())
            return;  // the text was refused: its cell stays in edit
        const int coluna = DBGrid1->selectedIndex();
        // At 3 ("Valor Médio") Enter goes to 4 ("Dia "). At 8 ("Observações") it wraps to 0. At 9
        // ("Data Início") nothing moves.
        if (coluna < UltimaColunaDoCiclo)
            DBGrid1->setSelectedIndex(coluna + 1);
        else if (coluna == UltimaColunaDoCiclo)
            DBGrid1->setSelectedIndex(0);
    });
    // True even when the text was refused, so the grid does not also act on Enter.
    return true;
}

// The closing steps. A row the server (or a required field) refuses is not dropped: its reason
// is shown and the window stays open until the row is corrected or cancelled (Esc).
bool TFormPlanoCT::FormClose()
{
    // False keeps the window open with the refused row.
    if (!fecharGravando(*DBGrid1))
        return false;
    // Runs only after the edit was saved. It removes the rows left with a NULL DESPESA, for
    // example a row inserted and never described.
    DM->SQLConnection1.executarDireto(QStringLiteral("delete from PLANODECONTAS where DESPESA is NULL"));
    return true;
}
