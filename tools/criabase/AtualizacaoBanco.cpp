/*
 * Runs criabase's --verificar and --atualizar actions on an existing database. manutencaoDoBanco
 * refuses option combinations that cannot go together and sets the shared wait limits from
 * --espera before it attaches. It then makes sure the suite's tables exist and hands over to
 * verificar or atualizar. verificar only reads: it lists the missing steps and any rows that would
 * block them. atualizar first makes a backup, then creates the steps table and applies each
 * missing step through atualizarPasso. The exit codes are Sucesso, PassosPendentes and Falha, and
 * every ErroPrograma becomes Falha after escreverErro.
 */
#include "AtualizacaoBanco.h"

#include "AplicacaoPassos.h"
#include "AvisoFirebird.h"
#include "CaminhoLocal.h"
#include "ConexaoFirebird.h"
#include "Copias.h"
#include "Dinheiro.h"
#include "ErroBanco.h"
#include "Esquema.h"
#include "LimitesEspera.h"
#include "SaidaDaFerramenta.h"

#include <QCommandLineParser>
#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QStringList>
#include <QTextStream>

#include <algorithm>

namespace {

// These option names are used both to declare the options in opcoesDeManutencao and to look them
// up in the parser.
const QString Atualizar = QStringLiteral("atualizar");
const QString Verificar = QStringLiteral("verificar");
const QString SemCopia = QStringLiteral("sem-copia");
const QString Espera = QStringLiteral("espera");
// The actions that make or change a database in other ways.
const QString Copia = QStringLiteral("copia");
// Any of these set together with --atualizar or --verificar is refused in manutencaoDoBanco.
const QStringList OutrasAcoes = {QStringLiteral("criar-banco"), QStringLiteral("demo"), QStringLiteral("administrador"),
                                 QStringLiteral("restaurar"), QStringLiteral("destino"), QStringLiteral("substituir")};

// This is the upper limit for --espera, one hour in seconds.
constexpr int EsperaMaxima = 3600;
// A step's commit waits for its tables and then builds the indexes over every row, with no sign
// of life meanwhile: the guard against a silent server gives it this much beyond the wait.
constexpr int ConstrucaoDeIndices = 600;

QString cabecalho(const PassoEsquema& passo)
{
    return QStringLiteral("Passo %1 (%2)").arg(passo.numero).arg(passo.titulo);
}

// A null value prints as "(vazio)", and Dinheiro uses its own formatting. Every other value goes
// through toString.
QString textoDoValor(const QVariant& valor)
{
    if (valor.isNull())
        return QStringLiteral("(vazio)");
    if (valor.metaType() == QMetaType::fromType<Dinheiro>())
        return valor.value<Dinheiro>().formatado();
    return valor.toString();
}

// The rows that keep a step's rule from being applied, each with its columns named, and what to do.
void listarConflitos(const PassoEsquema& passo, const ResultadoConsulta& conflitos, QTextStream& saida)
{
    // The output gives the rule's breach first, then one line per row such as "COL valor | COL
    // valor", and finally the advice. Each row is expected to have no more cells than colunas has
    // entries.
    saida << "    " << passo.regra.quebra << Qt::endl;
    for (const auto& linha : conflitos.linhas) {
        QStringList campos;
        for (int c = 0; c < linha.size(); ++c)
            campos << conflitos.colunas.at(c).nome + QLatin1Char(' ') + textoDoValor(linha.at(c));
        saida << "      " << campos.join(QStringLiteral(" | ")) << Qt::endl;
    }
    saida << "    " << passo.regra.conselho << Qt::endl;
}

int verificar(ConexaoFirebird& conexao, QTextStream& saida)
{
    // A step already recorded does not appear in this list. An empty list means Sucesso, with
    // nothing written to the database.
    const QList<PassoEsquema> faltando = passosFaltando(conexao);
    if (faltando.isEmpty()) {
        saida << "O banco está atualizado: nenhum passo falta." << Qt::endl;
        return Sucesso;
    }
    // This only explains why steps are missing, so it is printed only when some are.
    if (!tabelaPassosExiste(conexao))
        saida << "O banco não tem a tabela " << TabelaPassos << ", que registra os passos aplicados; --atualizar a cria."
              << Qt::endl;
    saida << (faltando.size() == 1 ? QStringLiteral("Falta 1 passo:") : QStringLiteral("Faltam %1 passos:").arg(faltando.size()))
          << Qt::endl;
    for (const PassoEsquema& passo : faltando) {
        saida << cabecalho(passo) << Qt::endl
              << "    O que muda: " << passo.mudanca << Qt::endl
              << "    Enquanto falta: " << passo.semEle << Qt::endl;
        if (passo.regra.conflitos.isEmpty())
            continue;
        // The conflict query runs now, on today's rows, to predict whether --atualizar would
        // refuse the step. verificar itself changes nothing.
        const ResultadoConsulta conflitos = conexao.consultar(passo.regra.conflitos);
        if (!conflitos.linhas.isEmpty()) {
            saida << "    Hoje este passo não seria aplicado." << Qt::endl;
            listarConflitos(passo, conflitos, saida);
        }
    }
    saida << "Para aplicá-los, rode criabase --atualizar." << Qt::endl;
    return PassosPendentes;
}

// One line per step, written once the step is whole in the database (or known not to be).
// Gives whether the step is now recorded.
bool atualizarPasso(ConexaoFirebird& conexao, const PassoEsquema& passo, QTextStream& saida)
{
    ResultadoPasso resultado;
    try {
        // Any ErroPrograma from the step is rethrown with extra text but its details intact. That
        // stops atualizar's loop, so the later steps are never tried, as the message says.
        resultado = aplicarPasso(conexao, passo);
    } catch (const ErroPrograma& e) {
        saida << cabecalho(passo) << ": não aplicado; nada dele ficou no banco." << Qt::endl;
        // Only a database error whose code means a record is in use gets the advice to run again
        // once the stations are out of the program.
        const auto* doBanco = dynamic_cast<const ErroBanco*>(&e);
        const bool tabelaEmUso = doBanco && codigoDeRegistroEmUso(doBanco->codigo());
        throw ErroPrograma(e.mensagem()
                               + (tabelaEmUso ? QStringLiteral("\nRode criabase --atualizar de novo quando as estações "
                                                               "estiverem fora do programa; os passos seguintes não foram tentados.")
                                              : QStringLiteral("\nOs passos seguintes não foram tentados.")),
                           e.detalhes());
    }
    switch (resultado.desfecho) {
    case DesfechoPasso::Aplicado: {
        // Objects are listed as created unless they already existed. With objects A and B and
        // existentes {B}, the line reads "criados: A" and then names B as already there.
        QStringList criados;
        for (const ObjetoEsquema& objeto : passo.objetos)
            if (!resultado.existentes.contains(objeto.nome))
                criados << objeto.nome;
        saida << cabecalho(passo) << ": aplicado (criados: " << criados.join(QStringLiteral(", ")) << ").";
        if (!resultado.existentes.isEmpty())
            saida << " Já estavam no banco e ficaram como estavam: " << resultado.existentes.join(QStringLiteral(", ")) << ".";
        saida << Qt::endl;
        return true;
    }
    // The objects were already in place, so the step only needs to be recorded, and it counts as
    // done.
    case DesfechoPasso::JaExistia:
        saida << cabecalho(passo) << ": já estava no banco (" << resultado.existentes.join(QStringLiteral(", "))
              << "), feito por uma versão anterior; só foi registrado." << Qt::endl;
        return true;
    case DesfechoPasso::AplicadoPorOutra:
        saida << cabecalho(passo) << ": aplicado por outra estação ao mesmo tempo; nada a fazer aqui." << Qt::endl;
        return true;
    // A refused step returns false. atualizar notes its number and goes on to the next step
    // instead of stopping.
    case DesfechoPasso::Recusado:
        saida << cabecalho(passo) << ": NÃO aplicado." << Qt::endl;
        listarConflitos(passo, resultado.conflitos, saida);
        return false;
    }
    return false;
}

// Where the backup made before an upgrade goes: the file --copia names, else a new one in the
// user's data folder, named by the moment. A backup from an earlier run is never replaced, also
// when two runs fall in the same second.
QString arquivoDaCopiaPrevia(const QCommandLineParser& opcoes)
{
    // The name given with --copia is used as it stands. The default folder is created only when no
    // name was given.
    if (opcoes.isSet(Copia))
        return opcoes.value(Copia);
    const QString pasta = pastaDadosUsuario() + QStringLiteral("/copias");
    QDir().mkpath(pasta);
    const QString nome = pasta + QStringLiteral("/quintara-antes-da-atualizacao-")
                       + QDateTime::currentDateTime().toString(QStringLiteral("yyyy-MM-dd-HHmmss"));
    QString arquivo = nome + QStringLiteral(".fbk");
    // If name.fbk already exists, name-2.fbk is tried, then name-3.fbk, and so on, until a free
    // name is found.
    for (int n = 2; QFileInfo::exists(arquivo); ++n)
        arquivo = nome + QStringLiteral("-%1.fbk").arg(n);
    return arquivo;
}

// A verified backup comes before the first change, unless the administrator declined it; a backup
// that fails stops the upgrade with nothing changed.
int atualizar(ConexaoFirebird& conexao, const ParametrosConexao& banco, const QCommandLineParser& opcoes, QTextStream& saida)
{
    // The missing steps are worked out before the backup, so an up-to-date database gets no backup
    // and no change.
    const QList<PassoEsquema> faltando = passosFaltando(conexao);
    if (faltando.isEmpty()) {
        saida << "O banco já está atualizado: nenhum passo falta, nada foi alterado." << Qt::endl;
        return Sucesso;
    }
    if (opcoes.isSet(SemCopia)) {
        saida << "Sem cópia de segurança antes de atualizar (--sem-copia)." << Qt::endl;
    } else {
        try {
            // The backup comes before criarTabelaPassos, so even the creation of the steps table
            // is covered by the backup.
            gravarCopia(banco, arquivoDaCopiaPrevia(opcoes), saida);
        } catch (const ErroPrograma& e) {
            throw ErroPrograma(QStringLiteral("A cópia de segurança antes da atualização não pôde ser feita; nada foi alterado no "
                                              "banco.\n")
                                   + e.mensagem(),
                               e.detalhes());
        }
    }
    // criarTabelaPassos reports whether it actually created the table, and the message is printed
    // only in that case.
    if (criarTabelaPassos(conexao))
        saida << "Tabela " << TabelaPassos << " criada: ela registra os passos aplicados." << Qt::endl;
    QStringList naoAplicados;
    // Steps run in the order of the list. A refusal skips only that step, while an exception ends
    // the whole loop.
    for (const PassoEsquema& passo : faltando)
        if (!atualizarPasso(conexao, passo, saida))
            naoAplicados << QString::number(passo.numero);
    if (naoAplicados.isEmpty()) {
        saida << "Banco atualizado." << Qt::endl;
        return Sucesso;
    }
    saida << "A atualização ficou incompleta: "
          << (naoAplicados.size() == 1 ? QStringLiteral("o passo %1 não foi aplicado.")
                                       : QStringLiteral("os passos %1 não foram aplicados."))
                 .arg(naoAplicados.join(QStringLiteral(", ")))
          << Qt::endl;
    // Some steps were refused because of the data, which is not the same as an error, so the code
    // is PassosPendentes rather than Falha.
    return PassosPendentes;
}

// The wait for a table in use, from --espera.
int segundosDeEspera(const QCommandLineParser& opcoes)
{
    bool numero = false;
    // The option always has a value, because opcoesDeManutencao gives it a default. "abc", "0" and
    // "3601" are all refused.
    const int segundos = opcoes.value(Espera).toInt(&numero);
    if (!numero || segundos < 1 || segundos > EsperaMaxima)
        throw ErroPrograma(QStringLiteral("--espera precisa de um número inteiro de segundos, de 1 a %1 (veio \"%2\").")
                               .arg(EsperaMaxima)
                               .arg(opcoes.value(Espera)));
    return segundos;
}

} // namespace

QList<QCommandLineOption> opcoesDeManutencao()
{
    // The default wait shown and used comes from a default-constructed LimitesEspera, not from the
    // current limits.
    return {
        QCommandLineOption(Verificar,
                           QStringLiteral("Só mostra os passos de atualização que faltam no banco que já existe (com --servidor, no do "
                                          "servidor) e o que cada um muda, sem alterar nada. Código de saída: 0 se não falta nenhum, 3 "
                                          "se falta algum, 1 se o banco não pôde ser lido.")),
        QCommandLineOption(Atualizar,
                           QStringLiteral("Aplica ao banco que já existe os passos de atualização que faltam, um por vez, e diz o que "
                                          "fez em cada um. Código de saída: 0 se o banco ficou atualizado, 3 se algum passo não pôde "
                                          "ser aplicado por causa dos dados (listados), 1 em caso de erro. Não grava o QUINTARA.INI.")),
        QCommandLineOption(SemCopia,
                           QStringLiteral("Não faz a cópia de segurança antes de atualizar. Sem ela, --atualizar grava antes uma cópia "
                                          "conferida no arquivo de --copia, ou em %1/copias.")
                               .arg(pastaDadosUsuario())),
        QCommandLineOption(Espera,
                           QStringLiteral("Quanto --atualizar espera, em segundos, por uma tabela que outra estação está alterando, "
                                          "antes de desistir do passo (padrão %1).")
                               .arg(LimitesEspera{}.tabelaEmUso),
                           QStringLiteral("segundos"), QString::number(LimitesEspera{}.tabelaEmUso)),
    };
}

bool pedeManutencao(const QCommandLineParser& opcoes)
{
    // Only decides whether this path is taken; the combination rules are enforced in
    // manutencaoDoBanco.
    return opcoes.isSet(Atualizar) || opcoes.isSet(Verificar);
}

int manutencaoDoBanco(const QCommandLineParser& opcoes, const ParametrosConexao& banco, QTextStream& saida, QTextStream& erros)
{
    try {
        const bool atualizando = opcoes.isSet(Atualizar);
        const bool comOutraAcao = std::any_of(OutrasAcoes.begin(), OutrasAcoes.end(),
                                              [&](const QString& outra) { return opcoes.isSet(outra); });
        // Either maintenance action together with another action, or the two together, is refused
        // before the database is opened.
        if (comOutraAcao || (atualizando && opcoes.isSet(Verificar)))
            throw ErroPrograma(QStringLiteral("--atualizar e --verificar são feitos sozinhos, sem --criar-banco, --demo, "
                                              "--administrador, --restaurar nem um com o outro. Nada foi alterado."));
        // --copia makes sense only when a backup will actually be written, so it requires
        // --atualizar and no --sem-copia.
        if ((!atualizando || opcoes.isSet(SemCopia)) && opcoes.isSet(Copia))
            throw ErroPrograma(QStringLiteral("Com --atualizar, --copia dá o nome da cópia de segurança feita antes dos passos; "
                                              "não vale com --verificar nem com --sem-copia. Nada foi alterado."));
        LimitesEspera limites = LimitesEspera::atuais();
        // The server guard is the table wait plus the time allowed for index building. --espera
        // 120, for example, gives 720 seconds. The limits are set before the attach so they apply
        // to everything that follows.
        limites.tabelaEmUso = segundosDeEspera(opcoes);
        limites.servidor = limites.tabelaEmUso + ConstrucaoDeIndices;
        LimitesEspera::definir(limites);

        std::unique_ptr<ConexaoFirebird> conexao;
        try {
            conexao = ConexaoFirebird::anexar(banco);
        } catch (const ErroPrograma& e) {
            throw ErroPrograma(QStringLiteral("Não foi possível abrir o banco %1.\n").arg(banco.database) + e.mensagem(),
                               e.detalhes());
        }
        // A database name starting with ':' is treated as local. The rest of the name goes to
        // CaminhoLocal only for display.
        const bool local = banco.database.startsWith(QLatin1Char(':'));
        const QString nome = local ? CaminhoLocal(banco.database.mid(1)) : banco.database;
        saida << "Banco: " << nome << (local ? " (nesta máquina)" : "") << Qt::endl;
        // The steps are made over the suite's tables.
        const QStringList faltam = tabelasDaSuiteQueFaltam(*conexao);
        if (!faltam.isEmpty())
            throw ErroPrograma(QStringLiteral("O banco %1 não tem as tabelas do sistema (faltam %2): não é o banco principal da loja. "
                                              "Nada foi alterado.")
                                   .arg(nome, faltam.join(QStringLiteral(", "))));
        return atualizando ? atualizar(*conexao, banco, opcoes, saida) : verificar(*conexao, saida);
    } catch (const ErroPrograma& e) {
        escreverErro(erros, e);
        return Falha;
    }
}
