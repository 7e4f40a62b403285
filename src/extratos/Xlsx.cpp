#include "Xlsx.h"

#include "ArquivoZip.h"
#include "ErroExtrato.h"

#include <QDir>
#include <QHash>
#include <QXmlStreamReader>

#include <cmath>

namespace {

// The largest row and column a sheet can have.
constexpr int MaiorLinha = 1048576;
// Column letters "XFD" work out to 24·676 + 6·26 + 4 = 16384, the last column; colunaDaReferencia
// refuses anything beyond it.
constexpr int MaiorColuna = 16384;

QByteArray parte(ArquivoZip& zip, const QString& nome)
{
    const std::optional<QByteArray> bytes = zip.ler(nome);
    if (!bytes)
        throw ErroExtrato(0, QStringLiteral("O arquivo XLSX não tem a parte %1: não é uma planilha completa.").arg(nome));
    return *bytes;
}

void conferir(const QXmlStreamReader& xml, const QString& nome)
{
    if (xml.hasError())
        throw ErroExtrato(0, QStringLiteral("O arquivo XLSX está danificado: %1, linha %2 do XML: %3.")
                                 .arg(nome).arg(xml.lineNumber()).arg(xml.errorString()));
}

bool comeca(const QXmlStreamReader& xml, QLatin1String nome)
{
    // name() is the local name, so a prefixed element such as x:row matches as well.
    return xml.isStartElement() && xml.name() == nome;
}

bool termina(const QXmlStreamReader& xml, QLatin1String nome)
{
    return xml.isEndElement() && xml.name() == nome;
}

// The text of the <t> elements inside the current element (a shared or inline string, or rich
// text in runs), leaving out the phonetic guides.
QString textoDasPartes(QXmlStreamReader& xml)
{
    // The element's own name is kept so that the loop stops at its own end tag. Each <t> end tag
    // is consumed by readElementText and never reaches that test.
    const QString elemento = xml.name().toString();
    QString texto;
    while (!xml.atEnd()) {
        xml.readNext();
        // Phonetic runs hold <t> elements of their own; skipping the whole run keeps their reading
        // out of the text.
        if (comeca(xml, QLatin1String("rPh")))
            xml.skipCurrentElement();
        else if (comeca(xml, QLatin1String("t")))
            texto += xml.readElementText();
        else if (xml.isEndElement() && xml.name() == elemento)
            break;
    }
    return texto;
}

struct PastaDeTrabalho
{
    QString folha;  // the first sheet's part
    // Set from workbookPr's date1904 attribute when it is "1" or "true".
    bool datas1904 = false;
};

PastaDeTrabalho pastaDeTrabalho(ArquivoZip& zip)
{
    PastaDeTrabalho pasta;
    QString relacao;
    const QString nome = QStringLiteral("xl/workbook.xml");
    QXmlStreamReader xml(parte(zip, nome));
    // The loop stops at the first <sheet> carrying an id, so only a workbookPr that comes before
    // that sheet is read.
    while (!xml.atEnd() && relacao.isEmpty()) {
        xml.readNext();
        if (comeca(xml, QLatin1String("workbookPr"))) {
            const QStringView d1904 = xml.attributes().value(QLatin1String("date1904"));
            pasta.datas1904 = d1904 == QLatin1String("1") || d1904 == QLatin1String("true");
        } else if (comeca(xml, QLatin1String("sheet"))) {
            // r:id, whatever prefix the file gives the relationships' namespace.
            for (const QXmlStreamAttribute& a : xml.attributes())
                if (a.name() == QLatin1String("id"))
                    relacao = a.value().toString();
        }
    }
    conferir(xml, nome);
    if (relacao.isEmpty())
        throw ErroExtrato(0, QStringLiteral("O arquivo XLSX não tem nenhuma planilha."));

    const QString nomeRelacoes = QStringLiteral("xl/_rels/workbook.xml.rels");
    QXmlStreamReader relacoes(parte(zip, nomeRelacoes));
    while (!relacoes.atEnd() && pasta.folha.isEmpty()) {
        relacoes.readNext();
        // Picks the Relationship whose Id is the first sheet's r:id.
        if (comeca(relacoes, QLatin1String("Relationship")) && relacoes.attributes().value(QLatin1String("Id")) == relacao) {
            const QString alvo = relacoes.attributes().value(QLatin1String("Target")).toString();
            // A Target starting with '/' is taken from the package root. Any other Target is
            // relative to xl/, and cleanPath resolves "../": "worksheets/sheet1.xml" becomes
            // "xl/worksheets/sheet1.xml".
            pasta.folha = alvo.startsWith(QLatin1Char('/')) ? alvo.mid(1) : QDir::cleanPath(QStringLiteral("xl/") + alvo);
        }
    }
    conferir(relacoes, nomeRelacoes);
    if (pasta.folha.isEmpty())
        throw ErroExtrato(0, QStringLiteral("O arquivo XLSX não diz onde está a sua primeira planilha."));
    return pasta;
}

QStringList textosCompartilhados(ArquivoZip& zip)
{
    QStringList textos;
    const QString nome = QStringLiteral("xl/sharedStrings.xml");
    const std::optional<QByteArray> bytes = zip.ler(nome);
    // Without this part the list stays empty, and any cell of type "s" is then refused by celula's
    // index check.
    if (!bytes)
        return textos;
    QXmlStreamReader xml(*bytes);
    while (!xml.atEnd()) {
        xml.readNext();
        // Cells of type "s" refer to entries by position, so every <si> adds one entry, an empty
        // one too.
        if (comeca(xml, QLatin1String("si")))
            textos << textoDasPartes(xml);
    }
    conferir(xml, nome);
    return textos;
}

// Whether a number format shows a date: the built-in date formats, or a code with days or years
// outside its quoted texts and [colour] or [$currency] brackets.
bool formatoDeData(int id, const QString& codigo)
{
    // Built-in ids 14 to 17 and 22 are date formats; every other id is judged only by its custom
    // code.
    if ((id >= 14 && id <= 17) || id == 22)
        return true;
    QString letras;
    bool aspas = false;
    int colchetes = 0;
    for (qsizetype i = 0; i < codigo.size(); ++i) {
        const QChar c = codigo.at(i);
        // A quote toggles literal text, brackets nest, and a backslash skips the escaped
        // character. With "[$R$-416] dd/mm/yyyy" only " dd/mm/yyyy" is kept. Codes such as "h:mm",
        // "0.00" or "General" have no d or y and are not dates.
        if (c == QLatin1Char('"'))
            aspas = !aspas;
        else if (!aspas && c == QLatin1Char('['))
            ++colchetes;
        else if (!aspas && c == QLatin1Char(']'))
            --colchetes;
        else if (!aspas && c == QLatin1Char('\\'))
            ++i;
        else if (!aspas && colchetes == 0)
            letras += c.toLower();
    }
    return letras.contains(QLatin1Char('d')) || letras.contains(QLatin1Char('y'));
}

// For each cell style (the s attribute of a cell), whether it shows a date.
QList<bool> estilosDeData(ArquivoZip& zip)
{
    QList<bool> estilos;
    const QString nome = QStringLiteral("xl/styles.xml");
    const std::optional<QByteArray> bytes = zip.ler(nome);
    if (!bytes)
        return estilos;
    QHash<int, QString> codigos;
    // Only xf entries inside cellXfs are counted, because a cell's s attribute indexes that list;
    // the xf entries of cellStyleXfs are left out.
    bool emCellXfs = false;
    QXmlStreamReader xml(*bytes);
    while (!xml.atEnd()) {
        xml.readNext();
        // A custom code is looked up as each xf is read, so only numFmt elements read before that
        // xf are found.
        if (comeca(xml, QLatin1String("numFmt")))
            codigos.insert(xml.attributes().value(QLatin1String("numFmtId")).toInt(),
                           xml.attributes().value(QLatin1String("formatCode")).toString());
        else if (comeca(xml, QLatin1String("cellXfs")))
            emCellXfs = true;
        else if (termina(xml, QLatin1String("cellXfs")))
            emCellXfs = false;
        else if (emCellXfs && comeca(xml, QLatin1String("xf"))) {
            const int id = xml.attributes().value(QLatin1String("numFmtId")).toInt();
            // The list's position is the style index. An id with no custom code gives an empty
            // code, which counts as a date only when the id is built in.
            estilos << formatoDeData(id, codigos.value(id));
        }
    }
    conferir(xml, nome);
    return estilos;
}

// "C12" -> column 2 (from 0); -1 when the reference is not a cell's.
int colunaDaReferencia(QStringView referencia)
{
    // At most three capital letters are read, base 26 from A = 1: "C12" gives 3, hence column 2,
    // and "AA1" gives 27, hence 26. A fourth letter or a lowercase one stays in the row part and
    // makes toInt fail, giving -1.
    int coluna = 0;
    qsizetype i = 0;
    for (; i < referencia.size() && referencia.at(i) >= QLatin1Char('A') && referencia.at(i) <= QLatin1Char('Z') && i < 3; ++i)
        coluna = coluna * 26 + (referencia.at(i).unicode() - 'A' + 1);
    bool numero = false;
    const int linha = referencia.mid(i).toInt(&numero);
    return i > 0 && numero && linha >= 1 && linha <= MaiorLinha && coluna <= MaiorColuna ? coluna - 1 : -1;
}

// Keeps references to the shared strings and the date styles, which must outlive ler. Rows collect
// in linhas_ across a single call.
class LeituraFolha
{
public:
    LeituraFolha(const QStringList& textos, const QList<bool>& estilosDeData, const QString& nome)
        : textos_(textos), estilosDeData_(estilosDeData), nome_(nome)
    {
    }

    // A negative maximo reads every row. Otherwise reading stops at the first row numbered past
    // maximo. Rows without kept cells are left out, so the numbers in the result can skip.
    QList<LinhaTabela> ler(const QByteArray& bytes, int maximo)
    {
        QXmlStreamReader xml(bytes);
        LinhaTabela linha;
        while (!xml.atEnd()) {
            xml.readNext();
            if (comeca(xml, QLatin1String("row"))) {
                const QStringView r = xml.attributes().value(QLatin1String("r"));
                // A row with no r attribute follows the last one: after row 5 it is row 6.
                const int numero = r.isEmpty() ? linha.numero + 1 : r.toInt();
                // Row numbers must rise strictly. The first row is compared with 0, so it must be
                // at least 1. The error names the line just after the last good row.
                if (numero <= linha.numero || numero > MaiorLinha)
                    throw ErroExtrato(linha.numero + 1, QStringLiteral("a planilha tem uma linha numerada \"%1\" fora de ordem.").arg(r));
                // Rows past this point are never parsed, so conferir checks only the XML read up
                // to here.
                if (maximo >= 0 && numero > maximo)
                    break;
                linha = LinhaTabela{numero, {}};
            } else if (comeca(xml, QLatin1String("c"))) {
                celula(xml, linha);
            } else if (termina(xml, QLatin1String("row")) && !linha.celulas.isEmpty()) {
                linhas_ << linha;
            }
        }
        conferir(xml, nome_);
        return linhas_;
    }

private:
    void celula(QXmlStreamReader& xml, LinhaTabela& linha)
    {
        const QStringView referencia = xml.attributes().value(QLatin1String("r"));
        // A cell without r takes the column just after the cells already kept.
        const int coluna = referencia.isEmpty() ? linha.celulas.size() : colunaDaReferencia(referencia);
        // A column of -1 is always below the size, so a malformed reference is refused here too,
        // along with one that goes backwards.
        if (coluna < linha.celulas.size())
            throw ErroExtrato(linha.numero, QStringLiteral("a referência de célula \"%1\" não é válida ou está fora de ordem.").arg(referencia));
        const QString tipo = xml.attributes().value(QLatin1String("t")).toString();
        const int estilo = xml.attributes().value(QLatin1String("s")).toInt();
        QString valor;
        // Only <v> and <is> are taken. A formula's <f> is skipped, so the cell holds the value the
        // file stored.
        while (!xml.atEnd() && !termina(xml, QLatin1String("c"))) {
            xml.readNext();
            if (comeca(xml, QLatin1String("v")))
                valor = xml.readElementText();
            else if (comeca(xml, QLatin1String("is")))
                valor = textoDasPartes(xml);
        }
        // An empty cell is not kept; the padding at the end of this function fills its column if a
        // later cell is kept.
        if (valor.isEmpty())
            return;
        CelulaTabela c;
        if (tipo == QLatin1String("s")) {
            bool indice = false;
            const int i = valor.toInt(&indice);
            if (!indice || i < 0 || i >= textos_.size())
                throw ErroExtrato(linha.numero, QStringLiteral("a célula %1 aponta para um texto que a planilha não tem.").arg(referencia));
            c.texto = textos_.at(i);
        } else {
            c.texto = valor;
            // A cell with no type, or type "n", is a number. Types such as "str", "inlineStr", "b"
            // and "e" stay text, with numero false.
            c.numero = tipo.isEmpty() || tipo == QLatin1String("n");
            // A cell without s gets style 0. A style past the end of the list reads as false, so
            // an XLSX without styles.xml has no date cells.
            c.data = c.numero && estilosDeData_.value(estilo);
        }
        // Cells in columns A and D leave B and C as empty cells, so a list index is always a
        // column number.
        while (linha.celulas.size() < coluna)
            linha.celulas << CelulaTabela();
        linha.celulas << c;
    }

    const QStringList& textos_;
    const QList<bool>& estilosDeData_;
    const QString nome_;
    QList<LinhaTabela> linhas_;
};

} // namespace

PlanilhaXlsx lerPlanilhaXlsx(const QByteArray& conteudo, int maximo)
{
    ArquivoZip zip(conteudo);
    if (!zip.aberto())
        throw ErroExtrato(0, QStringLiteral("O arquivo não é uma planilha XLSX: não é um arquivo compactado (ZIP)."));
    const PastaDeTrabalho pasta = pastaDeTrabalho(zip);
    const QStringList textos = textosCompartilhados(zip);
    const QList<bool> estilos = estilosDeData(zip);
    const std::optional<QByteArray> folha = zip.ler(pasta.folha);
    if (!folha)
        throw ErroExtrato(0, QStringLiteral("O arquivo XLSX não tem a planilha que ele mesmo aponta (%1).").arg(pasta.folha));
    // The strings and styles are locals that live until ler returns, which is as long as
    // LeituraFolha refers to them.
    return {LeituraFolha(textos, estilos, pasta.folha).ler(*folha, maximo), pasta.datas1904};
}

QDate dataDoNumeroDeSerie(double serie, bool datas1904)
{
    // 2958465 is 31/12/9999, the last day the spreadsheets show.
    if (!(serie >= 0 && serie < 2958466))
        return QDate();
    // Any time of day is dropped: 45000.75 is day 45000. The range test before this also turns
    // away a NaN.
    const int dias = static_cast<int>(std::floor(serie));
    if (datas1904)
        return QDate(1904, 1, 1).addDays(dias);
    // In the 1900 system, serial 0 and serial 60, which would be 29/02/1900, are not days and give
    // an invalid date. From serial 61 the base is 30/12/1899, which absorbs that false leap day:
    // 59 gives 28/02/1900 and 61 gives 01/03/1900.
    if (dias == 0 || dias == 60)
        return QDate();
    return QDate(1899, 12, dias < 60 ? 31 : 30).addDays(dias);
}
