#include "Usuarios.h"

#include "Acesso.h"
#include "CaminhosSistema.h"
#include "Competencias.h"
#include "ConexaoFirebird.h"
#include "UChKProt.h"
#include "Win1252.h"

namespace {

// The character of the access text that admits a name, from its initial.
unsigned char acessoDaInicial(const QString& nomeMaiusculo)
{
    return caractereAcesso(static_cast<unsigned char>(paraWin1252(nomeMaiusculo.left(1)).at(0)));
}

// ACESSO texts are flags of the suite's programs; position 24 admits this one, and only for the
// initial of the name it was written for.
QString textoAcesso(const QString& nomeMaiusculo, bool financeiro)
{
    QByteArray flags("SSNSSNSSSNNSSSNSNSSNNSSNSSNSNNSSSNSSNN");
    const unsigned char certo = acessoDaInicial(nomeMaiusculo);
    flags[PosicaoAcesso - 1] = static_cast<char>(financeiro ? certo : certo + 1);
    return deWin1252(flags);
}

} // namespace

bool acessoGravavel(const QString& nome)
{
    const char16_t acesso = deWin1252(QByteArray(1, static_cast<char>(acessoDaInicial(maiusculasAscii(nome))))).at(0).unicode();
    return acesso < 0x80 || acesso > 0x9f;
}

void inserirUsuario(TransacaoFirebird& t, const NovoUsuario& usuario, int codigo)
{
    const QString nome = maiusculasAscii(usuario.nome);
    t.executar(QStringLiteral("insert into USUARIOS (USUARIO, CODIGO, SENHA, ACESSO, ARQUIVO, LOGADO, ESTACAO, CONSIST_INICIAL,"
                              " DEFVIDEOZUK) values (?, ?, ?, ?, ?, 'N', ?, 'S', 0)"),
               {ScrambleText(nome), QString::number(codigo), ScrambleText(maiusculasAscii(usuario.senha)),
                textoAcesso(nome, usuario.financeiro), QStringLiteral("USU%1").arg(codigo, 2, 10, QLatin1Char('0')),
                usuario.estacao});
    t.executar(QStringLiteral("insert into ESTACOES (ESTACAO, DATBASNAM, TIPO, ATCAIXA, ESVAZIAR, EMUSO, USUARIO)"
                              " values (?, ?, ?, '', 'NAO', 'N', ?)"),
               {usuario.estacao, caminhoBancoInterface(usuario.estacao), usuario.tipoEstacao, nome});
}
