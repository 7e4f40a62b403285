#pragma once
#include <QList>
#include <QString>
#include <QVariant>

#include <vector>

// The rows a client dataset read from the server, kept by column in arrays of typed values rather
// than a QVariant per cell: a month of payables fits in a few times the bytes of its data. Whole
// numbers, money (cents), dates (day numbers), times and flags sit in plain arrays, the texts of a
// column in one buffer, NULLs in a bitmap. A value of any other kind (or one a typed array cannot
// give back exactly, as an invalid date) turns its column into plain QVariants, so every value
// comes back as it went in. Rows are only appended: a row written again is appended anew.
class LinhasEmColunas
{
public:
    // Empties the store and gives it this many columns, with room for the rows to come.
    void reiniciar(int colunas, qsizetype linhasPrevistas = 0);
    // Appends a row (one value per column; an invalid QVariant is NULL) and gives its number.
    int acrescentar(const QList<QVariant>& valores);
    // Appends every row fetched, emptying each once it is stored, so that the fetched copy and the
    // store are never held whole at once. Works a block of rows at a time, column by column: the
    // values of a column are of one kind, and the loop over them keeps to one path.
    void acrescentarTodas(QList<QList<QVariant>>& linhas);
    // Gives back the room kept beyond the rows, once the fetch is over.
    void ajustar();

    QVariant valor(int linha, int coluna) const { return colunas_.at(coluna).valor(linha); }
    QList<QVariant> linha(int linha) const;
    int quantidade() const { return linhas_; }

private:
    class Coluna
    {
    public:
        enum class Tipo : quint8 { Indefinido, Inteiro, Longo, Dinheiro, Real, Data, Hora, Logico, Texto, Variante };

        void acrescentar(const QVariant& valor);
        QVariant valor(int linha) const;
        void reservar(qsizetype linhas);
        void ajustar();

    private:
        static Tipo tipoDe(const QVariant& valor);
        // Stores a value of the column's type; false when the typed array cannot give it back
        // exactly (an invalid date, a text beyond the buffer's reach).
        bool guardar(const QVariant& valor);
        // The first value decides the column's type; the NULLs before it get their place.
        void definir(Tipo tipo, QMetaType meta);
        void paraVariantes();
        void acrescentarNulo();

        Tipo tipo_ = Tipo::Indefinido;
        QMetaType meta_;  // the type of the values that go straight in; none for Variante
        std::vector<bool> nulos_;
        std::vector<qint32> curtos_;   // Inteiro, Data (Julian day), Hora (ms of the day), Logico
        std::vector<qint64> longos_;   // Longo, Dinheiro (cents), Real (its bits)
        QString texto_;                // Texto: every row's characters, one after the other
        std::vector<quint32> fins_;    // Texto: where each row's characters end in texto_
        QList<QVariant> variantes_;    // Variante
        size_t previstas_ = 0;         // the rows the fetch announced: the typed array is made for them
    };

    std::vector<Coluna> colunas_;
    int linhas_ = 0;
};
