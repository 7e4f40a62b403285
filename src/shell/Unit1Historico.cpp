// The viewer of the monthly logs of cancelled settlements kept on the central server.
#include "Unit1.h"

#include "CaminhoLocal.h"
#include "CaminhosSistema.h"
#include "Competencias.h"
#include "Controle.h"
#include "Dialogos.h"
#include "ErroPrograma.h"
#include "ValoresGlobais.h"
#include "Win1252.h"

#include <QComboBox>
#include <QDate>
#include <QFile>
#include <QFontDatabase>
#include <QFrame>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QResizeEvent>

void TForm1::criarPainelHistorico()
{
    // Built like painel but without the raised shadow.
    PainelLOG = new QFrame(AreaTrabalho);
    PainelLOG->setObjectName(QStringLiteral("PainelLOG"));
    PainelLOG->setFrameShape(QFrame::StyledPanel);
    PainelLOG->setAutoFillBackground(true);
    PainelLOG->hide();
    Label7 = controle<QLabel>(PainelLOG, "Label7", {12, 12, 40, 28}, QStringLiteral("Mês"));
    ComboBox1 = controle<QComboBox>(PainelLOG, "ComboBox1", {52, 10, 120, 30});
    ComboBox1->setEditable(true);
    // Every change of the text loads a month: no completion may change it behind the user.
    ComboBox1->setCompleter(nullptr);
    ComboBox1->setMaxVisibleItems(18);
    BitBtn7 = controle<QPushButton>(PainelLOG, "BitBtn7", {190, 8, 110, 34}, QStringLiteral("Voltar"));
    Memo1 = new QPlainTextEdit(PainelLOG);
    Memo1->setObjectName(QStringLiteral("Memo1"));
    Memo1->setReadOnly(true);
    Memo1->setLineWrapMode(QPlainTextEdit::NoWrap);
    QFont fixa(QStringLiteral("Consolas"));
    fixa.setStyleHint(QFont::TypeWriter);
    // QFontInfo reports the font actually matched; when it is not fixed-pitch, the system's fixed
    // font is used so the log's columns line up.
    if (!QFontInfo(fixa).fixedPitch())
        fixa = QFontDatabase::systemFont(QFontDatabase::FixedFont);
    Memo1->setFont(fixa);

    // Any change of text, typed or picked, loads a month through the login and error gate.
    connect(ComboBox1, &QComboBox::currentTextChanged, this,
            [this](const QString& texto) { executarComando([this, texto] { ComboBox1Change(texto); }); });
    // Voltar only hides the panel; the loaded text stays until the next change.
    connect(BitBtn7, &QPushButton::clicked, PainelLOG, &QWidget::hide);
}

void TForm1::Histricodecancelamentosdequitaes1Click()
{
    PainelLOG->setGeometry(AreaTrabalho->rect());
    // Fills the panel apart from a 50-pixel strip at the top for the controls and 12-pixel margins
    // on the other sides.
    Memo1->setGeometry(12, 50, PainelLOG->width() - 24, PainelLOG->height() - 62);
    PainelLOG->show();
    PainelLOG->raise();
    // A fresh list from today's date; filling it is not a change of the month.
    const QSignalBlocker semCarregar(ComboBox1);
    ComboBox1->clear();
    ComboBox1->addItems(mesesHistorico(QDate::currentDate()));
    // No selection, so nothing loads until a month is picked or typed.
    ComboBox1->setCurrentIndex(-1);
    ComboBox1->setFocus();
}

void TForm1::ComboBox1Change(const QString& texto)
{
    // Characters 0–1 are the month and 3–4 the year: "03/24" gives "03" and "24".
    const QString mm = texto.left(2);
    const QString yy = texto.mid(3, 2);
    const QString caminho = CaminhoLocal(caminhoHistoricoCancelamentos(IPServidorCentral, mm, yy));
    // Cleared before the checks, so a missing month leaves no old text behind.
    Memo1->clear();
    QFile arquivo(caminho);
    if (!arquivo.exists()) {
        Dialogos::atual().mensagem(QStringLiteral("Histórico de ") + mm + QLatin1Char('/') + yy + QStringLiteral(" não encontrado."));
        return;
    }
    if (!arquivo.open(QIODevice::ReadOnly))
        throw ErroPrograma(QStringLiteral("Não foi possível ler %1: %2").arg(caminho, arquivo.errorString()));
    QStringList linhas;
    while (!arquivo.atEnd()) {
        QByteArray linha = arquivo.readLine();
        // Trailing LF and CR are both stripped, so CRLF files give clean lines.
        while (linha.endsWith('\n') || linha.endsWith('\r'))
            linha.chop(1);
        linhas << deWin1252(linha);
    }
    Memo1->setPlainText(linhas.join(QLatin1Char('\n')));
}
