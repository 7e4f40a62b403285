// The payables' post path as the windows use it: append (the data module draws the key), set the
// fields, post (the data module applies the row and refreshes the dataset). The table starts
// with 100, 1,000 and 5,000 rows, so the growth of one post with the table's size shows.
#include "ContasBench.h"
#include "Cronometro.h"
#include "Dinheiro.h"
#include "UDM.h"

#include <QCoreApplication>
#include <QDate>
#include <QTemporaryDir>

#include <cstdio>
#include <memory>

namespace {

constexpr int Gravacoes = 20;  // per round
constexpr int Rodadas = 3;

struct Tabela
{
    int linhas;
    QTemporaryDir pasta;
    std::unique_ptr<TDM> dm;
    QList<Tempo> tempos;  // of one post
};

void gravarUma(ClientDataSet& contas, int n)
{
    contas.append();
    contas.setValue(QStringLiteral("DESCRICAO"), QStringLiteral("Despesa nova %1").arg(n));
    contas.setValue(QStringLiteral("VALOR"), QVariant::fromValue(Dinheiro::deCentavos(1000 + n)));
    contas.setValue(QStringLiteral("VENCIMENTO"), QDate(2026, 3, 1 + n % 28));
    contas.setValue(QStringLiteral("SITUACAO"), QStringLiteral("Aguardar atualização"));
    contas.post();
}

} // namespace

int main(int argc, char* argv[])
{
    QCoreApplication aplicacao(argc, argv);
    QList<std::shared_ptr<Tabela>> tabelas;
    for (const int linhas : {100, 1000, 5000}) {
        auto t = std::make_shared<Tabela>();
        t->linhas = linhas;
        const QString arquivo = t->pasta.filePath(QStringLiteral("bench.fdb"));
        criarContasAPagar(arquivo, linhas);
        t->dm = std::make_unique<TDM>();
        t->dm->SQLConnection1.definirParametro(QStringLiteral("Database"), arquivo);
        t->dm->ContasP.requery(ConsultaContas);
        tabelas << t;
    }

    int n = 0;
    for (int rodada = 0; rodada < Rodadas; ++rodada) {
        for (qsizetype k = 0; k < tabelas.size(); ++k) {
            Tabela& t = *tabelas.at((rodada + k) % tabelas.size());
            const Cronometro cronometro;
            for (int i = 0; i < Gravacoes; ++i)
                gravarUma(t.dm->ContasP, ++n);
            const Tempo total = cronometro.decorrido();
            t.tempos << Tempo{total.parede / Gravacoes, total.cpu / Gravacoes};
        }
    }

    std::printf("gravação em ContasP (acrescentar, preencher, gravar: aplica e relê), %d por rodada, %d rodadas "
                "em ordem alternada, medianas\n",
                Gravacoes, Rodadas);
    std::printf("%-22s %14s %14s %14s\n", "linhas no início", "parede ms/gr", "cpu ms/gr", "gravações/s");
    for (const auto& t : tabelas) {
        const Tempo m = mediana(t->tempos);
        std::printf("%-21d %14.2f %14.2f %14.0f\n", t->linhas, m.parede, m.cpu, 1e3 / m.parede);
    }
    return 0;
}
