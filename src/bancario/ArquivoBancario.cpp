#include "ArquivoBancario.h"

#include "ErroExtrato.h"
#include "TextoDaLinha.h"

namespace {

// The widths of LANCAMENTOSBANCARIOS.
constexpr int TamanhoBanco = 10;
// Branch and account number share this width of 22.
constexpr int TamanhoAgenciaConta = 22;
constexpr int TamanhoFitid = 255;
constexpr int TamanhoTipo = 20;
constexpr int TamanhoDocumento = 32;
constexpr int TamanhoNome = 100;
constexpr int TamanhoMemo = 255;

} // namespace

// Accounts are checked in file order, and each account's transactions follow it, so the error
// raised is the first failure in reading order.
void conferirArquivoBancario(const ArquivoBancario& arquivo)
{
    for (const ContaOfx& c : arquivo.contas) {
        conferirTexto(0, QStringLiteral("O banco da conta %1").arg(c.conta), c.banco, TamanhoBanco);
        conferirTexto(0, QStringLiteral("A agência da conta %1").arg(c.conta), c.agencia, TamanhoAgenciaConta);
        conferirTexto(0, QStringLiteral("O número da conta"), c.conta, TamanhoAgenciaConta);
        // The balance is optional: an account without one passes, and one that is present must fit
        // its column.
        if (c.saldo && !c.saldo->cabeNaColuna())
            throw ErroExtrato(0, QStringLiteral("O saldo da conta %1 (%2) é grande demais para ser guardado.").arg(c.conta, c.saldo->formatado()));
        for (const LancamentoOfx& l : c.lancamentos) {
            conferirTexto(l.numeroLinha, QStringLiteral("O identificador (FITID)"), l.fitid, TamanhoFitid);
            conferirTexto(l.numeroLinha, QStringLiteral("O tipo"), l.tipo, TamanhoTipo);
            conferirTexto(l.numeroLinha, QStringLiteral("O documento"), l.documento, TamanhoDocumento);
            conferirTexto(l.numeroLinha, QStringLiteral("O nome"), l.nome, TamanhoNome);
            conferirTexto(l.numeroLinha, QStringLiteral("O memorando"), l.memo, TamanhoMemo);
            // A transaction read without a date holds an invalid QDate and is refused here, before
            // its amount is checked.
            if (!l.data.isValid())
                throw ErroExtrato(l.numeroLinha, QStringLiteral("O lançamento não tem data."));
            if (!l.valor.cabeNaColuna())
                throw ErroExtrato(l.numeroLinha, QStringLiteral("O valor %1 é grande demais para ser guardado.").arg(l.valor.formatado()));
        }
    }
}
