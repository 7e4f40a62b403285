/*
 * Builds the statement files that the readers' tests feed in. registro starts each 250-character
 * record, por writes fields at 1-based positions, and numero, texto, valor and the date helpers
 * format the fields. The record writers lay out one record type each from a LinhaExtrato.
 * extratoFixo chains them per line, arquivoFixo wraps them in header and trailer, and
 * trocarNaLinha lets a test damage one field afterwards. zip and partesXlsx build archive and
 * spreadsheet inputs byte by byte.
 */
#include "ExtratosTeste.h"

#include "ArquivoTeste.h"
#include "Cartoes.h"
#include "ErroExtrato.h"
#include "Win1252.h"

#include <QTemporaryDir>
#include <QTest>

#include <zip.h>

namespace {

QByteArray registro(char tipo)
{
    // Spaces fill every field that no writer touches, and the type character takes position 1.
    QByteArray r(250, ' ');
    r[0] = tipo;
    return r;
}

void por(QByteArray& registro, int inicio, const QByteArray& bytes)
{
    // Positions count from 1, as in the layout. Replacing bytes.size() bytes with the same number
    // of bytes keeps the record at 250 characters.
    registro.replace(inicio - 1, bytes.size(), bytes);
}

QByteArray numero(qint64 n, int largura)
{
    // Pads with zeros on the left, for example 42 at width 7 gives "0000042". A number wider than
    // the field is not cut.
    return QByteArray::number(n).rightJustified(largura, '0');
}

QByteArray texto(const QString& t, int largura)
{
    // Encodes to Windows-1252 and pads with spaces on the right, cutting anything past the width.
    return paraWin1252(t).leftJustified(largura, ' ', true);
}

// Sign and cents: "+0000000012345".
QByteArray valor(Dinheiro v)
{
    // Always 14 bytes: the sign, then 13 digits of the absolute cents. For example -123,45 gives
    // "-0000000012345".
    return (v < Dinheiro() ? "-" : "+") + numero(qAbs(v.centavos()), 13);
}

QByteArray aammdd(const QDate& d)
{
    // An invalid date, as for a line with no payment, is written as zeros.
    return d.isValid() ? d.toString(QStringLiteral("yyMMdd")).toLatin1() : QByteArray(6, '0');
}

QByteArray aaaammdd(const QDate& d)
{
    return d.isValid() ? d.toString(QStringLiteral("yyyyMMdd")).toLatin1() : QByteArray(8, '0');
}

// By the names the forms give (bandeiraDoExtrato), so a line of a "MASTER" form goes out as the
// statement writes it, code 2, which reads back as "MASTERCARD".
const QMap<QString, int> CodigosBandeira{
    {QStringLiteral("VISA"), 1}, {QStringLiteral("MASTER"), 2}, {QStringLiteral("ELO"), 7}, {QStringLiteral("CABAL"), 23}};

QByteArray bandeira(const QString& nome)
{
    // A name missing from CodigosBandeira gets 0 from value(), written as "000".
    return numero(CodigosBandeira.value(bandeiraDoExtrato(nome)), 3);
}

constexpr int Estabelecimento = 1234567890;

} // namespace

QDate dia(int d, int m, int a)
{
    // Puts the arguments in QDate's year, month, day order.
    return QDate(a, m, d);
}

void conferirRecusa(const std::function<void()>& leitura, int linha, const QString& trecho)
{
    try {
        leitura();
        // QFAIL returns from the function, so a reading that throws nothing fails the test here.
        QFAIL("o arquivo foi aceito");
    } catch (const ErroExtrato& erro) {
        QVERIFY2(erro.mensagem().contains(trecho), qPrintable(erro.mensagem()));
        QCOMPARE(erro.linha(), linha);
        // The "Linha N: " prefix must be there exactly when a line is expected, and be absent for
        // 0.
        QVERIFY2(erro.mensagem().startsWith(QStringLiteral("Linha %1: ").arg(linha)) == (linha > 0), qPrintable(erro.mensagem()));
    }
}

LinhaExtrato linhaExtrato(TipoLinhaExtrato tipo, const QString& bandeira, const QDate& venda, const QDate& prevista,
                          const QDate& paga, const char* bruto, const char* liquido, int parcela, int totalParcelas,
                          const QString& autorizacao, const QString& nsu)
{
    LinhaExtrato l;
    l.tipo = tipo;
    l.bandeira = bandeira;
    l.dataVenda = venda;
    l.dataPrevista = prevista;
    l.dataPagamento = paga;
    // bruto and liquido must be texts that deTexto accepts, because the result is dereferenced as
    // it is.
    l.valorBruto = *Dinheiro::deTexto(QLatin1String(bruto));
    l.valorLiquido = *Dinheiro::deTexto(QLatin1String(liquido));
    l.taxa = l.valorBruto - l.valorLiquido;
    l.parcela = parcela;
    l.totalParcelas = totalParcelas;
    l.autorizacao = autorizacao;
    l.nsu = nsu;
    return l;
}

QString descrever(const LinhaExtrato& l)
{
    // Indexed by the enum's integer value, so this order must follow TipoLinhaExtrato's order.
    static const char* tipos[] = {"venda", "pagamento", "antecipação", "estorno"};
    // The first arg fills %1, the eight strings fill %2 to %9, and the separate calls fill %10
    // onward, since the multi-argument overload takes only strings.
    return QStringLiteral("linha %1 %2 %3 venda %4 prevista %5 paga %6 bruto %7 líquido %8 taxa %9 parcela %10/%11 aut %12 nsu %13")
        .arg(l.numeroLinha)
        .arg(QString::fromUtf8(tipos[static_cast<int>(l.tipo)]), l.bandeira.isEmpty() ? QStringLiteral("-") : l.bandeira,
             l.dataVenda.toString(Qt::ISODate), l.dataPrevista.toString(Qt::ISODate), l.dataPagamento.toString(Qt::ISODate),
             l.valorBruto.formatado(), l.valorLiquido.formatado(), l.taxa.formatado())
        .arg(l.parcela)
        .arg(l.totalParcelas)
        .arg(l.autorizacao, l.nsu);
}

QStringList descrever(const QList<LinhaExtrato>& linhas)
{
    QStringList textos;
    for (const LinhaExtrato& l : linhas)
        textos << descrever(l);
    return textos;
}

QByteArray cabecalhoFixo(int opcao)
{
    QByteArray r = registro('0');
    por(r, 2, numero(Estabelecimento, 10));
    // The three dates are fixed.
    por(r, 12, "20250312" "20250301" "20250311");
    por(r, 36, numero(42, 7));
    por(r, 48, numero(opcao, 2));
    por(r, 50, "P");
    por(r, 71, "001");
    return r;
}

QByteArray resumoFixo(const LinhaExtrato& l, int numeroResumo)
{
    QByteArray r = registro('1');
    por(r, 2, numero(Estabelecimento, 10));
    por(r, 12, numero(numeroResumo, 7));
    if (l.totalParcelas > 1)
        por(r, 19, numero(l.parcela, 2) + "/" + numero(l.totalParcelas, 2));
    // A negative gross amount gets code "03", and anything else "01".
    por(r, 24, l.valorBruto < Dinheiro() ? "03" : "01");
    por(r, 26, aammdd(l.dataVenda) + aammdd(l.dataPrevista) + "000000");
    // Four 14-byte amounts from position 44 (gross, fee, zero, net) end at 99, so the next field
    // starts at 100.
    por(r, 44, valor(l.valorBruto) + valor(l.taxa) + valor(Dinheiro()) + valor(l.valorLiquido));
    por(r, 100, numero(341, 4) + numero(1234, 5) + texto(QStringLiteral("12345-6"), 14) + "01" + numero(1, 6) + "00" + numero(0, 6));
    por(r, 140, aammdd(l.dataVenda));
    por(r, 148, numero(0, 13));
    por(r, 162, numero(0, 9) + valor(Dinheiro()));
    por(r, 185, bandeira(l.bandeira));
    por(r, 188, numero(numeroResumo, 22) + numero(250, 4) + numero(0, 5) + numero(0, 4) + "02" + numero(7654321, 8) + "040");
    return r;
}

QByteArray vendaFixa(const LinhaExtrato& l, int numeroResumo, const QByteArray& motivoRejeicao)
{
    QByteArray r = registro('2');
    por(r, 2, numero(Estabelecimento, 10));
    por(r, 12, numero(numeroResumo, 7));
    por(r, 19, texto(QStringLiteral("411111******1111"), 19));
    por(r, 38, aaaammdd(l.dataVenda));
    por(r, 46, valor(l.valorBruto));
    por(r, 60, l.totalParcelas > 1 ? numero(l.parcela, 2) + numero(l.totalParcelas, 2) : "0000");
    // Three bytes, spaces by default.
    por(r, 64, motivoRejeicao);
    por(r, 67, texto(l.autorizacao, 6));
    por(r, 93, texto(l.nsu, 6));
    por(r, 99, numero(0, 13) + "16" + numero(0, 13 + 13 + 9) + "0001" + numero(7654321, 8));
    por(r, 183, "103000" + numero(numeroResumo, 29));
    return r;
}

QByteArray operacaoFixa(const QDate& credito)
{
    QByteArray r = registro('5');
    por(r, 2, numero(Estabelecimento, 10));
    por(r, 12, numero(9876, 9));
    por(r, 21, aaaammdd(credito));
    // Eight zero amounts at 29, 43, …, 127, the last one ending at 140.
    for (int sinal = 29; sinal <= 127; sinal += 14)
        por(r, sinal, valor(Dinheiro()));
    por(r, 141, numero(180, 5) + numero(341, 4) + numero(1234, 5) + texto(QStringLiteral("12345-6"), 14) + valor(Dinheiro()));
    return r;
}

QByteArray resumoAntecipadoFixo(const LinhaExtrato& l, int numeroResumo)
{
    QByteArray r = registro('6');
    por(r, 2, numero(Estabelecimento, 10));
    por(r, 12, numero(9876, 9));
    por(r, 21, aaaammdd(l.dataPrevista));
    por(r, 29, numero(numeroResumo, 7));
    por(r, 36, l.totalParcelas > 1 ? numero(l.parcela, 2) + numero(l.totalParcelas, 2) : "0000");
    // Original gross and net, then the advance's gross (the original net) and its net.
    por(r, 40, valor(l.valorBruto) + valor(l.valorBruto) + valor(l.valorBruto) + valor(l.valorLiquido));
    por(r, 96, bandeira(l.bandeira));
    por(r, 99, numero(numeroResumo, 22));
    return r;
}

QByteArray debitoAntecipadoFixo(const LinhaExtrato& l)
{
    QByteArray r = registro('7');
    por(r, 2, numero(Estabelecimento, 10));
    por(r, 12, numero(5550001, 22) + numero(5550001, 7));
    por(r, 41, aaaammdd(l.dataPrevista));
    por(r, 49, valor(-l.valorLiquido));
    por(r, 63, numero(5550002, 22) + numero(5550002, 7));
    por(r, 92, aaaammdd(l.dataPagamento));
    // The debit, what was set against the advanced summary, and what is left of the debit.
    por(r, 100, valor(l.valorLiquido) + valor(l.valorLiquido) + valor(Dinheiro()));
    return r;
}

QByteArray trailerFixo(int registros)
{
    QByteArray r = registro('9');
    // Counts only the records between header and trailer: three records give "00000000003" in a
    // five-line file.
    por(r, 2, numero(registros, 11));
    return r;
}

QByteArray arquivoFixo(int opcao, const QList<QByteArray>& registros)
{
    QByteArray arquivo = cabecalhoFixo(opcao) + "\r\n";
    for (const QByteArray& r : registros)
        arquivo += r + "\r\n";
    return arquivo + trailerFixo(registros.size()) + "\r\n";
}

QByteArray extratoFixo(int opcao, QList<LinhaExtrato>& linhas)
{
    QList<QByteArray> registros;
    // Incremented before its first use, so the first summary number is 4250302.
    int numeroResumo = 4250301;
    for (LinhaExtrato& l : linhas) {
        ++numeroResumo;
        // In option 6, a chargeback gets a debit record, and any other line an operation followed
        // by an advanced summary. Every other option uses a plain summary.
        if (opcao == 6 && l.tipo == TipoLinhaExtrato::Estorno) {
            registros << debitoAntecipadoFixo(l);
        } else if (opcao == 6) {
            registros << operacaoFixa(l.dataPagamento) << resumoAntecipadoFixo(l, numeroResumo);
        } else {
            registros << resumoFixo(l, numeroResumo);
        }
        // Each sale uses vendaFixa's default rejection field, three spaces.
        registros << vendaFixa(l, numeroResumo);
        l.numeroLinha = registros.size() + 1;
    }
    return arquivoFixo(opcao, registros);
}

QByteArray trocarNaLinha(const QByteArray& arquivo, int linha, int posicao, const QByteArray& bytes)
{
    // The file is split on '\n' only, so each '\r' stays at the end of its piece. Positions inside
    // a record still count from its first byte.
    QList<QByteArray> linhas = arquivo.split('\n');
    por(linhas[linha - 1], posicao, bytes);
    return linhas.join('\n');
}

QByteArray zip(const QMap<QString, QByteArray>& membros)
{
    QTemporaryDir pasta;
    const QString caminho = pasta.filePath(QStringLiteral("arquivo.zip"));
    // minizip writes to a path, so the archive is built inside a temporary folder and read back
    // before the folder is removed on return.
    zipFile arquivo = zipOpen(caminho.toUtf8().constData(), APPEND_STATUS_CREATE);
    // Members go in the QMap's key order.
    for (auto [nome, bytes] : membros.asKeyValueRange()) {
        zipOpenNewFileInZip(arquivo, nome.toUtf8().constData(), nullptr, nullptr, 0, nullptr, 0, nullptr, Z_DEFLATED, Z_DEFAULT_COMPRESSION);
        zipWriteInFileInZip(arquivo, bytes.constData(), static_cast<unsigned>(bytes.size()));
        zipCloseFileInZip(arquivo);
    }
    zipClose(arquivo, nullptr);
    return lerArquivo(caminho);
}

QMap<QString, QByteArray> partesXlsx(const QByteArray& linhasDaFolha, const QStringList& textosCompartilhados, bool datas1904)
{
    const QByteArray ns = "xmlns=\"http://schemas.openxmlformats.org/spreadsheetml/2006/main\"";
    const QByteArray nsRel = "xmlns:r=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships\"";
    QMap<QString, QByteArray> partes{
        {QStringLiteral("[Content_Types].xml"),
         "<?xml version=\"1.0\"?><Types xmlns=\"http://schemas.openxmlformats.org/package/2006/content-types\">"
         "<Default Extension=\"xml\" ContentType=\"application/xml\"/></Types>"},
        {QStringLiteral("xl/workbook.xml"),
         "<?xml version=\"1.0\"?><workbook " + ns + " " + nsRel + ">" + (datas1904 ? "<workbookPr date1904=\"1\"/>" : "")
             + "<sheets><sheet name=\"Vendas\" sheetId=\"1\" r:id=\"rId7\"/></sheets></workbook>"},
        {QStringLiteral("xl/_rels/workbook.xml.rels"),
         "<?xml version=\"1.0\"?><Relationships xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\">"
         "<Relationship Id=\"rId7\" Type=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships/worksheet\""
         " Target=\"worksheets/folha.xml\"/></Relationships>"},
        {QStringLiteral("xl/worksheets/folha.xml"),
         "<?xml version=\"1.0\"?><worksheet " + ns + "><sheetData>" + linhasDaFolha + "</sheetData></worksheet>"},
    };
    // The shared strings part is added only when texts are given. A text's position in the list is
    // the index that cells refer to.
    if (!textosCompartilhados.isEmpty()) {
        QByteArray sst = "<?xml version=\"1.0\"?><sst " + ns + ">";
        for (const QString& t : textosCompartilhados)
            sst += "<si><t>" + t.toHtmlEscaped().toUtf8() + "</t></si>";
        partes.insert(QStringLiteral("xl/sharedStrings.xml"), sst + "</sst>");
    }
    return partes;
}
