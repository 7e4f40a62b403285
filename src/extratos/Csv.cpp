/*
 * Decodes a CSV file's bytes into text, then splits that text into records with a
 * character-by-character state machine. Decoding failure is traced back to the first line that
 * fails alone, so the error can name it. LeituraCsv keeps the field, record and line counters
 * across one pass; each instance is meant for a single ler call.
 */
#include "Csv.h"

#include "ErroExtrato.h"
#include "Win1252.h"

#include <QStringDecoder>

namespace {

const QByteArray MarcaUtf8("\xEF\xBB\xBF");

QString decodificar(const QByteArray& conteudo, CodificacaoTexto codificacao)
{
    if (codificacao == CodificacaoTexto::Windows1252) {
        if (conteudo.startsWith(MarcaUtf8))
            throw ErroExtrato(1, QStringLiteral("o arquivo começa com a marca de texto UTF-8, mas o layout diz que ele é Windows-1252."));
        return deWin1252(conteudo);
    }
    // Stateless: a character cut at the end of the file is an error too, not dropped.
    QStringDecoder decodificador(QStringConverter::Utf8, QStringDecoder::Flag::Stateless);
    const QString texto = decodificador(conteudo);
    // When the whole file fails to decode, each line is decoded again to find the first bad one:
    // bad bytes on the third line leave linha at 3.
    if (!decodificador.hasError())
        return texto;
    // A line end is never part of a UTF-8 sequence, so each line can be tried alone.
    int linha = 1;
    for (const QByteArray& bytes : conteudo.split('\n')) {
        QStringDecoder daLinha(QStringConverter::Utf8, QStringDecoder::Flag::Stateless);
        const QString decodificada = daLinha(bytes);
        if (daLinha.hasError())
            break;
        ++linha;
    }
    throw ErroExtrato(linha, QStringLiteral("há bytes que não são texto UTF-8; confira a codificação do layout (talvez seja Windows-1252)."));
}

class LeituraCsv
{
public:
    LeituraCsv(QChar separador, int maximo) : separador_(separador), maximo_(maximo) {}

    QList<LinhaTabela> ler(const QString& texto)
    {
        const qsizetype n = texto.size();
        for (qsizetype i = 0; i < n && !cheia(); ++i) {
            const QChar c = texto.at(i);
            // A CR directly followed by LF is one line end; a lone CR or LF is also one.
            const bool crlf = c == QLatin1Char('\r') && i + 1 < n && texto.at(i + 1) == QLatin1Char('\n');
            // Inside quotes a doubled quote gives one quote, a single quote closes the field, and
            // line ends stay in the field (CRLF kept as just LF) while still counting physical
            // lines for later messages.
            if (entreAspas_) {
                if (c == QLatin1Char('"') && i + 1 < n && texto.at(i + 1) == QLatin1Char('"')) {
                    campo_ += c;
                    ++i;
                } else if (c == QLatin1Char('"')) {
                    entreAspas_ = false;
                    aspasFechadas_ = true;
                } else if (!crlf) {
                    if (c == QLatin1Char('\n') || c == QLatin1Char('\r'))
                        ++linhaFisica_;
                    campo_ += c;
                }
                continue;
            }
            // The record number is set to the line where the next record starts, so a record
            // spanning lines carries the number of its first line, and blank lines are skipped.
            if (c == QLatin1Char('\n') || c == QLatin1Char('\r')) {
                if (crlf)
                    ++i;
                fecharLinha();
                ++linhaFisica_;
                linha_.numero = linhaFisica_;
                continue;
            }
            // Any character but a line end, even a lone separator, makes the line a record: ";;"
            // gives three empty cells.
            vazia_ = false;
            if (c == separador_) {
                fecharCampo();
            } else if (aspasFechadas_) {
                throw ErroExtrato(linhaFisica_, QStringLiteral("há texto depois das aspas que fecham um campo."));
            } else if (c == QLatin1Char('"') && campo_.isEmpty()) {
                entreAspas_ = true;
                linhaDasAspas_ = linhaFisica_;
            } else {
                campo_ += c;
            }
        }
        if (entreAspas_)
            throw ErroExtrato(linhaDasAspas_, QStringLiteral("um campo abre aspas que não se fecham até o fim do arquivo."));
        // Closes a last record that has no line end after it, unless the limit was already
        // reached; once full the loop stops and the rest of the text is never checked.
        if (!cheia())
            fecharLinha();
        return linhas_;
    }

private:
    // A negative maximo means no limit; 0 yields no records.
    bool cheia() const { return maximo_ >= 0 && linhas_.size() >= maximo_; }

    void fecharCampo()
    {
        linha_.celulas << CelulaTabela{campo_};
        campo_.clear();
        aspasFechadas_ = false;
    }

    void fecharLinha()
    {
        // The field still open is added even when empty, so "a;b;" gives the cells "a", "b" and
        // "".
        if (!vazia_) {
            fecharCampo();
            linhas_ << linha_;
        }
        linha_.celulas.clear();
        vazia_ = true;
    }

    const QChar separador_;
    const int maximo_;
    QList<LinhaTabela> linhas_;
    LinhaTabela linha_{1, {}};
    QString campo_;
    int linhaFisica_ = 1;
    int linhaDasAspas_ = 0;
    bool entreAspas_ = false;
    bool aspasFechadas_ = false;
    bool vazia_ = true;
};

} // namespace

QList<LinhaTabela> lerTabelaCsv(const QByteArray& conteudo, QChar separador, CodificacaoTexto codificacao, int maximo)
{
    return LeituraCsv(separador, maximo).ler(decodificar(conteudo, codificacao));
}
