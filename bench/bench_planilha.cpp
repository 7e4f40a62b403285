// Exporting the payables and the receivables grids to a spreadsheet, .xlsx and .xls, with months
// of 1,000 and 10,000 rows to show how the time grows with the rows. Prints the median of a few
// rounds, wall and processor time, and the file's size.
#include "ContasBench.h"
#include "Cronometro.h"
#include "DBGrid.h"
#include "Dialogos.h"
#include "Dinheiro.h"
#include "GridToExcelFile.h"
#include "UDM.h"
#include "UnitCtaPagar.h"
#include "UnitCtaReceber.h"
#include "ValoresGlobais.h"

#include <QApplication>
#include <QDate>
#include <QFileInfo>
#include <QTemporaryDir>

#include <cstdio>
#include <memory>

namespace {

// Index m of Tamanhos is month 6 + m: 1,000 rows in June and 10,000 in July.
constexpr int Rodadas = 3;
const QList<int> Tamanhos = {1000, 10000};

// Answers the save dialog with a fixed path; any message but the success is printed.
class DialogosBench : public Dialogos
{
public:
    // Set before each export, and returned by salvarArquivo.
    QString caminho;
    void mensagem(const QString& texto) override
    {
        // Only the success message is kept quiet, so any other message shows on stderr.
        if (texto != QStringLiteral("Procedimento concluído com sucesso!"))
            std::fprintf(stderr, "%s\n", qPrintable(texto));
    }
    // Every question is answered yes.
    bool confirmar(const QString&) override { return true; }
    QString salvarArquivo(const PedidoSalvar&) override { return caminho; }
    QString abrirArquivo(const PedidoAbrir&) override { return QString(); }
    void erro(const QString& texto, const QString&) override { std::fprintf(stderr, "%s\n", qPrintable(texto)); }
    // The error is printed and the answer is no, so the export is never retried.
    bool tentarDeNovo(const QString& texto, const QString& detalhes) override
    {
        erro(texto, detalhes);
        return false;
    }
};

// A month of payables and a month of cash receipts of each size: 06/2025 and 06/2010 hold the first size, 07 the second.
void preencher(const QString& arquivo)
{
    auto conexao = criarBancoVazio(arquivo);
    TransacaoFirebird t(*conexao);
    InsercaoContas contas(t);
    ComandoFirebird pedido = t.preparar(QStringLiteral(
        "insert into PEDIDOS (ESTACAO, NPEDIDO, DATAPEDIDO, NOME, TIPOPEDIDO, RECEBIDOPOR) values ('01', ?, ?, ?, 'Pedido', 'Rita')"));
    ComandoFirebird pagamento = t.preparar(QStringLiteral(
        "insert into PAGPEDID (CODPAGPED, ESTACAO, NPEDIDO, FORMAPAG, VALOR, DATAVENC, DATAPAGTO, VALORPAGO)"
        " values (?, '01', ?, 'DINHEIRO', ?, ?, ?, ?)"));
    t.executar(QStringLiteral("insert into FORMASPG (CODIGOFP, DESCRICAO, DIAS, QDEPARCELAS, TAXA1, QAUT) values (5, 'DINHEIRO', '0', 0, 0, '')"));
    // codigo runs from 1 to 11,000 across both sizes. It serves as the payable's code, the order
    // number and CODPAGPED, which keeps them unique.
    int codigo = 0;
    for (int m = 0; m < Tamanhos.size(); ++m) {
        for (int i = 0; i < Tamanhos[m]; ++i) {
            ++codigo;
            // Rows with i % 3 != 0 are paid, two in three: i = 0 is open and i = 1 is paid. Open
            // receipts get a null payment date and a null amount paid.
            const bool paga = i % 3 != 0;
            contas.inserir(codigo, QDate(2025, 6 + m, i % 28 + 1), paga);
            // Row 100 holds 3700 centavos, that is 37.00.
            const QVariant valor = QVariant::fromValue(Dinheiro::deCentavos(codigo * 37));
            // The day i % 28 + 1 stays within 1..28, valid in every month.
            const QDate venda(2010, 6 + m, i % 28 + 1);
            pedido.executar({codigo, venda, QStringLiteral("Cliente %1").arg(codigo)});
            pagamento.executar({codigo, codigo, valor, venda, paga ? QVariant(venda) : QVariant(), paga ? valor : QVariant()});
        }
    }
    // One commit covers all rows of both sizes.
    t.commit();
}

} // namespace

int main(int argc, char* argv[])
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication aplicacao(argc, argv);
    QTemporaryDir pasta;
    const QString arquivo = pasta.filePath(QStringLiteral("bench.fdb"));
    preencher(arquivo);
    // A second connection, used only to rewrite DADOSCORR.
    auto conexao = ConexaoFirebird::anexar(parametrosDoArquivo(arquivo));
    TDM dm;
    DM = &dm;
    ligar(dm, arquivo);
    DialogosBench dialogos;
    Dialogos::instalar(&dialogos);

    std::printf("mediana de %d rodadas\n", Rodadas);
    for (bool pagar : {true, false}) {
        for (int m = 0; m < Tamanhos.size(); ++m) {
            // m = 0 for payables gives '06/2025', and m = 1 for receivables gives '07/2010'.
            const QString competencia = QStringLiteral("%1/%2").arg(6 + m, 2, 10, QLatin1Char('0')).arg(pagar ? 2025 : 2010);
            // DADOSCORR is emptied first so it holds only the month being measured, which is also
            // set in Competencia.
            conexao->executar(QStringLiteral("delete from DADOSCORR"));
            conexao->executar(QStringLiteral("insert into DADOSCORR (COMPETENCIA) values (?)"), {competencia});
            Competencia = competencia;
            // The window is built only after the month is set in DADOSCORR and Competencia.
            std::unique_ptr<QDialog> janela;
            if (pagar)
                janela = std::make_unique<TFormCtaPagar>();
            else
                janela = std::make_unique<TFormCtaReceber>();
            DBGrid& grade = *janela->findChild<DBGrid*>(QStringLiteral("DBGrid1"));
            for (const char* extensao : {"xlsx", "xls"}) {
                dialogos.caminho = pasta.filePath(QStringLiteral("planilha.") + QString::fromLatin1(extensao));
                // No setup runs between rounds, so each round writes over the same file.
                const Tempo tempo = medir(Rodadas, [] {}, [&] { GridToExcelFile(nullptr, grade, QStringLiteral("Bench")); });
                // The size shown is that of the file left by the last round.
                std::printf("%-17s %6d linhas  .%-4s %8.1f ms (cpu %7.1f)  %8lld bytes\n", pagar ? "contas a pagar" : "contas a receber",
                            grade.dataset()->recordCount(), extensao, tempo.parede, tempo.cpu,
                            static_cast<long long>(QFileInfo(dialogos.caminho).size()));
            }
        }
    }
    // Both globals are cleared before dialogos and dm go out of scope, so neither is left pointing
    // at a destroyed object.
    Dialogos::instalar(nullptr);
    DM = nullptr;
    return 0;
}
