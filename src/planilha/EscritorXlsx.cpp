/*
 * Writes the sheet to an .xlsx file through libxlsxwriter: it opens a workbook at the path, adds
 * the one worksheet, sets the column widths, then writes each gathered cell as a number or a
 * string. Each cell's format is built from its style and number format the first time that pair is
 * needed, then reused from a cache. The first library error stops all later writes, but the
 * workbook is still closed, and any error becomes an ErroPlanilha.
 */
#include "EscritorXlsx.h"

#include "Planilha.h"

#include <QFile>

#include <xlsxwriter.h>

namespace {

lxw_color_t corRgb(const QColor& cor)
{
    // QColor::rgb gives 0xAARRGGBB; the mask drops the alpha byte, so opaque red 0xFFFF0000
    // becomes the 0xFF0000 that libxlsxwriter takes.
    return cor.rgb() & 0xFFFFFF;
}

lxw_format* formato(lxw_workbook* livro, const EstiloCelula& estilo, Planilha::FormatoNumero numero)
{
    lxw_format* f = workbook_add_format(livro);
    if (estilo.negrito)
        format_set_bold(f);
    if (estilo.fundo.isValid()) {
        format_set_pattern(f, LXW_PATTERN_SOLID);
        format_set_bg_color(f, corRgb(estilo.fundo));
    }
    if (estilo.fonte.isValid())
        format_set_font_color(f, corRgb(estilo.fonte));
    if (estilo.borda.isValid()) {
        format_set_border(f, LXW_BORDER_THIN);
        format_set_border_color(f, corRgb(estilo.borda));
    }
    // General has no code (nullptr), so the format keeps the workbook's default number format.
    if (const char* codigo = Planilha::codigoDoFormato(numero))
        format_set_num_format(f, codigo);
    return f;
}

}  // namespace

void gravarXlsx(const Planilha& planilha, const QString& caminho)
{
    lxw_workbook* livro = workbook_new(QFile::encodeName(caminho).constData());
    if (!livro)
        throw ErroPlanilha(QStringLiteral("memória insuficiente"));
    lxw_worksheet* folha = workbook_add_worksheet(livro, Planilha::NomeDaFolha);

    // Each style with each number format, made only when a cell uses it.
    std::vector<lxw_format*> formatos(Planilha::QuantosFormatos * planilha.estilos().size(), nullptr);
    auto formatoDe = [&](const Planilha::Celula& celula) {
        // The cache slot is style index times QuantosFormatos plus the format: style 2 as Dinheiro
        // (2) is slot 8. The reference lets the first use fill the slot, so each pair is added to
        // the workbook once.
        lxw_format*& f = formatos[Planilha::QuantosFormatos * celula.estilo + static_cast<int>(celula.formato)];
        if (!f)
            f = formato(livro, planilha.estilos().at(celula.estilo), celula.formato);
        return f;
    };

    lxw_error erro = LXW_NO_ERROR;
    // After an error the remaining widths are skipped, not applied, so the first error is the one
    // reported.
    for (auto [coluna, largura] : planilha.larguras().asKeyValueRange())
        if (erro == LXW_NO_ERROR)
            erro = worksheet_set_column(folha, coluna, coluna, largura, nullptr);
    for (const Planilha::Celula& celula : planilha.celulas()) {
        if (erro != LXW_NO_ERROR)
            break;
        // A date is its day count with a date format, as worksheet_write_datetime would store it.
        if (!celula.ehTexto)
            erro = worksheet_write_number(folha, celula.linha, celula.coluna, celula.numero, formatoDe(celula));
        else
            erro = worksheet_write_string(folha, celula.linha, celula.coluna, celula.texto.toUtf8().constData(),
                                          formatoDe(celula));
    }
    // The workbook is closed (and freed) even after a cell error; the caller drops the file.
    const lxw_error erroAoFechar = workbook_close(livro);
    // A cell or width error wins over a close error in the message.
    if (erro == LXW_NO_ERROR)
        erro = erroAoFechar;
    if (erro != LXW_NO_ERROR)
        throw ErroPlanilha(QString::fromUtf8(lxw_strerror(erro)));
}
