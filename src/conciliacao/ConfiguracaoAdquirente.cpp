/*
 * Stores and loads one acquirer's reconciliation settings in ADQUIRENTESCARTAO, keyed by name.
 * Saving checks the name, layout and tolerance first and throws ErroPrograma before any write.
 * Loading rebuilds the layout from its saved text and the tolerance from cents.
 */
#include "ConfiguracaoAdquirente.h"

#include "ConexaoFirebird.h"
#include "ErroPrograma.h"

namespace {

constexpr int TamanhoNome = 40;

void conferirNome(const QString& adquirente)
{
    if (adquirente.trimmed().isEmpty())
        throw ErroPrograma(QStringLiteral("Informe o nome da adquirente."));
    // The limit counts QString characters; a name of blanks only was refused above.
    if (adquirente.size() > TamanhoNome)
        throw ErroPrograma(QStringLiteral("O nome da adquirente tem mais de %1 caracteres.").arg(TamanhoNome));
}

} // namespace

void gravarConfiguracaoAdquirente(ConexaoFirebird& conexao, const QString& adquirente, const ConfiguracaoAdquirente& configuracao)
{
    conferirNome(adquirente);
    if (configuracao.layout)
        configuracao.layout->conferir();
    // A negative tolerance amount or negative grace days is refused before anything is written.
    if (configuracao.tolerancia.centavos < Dinheiro() || configuracao.tolerancia.diasDeCarencia < 0)
        throw ErroPrograma(QStringLiteral("A tolerância e os dias de carência da adquirente não podem ser negativos."));
    // Matching on NOME replaces a saved row with the same name. With no layout the column is
    // written as NULL, and the tolerance goes in as whole cents.
    conexao.executar(QStringLiteral("update or insert into ADQUIRENTESCARTAO (NOME, LAYOUT, TOLERANCIA, DIASCARENCIA)"
                                    " values (?, ?, ?, ?) matching (NOME)"),
                     {adquirente, configuracao.layout ? QVariant(configuracao.layout->paraTexto()) : QVariant(),
                      static_cast<qlonglong>(configuracao.tolerancia.centavos.centavos()), configuracao.tolerancia.diasDeCarencia});
}

std::optional<ConfiguracaoAdquirente> configuracaoAdquirente(ConexaoFirebird& conexao, const QString& adquirente)
{
    const auto r = conexao.consultar(QStringLiteral("select LAYOUT, TOLERANCIA, DIASCARENCIA from ADQUIRENTESCARTAO where NOME = ?"),
                                     {adquirente});
    // Only a row with exactly this name counts.
    if (r.linhas.isEmpty())
        return std::nullopt;
    const auto& l = r.linhas.at(0);
    ConfiguracaoAdquirente c;
    // A NULL column leaves layout empty, the case of the fixed-width statement.
    if (!l.at(0).isNull())
        c.layout = LayoutExtrato::deTexto(l.at(0).toString());
    c.tolerancia.centavos = Dinheiro::deCentavos(l.at(1).toLongLong());
    c.tolerancia.diasDeCarencia = l.at(2).toInt();
    return c;
}
