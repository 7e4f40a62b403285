#pragma once
#include <QMetaType>
#include <QString>
#include <QVariant>

#include <compare>
#include <optional>

// An exact amount of money in hundredths (the databases' NUMERIC(15,2)). Never a double on the
// way to or from the database.
class Dinheiro
{
public:
    constexpr Dinheiro() = default;
    static constexpr Dinheiro deCentavos(qint64 centavos) { return Dinheiro(centavos); }

    // The largest amount a NUMERIC(15,2) column holds: 13 integer digits and two decimals.
    static constexpr qint64 LimiteCentavos = 999'999'999'999'999;

    // Reads an amount as people type it. With a comma, the comma is the decimal mark and every
    // full stop must separate a group of three digits ("1.234.567,89"). Without a comma, full
    // stops that each start a group of three digits after a first group of one to three digits
    // with no leading zero separate thousands ("1.000" is one thousand), and a single full stop
    // followed by one or two digits is the decimal mark ("12.5", as typed on the numeric keypad).
    // A leading minus is accepted and blanks around are ignored. Anything else, including more
    // than two decimals, gives nothing; so does an amount beyond LimiteCentavos, which also sets
    // *excedeLimite (when given) so the caller can say why.
    static std::optional<Dinheiro> deTexto(const QString& texto, bool* excedeLimite = nullptr);

    qint64 centavos() const { return centavos_; }
    // Whether a NUMERIC(15,2) column can hold this amount.
    bool cabeNaColuna() const { return centavos_ >= -LimiteCentavos && centavos_ <= LimiteCentavos; }

    // Brazilian form: "1.234,56" with grouping, "1234,56" without.
    QString formatado(bool agrupar = true) const;

    // This amount times numerador/denominador, rounded half away from zero to a cent, once.
    Dinheiro multiplicadoPor(qint64 numerador, qint64 denominador) const;

    Dinheiro operator-() const { return Dinheiro(-centavos_); }
    Dinheiro operator+(Dinheiro outro) const { return Dinheiro(centavos_ + outro.centavos_); }
    Dinheiro operator-(Dinheiro outro) const { return Dinheiro(centavos_ - outro.centavos_); }
    Dinheiro& operator+=(Dinheiro outro) { centavos_ += outro.centavos_; return *this; }
    Dinheiro& operator-=(Dinheiro outro) { centavos_ -= outro.centavos_; return *this; }
    auto operator<=>(const Dinheiro&) const = default;

private:
    constexpr explicit Dinheiro(qint64 centavos) : centavos_(centavos) {}
    qint64 centavos_ = 0;
};

Q_DECLARE_METATYPE(Dinheiro)

// The amount a query gave, NULL read as zero.
inline Dinheiro dinheiroOuZero(const QVariant& valor)
{
    return valor.isValid() && !valor.isNull() ? valor.value<Dinheiro>() : Dinheiro();
}
