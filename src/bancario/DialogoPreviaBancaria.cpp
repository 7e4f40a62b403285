/*
 * Builds a read-only preview of a bank statement import. Each entry of the preview indexes an
 * account of the file and a transaction within it. The dialog shows one table row per entry,
 * colored by its situation, and a summary of counts per situation. Importar is enabled only when
 * some entry would be stored. The caller reads the choice from the dialog's accept or reject
 * result.
 */
#include "DialogoPreviaBancaria.h"

#include <QDialogButtonBox>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

// RepetidoNoArquivo falls out of the switch to the final return, as does any value not listed.
QString textoDaSituacao(SituacaoNaPrevia situacao)
{
    switch (situacao) {
    case SituacaoNaPrevia::Novo:
        return QStringLiteral("Novo");
    case SituacaoNaPrevia::JaImportado:
        return QStringLiteral("Já importado");
    case SituacaoNaPrevia::EmConflito:
        return QStringLiteral("Em conflito");
    case SituacaoNaPrevia::RepetidoNoArquivo:
        break;
    }
    return QStringLiteral("Repetido no arquivo");
}

DialogoPreviaBancaria::DialogoPreviaBancaria(const ArquivoBancario& arquivo, const PreviaExtratoBancario& previa, QWidget* pai)
    : QDialog(pai)
{
    setObjectName(QStringLiteral("DialogoPreviaBancaria"));
    setWindowTitle(QStringLiteral("Importar extrato bancário - ") + arquivo.nome);
    QMap<SituacaoNaPrevia, int> contagem;
    // The eight columns match the eight header labels and the eight cells built for each row.
    TabelaPrevia = new QTableWidget(static_cast<int>(previa.lancamentos.size()), 8, this);
    TabelaPrevia->setObjectName(QStringLiteral("TabelaPrevia"));
    TabelaPrevia->setHorizontalHeaderLabels({QStringLiteral("Situação"), QStringLiteral("Conta"), QStringLiteral("Data"), QStringLiteral("Valor"),
                                             QStringLiteral("Nome"), QStringLiteral("Memorando"), QStringLiteral("FITID"),
                                             QStringLiteral("Já gravado")});
    TabelaPrevia->setEditTriggers(QAbstractItemView::NoEditTriggers);
    TabelaPrevia->verticalHeader()->setDefaultSectionSize(22);
    for (int i = 0; i < previa.lancamentos.size(); ++i) {
        const LancamentoNaPrevia& p = previa.lancamentos.at(i);
        // p.conta and p.lancamento are positions in this same file, so the preview must have been
        // built from arquivo.
        const ContaOfx& conta = arquivo.contas.at(p.conta);
        const LancamentoOfx& l = conta.lancamentos.at(p.lancamento);
        // Counted per situation for the summary and for enabling the button; a situation with no
        // entries reads as zero.
        ++contagem[p.situacao];
        QStringList gravados;
        // Lists the stored lines that share this transaction's identifier, each as its day and
        // value, joined by "; " in the last column.
        for (const LancamentoGravado& g : p.gravados)
            gravados << g.data.toString(QStringLiteral("dd/MM/yyyy")) + QLatin1Char(' ') + g.valor.formatado(true);
        const QStringList celulas{textoDaSituacao(p.situacao),
                                  QStringList{conta.banco, conta.agencia, conta.conta}.join(QLatin1Char(' ')).simplified(),
                                  l.data.toString(QStringLiteral("dd/MM/yyyy")),
                                  l.valor.formatado(true),
                                  l.nome,
                                  l.memo,
                                  l.fitid,
                                  gravados.join(QStringLiteral("; "))};
        for (int c = 0; c < celulas.size(); ++c) {
            auto* item = new QTableWidgetItem(celulas.at(c));
            // Column 3 is Valor, right-aligned so amounts line up.
            if (c == 3)
                item->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
            // Conflicts show in dark red; already imported and repeated entries show in grey; new
            // entries keep the default color.
            if (p.situacao == SituacaoNaPrevia::EmConflito)
                item->setForeground(QColor(0xb0, 0, 0));
            else if (p.situacao != SituacaoNaPrevia::Novo)
                item->setForeground(Qt::gray);
            TabelaPrevia->setItem(i, c, item);
        }
    }
    // Column widths are sized to their contents first, then the last column stretches to fill the
    // remaining width.
    TabelaPrevia->resizeColumnsToContents();
    TabelaPrevia->horizontalHeader()->setStretchLastSection(true);

    LabelResumo = new QLabel(this);
    LabelResumo->setObjectName(QStringLiteral("LabelResumo"));
    LabelResumo->setWordWrap(true);
    LabelResumo->setText(QStringLiteral("%1 lançamento(s) no arquivo: %2 novo(s), %3 já importado(s), %4 em conflito (mesmo FITID com outra data "
                                        "ou valor: também serão gravados), %5 repetido(s) no arquivo. Só os novos e os em conflito são gravados.")
                             .arg(previa.lancamentos.size())
                             .arg(contagem.value(SituacaoNaPrevia::Novo))
                             .arg(contagem.value(SituacaoNaPrevia::JaImportado))
                             .arg(contagem.value(SituacaoNaPrevia::EmConflito))
                             .arg(contagem.value(SituacaoNaPrevia::RepetidoNoArquivo)));
    LabelResumo->setBuddy(TabelaPrevia);

    auto* botoes = new QDialogButtonBox(this);
    QPushButton* importar = botoes->addButton(QStringLiteral("Importar"), QDialogButtonBox::AcceptRole);
    importar->setObjectName(QStringLiteral("BotaoImportarPrevia"));
    // With 12 entries all already imported, 0 + 0 leaves Importar disabled; a single new entry or
    // conflict enables it.
    importar->setEnabled(contagem.value(SituacaoNaPrevia::Novo) + contagem.value(SituacaoNaPrevia::EmConflito) > 0);
    botoes->addButton(QStringLiteral("Cancelar"), QDialogButtonBox::RejectRole)->setObjectName(QStringLiteral("BotaoCancelarPrevia"));
    connect(botoes, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(botoes, &QDialogButtonBox::rejected, this, &QDialog::reject);
    auto* coluna = new QVBoxLayout(this);
    coluna->addWidget(LabelResumo);
    coluna->addWidget(TabelaPrevia, 1);
    coluna->addWidget(botoes);
    resize(1000, 520);
}
