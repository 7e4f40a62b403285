#include "AplicacaoPassos.h"

#include "AvisoFirebird.h"
#include "ConexaoFirebird.h"
#include "ErroBanco.h"
#include "Esquema.h"
#include "LimitesEspera.h"

#include <QSysInfo>

namespace {

// Writes the step's row before anything else. Gives false when another station recorded the
// step: at once, or after this one waited for that station's transaction to end.
bool registrar(TransacaoFirebird& t, const PassoEsquema& passo)
{
    try {
        t.executar(QStringLiteral("insert into %1 (PASSO, APLICADOEM, USUARIO, ESTACAO, VERSAO)"
                                  " values (?, current_timestamp, current_user, ?, ?)")
                       .arg(QLatin1String(TabelaPassos)),
                   {passo.numero, QSysInfo::machineHostName().left(15), QStringLiteral(VERSAO_PROGRAMA)});
        return true;
    } catch (const ErroBanco& e) {
        if (e.codigo() == isc_unique_key_violation || e.codigo() == isc_no_dup)
            return false;
        recusarTabelaPassosDeOutroFeitio(e);
        if (codigoDeRegistroEmUso(e.codigo()))
            throw ErroPrograma(QStringLiteral("Outra estação está aplicando o passo %1 e não terminou em %2 segundos. "
                                              "Nada deste passo foi feito aqui: tente de novo quando ela terminar.")
                                   .arg(passo.numero)
                                   .arg(LimitesEspera::atuais().tabelaEmUso),
                               e.detalhes());
        throw;
    }
}

bool objetoExiste(TransacaoFirebird& t, const QString& nome)
{
    return t.consultar(QStringLiteral("select (select count(*) from RDB$INDICES where RDB$INDEX_NAME = ?)"
                                      " + (select count(*) from RDB$RELATIONS where RDB$RELATION_NAME = ?)"
                                      " from RDB$DATABASE"),
                       {nome, nome})
               .linhas.at(0)
               .at(0)
               .toInt()
        > 0;
}

} // namespace

bool criarTabelaPassos(ConexaoFirebird& conexao)
{
    if (tabelaPassosExiste(conexao))
        return false;
    try {
        conexao.executar(ddlTabelaPassos());
        return true;
    } catch (const ErroPrograma&) {
        // Another station made it in the same moment.
        if (tabelaPassosExiste(conexao))
            return false;
        // A table creation killed during its commit leaves behind the pages of a table that never
        // came to be, and Firebird 3 gives the next new table the same number, over those pages,
        // where its primary key cannot be made ("cannot create index"). The failed attempt takes
        // that number out of use for as long as the engine runs: a second one gets another.
        conexao.executar(ddlTabelaPassos());
        return true;
    }
}

ResultadoPasso aplicarPasso(ConexaoFirebird& conexao, const PassoEsquema& passo)
{
    TransacaoFirebird t(conexao, LimitesEspera::atuais().tabelaEmUso);
    if (!registrar(t, passo))
        return {DesfechoPasso::AplicadoPorOutra, {}, {}};
    const bool temRegra = !passo.regra.conflitos.isEmpty();
    if (temRegra) {
        ResultadoConsulta conflitos = t.consultar(passo.regra.conflitos);
        if (!conflitos.linhas.isEmpty())
            return {DesfechoPasso::Recusado, {}, conflitos};  // the step's row goes with the rollback
    }
    QStringList existentes;
    for (const ObjetoEsquema& objeto : passo.objetos) {
        if (objetoExiste(t, objeto.nome))
            existentes << objeto.nome;
        else
            t.executar(objeto.ddl);
    }
    try {
        t.commit();
    } catch (const ErroPrograma&) {
        // A row that breaks the rule may have been stored after the check.
        if (temRegra) {
            ResultadoConsulta conflitos = conexao.consultar(passo.regra.conflitos);
            if (!conflitos.linhas.isEmpty())
                return {DesfechoPasso::Recusado, {}, conflitos};
        }
        throw;
    }
    return {existentes.size() == passo.objetos.size() ? DesfechoPasso::JaExistia : DesfechoPasso::Aplicado, existentes, {}};
}

void montarBancoPrincipal(ConexaoFirebird& novo)
{
    aplicarEsquema(novo, ddlBancoPrincipal());
    criarTabelaPassos(novo);
    for (const PassoEsquema& passo : passosEsquema())
        aplicarPasso(novo, passo);
}
