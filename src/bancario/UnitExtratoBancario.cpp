/*
 * Shows a month of stored statement lines, each with its confirmed or proposed match. recalcular
 * reads the lines and candidates, runs conciliarBanco over the unconfirmed lines and keeps the
 * proposals by position in lancamentos_. mostrar filters by account and situation into the grid
 * and records in linhas_ which positions are on view. Confirming and undoing act only on the lines
 * in linhas_. Every command that writes ends with recalcular, so all state is rebuilt from the
 * database.
 */
#include "UnitExtratoBancario.h"

#include "ControlesDeJanela.h"
#include "ConfirmacaoBancaria.h"
#include "DBGrid.h"
#include "DialogoPreviaBancaria.h"
#include "Dialogos.h"
#include "ErroExtrato.h"
#include "GridToExcelFile.h"
#include "GuardaErros.h"
#include "ImportacaoExtratoBancario.h"
#include "ImpressaoArquivo.h"
#include "ImprimeGrade.h"
#include "LeituraOfx.h"
#include "SaldoDoBanco.h"
#include "UDM.h"
#include "ValoresGlobais.h"
#include "Vencimentos.h"

#include <QComboBox>
#include <QDateEdit>
#include <QFile>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

// Built with its defaults. The same value widens the candidate query and bounds the matching.
const ToleranciaBancaria TFormExtratoBancario::Tolerancia{};

namespace {

// These texts are the items of ComboSituacao, in the index order mostrar tests, and situacaoDa
// returns them, so the filter and the colors compare against the same strings.
const QString Todas = QStringLiteral("Todas");
const QString Proposta = QStringLiteral("Proposta");
const QString Confirmada = QStringLiteral("Confirmada");

// All fields are calculated, and their order must match the values mostrar appends for each row.
const QList<Campo> CamposLinhas = {
    Campo::calculado(QStringLiteral("DATA"), TipoCampo::Data),          Campo::calculado(QStringLiteral("VALOR"), TipoCampo::Dinheiro),          Campo::calculado(QStringLiteral("NOME"), TipoCampo::Texto, 100),
    Campo::calculado(QStringLiteral("MEMO"), TipoCampo::Texto, 255),     Campo::calculado(QStringLiteral("DOCUMENTO"), TipoCampo::Texto, 40),    Campo::calculado(QStringLiteral("CORRESPONDENCIA"), TipoCampo::Texto, 30),
    Campo::calculado(QStringLiteral("PAR"), TipoCampo::Texto, 120),      Campo::calculado(QStringLiteral("DATAPAR"), TipoCampo::Data),           Campo::calculado(QStringLiteral("DIAS"), TipoCampo::Inteiro),
    Campo::calculado(QStringLiteral("DIFERENCA"), TipoCampo::Dinheiro),  Campo::calculado(QStringLiteral("SITUACAO"), TipoCampo::Texto, 12),     Campo::calculado(QStringLiteral("CONTA"), TipoCampo::Texto, 60),
    Campo::calculado(QStringLiteral("TIPO"), TipoCampo::Texto, 10),      Campo::calculado(QStringLiteral("FITID"), TipoCampo::Texto, 255),
};

QString nomeDaConta(const ContaBancaria& c)
{
    // simplified collapses the gap an empty part leaves: bank "001", an empty agency and account
    // "123" give "001 123". This text is both the combo item and the key the account filter
    // compares.
    return QStringList{c.banco, c.agencia, c.conta}.join(QLatin1Char(' ')).simplified();
}

QString recusas(const ResultadoConciliacaoBancaria& r)
{
    QStringList motivos;
    for (const LancamentoRecusado& l : r.recusados)
        motivos << l.motivo;
    // Empty when nothing was refused. Otherwise each reason goes on its own line behind a leading
    // newline, so it can be appended to the summary message.
    return motivos.isEmpty() ? QString() : QLatin1Char('\n') + motivos.join(QLatin1Char('\n'));
}

} // namespace

TFormExtratoBancario::TFormExtratoBancario(QWidget* parent)
    : JanelaDeNegocio(parent)
    , Linhas(QStringLiteral("ExtratoBancario"), DM->SQLConnection1, QString())
{
    setObjectName(QStringLiteral("FormExtratoBancario"));
    setWindowTitle(QStringLiteral("   ZUK Administrativo - Extrato Bancário - Competência: ") + Competencia.texto());
    Linhas.setFieldFormat(QStringLiteral("DATA"), QStringLiteral("dd/mm/yyyy"));
    Linhas.setFieldFormat(QStringLiteral("DATAPAR"), QStringLiteral("dd/mm/yyyy"));
    Linhas.setFieldFormat(QStringLiteral("VALOR"), QStringLiteral("##,##0.00"));
    Linhas.setFieldFormat(QStringLiteral("DIFERENCA"), QStringLiteral("##,##0.00"));

    LabelMes = rotulo(this, "LabelMes", QStringLiteral("Mês:"));
    const QDate primeiro = primeiroDiaDaCompetencia(Competencia);
    // Falls back to today when the competence gives no valid first day.
    EditMes = campoDeMes(this, "EditMes", primeiro.isValid() ? primeiro : QDate::currentDate());
    LabelMes->setBuddy(EditMes);
    LabelConta = rotulo(this, "LabelConta", QStringLiteral("Conta:"));
    ComboConta = new QComboBox(this);
    ComboConta->setObjectName(QStringLiteral("ComboConta"));
    ComboConta->setMinimumContentsLength(22);
    LabelConta->setBuddy(ComboConta);
    LabelSituacao = rotulo(this, "LabelSituacao", QStringLiteral("Situação:"));
    ComboSituacao = new QComboBox(this);
    ComboSituacao->setObjectName(QStringLiteral("ComboSituacao"));
    // Index 0 means every line, 1 lines without a match, 2 proposed and 3 confirmed, as mostrar
    // reads them.
    ComboSituacao->addItems({Todas, textoDaCorrespondencia(TipoCorrespondencia::Nenhuma), Proposta, Confirmada});
    LabelSituacao->setBuddy(ComboSituacao);
    BotaoImportar = botaoDeComando(this, "BotaoImportar", QStringLiteral("Importar OFX"));
    BotaoConfirmar = botaoDeComando(this, "BotaoConfirmar", QStringLiteral("Confirmar"));
    BotaoDesfazer = botaoDeComando(this, "BotaoDesfazer", QStringLiteral("Desfazer"));
    BitBtn13 = botaoDeComando(this, "BitBtn13", QStringLiteral("Imprimir"));
    btn1 = botaoDeComando(this, "btn1", QStringLiteral("Excel"), QStringLiteral("color: darkgreen;"));
    BitBtn1 = botaoSair(this);
    LabelSaldo = rotulo(this, "LabelSaldo", QString());
    LabelSaldo->setWordWrap(true);

    DBGrid1 = new DBGrid(this);
    DBGrid1->setObjectName(QStringLiteral("DBGrid1"));
    DBGrid1->setSomenteLeitura(true);
    // Opened empty, so the grid can bind to the fields before the first read fills them.
    Linhas.openWithRows(CamposLinhas, {});
    DBGrid1->ligar(Linhas, {
                               {QStringLiteral("DATA"), QStringLiteral("Data"), 80, {}, Qt::AlignCenter},
                               {QStringLiteral("VALOR"), QStringLiteral("Valor"), 95},
                               {QStringLiteral("NOME"), QStringLiteral("Nome"), 170},
                               {QStringLiteral("MEMO"), QStringLiteral("Memorando"), 170},
                               {QStringLiteral("CORRESPONDENCIA"), QStringLiteral("Correspondência"), 165},
                               {QStringLiteral("PAR"), QStringLiteral("Corresponde a"), 170},
                               {QStringLiteral("DATAPAR"), QStringLiteral("Data dele"), 80, {}, Qt::AlignCenter},
                               {QStringLiteral("DIAS"), QStringLiteral("Dias"), 40},
                               {QStringLiteral("DIFERENCA"), QStringLiteral("Diferença"), 75},
                               {QStringLiteral("SITUACAO"), QStringLiteral("Situação"), 85},
                               {QStringLiteral("DOCUMENTO"), QStringLiteral("Documento"), 80},
                               {QStringLiteral("CONTA"), QStringLiteral("Conta"), 120},
                               {QStringLiteral("TIPO"), QStringLiteral("Tipo"), 60},
                               {QStringLiteral("FITID"), QStringLiteral("FITID"), 120},
                           });
    // A grid row is mapped through linhas_ to its situation. A row past linhas_ gets the default
    // color, confirmed lines keep the default, and proposed lines and lines without a match get
    // one color each.
    DBGrid1->modelo()->corDoTexto = [this](int linha) {
        if (linha >= linhas_.size())
            return QColor();
        const QString situacao = situacaoDa(linhas_.at(linha));
        return situacao == Confirmada ? QColor() : situacao == Proposta ? QColor(0x1f, 0x4e, 0x79) : QColor(0xb0, 0, 0);
    };

    auto* filtros = new QHBoxLayout;
    for (QWidget* w : std::initializer_list<QWidget*>{LabelMes, EditMes, LabelConta, ComboConta, LabelSituacao, ComboSituacao})
        filtros->addWidget(w);
    filtros->addStretch();
    auto* comandos = new QHBoxLayout;
    for (QWidget* w : std::initializer_list<QWidget*>{BotaoImportar, BotaoConfirmar, BotaoDesfazer})
        comandos->addWidget(w);
    comandos->addStretch();
    for (QWidget* w : std::initializer_list<QWidget*>{BitBtn13, btn1, BitBtn1})
        comandos->addWidget(w);
    auto* tudo = new QVBoxLayout(this);
    tudo->addLayout(filtros);
    tudo->addLayout(comandos);
    tudo->addWidget(LabelSaldo);
    tudo->addWidget(DBGrid1, 1);

    // Turns a member function into a slot that runs it under executarProtegido, as every command
    // here runs.
    const auto protegido = [this](void (TFormExtratoBancario::*acao)()) { return [this, acao] { executarProtegido([this, acao] { (this->*acao)(); }); }; };
    connect(EditMes, &QDateEdit::dateChanged, this, protegido(&TFormExtratoBancario::recalcular));
    for (QComboBox* combo : {ComboConta, ComboSituacao})
        connect(combo, &QComboBox::activated, this, protegido(&TFormExtratoBancario::mostrar));
    connect(BotaoImportar, &QPushButton::clicked, this, protegido(&TFormExtratoBancario::importar));
    connect(BotaoConfirmar, &QPushButton::clicked, this, protegido(&TFormExtratoBancario::confirmar));
    connect(BotaoDesfazer, &QPushButton::clicked, this, protegido(&TFormExtratoBancario::desfazer));
    connect(BitBtn13, &QPushButton::clicked, this, protegido(&TFormExtratoBancario::imprimir));
    connect(btn1, &QPushButton::clicked, this,
            [this] { executarProtegido([this] { GridToExcelFile(parentWidget(), *DBGrid1, QStringLiteral("Extrato bancário")); }); });

    resize(1180, 700);
    centralizarNaTela();
    // The first read runs under executarProtegido, like the commands.
    executarProtegido([this] { recalcular(); });
}

void TFormExtratoBancario::recalcular()
{
    const QDate mes = EditMes->date();
    const QDate de(mes.year(), mes.month(), 1);
    // The whole calendar month of the chosen date: any day of February 2024 gives 01/02 to 29/02.
    const QDate ate(mes.year(), mes.month(), mes.daysInMonth());
    ConexaoFirebird& conexao = DM->SQLConnection1.conexao();
    lancamentos_ = lancamentosDoPeriodo(conexao, de, ate);
    // Candidates are read with the larger of the two day windows, so both kinds of match find
    // theirs.
    candidatos_ = candidatosDoPeriodo(conexao, de, ate, std::max(Tolerancia.diasConta, Tolerancia.diasDeposito));
    QList<LancamentoBancario> abertos;
    QList<int> posicoes;
    // Only lines without a stored confirmation go to matching. posicoes maps the k-th open line
    // back to its index in lancamentos_.
    for (int i = 0; i < lancamentos_.size(); ++i)
        if (!lancamentos_.at(i).conciliacao) {
            abertos << lancamentos_.at(i).lancamento;
            posicoes << i;
        }
    const QList<CorrespondenciaBancaria> propostas =
        conciliarBanco(abertos, candidatos_.contas, candidatos_.depositos, candidatos_.recebimentos, Tolerancia);
    propostas_.clear();
    // Each k reads propostas.at(k), taking the result as one entry per open line, in order. Only
    // real matches are kept, so a missing key means no match for situacaoDa and mostrar.
    for (int k = 0; k < posicoes.size(); ++k)
        if (propostas.at(k).tipo != TipoCorrespondencia::Nenhuma)
            propostas_.insert(posicoes.at(k), propostas.at(k));

    // The accounts of the month, and the balance the latest statement gave each.
    const QString atual = ComboConta->currentText();
    // Distinct account names of the month, sorted, behind "Todas".
    QStringList contas;
    for (const LancamentoDoPeriodo& l : lancamentos_)
        if (!contas.contains(nomeDaConta(l.conta)))
            contas << nomeDaConta(l.conta);
    contas.sort();
    ComboConta->clear();
    ComboConta->addItem(Todas);
    ComboConta->addItems(contas);
    // The previous choice is restored by text. When that account is gone, findText gives -1 and
    // max turns it into 0, "Todas".
    ComboConta->setCurrentIndex(std::max(0, ComboConta->findText(atual)));
    QStringList saldos;
    // Balances are taken up to the month's last day, so a later statement never shows for an
    // earlier month.
    for (const SaldoBancario& s : saldoDoBanco(conexao, ate))
        saldos << QStringLiteral("%1: %2 em %3").arg(nomeDaConta(s.conta), s.saldo.formatado(true), s.data.toString(QStringLiteral("dd/MM/yyyy")));
    LabelSaldo->setText(saldos.isEmpty() ? QStringLiteral("Nenhum extrato bancário importado com saldo até o fim deste mês.")
                                         : QStringLiteral("Saldo dos extratos: ") + saldos.join(QStringLiteral("; ")));
    // Rebuilds the grid with the filters as they stand.
    mostrar();
}

QString TFormExtratoBancario::situacaoDa(int indice) const
{
    // A stored confirmation wins over any proposal. An empty result means no match, which filter 1
    // in mostrar checks.
    if (lancamentos_.at(indice).conciliacao)
        return Confirmada;
    return propostas_.contains(indice) ? Proposta : QString();
}

void TFormExtratoBancario::mostrar()
{
    // Index 0 is "Todas", which means no account filter.
    const QString conta = ComboConta->currentIndex() > 0 ? ComboConta->currentText() : QString();
    const int filtro = ComboSituacao->currentIndex();
    // Lookups by code into candidatos_, used only within this call, while candidatos_ stays
    // unchanged.
    QHash<int, const ContaAPagarCandidata*> contas;
    for (const ContaAPagarCandidata& c : candidatos_.contas)
        contas.insert(c.codigo, &c);
    QHash<int, const RecebimentoManual*> recebimentos;
    for (const RecebimentoManual& r : candidatos_.recebimentos)
        recebimentos.insert(r.codigo, &r);

    // Rebuilt in step with the grid rows, so grid row n is lancamentos_[linhas_[n]]. The text
    // color, confirmar and desfazer rely on this.
    linhas_.clear();
    QList<QList<QVariant>> linhas;
    for (int i = 0; i < lancamentos_.size(); ++i) {
        const LancamentoDoPeriodo& l = lancamentos_.at(i);
        const QString situacao = situacaoDa(i);
        const bool passa = filtro == 0 || (filtro == 1 && situacao.isEmpty()) || (filtro == 2 && situacao == Proposta)
                           || (filtro == 3 && situacao == Confirmada);
        if (!passa || (!conta.isEmpty() && nomeDaConta(l.conta) != conta))
            continue;
        linhas_ << i;
        TipoCorrespondencia tipo = TipoCorrespondencia::Nenhuma;
        QString par;
        QVariant dataPar, dias, diferenca;
        if (l.conciliacao) {
            tipo = l.conciliacao->tipo;
            // A confirmed line shows the acquirer for a deposit and the stored code otherwise. Its
            // days and difference stay empty, because ConciliacaoGravada holds neither.
            par = tipo == TipoCorrespondencia::DepositoAdquirente ? l.conciliacao->adquirente : QStringLiteral("Código %1").arg(l.conciliacao->codigo);
            dataPar = l.conciliacao->dataDeposito.isValid() ? QVariant(l.conciliacao->dataDeposito) : QVariant();
        } else if (const auto p = propostas_.constFind(i); p != propostas_.constEnd()) {
            tipo = p->tipo;
            switch (tipo) {
            case TipoCorrespondencia::ContaEmAberto:
            case TipoCorrespondencia::ContaPaga:
                // The code itself is shown when the payable is not among the month's candidates.
                par = contas.contains(p->codigo) ? contas.value(p->codigo)->descricao : QString::number(p->codigo);
                break;
            case TipoCorrespondencia::DepositoAdquirente:
                par = p->adquirente;
                break;
            case TipoCorrespondencia::RecebimentoManual:
                par = recebimentos.contains(p->codigo) ? recebimentos.value(p->codigo)->forma : QString::number(p->codigo);
                break;
            case TipoCorrespondencia::Nenhuma:
                break;
            }
            dataPar = p->dataDoPar;
            dias = p->dias;
            diferenca = QVariant::fromValue(p->diferenca);
        }
        // Values in CamposLinhas order.
        linhas.append({l.lancamento.data, QVariant::fromValue(l.lancamento.valor), l.lancamento.nome, l.lancamento.memo, l.lancamento.documento,
                       textoDaCorrespondencia(tipo), par, dataPar, dias, diferenca, situacao, nomeDaConta(l.conta), l.tipo, l.fitid});
    }
    // Reopening replaces every row of the grid.
    Linhas.openWithRows(CamposLinhas, linhas);
}

void TFormExtratoBancario::importar()
{
    PedidoAbrir pedido;
    pedido.dono = this;
    pedido.titulo = QStringLiteral("Importar extrato bancário");
    pedido.filtros = {QStringLiteral("Extratos OFX (*.ofx *.OFX)"), QStringLiteral("Todos os arquivos (*)")};
    // Cancelling the choice ends here with nothing read.
    const std::optional<ArquivoAberto> arquivo = abrirArquivoEscolhido(pedido);
    if (!arquivo)
        return;
    ArquivoBancario lido;
    lido.nome = arquivo->nome;
    // Computed from the raw bytes before parsing. The preview compares it with earlier imports.
    lido.impressao = impressaoDoArquivo(arquivo->conteudo);
    ConexaoFirebird& conexao = DM->SQLConnection1.conexao();
    PreviaExtratoBancario previa;
    // Both parsing and the preview may throw ErroExtrato. Either ends the import with the file's
    // name and the message, before the confirmation dialog.
    try {
        lido.contas = lerOfx(arquivo->conteudo);
        previa = previaExtratoBancario(conexao, lido);
    } catch (const ErroExtrato& erro) {
        Dialogos::atual().mensagem(QStringLiteral("O extrato %1 não foi importado; nada foi gravado.\n%2").arg(lido.nome, erro.mensagem()));
        return;
    }
    // An earlier import of the same content stops here with the refusal the preview wrote.
    if (previa.importadoAntes) {
        Dialogos::atual().mensagem(*previa.importadoAntes);
        return;
    }
    DialogoPreviaBancaria dialogo(lido, previa, this);
    if (dialogo.exec() != QDialog::Accepted)
        return;
    // Runs only after the user accepts the preview. The window reloads before the summary, so the
    // new lines are behind the message.
    const ResultadoImportacaoBancaria r = importarExtratoBancario(conexao, lido, {NomeUsuario.texto(), EstacaoUsuario.texto()});
    recalcular();
    Dialogos::atual().mensagem(QStringLiteral("Extrato %1 importado: %2 lançamento(s) novo(s), %3 já importado(s), %4 repetido(s) no arquivo.")
                                   .arg(lido.nome)
                                   .arg(r.gravados)
                                   .arg(r.jaImportados)
                                   .arg(r.repetidosNoArquivo));
}

void TFormExtratoBancario::confirmar()
{
    QList<LancamentoBancario> lancamentos;
    QList<CorrespondenciaBancaria> correspondencias;
    // Only proposals of visible lines are taken, so the filters narrow what is confirmed. The
    // lines and matches go in paired lists.
    for (int i : linhas_)
        if (const auto p = propostas_.constFind(i); p != propostas_.constEnd()) {
            lancamentos << lancamentos_.at(i).lancamento;
            correspondencias << *p;
        }
    if (lancamentos.isEmpty()) {
        Dialogos::atual().mensagem(QStringLiteral("Nenhum lançamento da lista tem correspondência proposta a confirmar."));
        return;
    }
    if (!Dialogos::atual().confirmar(QStringLiteral("Confirmar %1 correspondência(s) da lista? As contas a pagar em aberto ficam quitadas "
                                                    "com a data e o valor do banco; \"Desfazer\" devolve o que havia antes.")
                                         .arg(lancamentos.size())))
        return;
    // candidatos_ goes along with the matches. r.gravados counts what was written, and each
    // refusal brings a reason.
    const ResultadoConciliacaoBancaria r =
        confirmarConciliacaoBancaria(DM->SQLConnection1.conexao(), lancamentos, correspondencias, candidatos_, NomeUsuario.texto());
    recalcular();
    Dialogos::atual().mensagem(QStringLiteral("%1 correspondência(s) confirmada(s).").arg(r.gravados) + recusas(r));
}

void TFormExtratoBancario::desfazer()
{
    QList<LancamentoDoPeriodo> confirmados;
    // Only visible confirmed lines. The whole LancamentoDoPeriodo is passed because its
    // confirmation holds the values to restore.
    for (int i : linhas_)
        if (lancamentos_.at(i).conciliacao)
            confirmados << lancamentos_.at(i);
    if (confirmados.isEmpty()) {
        Dialogos::atual().mensagem(QStringLiteral("Nenhum lançamento da lista foi confirmado."));
        return;
    }
    if (!Dialogos::atual().confirmar(QStringLiteral("Desfazer %1 confirmação(ões) da lista? As contas quitadas por elas voltam a ser "
                                                    "como eram antes.")
                                         .arg(confirmados.size())))
        return;
    const ResultadoConciliacaoBancaria r = desfazerConciliacaoBancaria(DM->SQLConnection1.conexao(), confirmados);
    recalcular();
    Dialogos::atual().mensagem(QStringLiteral("%1 confirmação(ões) desfeita(s).").arg(r.gravados) + recusas(r));
}

void TFormExtratoBancario::imprimir()
{
    // Prints the grid as currently filtered, titled with the month and laid out in landscape.
    imprimirGrade(RvSystem1, *DBGrid1, LayoutListagem{QStringLiteral("Extrato Bancário - Mês: ") + EditMes->date().toString(QStringLiteral("MM/yyyy")),
                                QPageLayout::Landscape, 0.38, 7.0, 10, 56, {1, 7, 8}});
}
