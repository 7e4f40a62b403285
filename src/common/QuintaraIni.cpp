/*
 * Reads and writes the fixed-column lines of QUINTARA.INI. The contents are split into lines, each
 * line's first 48 bytes are compared with a label, and values are converted from and to code page
 * 1252.
 */
#include "QuintaraIni.h"

#include "Win1252.h"

#include <QList>

namespace {

// Lines end at CR LF, LF or a lone CR, as the text reader of the suite takes them.
QList<QByteArray> linhas(const QByteArray& conteudo)
{
    QList<QByteArray> resultado;
    QByteArray atual;
    for (qsizetype i = 0; i < conteudo.size(); ++i) {
        const char c = conteudo.at(i);
        if (c == '\r' || c == '\n') {
            resultado.append(atual);
            atual.clear();
            // CR followed by LF ends one line, not two.
            if (c == '\r' && i + 1 < conteudo.size() && conteudo.at(i + 1) == '\n')
                ++i;
        } else {
            atual.append(c);
        }
    }
    // A last line without a terminator still counts. No empty line is added after a final
    // terminator.
    if (!atual.isEmpty())
        resultado.append(atual);
    return resultado;
}

QByteArray semEspacosNasPontas(QByteArray valor)
{
    while (valor.startsWith(' '))
        valor.remove(0, 1);
    while (valor.endsWith(' '))
        valor.chop(1);
    return valor;
}

} // namespace

QString IPServidorDoConteudo(const QByteArray& conteudo)
{
    QString endereco;
    for (const QByteArray& linha : linhas(conteudo)) {
        // Each matching line overwrites the address, so the last one wins. Index 49 skips the
        // unread column 49 and takes up to the 60 value columns.
        if (linha.left(48) == RotuloIPServidorCentral)
            endereco = deWin1252(semEspacosNasPontas(linha.mid(49, 60)).left(30));
    }
    return endereco;
}

QByteArray linhaConfiguracao(const QString& rotulo, const QString& valor)
{
    // The label is padded or cut to 48 bytes, a space fills column 49, and the value is cut to 60
    // bytes.
    return paraWin1252(rotulo).leftJustified(48, ' ', true) + ' ' + paraWin1252(valor).left(60) + "\r\n";
}
