// The program's driver against the Firebird client library called directly, at 1,000, 10,000 and
// 100,000 payables: reading every row of the data module's select (the floor keeps a count and a
// sum), and the prepared insert of that many rows in one transaction (the floor fills the
// statement's own input message, described once). Each insert run starts on a fresh database;
// attachments are made before the clock starts. Driver and floor alternate, medians are printed
// with the cost per row, which stays flat when the work grows linearly.
#include "ContasBench.h"
#include "ConexaoFirebird.h"
#include "Cronometro.h"
#include "InsercaoCliente.h"
#include "LeituraCliente.h"

#include <QCoreApplication>
#include <QTemporaryDir>

#include <cstdio>
#include <memory>

namespace {

constexpr int Rodadas = 5;

void imprimir(const char* trabalho, int linhas, const Comparacao& c)
{
    std::printf("%-10s %8d %12.1f %12.1f %10.2f %10.2f %8.2f %8.2f\n", trabalho, linhas, c.medido.parede, c.piso.parede,
                c.medido.parede * 1e3 / linhas, c.piso.parede * 1e3 / linhas, c.medido.parede / c.piso.parede,
                c.medido.cpu / c.piso.cpu);
}

// A fresh, empty database with both attachments made, for one insert run.
struct BancoNovo
{
    QTemporaryDir pasta;
    std::unique_ptr<ConexaoFirebird> conexao;
    std::unique_ptr<InsercaoCliente> cliente;

    BancoNovo()
    {
        const QString arquivo = pasta.filePath(QStringLiteral("bench.fdb"));
        conexao = criarBancoVazio(arquivo);
        cliente = std::make_unique<InsercaoCliente>(arquivo);
    }
};

} // namespace

int main(int argc, char* argv[])
{
    QCoreApplication aplicacao(argc, argv);
    std::printf("driver contra o cliente Firebird direto, %d rodadas alternadas, medianas\n", Rodadas);
    std::printf("%-10s %8s %12s %12s %10s %10s %8s %8s\n", "trabalho", "linhas", "driver ms", "cliente ms",
                "driver us/l", "cliente us/l", "x parede", "x cpu");

    for (const int linhas : {1000, 10000, 100000}) {
        QTemporaryDir pasta;
        const QString arquivo = pasta.filePath(QStringLiteral("bench.fdb"));
        criarContasAPagar(arquivo, linhas);
        LeituraCliente cliente(arquivo);
        auto conexao = ConexaoFirebird::anexar(parametrosDoArquivo(arquivo));
        qint64 lidas = 0;
        const Comparacao leitura = comparar(
            Rodadas, [] {}, [&] { lidas = conexao->consultar(ConsultaContas).linhas.size(); },
            [&] { cliente.ler(ConsultaContas, QStringLiteral("VALOR")); });
        if (lidas != linhas)
            std::printf("o driver leu %lld linhas\n", static_cast<long long>(lidas));
        imprimir("leitura", linhas, leitura);
    }

    for (const int linhas : {1000, 10000, 100000}) {
        std::unique_ptr<BancoNovo> banco;
        const Comparacao insercao = comparar(
            Rodadas, [&] { banco = std::make_unique<BancoNovo>(); },
            [&] { inserirContas(*banco->conexao, linhas); },
            [&] { banco->cliente->inserirContas(1, linhas); });
        imprimir("inserção", linhas, insercao);
    }
    return 0;
}
