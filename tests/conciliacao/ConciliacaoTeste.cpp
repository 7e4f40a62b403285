/*
 * Helpers for the reconciliation tests: passar runs the card pass over a test database, pagamentos
 * dumps every PAGPEDID row as text, jaImportado rebuilds the duplicate-import message, and
 * arquivosDoExtrato writes a simulated statement as acquirer files.
 */
#include "ConciliacaoTeste.h"

#include "BancoTeste.h"
#include "ConexaoFirebird.h"
#include "EscritaExtratoCsv.h"
#include "ExtratosTeste.h"
#include "PassagemCartoes.h"
#include "UDM.h"

#include <QDateTime>
#include <QTest>

void passar(const BancoTeste& banco, const QDate& ate, const QDate& hoje)
{
    TDM dm;
    banco.ligar(dm);
    // The filter is appended with "and", so CtaReceber's command text must already end in a where
    // clause; only installments due strictly before ate are passed.
    dm.CtaReceber.requery(dm.CtaReceber.commandText() + QStringLiteral(" and A.DATAVENC < '%1'").arg(ate.toString(Qt::ISODate)));
    const QList<VendaNaoProcessada> falhas = AtualizarCartoesETotais(dm, hoje).falhas;
    // value(0) gives an empty default when nothing failed, so the reason is only read on failure.
    QVERIFY2(falhas.isEmpty(), qPrintable(falhas.value(0).motivo));
}

QStringList pagamentos(ConexaoFirebird& c)
{
    QStringList t;
    for (const auto& l : c.consultar(QStringLiteral("select * from PAGPEDID order by CODPAGPED")).linhas) {
        QStringList v;
        for (const QVariant& x : l)
            v << (x.isNull() ? QStringLiteral("<null>") : x.metaType() == QMetaType::fromType<Dinheiro>() ? x.value<Dinheiro>().formatado(false) : x.toString());
        t << v.join(QLatin1Char('|'));
    }
    return t;
}

QString jaImportado(ConexaoFirebird& c, const QByteArray& impressao, const QString& tabela)
{
    // at(0) expects the fingerprint to be stored already.
    const auto l = c.consultar(QStringLiteral("select IMPORTADOEM, USUARIO from %1 where IMPRESSAO = ?").arg(tabela),
                               {QString::fromLatin1(impressao)})
                       .linhas.at(0);
    return QStringLiteral("Este extrato já foi importado em %1 às %2 por %3.")
        .arg(l.at(0).toDateTime().toString(QStringLiteral("dd/MM/yyyy")), l.at(0).toDateTime().toString(QStringLiteral("HH:mm")),
             l.at(1).toString());
}

QList<ArquivoExtrato> arquivosDoExtrato(const ExtratoSimulado& extrato, FormatoExtrato formato, const LayoutExtrato& layout)
{
    if (formato == FormatoExtrato::Csv)
        return {{QStringLiteral("recebimentos.csv"), extratoCsv(extrato.linhas, layout)}};
    QList<LinhaExtrato> pagamentos, antecipacoes;
    for (const LinhaExtrato& l : extrato.linhas)
        (l.tipo == TipoLinhaExtrato::Antecipacao ? antecipacoes : pagamentos) << l;
    return {{QStringLiteral("pagamentos.txt"), extratoFixo(4, pagamentos)}, {QStringLiteral("antecipacoes.txt"), extratoFixo(6, antecipacoes)}};
}
