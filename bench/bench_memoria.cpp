// The payables window on a month of 1,000, 10,000 and 100,000 payables:
//  * opening the window, against the client library alone reading the same rows (the floor),
//    alternating, medians of wall and processor time;
//  * the heap the month's dataset holds once open (bytes in use by the allocator after the open
//    less before it), per row, against the bytes of the row's data: 4 for a whole number or a
//    date, 8 for an amount, a text's UTF-8 bytes, nothing for a NULL.
#include "ContasBench.h"
#include "Cronometro.h"
#include "LeituraCliente.h"
#include "UDM.h"
#include "UnitCtaPagar.h"
#include "ValoresGlobais.h"

#include <QApplication>
#include <QDate>
#include <QTemporaryDir>

#include <malloc.h>

#include <cstdio>

namespace {

constexpr int Rodadas = 5;
const QString MesMedido = QStringLiteral("06/2025");
const QString ContasDoMes = QStringLiteral(
    "Select CODCTAPAGAR, CODPLANOCT, DESCRICAO, VALOR, VENCIMENTO, CODBARRA, DATAPAGTO, VALORPAGO, SITUACAO, COMPETENCIA, "
    "FUNCIONARIO, SITUACAOORIGINAL, OBSERVACOES from CTAPAGAR where COMPETENCIA = '06/2025' order by VENCIMENTO, DESCRICAO");

void preencher(const QString& arquivo, int linhas)
{
    auto conexao = criarBancoVazio(arquivo);
    {
        TransacaoFirebird t(*conexao);
        InsercaoContas contas(t);
        for (int i = 1; i <= linhas; ++i)
            contas.inserir(i, QDate(2025, 6, 1 + i % 28), i % 3 != 0);
        t.commit();
    }
    conexao->executar(QStringLiteral("insert into DADOSCORR (COMPETENCIA) values (?)"), {MesMedido});
}

qint64 heapEmUso()
{
    return static_cast<qint64>(mallinfo2().uordblks);
}

qint64 bytesDosDados(const ClientDataSet& contas)
{
    qint64 bytes = 0;
    for (int linha = 0; linha < contas.recordCount(); ++linha) {
        for (int campo = 0; campo < contas.fields().size(); ++campo) {
            const QVariant valor = contas.valueAt(linha, campo);
            if (!valor.isValid())
                continue;
            switch (contas.fields().at(campo).tipo) {
            case TipoCampo::Texto: bytes += valor.toString().toUtf8().size(); break;
            case TipoCampo::Dinheiro: bytes += 8; break;
            default: bytes += 4; break;
            }
        }
    }
    return bytes;
}

void medirMes(int linhas)
{
    QTemporaryDir pasta;
    const QString arquivo = pasta.filePath(QStringLiteral("mes.fdb"));
    preencher(arquivo, linhas);
    LeituraCliente cliente(arquivo);
    TDM dm;
    DM = &dm;
    ligar(dm, arquivo);
    Competencia = MesMedido;

    const Comparacao abertura = comparar(
        Rodadas, [&] { dm.ContasP.close(); }, [&] { TFormCtaPagar janela; },
        [&] { cliente.ler(ContasDoMes, QStringLiteral("VALOR")); });

    dm.ContasP.close();
    malloc_trim(0);
    const qint64 antes = heapEmUso();
    dm.ContasP.requery(ContasDoMes);
    const qint64 mantidos = heapEmUso() - antes;
    const double porLinha = static_cast<double>(mantidos) / linhas;
    const double dados = static_cast<double>(bytesDosDados(dm.ContasP)) / linhas;
    dm.ContasP.close();
    DM = nullptr;

    std::printf("%7d %10.1f %8.1f %10.1f %8.1f %7.2f %9.2f %9.1f %9.1f %7.2f %9.1f\n", linhas, abertura.medido.parede,
                abertura.medido.cpu, abertura.piso.parede, abertura.piso.cpu, abertura.medido.parede / abertura.piso.parede,
                abertura.medido.parede * 1e3 / linhas, dados, porLinha, porLinha / dados, mantidos / 1048576.0);
}

} // namespace

int main(int argc, char* argv[])
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication aplicacao(argc, argv);
    std::printf("janela de contas a pagar aberta num mês; piso: o cliente Firebird lendo as mesmas linhas; mediana de %d rodadas\n",
                Rodadas);
    std::printf("%7s %10s %8s %10s %8s %7s %9s %9s %9s %7s %9s\n", "linhas", "abrir ms", "cpu", "piso ms", "cpu", "razão",
                "µs/linha", "dados B", "mantém B", "x dados", "MB");
    for (const int linhas : {1000, 10000, 100000})
        medirMes(linhas);
    return 0;
}
