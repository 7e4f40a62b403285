/*
 * Builds the message about card sales a pass left as they were. The sales are counted in three
 * kinds, their reasons are ranked by frequency with at most three named, and at most five sales
 * are named. gravarLista writes every sale with its whole error to a new file readable only by its
 * owner, and the message ends with that file's path or the reason it could not be written.
 */
#include "AvisoPassagem.h"

#include "CaminhoLocal.h"

#include <QDir>
#include <QFile>
#include <QHash>
#include <QLocale>
#include <QStringList>

#include <algorithm>

namespace {

// How many sales the message names one by one; the rest are only counted.
constexpr int VendasNomeadas = 5;
// How many reasons are named; the sales of the others are summed under "outros motivos".
constexpr int MotivosNomeados = 3;

QString numero(qsizetype n)
{
    // Brazilian digit grouping, so 3412 reads "3.412".
    return QLocale(QLocale::Portuguese, QLocale::Brazil).toString(n);
}

// "1 venda parcelada" or "3.412 vendas parceladas".
QString quantas(qsizetype n, const QString& singular, const QString& plural)
{
    return numero(n) + QLatin1Char(' ') + (n == 1 ? singular : plural);
}

// The error's first line says what went wrong; the server's own text follows it.
QString motivo(const VendaNaoProcessada& venda)
{
    // section with index 0 gives the text before the first newline; a motivo with no newline is
    // taken whole.
    return venda.motivo.section(QLatin1Char('\n'), 0, 0).trimmed();
}

QString nomeDaVenda(const VendaNaoProcessada& venda)
{
    // An undone installment is checked first: parcelaDesfeita 3 gives "parcela 3 com recebimento
    // desfeito" even when parcelada is also true.
    const QString tipo = venda.parcelaDesfeita > 0 ? QStringLiteral("parcela %1 com recebimento desfeito").arg(venda.parcelaDesfeita)
                         : venda.parcelada         ? QStringLiteral("venda parcelada")
                                                   : QStringLiteral("pagamento à vista");
    // For example, station "01", order 42 and form "CREDITO" on an installment sale give "Pedido
    // 01/42 (CREDITO), venda parcelada".
    return QStringLiteral("Pedido %1/%2 (%3), %4").arg(venda.estacao).arg(venda.pedido).arg(venda.forma, tipo);
}

struct Gravacao
{
    QString caminho;
    QString erro;  // empty when the list was written
};

// Every sale with its whole error, in a new file of the user's data folder that only the user can
// read (the sales name customers' orders).
Gravacao gravarLista(const QList<VendaNaoProcessada>& falhas, const QDateTime& agora)
{
    const QString pasta = pastaDadosUsuario();
    QDir().mkpath(pasta);
    // The name carries the pass's time down to the second, so each pass gets its own list.
    const QString base = pasta + QStringLiteral("/passagem-cartoes-") + agora.toString(QStringLiteral("yyyyMMdd-HHmmss"));
    QFile arquivo(base + QStringLiteral(".txt"));
    // Two passes in one second: the second list goes beside the first.
    for (int outra = 2; !arquivo.open(QIODevice::WriteOnly | QIODevice::NewOnly | QIODevice::Text, QFile::ReadOwner | QFile::WriteOwner);
         ++outra) {
        // NewOnly makes open fail when the name exists, and the loop then tries "-2" up to "-9". A
        // failure while the file does not exist is some other error and returns at once. After
        // nine names in all, the last open's error is returned.
        if (!arquivo.exists() || outra > 9)
            return {arquivo.fileName(), arquivo.errorString()};
        arquivo.setFileName(base + QStringLiteral("-%1.txt").arg(outra));
    }
    QString texto = QStringLiteral("Passagem dos cartões de %1. Vendas que ficaram como estavam: %2.\n\n")
                        .arg(agora.toString(QStringLiteral("dd/MM/yyyy HH:mm:ss")), numero(falhas.size()));
    for (const VendaNaoProcessada& venda : falhas)
        texto += nomeDaVenda(venda) + QStringLiteral(": ") + QString(venda.motivo).replace(QLatin1Char('\n'), QLatin1String(" | "))
                 + QLatin1Char('\n');
    const QByteArray bytes = texto.toUtf8();
    if (arquivo.write(bytes) != bytes.size() || !arquivo.flush()) {
        const QString erro = arquivo.errorString();
        // A list written only in part is removed, and its error is reported in the message
        // instead.
        arquivo.remove();
        return {arquivo.fileName(), erro};
    }
    arquivo.close();
    return {arquivo.fileName(), QString()};
}

} // namespace

QString avisoDeVendasNaoProcessadas(const QList<VendaNaoProcessada>& falhas, const QDateTime& agora)
{
    // Undone installments are counted apart, and parceladas excludes them, so no sale is counted
    // twice and aVista is what remains.
    const qsizetype desfeitas =
        std::count_if(falhas.begin(), falhas.end(), [](const VendaNaoProcessada& v) { return v.parcelaDesfeita > 0; });
    const qsizetype parceladas = std::count_if(falhas.begin(), falhas.end(),
                                               [](const VendaNaoProcessada& v) { return v.parcelada && v.parcelaDesfeita == 0; });
    // For example, 10 failures with 2 undone installments and 3 installment sales leave 5 single
    // payments.
    const qsizetype aVista = falhas.size() - parceladas - desfeitas;
    QStringList linhas{QStringLiteral("A passagem dos cartões deixou como estavam, para a próxima passagem:")};
    if (aVista > 0)
        linhas << QStringLiteral("- ") + quantas(aVista, QStringLiteral("pagamento à vista não liquidado"), QStringLiteral("pagamentos à vista não liquidados"));
    if (parceladas > 0)
        linhas << QStringLiteral("- ")
                      + quantas(parceladas, QStringLiteral("venda parcelada não desdobrada em parcelas"),
                                QStringLiteral("vendas parceladas não desdobradas em parcelas"));
    if (desfeitas > 0)
        linhas << QStringLiteral("- ")
                      + quantas(desfeitas, QStringLiteral("parcela com recebimento desfeito não liquidada de novo"),
                                QStringLiteral("parcelas com recebimento desfeito não liquidadas de novo"));

    // The reasons, the most frequent first.
    QStringList motivos;
    QHash<QString, qsizetype> vendasPorMotivo;
    for (const VendaNaoProcessada& venda : falhas)
        if (vendasPorMotivo[motivo(venda)]++ == 0)
            motivos << motivo(venda);
    // stable_sort keeps reasons of equal count in the order they were first met.
    std::stable_sort(motivos.begin(), motivos.end(), [&](const QString& a, const QString& b) { return vendasPorMotivo[a] > vendasPorMotivo[b]; });
    // With a single reason, no count is shown, since every sale shares it.
    if (motivos.size() == 1) {
        linhas << QStringLiteral("Motivo: ") + motivos.first();
    } else {
        linhas << QStringLiteral("Motivos:");
        // outras starts from all sales and loses each named reason's count. For example, 100 sales
        // with reasons counted 60, 25, 10 and 5 leave 5 under "outros motivos".
        qsizetype outras = falhas.size();
        for (const QString& m : motivos.mid(0, MotivosNomeados)) {
            linhas << QStringLiteral("- %1 (%2)").arg(m, quantas(vendasPorMotivo[m], QStringLiteral("venda"), QStringLiteral("vendas")));
            outras -= vendasPorMotivo[m];
        }
        if (outras > 0)
            linhas << QStringLiteral("- outros motivos (%1)").arg(quantas(outras, QStringLiteral("venda"), QStringLiteral("vendas")));
    }

    // "As primeiras:" is used only when the names below are a sample of more than five.
    linhas << (falhas.size() > VendasNomeadas ? QStringLiteral("As primeiras:") : QStringLiteral("As vendas:"));
    for (const VendaNaoProcessada& venda : falhas.mid(0, VendasNomeadas))
        linhas << QStringLiteral("- ") + nomeDaVenda(venda);
    if (falhas.size() > VendasNomeadas)
        linhas << QStringLiteral("- e mais ") + numero(falhas.size() - VendasNomeadas);

    // The list is written even for a single failure, so the message always ends with a path,
    // either where the list is or where it could not be written.
    const Gravacao lista = gravarLista(falhas, agora);
    linhas << (lista.erro.isEmpty() ? QStringLiteral("A lista completa, com o erro de cada venda, está em %1.").arg(lista.caminho)
                                    : QStringLiteral("A lista completa não pôde ser gravada em %1: %2.").arg(lista.caminho, lista.erro));
    return linhas.join(QLatin1Char('\n'));
}
