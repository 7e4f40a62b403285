#include "ExtratoDemo.h"

#include "CaminhoLocal.h"
#include "ConfiguracaoAdquirente.h"
#include "ErroPrograma.h"
#include "EscritaExtratoCsv.h"
#include "ExtratoSimulado.h"
#include "ParcelasDoPeriodo.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace {

// How the acquirer's portal exports its receipts.
LayoutExtrato layoutDoPortal()
{
    using C = ColunaExtrato;
    LayoutExtrato l;
    l.colunas = {{C::DataVenda, 0}, {C::DataPrevista, 1}, {C::DataPagamento, 2}, {C::Tipo, 3}, {C::Bandeira, 4}, {C::ParcelaDeTotal, 5},
                 {C::ValorBruto, 6}, {C::Taxa, 7}, {C::ValorLiquido, 8}, {C::Nsu, 9}, {C::Autorizacao, 10}};
    l.tiposPorTexto = {{QStringLiteral("Pagamento"), TipoLinhaExtrato::Pagamento},
                       {QStringLiteral("Antecipação"), TipoLinhaExtrato::Antecipacao},
                       {QStringLiteral("Estorno"), TipoLinhaExtrato::Estorno},
                       {QStringLiteral("Venda"), TipoLinhaExtrato::Venda}};
    l.linhasIgnoradas = 1;
    return l;
}

constexpr int DiferencasDeCadaTipo = 3;

const ToleranciaAdquirente ToleranciaDoPortal{Dinheiro::deCentavos(2), 2};

// The program's folder; the user's own when the folder of an installed program is not the user's
// to write (the database is made all the same, as its QUINTARA.INI may already say this machine).
QString pastaDoExtrato(const QString& pastaPrograma)
{
    QDir().mkpath(pastaPrograma);
    if (QFileInfo(pastaPrograma).isWritable())
        return pastaPrograma;
    QDir().mkpath(pastaDadosUsuario());
    return pastaDadosUsuario();
}

} // namespace

QString gravarArquivoDemo(const QString& pasta, const QString& nome, const QByteArray& conteudo)
{
    const QString caminho = QDir(pastaDoExtrato(pasta)).filePath(nome);
    QFile arquivo(caminho);
    if (!arquivo.open(QIODevice::WriteOnly | QIODevice::Truncate) || arquivo.write(conteudo) < 0)
        throw ErroPrograma(QStringLiteral("Não foi possível gravar %1: %2").arg(caminho, arquivo.errorString()));
    return caminho;
}

QList<LinhaExtrato> linhasDoExtratoDemo(ConexaoFirebird& conexao, const QDate& hoje)
{
    const QDate inicio = QDate(hoje.year(), hoje.month(), 1).addMonths(-1);
    // A fixed seed: the same statement every time for the same day, as the demo's data.
    return simularExtrato(parcelasDoPeriodo(conexao, inicio, hoje).parcelas, ToleranciaDoPortal, hoje, DiferencasDeCadaTipo, 20140101u)
        .linhas;
}

QString adquirenteDemo()
{
    return QStringLiteral("Adquirente Demonstração");
}

QString gravarExtratoDemo(ConexaoFirebird& conexao, const QDate& hoje, const QString& pasta)
{
    const ConfiguracaoAdquirente configuracao{layoutDoPortal(), ToleranciaDoPortal};
    gravarConfiguracaoAdquirente(conexao, adquirenteDemo(), configuracao);
    return gravarArquivoDemo(pasta, QStringLiteral("extrato-demonstracao.csv"),
                             extratoCsv(linhasDoExtratoDemo(conexao, hoje), *configuracao.layout));
}
