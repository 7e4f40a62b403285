// One station of the system, as a process of its own: it attaches to the main database named on
// the command line, prepares its operation, says "pronto" and waits for a line on its standard
// input, so several stations start the same moment. It then runs the operation, prints
// "ok ..." or "erro: <the message the user would see>" and, while more lines come, runs the same
// operation again (the user trying once more). Exit status 0 when the last run went through.
//
//   estacao DATABASE LIMITES OPERACAO ARGUMENTOS...
//
// LIMITES is "bloqueio,servidor,conexao" in seconds. Operations:
//   plano N PREFIXO          inserts N chart rows through the chart dataset
//   contas N PREFIXO MES     inserts N manual payables of the competência through the payables dataset
//   quitar CODIGO            settles the payable as the payables window does
//   valor CODIGO VALOR       edits the payable's value (VALOR in cents)
//   gerar MES [PAUSA]        the monthly generation of the competência
//   receber MES [PAUSA]      lists the receivables of the competência and runs the card pass
//   With PAUSA the first run stops at the operation's progress report after PAUSA items (the
//   generation reports every 20 chart rows, the pass every 50 sales), says "no meio" and goes on
//   at the next line.
//   abrir MES                opens the receivables window on the competência as the main window
//                            does (the month stamped, listed, passed, listed again): "ok aberta,
//                            listadas N" and what the window said, or the message that kept it shut
//   vender PRIMEIRO N        a sales station: N orders, each with a card payment, from key PRIMEIRO
#include "AvisoPassagem.h"
#include "ConexaoFirebird.h"
#include "DialogosGravados.h"
#include "Dinheiro.h"
#include "ErroBanco.h"
#include "GeracaoMensal.h"
#include "LimitesEspera.h"
#include "PassagemCartoes.h"
#include "UDM.h"
#include "UnitCtaReceber.h"
#include "ValoresGlobais.h"

#include <QApplication>
#include <QDate>
#include <QDateTime>
#include <QStringList>
#include <QTimer>

#include <functional>
#include <iostream>
#include <string>

namespace {

// One line, whatever the text holds.
void dizer(const QString& texto)
{
    std::cout << QString(texto).replace(QLatin1Char('\n'), QLatin1String(" | ")).toStdString() << std::endl;
}

// The message the user would see, on one line.
void dizerErro(const ErroPrograma& erro)
{
    dizer(QStringLiteral("erro: ") + erro.mensagem());
}

// Stops a run once, at the operation's first progress report after `apos` items (never without).
struct PausaNoMeio
{
    int apos = 0;
    void operator()(int feitos, int)
    {
        if (apos == 0 || feitos < apos)
            return;
        apos = 0;
        dizer(QStringLiteral("no meio"));
        std::string linha;
        std::getline(std::cin, linha);
    }
};

ClientDataSet& contaAberta(TDM& dm, int codigo)
{
    if (!dm.ContasP.active())
        dm.ContasP.open();
    if (!dm.ContasP.locate(QStringLiteral("CODCTAPAGAR"), codigo))
        throw ErroPrograma(QStringLiteral("Conta %1 não encontrada").arg(codigo));
    return dm.ContasP;
}

// The change still pending from a failed run is posted again; a first run makes it.
void gravarNaConta(ClientDataSet& contas, const std::function<void()>& alterar)
{
    contas.edit();
    if (contas.changeCount() == 0)
        alterar();
    contas.post();
}

std::function<QString()> operacao(TDM& dm, const QString& nome, const QStringList& a, const ParametrosConexao& parametros)
{
    if (nome == QLatin1String("plano") || nome == QLatin1String("contas")) {
        const bool plano = nome == QLatin1String("plano");
        ClientDataSet& dataset = plano ? dm.PlanoCT : dm.ContasP;
        if (!plano)
            Competencia = a.at(2);
        dataset.open();
        return [&dataset, plano, n = a.at(0).toInt(), prefixo = a.at(1), feitas = 0]() mutable {
            QStringList chaves;
            for (; feitas < n; ++feitas) {
                // A row refused before stays pending: it is posted again, not made twice.
                if (dataset.changeCount() > 0) {
                    dataset.edit();
                } else {
                    dataset.append();
                    dataset.setText(plano ? QStringLiteral("DESPESA") : QStringLiteral("DESCRICAO"),
                                    prefixo + QString::number(feitas + 1));
                    if (!plano)
                        dataset.setValue(QStringLiteral("CODPLANOCT"), 0);
                }
                dataset.post();
                chaves << dataset.value(plano ? QStringLiteral("CODPLANOCT") : QStringLiteral("CODCTAPAGAR")).toString();
            }
            return chaves.join(QLatin1Char(' '));
        };
    }
    if (nome == QLatin1String("quitar") || nome == QLatin1String("valor")) {
        const int codigo = a.at(0).toInt();
        const bool quitar = nome == QLatin1String("quitar");
        const Dinheiro valor = quitar ? Dinheiro() : Dinheiro::deCentavos(a.at(1).toLongLong());
        contaAberta(dm, codigo);
        return [&dm, codigo, quitar, valor] {
            ClientDataSet& contas = contaAberta(dm, codigo);
            gravarNaConta(contas, [&] {
                if (quitar) {
                    contas.setValue(QStringLiteral("DATAPAGTO"), contas.value(QStringLiteral("VENCIMENTO")));
                    contas.setValue(QStringLiteral("VALORPAGO"), contas.value(QStringLiteral("VALOR")));
                    contas.setValue(QStringLiteral("SITUACAOORIGINAL"), contas.value(QStringLiteral("SITUACAO")));
                    contas.setValue(QStringLiteral("SITUACAO"), QStringLiteral("Pago"));
                } else {
                    contas.setValue(QStringLiteral("VALOR"), QVariant::fromValue(valor));
                }
            });
            return QStringLiteral("pendentes %1").arg(contas.changeCount());
        };
    }
    if (nome == QLatin1String("gerar")) {
        dm.SQLConnection1.conexao();
        return [&dm, mes = a.at(0), pausa = PausaNoMeio{a.value(1).toInt()}]() mutable {
            const ResultadoGeracao r = gerarDespesasDoMes(dm, mes, std::ref(pausa));
            if (!r.falha.isEmpty())
                throw ErroPrograma(r.falha);
            return QStringLiteral("geradas %1").arg(r.geradas);
        };
    }
    if (nome == QLatin1String("receber")) {
        dm.SQLConnection1.conexao();
        return [&dm, mes = a.at(0), pausa = PausaNoMeio{a.value(1).toInt()}]() mutable {
            dm.CtaReceber.requery(dm.CtaReceber.commandText() + QStringLiteral(" and A.INFOR1 = '") + mes + QLatin1Char('\''));
            const ResultadoPassagem r = AtualizarCartoesETotais(dm, QDate(2026, 12, 12), std::ref(pausa));
            if (!r.falhas.isEmpty())
                throw ErroPrograma(avisoDeVendasNaoProcessadas(r.falhas, QDateTime::currentDateTime()));
            if (r.outraEstacaoProcessando)
                throw ErroPrograma(QStringLiteral("outra estação processando o mês"));
            return QStringLiteral("listadas %1").arg(dm.CtaReceber.recordCount());
        };
    }
    if (nome == QLatin1String("abrir")) {
        dm.SQLConnection1.conexao();
        DM = &dm;
        return [&dm, mes = a.at(0)] {
            Competencia = mes;
            const DialogosGravados dialogos;
            TFormCtaReceber janela;
            int listadas = -1;
            // Runs only once the window is up; closed at once, as a user who only looks.
            QTimer::singleShot(0, &janela, [&] {
                if (janela.isVisible())
                    listadas = dm.CtaReceber.recordCount();
                janela.close();
            });
            janela.exec();
            const QString ditos = dialogos.textos.join(QLatin1Char('\n'));
            if (listadas < 0)
                throw ErroPrograma(ditos);
            return QStringLiteral("aberta, listadas %1").arg(listadas) + (ditos.isEmpty() ? QString() : QStringLiteral(", avisos: ") + ditos);
        };
    }
    if (nome == QLatin1String("vender")) {
        // The sales program writes its orders directly, each order and its payment together.
        auto conexao = std::shared_ptr<ConexaoFirebird>(ConexaoFirebird::anexar(parametros));
        return [conexao, primeiro = a.at(0).toInt(), n = a.at(1).toInt()] {
            for (int k = primeiro; k < primeiro + n; ++k) {
                TransacaoFirebird venda(*conexao);
                venda.executar(QStringLiteral("insert into PEDIDOS (ESTACAO, NPEDIDO, DATAPEDIDO, NOME, TIPOPEDIDO, RECEBIDOPOR) "
                                              "values ('02', ?, '2010-03-01', 'Balcão', 'Pedido', 'Rita')"),
                               {k});
                venda.executar(QStringLiteral("insert into PAGPEDID (CODPAGPED, ESTACAO, NPEDIDO, FORMAPAG, VALOR, DATAVENC, INFOR1) "
                                              "values (?, '02', ?, 'VISA 3', 90, '2010-03-10', '03/2010')"),
                               {k, k});
                venda.commit();
            }
            return QStringLiteral("vendas %1").arg(n);
        };
    }
    throw ErroPrograma(QStringLiteral("operação desconhecida: ") + nome);
}

} // namespace

int main(int argc, char** argv)
{
    // The receivables window is made offscreen, as in the tests.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const QStringList args = app.arguments().mid(1);
    if (args.size() < 3) {
        std::cerr << "uso: estacao DATABASE BLOQUEIO,SERVIDOR,CONEXAO OPERACAO ARGUMENTOS..." << std::endl;
        return 2;
    }
    const QStringList limites = args.at(1).split(QLatin1Char(','));
    LimitesEspera::definir({limites.value(0).toInt(), limites.value(1).toInt(), limites.value(2).toInt()});

    ParametrosConexao parametros;
    parametros.database = args.at(0);
    parametros.senha = QStringLiteral("chavebase");
    TDM dm;
    dm.SQLConnection1.definirParametro(QStringLiteral("Database"), args.at(0));

    std::function<QString()> executar;
    try {
        executar = operacao(dm, args.at(2), args.mid(3), parametros);
    } catch (const ErroPrograma& e) {
        dizerErro(e);
        return 1;
    }
    dizer(QStringLiteral("pronto"));
    int status = 1;
    for (std::string linha; std::getline(std::cin, linha);) {
        try {
            dizer(QStringLiteral("ok ") + executar());
            status = 0;
        } catch (const ErroPrograma& e) {
            dizerErro(e);
            status = 1;
        }
    }
    return status;
}
