// The bank reconciliation's data against real databases: what a statement's import would do, each
// file and each transaction stored once (also across overlapping files, and when two stations
// import at once), the texts the database cannot hold, the banks' balances, the payables,
// deposits and receivables a line may be, and confirming matches and undoing them to the cent,
// also when another station changes a row in between.
#include "BancoTeste.h"
#include "CandidatosDoPeriodo.h"
#include "ConciliacaoTeste.h"
#include "ConfirmacaoBancaria.h"
#include "ConteudoBanco.h"
#include "ExtratosImportados.h"
#include "ImportacaoExtratoBancario.h"
#include "IdentidadeLancamento.h"
#include "ImpressaoArquivo.h"
#include "LancamentosDoPeriodo.h"
#include "PreviaExtratoBancario.h"
#include "SaldoDoBanco.h"
#include "SementesTeste.h"
#include "ServidorTeste.h"

#include <QRandomGenerator>
#include <QTest>

#include <algorithm>
#include <functional>

// Lets QVariant, and so the QTest data columns of previaDeCadaLancamento, carry these types as the
// elements of their lists.
Q_DECLARE_METATYPE(LancamentoOfx)
Q_DECLARE_METATYPE(SituacaoNaPrevia)

namespace {

// Two accounts in different banks, the second with an empty agency; stored rows show that empty
// field as "001||99.123-4". The same FITID in both accounts still names two different
// transactions.
const ContaBancaria ContaLoja{QStringLiteral("341"), QStringLiteral("1234"), QStringLiteral("56789-0")};
const ContaBancaria ContaPoupanca{QStringLiteral("001"), QString(), QStringLiteral("99.123-4")};

// The sign of the cents picks the OFX type: negative gives DEBIT, zero or positive gives CREDIT.
// Document and memo come from the line and the FITID, so expected rows can be written by hand. For
// example, lancamento(3, "X1", 02/03, -1234'56) is stored as "DEBIT|DOC3|PAGTO|memo X1".
LancamentoOfx lancamento(int linha, const QString& fitid, const QDate& data, qint64 centavos, const QString& nome = QStringLiteral("PAGTO"))
{
    LancamentoOfx l;
    l.numeroLinha = linha;
    l.fitid = fitid;
    l.data = data;
    l.valor = Dinheiro::deCentavos(centavos);
    l.tipo = centavos < 0 ? QStringLiteral("DEBIT") : QStringLiteral("CREDIT");
    l.documento = QStringLiteral("DOC%1").arg(linha);
    l.nome = nome;
    l.memo = QStringLiteral("memo %1").arg(fitid);
    return l;
}

// Only the account's identity, the currency and the transactions are filled. Balance and balance
// date keep their defaults unless a test sets them, as importarUmaVez and saldoDoBancoAteODia do.
ContaOfx contaOfx(const ContaBancaria& conta, const QList<LancamentoOfx>& lancamentos)
{
    ContaOfx c;
    c.banco = conta.banco;
    c.agencia = conta.agencia;
    c.conta = conta.conta;
    c.moeda = QStringLiteral("BRL");
    c.lancamentos = lancamentos;
    return c;
}

// The name and the fingerprint both come from the content bytes alone, never from the accounts.
// Two calls with one content are therefore the same file to the import, whatever transactions they
// carry. Tests that need distinct files give each a distinct content string.
ArquivoBancario arquivo(const QByteArray& conteudo, const QList<ContaOfx>& contas)
{
    return {QString::fromLatin1(conteudo) + QStringLiteral(".ofx"), impressaoDoArquivo(conteudo), contas};
}

// A file with only the shop's account.
ArquivoBancario arquivoDaLoja(const QByteArray& conteudo, const QList<LancamentoOfx>& lancamentos)
{
    return arquivo(conteudo, {contaOfx(ContaLoja, lancamentos)});
}

// The user and the station recorded as the importer; importarUmaVez reads them back from
// EXTRATOSBANCARIOS.
const AutorImportacao Rita{QStringLiteral("RITA"), QStringLiteral("CAIXA 1")};

// The stored lines in full, without what tells one import from another (file, line, key).
QStringList lancamentosGravados(ConexaoFirebird& c)
{
    // Leaving out the import code and the line number lets two databases filled by different
    // imports give equal lists when they hold the same transactions.
    return conteudoDaConsulta(c, QStringLiteral("select BANCO, AGENCIA, CONTA, FITID, DATA, VALOR, TIPO, DOCUMENTO, NOME, MEMO"
                                                " from LANCAMENTOSBANCARIOS"));
}

} // namespace

// QtTest runs each private slot as a test. A slot ending in _data fills the rows its namesake then
// runs once per row, fetching each column with QFETCH.
class TesteBancarioDados : public QObject
{
    Q_OBJECT
private slots:
    void previaDeCadaLancamento_data();
    void previaDeCadaLancamento();
    void importarUmaVez();
    void sobreposicaoGravaSoONovo();
    void mesmoFitid_data();
    void mesmoFitid();
    void textoQueOBancoNaoGuarda_data();
    void textoQueOBancoNaoGuarda();
    void duasEstacoesImportamAoMesmoTempo();
    void importarInteiroOuEmMetadesGravaOMesmo_data();
    void importarInteiroOuEmMetadesGravaOMesmo();
    void saldoDoBancoAteODia_data();
    void saldoDoBancoAteODia();
    void candidatosDoPeriodo();
    void confirmarEDesfazerRestauramCadaLinha();
    void confirmarOQueAConciliacaoPropoe();
    void correspondenciaQueNaoCabe_data();
    void correspondenciaQueNaoCabe();
    void linhaAlteradaEntreALeituraEAConfirmacao_data();
    void linhaAlteradaEntreALeituraEAConfirmacao();
};

// Stored before each preview: the shop's account has A1 on 10/03 of -100,00 and A2 on 11/03 of
// 50,00; the savings account has nothing.
void TesteBancarioDados::previaDeCadaLancamento_data()
{
    using S = SituacaoNaPrevia;
    // One list of transactions per account of the previewed file; an empty list still yields the
    // account.
    QTest::addColumn<QList<LancamentoOfx>>("daLoja");
    QTest::addColumn<QList<LancamentoOfx>>("daPoupanca");
    QTest::addColumn<QList<SituacaoNaPrevia>>("esperadas");  // those of the shop's, then of the savings'
    // The days of the two stored transactions, A1 on 10/03 and A2 on 11/03.
    const QDate d10(2026, 3, 10), d11(2026, 3, 11);
    // A3 was never stored, so it is new.
    QTest::newRow("novo") << QList{lancamento(1, QStringLiteral("A3"), d10, -100'00)} << QList<LancamentoOfx>{} << QList{S::Novo};
    // Same FITID, day and amount as the stored A1: the preview counts it as already imported.
    QTest::newRow("já importado") << QList{lancamento(1, QStringLiteral("A1"), d10, -100'00)} << QList<LancamentoOfx>{}
                                  << QList{S::JaImportado};
    // One cent off A1's -100,00 with the same FITID and day is a conflict, not a new transaction.
    QTest::newRow("o mesmo FITID com outro valor") << QList{lancamento(1, QStringLiteral("A1"), d10, -100'01)} << QList<LancamentoOfx>{}
                                                   << QList{S::EmConflito};
    // A2 is stored on 11/03; the same FITID and amount on 10/03 conflicts.
    QTest::newRow("o mesmo FITID em outro dia") << QList{lancamento(1, QStringLiteral("A2"), d10, 50'00)} << QList<LancamentoOfx>{}
                                                << QList{S::EmConflito};
    // The savings account repeats A1 exactly, but the account is part of the identity, so it is
    // new there.
    QTest::newRow("o mesmo FITID, dia e valor em outra conta") << QList<LancamentoOfx>{} << QList{lancamento(1, QStringLiteral("A1"), d10, -100'00)}
                                                               << QList{S::Novo};
    // Inside one file, the first B1 is new and the second is a repeat. Both copies of A1 count as
    // already imported, never as repeated, since each matches the stored row.
    QTest::newRow("repetido no arquivo") << QList{lancamento(1, QStringLiteral("B1"), d11, 7'00), lancamento(2, QStringLiteral("B1"), d11, 7'00),
                                                  lancamento(3, QStringLiteral("A1"), d10, -100'00), lancamento(4, QStringLiteral("A1"), d10, -100'00)}
                                         << QList<LancamentoOfx>{} << QList{S::Novo, S::RepetidoNoArquivo, S::JaImportado, S::JaImportado};
    // Trailing blanks on the FITID do not keep it from matching the stored A1.
    QTest::newRow("FITID com brancos no fim") << QList{lancamento(1, QStringLiteral("A1  "), d10, -100'00)} << QList<LancamentoOfx>{}
                                              << QList{S::JaImportado};
}

// Nothing is stored by the preview; the conflict names the stored transaction, and a file
// imported before is told.
void TesteBancarioDados::previaDeCadaLancamento()
{
    QFETCH(QList<LancamentoOfx>, daLoja);
    QFETCH(QList<LancamentoOfx>, daPoupanca);
    QFETCH(QList<SituacaoNaPrevia>, esperadas);
    // Each row of this test builds its own database and imports "base" into it before previewing.
    BancoTeste banco;
    auto c = banco.conectar();
    // The base import: A1 of -100,00 on 10/03 and A2 of 50,00 on 11/03, both in the shop's
    // account.
    importarExtratoBancario(*c, arquivoDaLoja("base", {lancamento(1, QStringLiteral("A1"), QDate(2026, 3, 10), -100'00),
                                                       lancamento(2, QStringLiteral("A2"), QDate(2026, 3, 11), 50'00)}),
                            Rita);
    // A snapshot of the whole database, compared after the preview to show the preview writes
    // nothing.
    const QStringList antes = conteudoDoBanco(*c);

    // The shop's account comes first and the savings' second, matching the order of esperadas.
    const ArquivoBancario novo = arquivo("novo", {contaOfx(ContaLoja, daLoja), contaOfx(ContaPoupanca, daPoupanca)});
    const PreviaExtratoBancario previa = previaExtratoBancario(*c, novo);
    // "novo" has a fingerprint that was never imported.
    QVERIFY(!previa.importadoAntes);
    QList<SituacaoNaPrevia> situacoes;
    // Each preview entry points back into the file through two indices, the account's and the
    // transaction's within it.
    for (const LancamentoNaPrevia& p : previa.lancamentos) {
        situacoes << p.situacao;
        const LancamentoOfx& l = novo.contas.at(p.conta).lancamentos.at(p.lancamento);
        // A conflict carries the one stored row it clashes with, and that row differs from the
        // file's transaction in day or amount.
        if (p.situacao == SituacaoNaPrevia::EmConflito) {
            QCOMPARE(p.gravados.size(), 1);
            QVERIFY(p.gravados.at(0).data != l.data || p.gravados.at(0).valor != l.valor);
        } else {
            // Every other situation carries no stored rows.
            QVERIFY(p.gravados.isEmpty());
        }
    }
    QCOMPARE(situacoes, esperadas);
    // The preview left every table as it was.
    QCOMPARE(conteudoDoBanco(*c), antes);
    // A file with the content "base" but no transactions is already imported: the preview's answer
    // must equal what jaImportado gives for that fingerprint.
    QCOMPARE(previaExtratoBancario(*c, arquivoDaLoja("base", {})).importadoAntes, jaImportado(*c, impressaoDoArquivo("base"), QStringLiteral("EXTRATOSBANCARIOS")));
}

// Stored with every field, its balances and who imported it; the same content again, under any
// name, is refused naming the first import, and nothing more is stored.
void TesteBancarioDados::importarUmaVez()
{
    BancoTeste banco;
    auto c = banco.conectar();
    // Two shop transactions, one debit of -1234,56 and one credit of 10,01.
    ContaOfx loja = contaOfx(ContaLoja, {lancamento(1, QStringLiteral("X1"), QDate(2026, 3, 2), -1234'56), lancamento(2, QStringLiteral("X2"), QDate(2026, 3, 3), 10'01)});
    // Only the shop's account gets a balance, so SALDOSBANCARIOS ends with a single row.
    loja.saldo = Dinheiro::deCentavos(5000'00);
    loja.dataSaldo = QDate(2026, 3, 31);
    // The savings account repeats the shop's X1 exactly, day and amount included. Being another
    // account, it is stored too, which makes three rows.
    ContaOfx poupanca = contaOfx(ContaPoupanca, {lancamento(3, QStringLiteral("X1"), QDate(2026, 3, 2), -1234'56)});
    const ArquivoBancario ofx = arquivo("marco", {loja, poupanca});
    // All three are new: none already imported, none repeated in the file.
    const ResultadoImportacaoBancaria r = importarExtratoBancario(*c, ofx, Rita);
    QCOMPARE(r.gravados, 3);
    QCOMPARE(r.jaImportados + r.repetidosNoArquivo, 0);
    // Amounts come back with a decimal comma, and the savings' empty agency leaves an empty field.
    QCOMPARE(lancamentosGravados(*c),
             (QStringList{QStringLiteral("001||99.123-4|X1|2026-03-02|-1234,56|DEBIT|DOC3|PAGTO|memo X1"),
                          QStringLiteral("341|1234|56789-0|X1|2026-03-02|-1234,56|DEBIT|DOC1|PAGTO|memo X1"),
                          QStringLiteral("341|1234|56789-0|X2|2026-03-03|10,01|CREDIT|DOC2|PAGTO|memo X2")}));
    // The savings row carries this import's code and its own line number, 3, as given by
    // lancamento(3, ...).
    QCOMPARE(c->consultar(QStringLiteral("select CODEXTRATO, NUMLINHA from LANCAMENTOSBANCARIOS where CONTA = '99.123-4'")).linhas.at(0),
             (QList<QVariant>{r.codExtrato, 3}));
    // The file's name as built by arquivo, plus Rita's user and station.
    QCOMPARE(c->consultar(QStringLiteral("select ARQUIVO, USUARIO, ESTACAO from EXTRATOSBANCARIOS")).linhas.at(0),
             (QList<QVariant>{QStringLiteral("marco.ofx"), QStringLiteral("RITA"), QStringLiteral("CAIXA 1")}));
    // The balance row is keyed by the import that brought it.
    QCOMPARE(conteudoDaTabela(*c, QStringLiteral("SALDOSBANCARIOS")),
             QStringList{QStringLiteral("SALDOSBANCARIOS|%1|341|1234|56789-0|2026-03-31|5000,00").arg(r.codExtrato)});

    // A copy keeps the fingerprint, since only the name changes, so the renamed file is still the
    // same content.
    ArquivoBancario outroNome = ofx;
    outroNome.nome = QStringLiteral("cópia de março.ofx");
    // The state before the refused import, compared again at the end.
    const QStringList antes = conteudoDoBanco(*c);
    const QString esperada = jaImportado(*c, ofx.impressao, QStringLiteral("EXTRATOSBANCARIOS"));
    // The refusal message names the user of the first import.
    QVERIFY(esperada.endsWith(QStringLiteral(" por RITA.")));
    // Another user with no station tries the same content and gets exactly that message;
    // mensagemDoErro returns the text of the error the call raises.
    QCOMPARE(mensagemDoErro([&] { importarExtratoBancario(*c, outroNome, {QStringLiteral("JOAO"), QString()}); }), esperada);
    // The refused import stored nothing, not even a file record.
    QCOMPARE(conteudoDoBanco(*c), antes);
}

// A statement overlapping one imported adds only its new transactions, and the file is recorded
// even when it brings nothing new.
void TesteBancarioDados::sobreposicaoGravaSoONovo()
{
    BancoTeste banco;
    auto c = banco.conectar();
    // Thirty-one days with distinct FITIDs and amounts of -(day × 100 + 1) cents, so day 5 is
    // -5,01.
    QList<LancamentoOfx> mes;
    for (int dia = 1; dia <= 31; ++dia)
        mes << lancamento(dia, QStringLiteral("F%1").arg(dia), QDate(2026, 3, dia), -dia * 100 - 1);
    // Days 1 to 20 go in first.
    const ResultadoImportacaoBancaria primeira = importarExtratoBancario(*c, arquivoDaLoja("1 a 20", mes.mid(0, 20)), Rita);
    QCOMPARE(primeira.gravados, 20);
    // mid(9) is days 10 to 31, twenty-two transactions. Days 10 to 20 are already stored (11) and
    // days 21 to 31 are new (11).
    const ResultadoImportacaoBancaria segunda = importarExtratoBancario(*c, arquivoDaLoja("10 a 31", mes.mid(9)), Rita);
    QCOMPARE(segunda.gravados, 11);
    QCOMPARE(segunda.jaImportados, 11);
    // mid(4, 21) is days 5 to 25, all already stored, so nothing is written.
    const ResultadoImportacaoBancaria terceira = importarExtratoBancario(*c, arquivoDaLoja("5 a 25", mes.mid(4, 21)), Rita);
    QCOMPARE(terceira.gravados, 0);
    QCOMPARE(terceira.jaImportados, 21);
    // Each day is stored once across the three files.
    QCOMPARE(quantasLinhas(*c, QStringLiteral("LANCAMENTOSBANCARIOS")), 31);
    // The third file is recorded although it brought nothing new.
    QCOMPARE(quantasLinhas(*c, QStringLiteral("EXTRATOSBANCARIOS")), 3);
    // A separate database that imports the whole month at once must end with the same rows.
    QCOMPARE(lancamentosGravados(*c), [&] {
        BancoTeste inteiro;
        auto i = inteiro.conectar();
        importarExtratoBancario(*i, arquivoDaLoja("mês", mes), Rita);
        return lancamentosGravados(*i);
    }());
}

void TesteBancarioDados::mesmoFitid_data()
{
    QTest::addColumn<int>("diasDepois");    // the second transaction's day, after the first's
    QTest::addColumn<qint64>("centavos");  // the second's amount; the first's is -50,00
    QTest::addColumn<bool>("noMesmoArquivo");
    QTest::addColumn<int>("gravados");
    // Each case runs twice, with both transactions in one file and with each in its own file.
    for (const bool mesmo : {true, false}) {
        const char* onde = mesmo ? "no mesmo arquivo" : "em outro arquivo";
        // Same FITID and day, one cent apart: two transactions.
        QTest::addRow("outro valor, %s", onde) << 0 << qint64(-50'01) << mesmo << 2;
        // Same FITID and amount, one day apart: two transactions.
        QTest::addRow("outro dia, %s", onde) << 1 << qint64(-50'00) << mesmo << 2;
        // A credit of 50,00 against a debit of -50,00 differs in amount: two transactions.
        QTest::addRow("crédito do mesmo valor, %s", onde) << 0 << qint64(50'00) << mesmo << 2;
        // Same FITID, day and amount: one transaction, whether the second is a repeat in the file
        // or already imported.
        QTest::addRow("mesmo dia e valor, %s", onde) << 0 << qint64(-50'00) << mesmo << 1;
    }
}

// Two transactions with one FITID are the same one only when the day and the amount agree too.
void TesteBancarioDados::mesmoFitid()
{
    QFETCH(int, diasDepois);
    QFETCH(qint64, centavos);
    QFETCH(bool, noMesmoArquivo);
    QFETCH(int, gravados);
    BancoTeste banco;
    auto c = banco.conectar();
    const LancamentoOfx primeiro = lancamento(1, QStringLiteral("REPETIDO"), QDate(2026, 3, 5), -50'00);
    // The second transaction falls on 05/03 plus diasDepois days, with the row's amount.
    const LancamentoOfx segundo = lancamento(2, QStringLiteral("REPETIDO"), QDate(2026, 3, 5).addDays(diasDepois), centavos);
    // Two distinct contents, "um" and "dois", keep the second file from being refused as a copy of
    // the first.
    if (noMesmoArquivo) {
        importarExtratoBancario(*c, arquivoDaLoja("um", {primeiro, segundo}), Rita);
    } else {
        importarExtratoBancario(*c, arquivoDaLoja("um", {primeiro}), Rita);
        importarExtratoBancario(*c, arquivoDaLoja("dois", {segundo}), Rita);
    }
    QCOMPARE(quantasLinhas(*c, QStringLiteral("LANCAMENTOSBANCARIOS")), gravados);
}

void TesteBancarioDados::textoQueOBancoNaoGuarda_data()
{
    QTest::addColumn<QString>("campo");
    QTest::addColumn<QString>("valor");
    QTest::addColumn<QString>("mensagem");
    // %1 is filled with each column's limit. The value's own %1 in the prefix stays open until the
    // test calls mensagem.arg(valor).
    const QString longoDemais = QStringLiteral("tem mais de %1 caracteres.");
    const QString foraDoCodigo = QStringLiteral("tem um caractere que o banco de dados não guarda.");
    // 256 characters against a memo limit of 255.
    QTest::newRow("memorando longo") << QStringLiteral("memo") << QString(256, QLatin1Char('m'))
                                     << QStringLiteral("Linha 2: O memorando \"%1\" ") + longoDemais.arg(255);
    // 101 characters against a name limit of 100.
    QTest::newRow("nome longo") << QStringLiteral("nome") << QString(101, QLatin1Char('n'))
                                << QStringLiteral("Linha 2: O nome \"%1\" ") + longoDemais.arg(100);
    // 33 characters against a document limit of 32.
    QTest::newRow("documento longo") << QStringLiteral("documento") << QString(33, QLatin1Char('9'))
                                     << QStringLiteral("Linha 2: O documento \"%1\" ") + longoDemais.arg(32);
    // 256 characters against a FITID limit of 255.
    QTest::newRow("FITID longo") << QStringLiteral("fitid") << QString(256, QLatin1Char('f'))
                                 << QStringLiteral("Linha 2: O identificador (FITID) \"%1\" ") + longoDemais.arg(255);
    // Letters outside code page 1252.
    QTest::newRow("nome fora do código 1252") << QStringLiteral("nome") << QStringLiteral("Łódź Ltda")
                                              << QStringLiteral("Linha 2: O nome \"%1\" ") + foraDoCodigo;
    // An emoji, also outside code page 1252.
    QTest::newRow("emoji no memorando") << QStringLiteral("memo") << QStringLiteral("PIX \U0001F600")
                                        << QStringLiteral("Linha 2: O memorando \"%1\" ") + foraDoCodigo;
    // The account number belongs to the account, not to a line, so its message has no "Linha 2:"
    // prefix.
    QTest::newRow("conta longa") << QStringLiteral("conta") << QString(23, QLatin1Char('7'))
                                 << QStringLiteral("O número da conta \"%1\" ") + longoDemais.arg(22);
}

// A text its column cannot hold stops the preview and the import naming the line, and nothing is
// stored; mended with hostile but storable text, the file goes in and the text comes back as it was.
void TesteBancarioDados::textoQueOBancoNaoGuarda()
{
    QFETCH(QString, campo);
    QFETCH(QString, valor);
    QFETCH(QString, mensagem);
    BancoTeste banco;
    auto c = banco.conectar();
    ArquivoBancario ofx = arquivoDaLoja("texto", {lancamento(1, QStringLiteral("T1"), QDate(2026, 3, 2), -1'00),
                                                  lancamento(2, QStringLiteral("T2"), QDate(2026, 3, 2), -2'00)});
    // Quotes, a semicolon, an SQL comment and an accented letter that code page 1252 holds. Stored
    // as plain text, it must come back unchanged, with CTAPAGAR left empty.
    const QString hostil = QStringLiteral("D'Ávila \"x\"; drop table CTAPAGAR; --");
    // The hostile text cut to the column's width: it is its characters that matter.
    const auto colocar = [&](const QString& texto, bool cortar) {
        // Always the second transaction. An unknown field name falls to the account number on the
        // account itself.
        LancamentoOfx& l = ofx.contas[0].lancamentos[1];
        QString& destino = campo == QLatin1String("memo")        ? l.memo
                           : campo == QLatin1String("nome")      ? l.nome
                           : campo == QLatin1String("documento") ? l.documento
                           : campo == QLatin1String("fitid")     ? l.fitid
                                                                 : ofx.contas[0].conta;
        // The hostile text is 36 characters. It stays whole under 100, but is cut to 32 for the
        // document and to 22 for the account number, the widths those cases use.
        destino = cortar ? texto.left(campo == QLatin1String("documento") ? 32 : campo == QLatin1String("conta") ? 22 : 100) : texto;
    };
    // First the row's value, uncut.
    colocar(valor, false);
    // The preview and the import reject it with the same message. The value is placed into the
    // message's open %1.
    QCOMPARE(mensagemDoErro([&] { previaExtratoBancario(*c, ofx); }), mensagem.arg(valor));
    QCOMPARE(mensagemDoErro([&] { importarExtratoBancario(*c, ofx, Rita); }), mensagem.arg(valor));
    // The failed import stored neither the file nor any transaction.
    QCOMPARE(quantasLinhas(*c, QStringLiteral("EXTRATOSBANCARIOS")), 0);
    QCOMPARE(quantasLinhas(*c, QStringLiteral("LANCAMENTOSBANCARIOS")), 0);

    // The same transaction, mended with the hostile text.
    colocar(hostil, true);
    // The content "texto" is accepted now, because the failed attempt recorded no file.
    importarExtratoBancario(*c, ofx, Rita);
    // Both transactions read back through the period query, which is how the reconciliation sees
    // them.
    const QList<LancamentoDoPeriodo> lidos = lancamentosDoPeriodo(*c, QDate(2026, 3, 1), QDate(2026, 3, 31));
    QCOMPARE(lidos.size(), 2);
    const LancamentoDoPeriodo& l = *std::find_if(lidos.begin(), lidos.end(), [](const LancamentoDoPeriodo& x) {
        return x.lancamento.valor == Dinheiro::deCentavos(-2'00);
    });
    const LancamentoOfx& original = ofx.contas[0].lancamentos[1];
    // Every mended field comes back character for character.
    QCOMPARE(l.lancamento.memo, original.memo);
    QCOMPARE(l.lancamento.nome, original.nome);
    QCOMPARE(l.lancamento.documento, original.documento);
    QCOMPARE(l.fitid, original.fitid);
    QCOMPARE(l.conta.conta, ofx.contas[0].conta);
    // The text inside the hostile string was not run as a statement.
    QCOMPARE(quantasLinhas(*c, QStringLiteral("CTAPAGAR")), 0);
}

// Each round two stations import overlapping statements at the same moment through the server:
// each transaction is stored once, one station counting it as already imported; the same file at
// the same moment is stored by one and refused to the other.
void TesteBancarioDados::duasEstacoesImportamAoMesmoTempo()
{
    EXIGIR_SERVIDOR_TESTE();
    // A freshly recreated database, so the running total starts from zero.
    ServidorTeste::recriarBancoPrincipal();
    // A separate connection, used only to count rows between rounds.
    auto c = ConexaoFirebird::anexar(ServidorTeste::parametrosPrincipal());
    int total = 0;
    // The round is part of every FITID and amount, so each round's 150 transactions are new.
    for (int rodada = 1; rodada <= 4; ++rodada) {
        QList<LancamentoOfx> lancamentos;
        // FITID R<round>-<n>, days spread by n % 31, and amount -(n × 100 + round) cents.
        for (int n = 1; n <= 150; ++n)
            lancamentos << lancamento(n, QStringLiteral("R%1-%2").arg(rodada).arg(n), QDate(2026, 3, 1).addDays(n % 31), -n * 100 - rodada);
        // The second file lists the newest first, as some banks do.
        QList<LancamentoOfx> doMaisNovo = lancamentos.mid(40);
        // Reversed, the second station meets the shared transactions in the opposite order to the
        // first.
        std::reverse(doMaisNovo.begin(), doMaisNovo.end());
        const QList<ArquivoBancario> arquivos{arquivoDaLoja(QByteArray("a") + QByteArray::number(rodada), lancamentos.mid(0, 100)),
                                             arquivoDaLoja(QByteArray("b") + QByteArray::number(rodada), doMaisNovo)};
        // One result per station, filled by index.
        QList<ResultadoImportacaoBancaria> resultados(2);
        // duasEstacoesAoMesmoTempo runs the lambda once per station index and returns one error
        // text per station.
        const QStringList erros = duasEstacoesAoMesmoTempo([&](ConexaoFirebird& estacao, int e) {
            resultados[e] = importarExtratoBancario(estacao, arquivos.at(e), {QStringLiteral("ESTACAO%1").arg(e), QString()});
        });
        // Two empty texts: neither station failed.
        QCOMPARE(erros, QStringList(2));
        // Between them the stations store each of the 150 lines exactly once, and the 60 shared
        // lines are counted as already imported by whichever came second.
        QCOMPARE(resultados.at(0).gravados + resultados.at(1).gravados, 150);
        QCOMPARE(resultados.at(0).jaImportados + resultados.at(1).jaImportados, 60);
        total += 150;
        QCOMPARE(quantasLinhas(*c, QStringLiteral("LANCAMENTOSBANCARIOS")), total);
    }

    // One file, one content, for both stations.
    const ArquivoBancario mesmo = arquivoDaLoja("o mesmo", {lancamento(1, QStringLiteral("M1"), QDate(2026, 4, 1), 1'00)});
    const QStringList erros = duasEstacoesAoMesmoTempo([&](ConexaoFirebird& estacao, int e) {
        importarExtratoBancario(estacao, mesmo, {QStringLiteral("ESTACAO%1").arg(e), QString()});
    });
    // Exactly one station succeeds. The other is refused with the already-imported message for
    // that fingerprint.
    QVERIFY2(erros.count(QString()) == 1 && erros.count(jaImportado(*c, mesmo.impressao, QStringLiteral("EXTRATOSBANCARIOS"))) == 1, qPrintable(erros.join(QLatin1String(" / "))));
    // The refused import added nothing.
    QCOMPARE(quantasLinhas(*c, QStringLiteral("LANCAMENTOSBANCARIOS")), total + 1);
}

// Over random statements with FITIDs reused (with other days and amounts) and transactions
// repeated in the file: importing it whole, or in two overlapping halves in either order, stores
// the same lines.
void TesteBancarioDados::importarInteiroOuEmMetadesGravaOMesmo_data()
{
    // sementes fills the quint32 column "semente" that the test fetches.
    sementes();
}

void TesteBancarioDados::importarInteiroOuEmMetadesGravaOMesmo()
{
    QFETCH(quint32, semente);
    // The generator is seeded, so a row builds the same statements on every run.
    QRandomGenerator sorte(semente);
    // Two rounds per seed. The round number goes into each content name so the files stay
    // distinct.
    for (int rodada = 0; rodada < 2; ++rodada) {
        QList<ContaOfx> contas{contaOfx(ContaLoja, {}), contaOfx(ContaPoupanca, {})};
        // Line numbers run on across both accounts.
        int linha = 0;
        for (ContaOfx& conta : contas) {
            // From 1 to 59 transactions per account; bounded's upper limit is exclusive.
            const int quantos = sorte.bounded(1, 60);
            for (int n = 0; n < quantos; ++n) {
                // About one draw in eight copies an earlier transaction whole under a new line
                // number: a repeat in the file.
                if (!conta.lancamentos.isEmpty() && sorte.bounded(8) == 0) {
                    LancamentoOfx copia = conta.lancamentos.at(sorte.bounded(conta.lancamentos.size()));
                    copia.numeroLinha = ++linha;
                    conta.lancamentos << copia;
                    continue;
                }
                // Whole reais from 1 to 299 with a random sign, plus 0 to 2 cents added after the
                // sign. For example, 57, negative and 2 give -5698 cents, or -56,98.
                const qint64 centavos = sorte.bounded(1, 300) * (sorte.bounded(2) ? 1 : -1) * 100 + sorte.bounded(3);
                // Only twelve FITIDs and seven days, so FITIDs come back with other days and
                // amounts.
                conta.lancamentos << lancamento(++linha, QStringLiteral("F%1").arg(sorte.bounded(12)), QDate(2026, 3, sorte.bounded(1, 8)), centavos);
            }
        }
        // The halves share the middle of each account's statement.
        QList<ContaOfx> primeira, segunda;
        // The first half ends before fimDaPrimeira, and the second starts at inicioDaSegunda,
        // which is no later. The halves cover every transaction and share those in between. With n
        // = 10, fim = 6 and inicio = 3, the halves are 0–5 and 3–9, sharing 3–5.
        for (const ContaOfx& conta : contas) {
            const qsizetype n = conta.lancamentos.size();
            const qsizetype fimDaPrimeira = sorte.bounded(int(n) + 1);
            const qsizetype inicioDaSegunda = sorte.bounded(int(fimDaPrimeira) + 1);
            primeira << contaOfx(contaComparada(conta), conta.lancamentos.mid(0, fimDaPrimeira));
            segunda << contaOfx(contaComparada(conta), conta.lancamentos.mid(inicioDaSegunda));
        }
        const QByteArray r = QByteArray::number(rodada);
        // Each call imports into its own new database and returns its rows without import codes or
        // line numbers.
        const auto gravados = [&](const QList<ArquivoBancario>& arquivos) {
            BancoTeste banco;
            auto c = banco.conectar();
            for (const ArquivoBancario& a : arquivos)
                importarExtratoBancario(*c, a, Rita);
            return lancamentosGravados(*c);
        };
        const QStringList inteiro = gravados({arquivo("inteiro" + r, contas)});
        // Halves in order, then in reverse order; both must store exactly what the whole file
        // stores.
        QCOMPARE(gravados({arquivo("primeira" + r, primeira), arquivo("segunda" + r, segunda)}), inteiro);
        QCOMPARE(gravados({arquivo("segunda" + r, segunda), arquivo("primeira" + r, primeira)}), inteiro);
    }
}

void TesteBancarioDados::saldoDoBancoAteODia_data()
{
    QTest::addColumn<QDate>("ate");
    QTest::addColumn<QStringList>("esperados");
    // No balance is dated on or before 27/02.
    QTest::newRow("antes de todos") << QDate(2026, 2, 27) << QStringList{};
    // Only the shop's February balance.
    QTest::newRow("no dia do primeiro") << QDate(2026, 2, 28) << QStringList{QStringLiteral("341|1234|56789-0|2026-02-28|1000,00")};
    // The savings' 15/03 balance shows up, but the shop's 31/03 balance is still ahead, so
    // February's stands.
    QTest::newRow("entre os dois") << QDate(2026, 3, 20)
                                   << QStringList{QStringLiteral("001||99.123-4|2026-03-15|-50,10"),
                                                  QStringLiteral("341|1234|56789-0|2026-02-28|1000,00")};
    // Two files give the shop's 31/03 balance, 1100,00 and then 1200,55; the later import wins.
    QTest::newRow("depois de todos, o mesmo dia em dois arquivos") << QDate(2026, 4, 30)
                                                                   << QStringList{QStringLiteral("001||99.123-4|2026-03-15|-50,10"),
                                                                                  QStringLiteral("341|1234|56789-0|2026-03-31|1200,55")};
}

// The latest balance of each account up to the day; of two files with one day, the later one.
void TesteBancarioDados::saldoDoBancoAteODia()
{
    QFETCH(QDate, ate);
    QFETCH(QStringList, esperados);
    BancoTeste banco;
    auto c = banco.conectar();
    // An account that brings only a balance and no transactions.
    const auto comSaldo = [](const ContaBancaria& conta, const QDate& dia, qint64 centavos) {
        ContaOfx o = contaOfx(conta, {});
        o.saldo = Dinheiro::deCentavos(centavos);
        o.dataSaldo = dia;
        return o;
    };
    importarExtratoBancario(*c, arquivo("fev", {comSaldo(ContaLoja, QDate(2026, 2, 28), 1000'00)}), Rita);
    importarExtratoBancario(*c, arquivo("mar", {comSaldo(ContaLoja, QDate(2026, 3, 31), 1100'00), comSaldo(ContaPoupanca, QDate(2026, 3, 15), -50'10)}), Rita);
    importarExtratoBancario(*c, arquivo("mar corrigido", {comSaldo(ContaLoja, QDate(2026, 3, 31), 1200'55)}), Rita);
    QStringList lidos;
    for (const SaldoBancario& s : saldoDoBanco(*c, ate))
        lidos << QStringList{s.conta.banco, s.conta.agencia, s.conta.conta, s.data.toString(Qt::ISODate), s.saldo.formatado(false)}.join(QLatin1Char('|'));
    QCOMPARE(lidos, esperados);
}

namespace {

// Payables, receivables and card statements about March 2026, and the shop's bank statement.
void montarMarco(const BancoTeste& banco)
{
    // Payables 1, 2 and 5 are open and due in March, with different statuses: a text, null, and
    // empty. Payable 3 was paid on 04/03, and payable 4 falls due in June. The receivables cover
    // cash on an order, a cheque, a card form, cash on a budget (order 3) and cash still unpaid
    // (14).
    banco.executar({
        QStringLiteral("insert into CTAPAGAR (CODCTAPAGAR, CODPLANOCT, DESCRICAO, VALOR, VENCIMENTO, SITUACAO, COMPETENCIA, SITUACAOORIGINAL)"
                       " values (1, 7, 'Aluguel', 1500, '2026-03-10', 'Atualizado (pagar)', '03/2026', null)"),
        QStringLiteral("insert into CTAPAGAR (CODCTAPAGAR, CODPLANOCT, DESCRICAO, VALOR, VENCIMENTO, SITUACAO, COMPETENCIA, SITUACAOORIGINAL)"
                       " values (2, 8, 'Energia', 310.45, '2026-03-15', null, '03/2026', 'Pago')"),
        QStringLiteral("insert into CTAPAGAR (CODCTAPAGAR, CODPLANOCT, DESCRICAO, VALOR, VENCIMENTO, DATAPAGTO, VALORPAGO, SITUACAO, COMPETENCIA,"
                       " SITUACAOORIGINAL, OBSERVACOES) values (3, 9, 'Água', 80.10, '2026-03-05', '2026-03-04', 80.10, 'Pago', '03/2026',"
                       " 'Débito automático', 'conta d''água')"),
        QStringLiteral("insert into CTAPAGAR (CODCTAPAGAR, CODPLANOCT, DESCRICAO, VALOR, VENCIMENTO, SITUACAO, COMPETENCIA)"
                       " values (4, 10, 'Seguro', 99.90, '2026-06-10', 'Aguardar atualização', '06/2026')"),
        QStringLiteral("insert into CTAPAGAR (CODCTAPAGAR, CODPLANOCT, DESCRICAO, VALOR, VENCIMENTO, SITUACAO, COMPETENCIA, SITUACAOORIGINAL)"
                       " values (5, 0, 'Internet', 99.90, '2026-03-20', '', '03/2026', '')"),
        QStringLiteral("insert into PEDIDOS (ESTACAO, NPEDIDO, DATAPEDIDO, TIPOPEDIDO) values ('01', 1, '2026-03-02', 'Pedido')"),
        QStringLiteral("insert into PEDIDOS (ESTACAO, NPEDIDO, DATAPEDIDO, TIPOPEDIDO) values ('01', 2, '2026-03-12', 'Pedido')"),
        QStringLiteral("insert into PEDIDOS (ESTACAO, NPEDIDO, DATAPEDIDO, TIPOPEDIDO) values ('01', 3, '2026-03-12', 'Orcamento')"),
        QStringLiteral("insert into PAGPEDID (CODPAGPED, ESTACAO, NPEDIDO, FORMAPAG, VALOR, DATAVENC, DATAPAGTO, VALORPAGO, INFOR1)"
                       " values (10, '01', 1, 'DINHEIRO', 57.30, '2026-03-02', '2026-03-02', 57.30, '03/2026')"),
        QStringLiteral("insert into PAGPEDID (CODPAGPED, ESTACAO, NPEDIDO, FORMAPAG, VALOR, DATAVENC, DATAPAGTO, VALORPAGO, INFOR1, NUMCHEQUE)"
                       " values (11, '01', 2, 'CHEQUE', 200, '2026-03-12', '2026-03-12', 200, '03/2026', '000123')"),
        QStringLiteral("insert into PAGPEDID (CODPAGPED, ESTACAO, NPEDIDO, FORMAPAG, VALOR, DATAVENC, DATAPAGTO, VALORPAGO, INFOR1)"
                       " values (12, '01', 2, 'VISA 3', 100, '2026-03-12', '2026-03-12', 95, '03/2026')"),
        QStringLiteral("insert into PAGPEDID (CODPAGPED, ESTACAO, NPEDIDO, FORMAPAG, VALOR, DATAVENC, DATAPAGTO, VALORPAGO, INFOR1)"
                       " values (13, '01', 3, 'DINHEIRO', 10, '2026-03-12', '2026-03-12', 10, '03/2026')"),
        QStringLiteral("insert into PAGPEDID (CODPAGPED, ESTACAO, NPEDIDO, FORMAPAG, VALOR, DATAVENC, INFOR1)"
                       " values (14, '01', 2, 'DINHEIRO', 20, '2026-03-12', '03/2026')"),
    });
    auto c = banco.conectar();
    // One card-statement line: VISA, sold on 14/02, a single installment, gross equal to net,
    // expected and paid on the given day.
    const auto linha = [](int numero, TipoLinhaExtrato tipo, const QDate& pago, qint64 centavos) {
        LinhaExtrato l;
        l.numeroLinha = numero;
        l.tipo = tipo;
        l.bandeira = QStringLiteral("VISA");
        l.dataVenda = QDate(2026, 2, 14);
        l.dataPrevista = pago;
        l.dataPagamento = pago;
        l.valorLiquido = Dinheiro::deCentavos(centavos);
        l.valorBruto = l.valorLiquido;
        l.parcela = l.totalParcelas = 1;
        return l;
    };
    using T = TipoLinhaExtrato;
    const QDate d16(2026, 3, 16), d17(2026, 3, 17), d18(2026, 3, 18);
    // On 16/03 Cielo pays 100,00 + 50,25 + 20,00 − 30,00 = 140,25, the amount of the bank's A4.
    // The sale of 999,00 and the lone chargeback of 18/03 are left out.
    importarExtrato(*c, {QStringLiteral("Cielo"), QStringLiteral("cielo.csv"), impressaoDoArquivo("cielo"),
                         {linha(1, T::Pagamento, d16, 100'00), linha(2, T::Pagamento, d16, 50'25), linha(3, T::Antecipacao, d16, 20'00),
                          linha(4, T::Estorno, d16, -30'00), linha(5, T::Venda, d16, 999'00), linha(6, T::Estorno, d18, -10'00)}},
                    Rita);
    // Rede's 70,00 of 17/03 has no bank line, so it stays a candidate after the confirmation.
    importarExtrato(*c, {QStringLiteral("Rede"), QStringLiteral("rede.csv"), impressaoDoArquivo("rede"), {linha(1, T::Pagamento, d17, 70'00)}}, Rita);

    // A1 pays Aluguel a day after its due date, A2 pays Energia, A3 is Água paid on 04/03, A4 is
    // Cielo's deposit, and A5 is the cash receivable 10. A6 pays Internet a day late, and A7
    // matches nothing.
    importarExtratoBancario(*c, arquivoDaLoja("extrato de março", {lancamento(1, QStringLiteral("A1"), QDate(2026, 3, 11), -1500'00),
                                                                   lancamento(2, QStringLiteral("A2"), QDate(2026, 3, 15), -310'45),
                                                                   lancamento(3, QStringLiteral("A3"), QDate(2026, 3, 4), -80'10),
                                                                   lancamento(4, QStringLiteral("A4"), QDate(2026, 3, 16), 140'25),
                                                                   lancamento(5, QStringLiteral("A5"), QDate(2026, 3, 2), 57'30),
                                                                   lancamento(6, QStringLiteral("A6"), QDate(2026, 3, 21), -99'90),
                                                                   lancamento(7, QStringLiteral("A7"), QDate(2026, 3, 25), -12'00)}),
                            Rita);
}

const QDate Inicio(2026, 3, 1), Fim(2026, 3, 31);

// The lines as confirmation takes them, without the reconciliation they were read with.
QList<LancamentoBancario> semConciliacao(const QList<LancamentoDoPeriodo>& lidos)
{
    QList<LancamentoBancario> l;
    for (const LancamentoDoPeriodo& x : lidos)
        l << x.lancamento;
    return l;
}

// The match of each line of March by its FITID, as the matching would give it.
QList<CorrespondenciaBancaria> correspondenciasDeMarco(const QList<LancamentoDoPeriodo>& lidos)
{
    using T = TipoCorrespondencia;
    // Keyed by FITID so the list can follow the order of the lines read. A7 has no entry, so
    // value() yields a default match, which the tests treat as no match.
    const QHash<QString, CorrespondenciaBancaria> porFitid{
        {QStringLiteral("A1"), {T::ContaEmAberto, 1, {}, QDate(2026, 3, 10), 1, {}}},
        {QStringLiteral("A2"), {T::ContaEmAberto, 2, {}, QDate(2026, 3, 15), 0, {}}},
        {QStringLiteral("A3"), {T::ContaPaga, 3, {}, QDate(2026, 3, 4), 0, {}}},
        {QStringLiteral("A4"), {T::DepositoAdquirente, 0, QStringLiteral("Cielo"), QDate(2026, 3, 16), 0, {}}},
        {QStringLiteral("A5"), {T::RecebimentoManual, 10, {}, QDate(2026, 3, 2), 0, {}}},
        {QStringLiteral("A6"), {T::ContaEmAberto, 5, {}, QDate(2026, 3, 20), 1, {}}},
    };
    QList<CorrespondenciaBancaria> c;
    for (const LancamentoDoPeriodo& l : lidos)
        c << porFitid.value(l.fitid);
    return c;
}

// The two tables a confirmation or an undo may change.
QStringList linhasDaSuite(ConexaoFirebird& c)
{
    return conteudoDaTabela(c, QStringLiteral("CTAPAGAR")) + conteudoDaTabela(c, QStringLiteral("PAGPEDID"));
}

} // namespace

// The payables due or paid in the days (open and paid, not those of June), each acquirer's
// deposits of a day (payments and advances less chargebacks, summed on the server; sales and a
// day of chargebacks alone left out), the receivables of forms other than cards settled by hand
// (not card forms, not budgets, not those open); what is linked drops out.
void TesteBancarioDados::candidatosDoPeriodo()
{
    BancoTeste banco;
    montarMarco(banco);
    auto c = banco.conectar();
    // A margin of five days around March.
    const CandidatosDoPeriodo lidos = ::candidatosDoPeriodo(*c, Inicio, Fim, 5);
    QStringList contas;
    // paga prints as 1 or 0 through arg; open payables show a paid amount of 0,00.
    for (const ContaAPagarCandidata& p : lidos.contas)
        contas << QStringLiteral("%1 %2 %3 %4 %5").arg(p.codigo).arg(p.descricao, p.valor.formatado(false)).arg(p.paga).arg(p.valorPago.formatado(false));
    // June's Seguro is left out. Água is here though already paid, marked with 1.
    QCOMPARE(contas, (QStringList{QStringLiteral("3 Água 80,10 1 80,10"), QStringLiteral("1 Aluguel 1500,00 0 0,00"),
                                  QStringLiteral("2 Energia 310,45 0 0,00"), QStringLiteral("5 Internet 99,90 0 0,00")}));
    // The status kept before settlement is read as stored, and a null stays null.
    QCOMPARE(lidos.contasLidas.value(3).situacaoOriginal.toString(), QStringLiteral("Débito automático"));
    QVERIFY(lidos.contasLidas.value(1).situacaoOriginal.isNull());
    QStringList depositos;
    for (const DepositoAdquirente& d : lidos.depositos)
        depositos << QStringLiteral("%1 %2 %3 %4").arg(d.adquirente, d.data.toString(Qt::ISODate), d.valor.formatado(false)).arg(d.parcelas);
    // Cielo's 140,25 comes from three lines, and Rede's single payment stands alone.
    QCOMPARE(depositos, (QStringList{QStringLiteral("Cielo 2026-03-16 140,25 3"), QStringLiteral("Rede 2026-03-17 70,00 1")}));
    QStringList recebimentos;
    for (const RecebimentoManual& r : lidos.recebimentos)
        recebimentos << QStringLiteral("%1 %2 %3 %4").arg(r.codigo).arg(r.forma, r.data.toString(Qt::ISODate), r.valor.formatado(false));
    // Only the cash and cheque receivables that were settled. The card form (12), the budget's
    // (13) and the unpaid (14) are left out.
    QCOMPARE(recebimentos, (QStringList{QStringLiteral("10 DINHEIRO 2026-03-02 57,30"), QStringLiteral("11 CHEQUE 2026-03-12 200,00")}));

    // A day's margin reaches the payable due on 20/03 from the 19th, and none of the others.
    QCOMPARE(::candidatosDoPeriodo(*c, QDate(2026, 3, 18), QDate(2026, 3, 19), 1).contas.size(), 1);

    const QList<LancamentoDoPeriodo> marco = lancamentosDoPeriodo(*c, Inicio, Fim);
    // Six of the seven lines have a match; A7 has none.
    QCOMPARE(confirmarConciliacaoBancaria(*c, semConciliacao(marco), correspondenciasDeMarco(marco), lidos, QStringLiteral("RITA")).gravados, 6);
    const CandidatosDoPeriodo depois = ::candidatosDoPeriodo(*c, Inicio, Fim, 5);
    // All four payables are linked now.
    QCOMPARE(depois.contas.size(), 0);
    QCOMPARE(depois.depositos.size(), 1);
    // Cielo's deposit is linked through A4, so only Rede's remains.
    QCOMPARE(depois.depositos.at(0).adquirente, QStringLiteral("Rede"));
    QCOMPARE(depois.recebimentos.size(), 1);
    // Receivable 10 is linked through A5, so only the cheque remains.
    QCOMPARE(depois.recebimentos.at(0).codigo, 11);
}

// Confirming settles the open payables with the bank's day and amount as the payables window
// settles (the status kept in SITUACAOORIGINAL), only links the rest, and shows on the lines; the
// same confirmation again writes nothing; undoing brings every CTAPAGAR and PAGPEDID row back, to
// the cent and NULL as NULL.
void TesteBancarioDados::confirmarEDesfazerRestauramCadaLinha()
{
    BancoTeste banco;
    montarMarco(banco);
    auto c = banco.conectar();
    // The rows to restore at the end.
    const QStringList antes = linhasDaSuite(*c);
    // Confirming must not touch the receivables.
    const QStringList pagamentosAntes = conteudoDaTabela(*c, QStringLiteral("PAGPEDID"));
    const QList<LancamentoDoPeriodo> marco = lancamentosDoPeriodo(*c, Inicio, Fim);
    // Seven bank lines in March, A1 to A7.
    QCOMPARE(marco.size(), 7);
    const CandidatosDoPeriodo candidatos = ::candidatosDoPeriodo(*c, Inicio, Fim, 5);
    const QList<CorrespondenciaBancaria> correspondencias = correspondenciasDeMarco(marco);

    const ResultadoConciliacaoBancaria confirmado =
        confirmarConciliacaoBancaria(*c, semConciliacao(marco), correspondencias, candidatos, QStringLiteral("RITA"));
    QCOMPARE(confirmado.recusados.size(), 0);
    QCOMPARE(confirmado.gravados, 6);
    // The settlement columns of one payable.
    const auto conta = [&](int codigo) {
        return c->consultar(QStringLiteral("select DATAPAGTO, VALORPAGO, SITUACAO, SITUACAOORIGINAL from CTAPAGAR where CODCTAPAGAR = ?"), {codigo})
            .linhas.at(0);
    };
    // Amounts are compared as Dinheiro inside a QVariant, as the query returns them.
    const auto valor = [](qint64 centavos) { return QVariant::fromValue(Dinheiro::deCentavos(centavos)); };
    // Paid on the bank's day, 11/03, not the due day 10/03. The old status moves to
    // SITUACAOORIGINAL.
    QCOMPARE(conta(1), (QList<QVariant>{QDate(2026, 3, 11), valor(1500'00), QStringLiteral("Pago"), QStringLiteral("Atualizado (pagar)")}));
    // Energia's null status goes to SITUACAOORIGINAL as null, over the 'Pago' stored there. The
    // undo must bring that 'Pago' back.
    QCOMPARE(conta(2), (QList<QVariant>{QDate(2026, 3, 15), valor(310'45), QStringLiteral("Pago"), QVariant()}));
    // Internet's empty status stays an empty string, distinct from null.
    QCOMPARE(conta(5), (QList<QVariant>{QDate(2026, 3, 21), valor(99'90), QStringLiteral("Pago"), QString()}));
    // Água was paid already: only linked, with its payment left as it was.
    QCOMPARE(conta(3), (QList<QVariant>{QDate(2026, 3, 4), valor(80'10), QStringLiteral("Pago"), QStringLiteral("Débito automático")}));
    QCOMPARE(conteudoDaTabela(*c, QStringLiteral("PAGPEDID")), pagamentosAntes);

    // Read in the same day order as marco, so index i matches correspondencias.at(i).
    const QList<LancamentoDoPeriodo> conciliados = lancamentosDoPeriodo(*c, Inicio, Fim);
    for (qsizetype i = 0; i < conciliados.size(); ++i) {
        const LancamentoDoPeriodo& l = conciliados.at(i);
        QCOMPARE(l.conciliacao.has_value(), correspondencias.at(i).tipo != TipoCorrespondencia::Nenhuma);
        if (!l.conciliacao)
            continue;
        QCOMPARE(l.conciliacao->tipo, correspondencias.at(i).tipo);
        QCOMPARE(l.conciliacao->codigo, correspondencias.at(i).codigo);
        QCOMPARE(l.conciliacao->confirmadoPor, QStringLiteral("RITA"));
    }
    // By day the lines run A5, A3, A1, A2, A4, A6, A7, so index 4 is A4.
    const LancamentoDoPeriodo& deposito = conciliados.at(4);
    QCOMPARE(deposito.fitid, QStringLiteral("A4"));
    QCOMPARE(deposito.conciliacao->adquirente, QStringLiteral("Cielo"));
    QCOMPARE(deposito.conciliacao->dataDeposito, QDate(2026, 3, 16));

    // From the same reading again: every line, payable, receivable and deposit is linked already.
    const ResultadoConciliacaoBancaria outraVez =
        confirmarConciliacaoBancaria(*c, semConciliacao(marco), correspondencias, candidatos, QStringLiteral("JOAO"));
    QCOMPARE(outraVez.gravados, 0);
    // All six linked lines are refused.
    QCOMPARE(outraVez.recusados.size(), 6);
    QVERIFY(outraVez.recusados.at(0).motivo.contains(QStringLiteral("já foi conciliado em outra estação")));
    // Index 0, A5, still shows the first confirmer.
    QCOMPARE(lancamentosDoPeriodo(*c, Inicio, Fim).at(0).conciliacao->confirmadoPor, QStringLiteral("RITA"));

    // The undo works from the lines read after the confirmation, which carry their links.
    const ResultadoConciliacaoBancaria desfeito = desfazerConciliacaoBancaria(*c, conciliados);
    QCOMPARE(desfeito.recusados.size(), 0);
    QCOMPARE(desfeito.gravados, 6);
    // Every row is back, Energia's original 'Pago' and the nulls included.
    QCOMPARE(linhasDaSuite(*c), antes);
    QCOMPARE(quantasLinhas(*c, QStringLiteral("CONCILIACOESBANCARIAS")), 0);
    // Undone twice: nothing left to undo, and said so.
    QCOMPARE(desfazerConciliacaoBancaria(*c, conciliados).recusados.size(), 6);
    QCOMPARE(linhasDaSuite(*c), antes);
}

// The matching's proposals over the period's lines and candidates, as the window will take them:
// what they pair is confirmed without refusal, and undone to the cent.
void TesteBancarioDados::confirmarOQueAConciliacaoPropoe()
{
    BancoTeste banco;
    montarMarco(banco);
    auto c = banco.conectar();
    const QStringList antes = linhasDaSuite(*c);
    const QList<LancamentoBancario> marco = semConciliacao(lancamentosDoPeriodo(*c, Inicio, Fim));
    // The default tolerances.
    const ToleranciaBancaria tolerancia;
    // Candidates are read with the wider of the two day margins, so each day the matching may
    // accept was read.
    const CandidatosDoPeriodo candidatos = ::candidatosDoPeriodo(*c, Inicio, Fim, std::max(tolerancia.diasConta, tolerancia.diasDeposito));
    // One proposal per line, in the order of marco.
    const QList<CorrespondenciaBancaria> propostas =
        conciliarBanco(marco, candidatos.contas, candidatos.depositos, candidatos.recebimentos, tolerancia);
    QStringList pares;
    // Type number, code and acquirer, with the acquirer empty except for deposits.
    for (const CorrespondenciaBancaria& p : propostas)
        pares << QStringLiteral("%1 %2%3").arg(int(p.tipo)).arg(p.codigo).arg(p.adquirente);
    using T = TipoCorrespondencia;
    // By day: A5, A3, A1, A2, A4, A6, A7.
    QCOMPARE(pares, (QStringList{QStringLiteral("%1 10").arg(int(T::RecebimentoManual)), QStringLiteral("%1 3").arg(int(T::ContaPaga)),
                                 QStringLiteral("%1 1").arg(int(T::ContaEmAberto)), QStringLiteral("%1 2").arg(int(T::ContaEmAberto)),
                                 QStringLiteral("%1 0Cielo").arg(int(T::DepositoAdquirente)), QStringLiteral("%1 5").arg(int(T::ContaEmAberto)),
                                 QStringLiteral("%1 0").arg(int(T::Nenhuma))}));
    // Proposals taken as they are are confirmed without refusal.
    const ResultadoConciliacaoBancaria r = confirmarConciliacaoBancaria(*c, marco, propostas, candidatos, QStringLiteral("RITA"));
    QCOMPARE(r.recusados.size(), 0);
    QCOMPARE(r.gravados, 6);
    // Undone from a fresh reading, with the same six links.
    QCOMPARE(desfazerConciliacaoBancaria(*c, lancamentosDoPeriodo(*c, Inicio, Fim)).gravados, 6);
    QCOMPARE(linhasDaSuite(*c), antes);
}

void TesteBancarioDados::correspondenciaQueNaoCabe_data()
{
    using T = TipoCorrespondencia;
    QTest::addColumn<int>("tipo");
    QTest::addColumn<int>("codigo");
    QTest::addColumn<QString>("motivo");
    // Payable 3 was already paid when read.
    QTest::newRow("conta paga como em aberto") << int(T::ContaEmAberto) << 3
                                               << QStringLiteral("a conta a pagar 3 já estava paga quando foi lida.");
    // Payable 1 was open when read.
    QTest::newRow("conta em aberto como paga") << int(T::ContaPaga) << 1
                                               << QStringLiteral("a conta a pagar 1 não estava paga quando foi lida.");
    // Payable 4 falls due in June, outside what was read.
    QTest::newRow("conta fora do período") << int(T::ContaEmAberto) << 4
                                           << QStringLiteral("a conta a pagar 4 não está entre as lidas para a conciliação.");
    // Receivable 12 is a card form, which the candidates leave out.
    QTest::newRow("pagamento com cartão") << int(T::RecebimentoManual) << 12
                                          << QStringLiteral("o recebimento 12 não está entre as lidas para a conciliação.");
}

// A match that does not fit what was read is refused with the reason, and nothing is written.
void TesteBancarioDados::correspondenciaQueNaoCabe()
{
    QFETCH(int, tipo);
    QFETCH(int, codigo);
    QFETCH(QString, motivo);
    BancoTeste banco;
    montarMarco(banco);
    auto c = banco.conectar();
    const QStringList antes = conteudoDoBanco(*c);
    // Index 2 by day is A1, of -1.500,00 on 11/03, as the message shows.
    const LancamentoBancario l = lancamentosDoPeriodo(*c, Inicio, Fim).at(2).lancamento;
    // The one line with one match of the row's type and code, dated on the line's day.
    const ResultadoConciliacaoBancaria r = confirmarConciliacaoBancaria(
        *c, {l}, {{TipoCorrespondencia(tipo), codigo, {}, l.data, 0, {}}}, ::candidatosDoPeriodo(*c, Inicio, Fim, 5), QStringLiteral("RITA"));
    QCOMPARE(r.gravados, 0);
    QCOMPARE(r.recusados.size(), 1);
    // The message starts with the line's day and its amount with thousand separators, then the
    // row's reason.
    QCOMPARE(r.recusados.at(0).motivo, QStringLiteral("O lançamento de 11/03/2026, de -1.500,00 não foi conciliado: ") + motivo);
    // Nothing was written, in any table.
    QCOMPARE(conteudoDoBanco(*c), antes);
}

void TesteBancarioDados::linhaAlteradaEntreALeituraEAConfirmacao_data()
{
    QTest::addColumn<QString>("outraEstacao");  // what another station does after the reading
    QTest::addColumn<QString>("fitidRecusado");
    QTest::addColumn<QString>("motivo");
    // The reason for a row changed after the reading.
    const QString alterado = QStringLiteral("foi alterado em outra estação depois de lido");
    // Payable 1, open when read, is settled by hand, so A1 is refused.
    QTest::newRow("conta em aberto quitada à mão") << QStringLiteral("update CTAPAGAR set DATAPAGTO = '2026-03-10', VALORPAGO = 1500,"
                                                                     " SITUACAO = 'Pago' where CODCTAPAGAR = 1")
                                                   << QStringLiteral("A1") << alterado;
    // Only the status of payable 2 changes, which is enough to refuse A2.
    QTest::newRow("situação da conta em aberto mudada") << QStringLiteral("update CTAPAGAR set SITUACAO = 'Ver observação' where CODCTAPAGAR = 2")
                                                        << QStringLiteral("A2") << alterado;
    // Payable 3's payment is undone, so A3 is refused.
    QTest::newRow("quitação da conta paga cancelada") << QStringLiteral("update CTAPAGAR set DATAPAGTO = null, VALORPAGO = null,"
                                                                        " SITUACAO = SITUACAOORIGINAL where CODCTAPAGAR = 3")
                                                      << QStringLiteral("A3") << alterado;
    // Receivable 10's paid amount changes, so A5 is refused.
    QTest::newRow("recebimento corrigido") << QStringLiteral("update PAGPEDID set VALORPAGO = 57 where CODPAGPED = 10") << QStringLiteral("A5")
                                           << alterado;
    // Cielo's deposit is linked to another bank line. The 7 is a placeholder for A7's code,
    // replaced before running.
    QTest::newRow("depósito ligado a outra linha") << QStringLiteral("insert into CONCILIACOESBANCARIAS (CODLANCAMENTO, TIPO, ADQUIRENTE,"
                                                                     " DATADEPOSITO, CONFIRMADOEM) values (7, 'DEPOSITO', 'Cielo', '2026-03-16',"
                                                                     " current_timestamp)")
                                                   << QStringLiteral("A4") << QStringLiteral("já foi conciliado em outra estação");
}

// Another station changes a row after the reconciliation read it: that line is left as the other
// station made it and the user is told why; the others are confirmed. An undo after a settled
// payable was changed again leaves that payable, still linked, and restores the rest.
void TesteBancarioDados::linhaAlteradaEntreALeituraEAConfirmacao()
{
    QFETCH(QString, outraEstacao);
    QFETCH(QString, fitidRecusado);
    QFETCH(QString, motivo);
    BancoTeste banco;
    montarMarco(banco);
    auto c = banco.conectar();
    // The reading happens before the other station acts.
    const QList<LancamentoDoPeriodo> marco = lancamentosDoPeriodo(*c, Inicio, Fim);
    const CandidatosDoPeriodo candidatos = ::candidatosDoPeriodo(*c, Inicio, Fim, 5);
    // The line A7 (the last by day) holds the other station's link, where it makes one.
    QCOMPARE(marco.last().fitid, QStringLiteral("A7"));
    // Puts A7's code into the insert. The other rows' statements have no such text and stay as
    // they are.
    outraEstacao.replace(QStringLiteral("values (7,"), QStringLiteral("values (%1,").arg(marco.last().lancamento.codigo));
    // A second connection plays the other station.
    banco.conectar()->executar(outraEstacao);
    // The rows as the other station left them.
    const QStringList mudadas = linhasDaSuite(*c);

    const ResultadoConciliacaoBancaria r =
        confirmarConciliacaoBancaria(*c, semConciliacao(marco), correspondenciasDeMarco(marco), candidatos, QStringLiteral("RITA"));
    // The five other matches are confirmed.
    QCOMPARE(r.gravados, 5);
    QCOMPARE(r.recusados.size(), 1);
    // The refusal names the refused line by its code and its day.
    const auto recusado = std::find_if(marco.begin(), marco.end(), [&](const LancamentoDoPeriodo& l) { return l.fitid == fitidRecusado; });
    QCOMPARE(r.recusados.at(0).codLancamento, recusado->lancamento.codigo);
    QVERIFY2(r.recusados.at(0).motivo.contains(motivo), qPrintable(r.recusados.at(0).motivo));
    QVERIFY(r.recusados.at(0).motivo.startsWith(QStringLiteral("O lançamento de %1").arg(recusado->lancamento.data.toString(QStringLiteral("dd/MM/yyyy")))));
    const QList<LancamentoDoPeriodo> depois = lancamentosDoPeriodo(*c, Inicio, Fim);
    // The refused line is not linked by this confirmation. A link from the other station's insert
    // has no confirmer.
    for (const LancamentoDoPeriodo& l : depois)
        if (l.fitid == fitidRecusado)
            QVERIFY(!l.conciliacao || l.conciliacao->confirmadoPor.isEmpty());

    // The payable settled by the confirmation on 21/03 is changed again by hand: the undo leaves it.
    banco.conectar()->executar(QStringLiteral("update CTAPAGAR set VALORPAGO = 100 where CODCTAPAGAR = 5"));
    // Payable 5 was settled by the confirmation on 21/03 and then changed again by hand.
    const ResultadoConciliacaoBancaria desfeito = desfazerConciliacaoBancaria(*c, depois);
    // The undo refuses only that payable and restores the rest.
    QCOMPARE(desfeito.recusados.size(), 1);
    QVERIFY2(desfeito.recusados.at(0).motivo.startsWith(QStringLiteral("A conta a pagar 5 foi alterada depois da conciliação")),
             qPrintable(desfeito.recusados.at(0).motivo));
    // Payable 5 keeps its link.
    QCOMPARE(c->consultar(QStringLiteral("select C.CODCTAPAGAR from CONCILIACOESBANCARIAS C where C.CODCTAPAGAR is not null")).linhas,
             (QList<QList<QVariant>>{{5}}));
    // Every row as the other station left it, but the payable changed again.
    const auto semAConta5 = [](QStringList linhas) {
        // Rows of payable 5 are dropped from both sides of the comparison.
        linhas.removeIf([](const QString& l) { return l.startsWith(QStringLiteral("CTAPAGAR|5|")); });
        return linhas;
    };
    // The undo goes back to the rows the confirmation started from, the other station's change
    // included, not to those before it.
    QCOMPARE(semAConta5(linhasDaSuite(*c)), semAConta5(mudadas));
}

// QTEST_MAIN supplies main, which runs each slot of the class.
QTEST_MAIN(TesteBancarioDados)
#include "tst_bancariodados.moc"
