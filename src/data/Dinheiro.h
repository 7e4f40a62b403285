#pragma once
#include <QMetaType>
#include <QString>

#include <compare>
#include <optional>

// An exact amount of money in hundredths (the databases' NUMERIC(15,2)). Never a double on the
// way to or from the database.
class Dinheiro
{
public:
    constexpr Dinheiro() = default;
    static constexpr Dinheiro deCentavos(qint64 centavos) { return Dinheiro(centavos); }

    // Reads "1234.56", "1234,56", "1.234,56", "1,234.56", "-0,10" and the like. With a comma,
    // the last comma or full stop is the decimal mark; with only full stops, a single one is the
    // decimal mark and several are grouping. More than two fraction digits round half away from
    // zero. Empty, malformed or too large text gives nothing.
    static std::optional<Dinheiro> deTexto(const QString& texto);

    qint64 centavos() const { return centavos_; }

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
