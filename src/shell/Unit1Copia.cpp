// The main window's backup command, and the notice of a database the set-up tool has not brought
// up to date.
#include "Unit1.h"

#include "CopiaSeguranca.h"
#include "Dialogos.h"
#include "ErroPrograma.h"
#include "PassosEsquema.h"
#include "Progresso.h"
#include "UDM.h"

#include <QDate>
#include <QLocale>
#include <QStandardPaths>

namespace {

QString escolherArquivoDaCopia(QWidget* dono)
{
    PedidoSalvar pedido;
    pedido.dono = dono;
    pedido.titulo = QStringLiteral("Cópia de segurança");
    pedido.filtros = {QStringLiteral("Cópia de segurança do banco de dados (*.fbk)")};
    pedido.pasta = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    pedido.nome = QStringLiteral("Financeiro - Cópia de ") + QDate::currentDate().toString(QStringLiteral("dd.MM.yyyy"));
    pedido.extensaoPadrao = QStringLiteral("fbk");
    return Dialogos::atual().salvarArquivo(pedido);
}

QString textoDaCopia(const CopiaVerificada& copia)
{
    const QLocale brasil(QLocale::Portuguese, QLocale::Brazil);
    QString texto = QStringLiteral("Cópia de segurança gravada e conferida:\n%1 (%2)\n")
                        .arg(copia.arquivo, brasil.formattedDataSize(copia.bytes));
    for (const TabelaCopiada& tabela : copia.tabelas)
        texto += QStringLiteral("\n%1: %2 %3")
                     .arg(tabela.tabela, brasil.toString(tabela.linhas),
                          tabela.linhas == 1 ? QStringLiteral("registro") : QStringLiteral("registros"));
    return texto;
}

} // namespace

void TForm1::CopiadeSeguranca1Click()
{
    const QString arquivo = escolherArquivoDaCopia(this);
    if (arquivo.isEmpty())
        return;
    CopiaVerificada copia;
    {
        Progresso progresso(this, QStringLiteral("Gravando a cópia de segurança..."));
        const QLocale brasil(QLocale::Portuguese, QLocale::Brazil);
        copia = copiarBanco(DM->SQLConnection1.parametrosConexao(), arquivo, [&](const QString& etapa, qint64 bytes) {
            progresso.etapa(bytes > 0 ? QStringLiteral("%1 (%2)").arg(etapa, brasil.formattedDataSize(bytes)) : etapa);
        });
    }
    Dialogos::atual().mensagem(textoDaCopia(copia));
}

// Once per session: a database without some of the program's steps still works, only slower or
// with a guard missing, and the administrator is told how to bring it up to date.
void TForm1::avisarPassosFaltando()
{
    if (passosAvisados_)
        return;
    passosAvisados_ = true;
    QList<PassoEsquema> faltando;
    try {
        faltando = passosFaltando(DM->SQLConnection1.conexao());
    } catch (const ErroPrograma&) {
        // The notice never stands in the way of work: a database that refuses the reading gets none.
        return;
    }
    if (faltando.isEmpty())
        return;
    QString texto = QStringLiteral("Este banco de dados ainda não recebeu todas as atualizações do Financeiro. Enquanto isso:\n");
    for (const PassoEsquema& passo : faltando)
        texto += QStringLiteral("\n• ") + passo.semEle;
    texto += QStringLiteral("\n\nO programa pode ser usado normalmente. O administrador atualiza o banco com o comando "
                            "\"criabase --atualizar\" (com as estações fechadas).");
    Dialogos::atual().mensagem(texto);
}
