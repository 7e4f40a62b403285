#include "Copias.h"

#include "CaminhoLocal.h"
#include "CaminhosSistema.h"
#include "CopiaSeguranca.h"

#include <QFileInfo>
#include <QLocale>
#include <QTextStream>

namespace {

// The tool's exit codes (see --help).
constexpr int Sucesso = 0;
constexpr int Falha = 1;
constexpr int DestinoJaExiste = 2;

ParametrosConexao conexao(const PedidoCopia& pedido, const QString& database)
{
    ParametrosConexao parametros;
    parametros.database = database;
    parametros.usuario = pedido.usuario;
    parametros.senha = pedido.senha;
    return parametros;
}

// The options that do not make sense together, as a sentence; empty when they do.
QString combinacaoRecusada(const PedidoCopia& pedido)
{
    if (!pedido.copia.isEmpty() && !pedido.restaurar.isEmpty())
        return QStringLiteral("Use --copia ou --restaurar, não os dois de uma vez.");
    if (!pedido.outrasAcoes.isEmpty())
        return QStringLiteral("--copia e --restaurar não se combinam com %1.").arg(pedido.outrasAcoes.join(QStringLiteral(", ")));
    if (!pedido.restaurar.isEmpty() && pedido.destino.isEmpty())
        return QStringLiteral("--restaurar precisa de --destino: o caminho do banco a criar.");
    if (pedido.restaurar.isEmpty() && !pedido.destino.isEmpty())
        return QStringLiteral("--destino só vale com --restaurar.");
    return QString();
}

} // namespace

int executarCopia(const PedidoCopia& pedido)
{
    QTextStream saida(stdout);
    QTextStream erros(stderr);
    const QString recusa = combinacaoRecusada(pedido);
    if (!recusa.isEmpty()) {
        erros << "Erro: " << recusa << " Nada foi feito." << Qt::endl;
        return Falha;
    }
    QString etapaAtual;
    const AndamentoCopia andamento = [&](const QString& etapa, qint64) {
        if (etapa == etapaAtual)
            return;
        etapaAtual = etapa;
        saida << etapa << "..." << Qt::endl;
    };
    const QLocale brasil(QLocale::Portuguese, QLocale::Brazil);
    try {
        if (!pedido.copia.isEmpty()) {
            const CopiaVerificada copia = copiarBanco(conexao(pedido, databaseBancoPrincipal(pedido.endereco)), pedido.copia, andamento);
            saida << "Cópia de segurança gravada e conferida: " << copia.arquivo << " (" << brasil.toString(copia.bytes)
                  << " bytes)." << Qt::endl;
            for (const TabelaCopiada& tabela : copia.tabelas)
                saida << "  " << tabela.tabela << ": " << brasil.toString(tabela.linhas)
                      << (tabela.linhas == 1 ? " linha" : " linhas") << Qt::endl;
            return Sucesso;
        }
        // A path of this machine (a relative one from the folder the tool runs in), or one the server reads as it stands.
        const QString local = QFileInfo(CaminhoLocal(pedido.destino)).absoluteFilePath();
        const QString database = pedido.endereco.isEmpty() ? QLatin1Char(':') + local : pedido.endereco + QLatin1Char(':') + pedido.destino;
        restaurarBanco(pedido.restaurar, conexao(pedido, database), pedido.substituir, andamento);
        saida << "Banco de dados restaurado em " << (pedido.endereco.isEmpty() ? local : database) << " a partir de "
              << pedido.restaurar << "." << Qt::endl;
        return Sucesso;
    } catch (const DestinoOcupado& e) {
        erros << "Erro: " << e.mensagem() << Qt::endl << "Use --substituir para restaurar sobre ele." << Qt::endl;
        return DestinoJaExiste;
    } catch (const ErroPrograma& e) {
        erros << "Erro: " << e.mensagem() << Qt::endl;
        // The server's own words, for whoever looks into it.
        if (!e.detalhes().isEmpty())
            erros << e.detalhes() << Qt::endl;
        return Falha;
    }
}
