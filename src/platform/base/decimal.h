// Exact decimal numbers for money and quantities. Never a double in business code.
#pragma once

#include <QString>
#include <cstdint>
#include <optional>
#include <string_view>

namespace orv {

class Decimal {
public:
    Decimal();
    Decimal(int value); // NOLINT(google-explicit-constructor): 0, 1, 100 read naturally
    Decimal(long long value); // NOLINT(google-explicit-constructor)
    Decimal(long value) : Decimal(static_cast<long long>(value)) { } // NOLINT

    // "1234.56", "-0.5", "1e3", " 12 ". A comma is not a decimal point here; see Number parsing routines.
    static std::optional<Decimal> parse(std::string_view text);
    static std::optional<Decimal> parse(const QString& text);
    // Throws orv::Error on text that is no number; for literals in code and tests.
    static Decimal of(std::string_view text);
    static Decimal fromScaled(long long scaled, int decimals);
    static Decimal fromDouble(double value, int decimals);

    // Rounds half away from zero: 1.005 -> 1.01, -2.5 -> -3.
    [[nodiscard]] Decimal round(int decimals) const;
    [[nodiscard]] Decimal truncate(int decimals) const;
    [[nodiscard]] Decimal floor() const;
    [[nodiscard]] Decimal ceil() const;
    [[nodiscard]] Decimal abs() const;
    [[nodiscard]] int sign() const;
    [[nodiscard]] bool isZero() const { return sign() == 0; }
    // Digits after the point that the value needs (1.50 -> 1).
    [[nodiscard]] int scale() const;

    // The value times 10^decimals, rounded half away from zero. Throws on overflow.
    [[nodiscard]] long long toScaled(int decimals) const;
    // The same, or none where it does not fit a long long.
    [[nodiscard]] std::optional<long long> toScaledIfFits(int decimals) const;
    [[nodiscard]] long long toInt() const { return toScaled(0); }
    [[nodiscard]] double toDouble() const;

    // Plain notation without exponent and without trailing zeros: "1.5", "-3", "0.001".
    [[nodiscard]] QString toString() const;
    // Fixed number of decimals, rounded: toString(2) of 1.005 is "1.01".
    [[nodiscard]] QString toString(int decimals) const;
    [[nodiscard]] std::string toStdString() const { return toString().toStdString(); }

    Decimal operator-() const;
    Decimal& operator+=(const Decimal& o);
    Decimal& operator-=(const Decimal& o);
    Decimal& operator*=(const Decimal& o);
    // Division rounds to 34 significant digits; throws orv::Error on division by zero.
    Decimal& operator/=(const Decimal& o);

    friend Decimal operator+(Decimal a, const Decimal& b) { return a += b; }
    friend Decimal operator-(Decimal a, const Decimal& b) { return a -= b; }
    friend Decimal operator*(Decimal a, const Decimal& b) { return a *= b; }
    friend Decimal operator/(Decimal a, const Decimal& b) { return a /= b; }

    friend int compare(const Decimal& a, const Decimal& b);
    friend bool operator==(const Decimal& a, const Decimal& b) { return compare(a, b) == 0; }
    friend auto operator<=>(const Decimal& a, const Decimal& b) { return compare(a, b) <=> 0; }

private:
    struct Raw {
        std::uint64_t w[2];
    };
    explicit Decimal(Raw raw) : raw_(raw) { }
    Raw raw_;
};

} // namespace orv
