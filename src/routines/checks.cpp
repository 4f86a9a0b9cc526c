/*
 * Checks and converts identifiers as text: most functions cut their argument down to digits and
 * work with a remainder modulo 97, which mod97 takes digit by digit so that length does not
 * matter. Nothing is kept between calls. Lookups, notices and messages come in as hooks, and a
 * hook that is not set just drops its step. A duplicate customer gives a warning but does not
 * change the result.
 */
#include "routines/checks.h"

#include "platform/base/text.h"
#include "routines/text.h"

#include <array>

namespace orv::routines {
namespace {

// The remainder of a digit string of any length divided by 97.
int mod97(const QString& digits)
{
    // The remainder stays below 97, so r * 10 + 9 is at most 969 and cannot overflow. "1234" runs
    // through 1, 12, 26 and 70; no digits give 0.
    int r = 0;
    for (QChar c : digits)
        if (isDigit(c))
            r = (r * 10 + (c.unicode() - '0')) % 97;
    return r;
}

QString grouped(const QString& digits12)
{
    return digits12.mid(0, 4) + QLatin1Char(' ') + digits12.mid(4, 4) + QLatin1Char(' ') + digits12.mid(8, 4);
}

QString duplicateText(const CustomerRef& other, const char* what)
{
    // The arguments go in with one arg() call, so a "%1" inside a customer name is not replaced in
    // its turn.
    return QStringLiteral("Klant %1 %2 heeft hetzelfde %3")
        .arg(nullTrim(other.code), orv::text::trim(other.name), QLatin1String(what));
}

} // namespace

bool ControleBTW(const QString& country, const QString& number, const QString& customer, bool quiet,
                 const CustomerChecks& hooks)
{
    const QString n = orv::text::trim(QString(number).remove(QLatin1Char('.')));
    if (orv::text::upper(orv::text::trim(country)) == QLatin1String("BE") && !n.isEmpty()) {
        // The length test comes first, so n[0] and the slices exist. Example "0100000070": 1000000
        // modulo 97 is 27, and 97 - 27 is the 70 at the end. A remainder of 0 asks for 97.
        const bool valid = n.size() == 10 && AllDigit(n) && (n[0] == QLatin1Char('0') || n[0] == QLatin1Char('1'))
            && mod97(n.left(8)) == 97 - n.mid(8, 2).toInt();
        if (!valid) {
            if (!quiet && hooks.notice) {
                const bool french = orv::text::upper(orv::text::trim(hooks.language)) == QLatin1String("F");
                hooks.notice(
                    french ? QStringLiteral("N° TVA invalable") : QStringLiteral("Ongeldig ondernemingsnummer"), 3);
            }
            return false;
        }
    }
    // An invalid Belgian number has returned by now. `quiet` does not silence this warning; an
    // empty `customer` does.
    if (!n.isEmpty() && !orv::text::trim(customer).isEmpty() && hooks.sameVatNumber) {
        if (const auto other = hooks.sameVatNumber(n, customer); other && hooks.message)
            hooks.message(duplicateText(*other, "Ondernemingsnummer"));
    }
    return true;
}

bool Module97(const QString& number)
{
    if (orv::text::trim(number).isEmpty())
        return true;
    const QString digits = OnlyDigits(number);
    // Kept at 0 for fewer than two digits. For "539-0075470-34" the left part 5390075470 leaves
    // 34, equal to the last two digits. Text without digits compares 97 with 0 and fails.
    const qsizetype split = std::max<qsizetype>(0, digits.size() - 2);
    const int check = digits.mid(split).toInt();
    const int r = mod97(digits.left(split));
    return (r == 0 ? 97 : r) == check;
}

bool Controle_Belgisch_Reknr(const QString& account)
{
    return Module97(account);
}

std::optional<QString> Controle_Belgisch_Iban(const QString& iban)
{
    const QString typed = orv::text::trim(iban);
    if (typed.isEmpty())
        return QString();
    const QString digits = OnlyDigits(typed);
    if (orv::text::upper(typed.left(2)) != QLatin1String("BE") || digits.size() != 14)
        return std::nullopt;
    const QString account = digits.mid(2);
    // "111400" is B = 11, E = 14 and "00". The result is compared with the two characters right
    // after "BE" as typed, so "BE 68..." with a blank there gives no value.
    if (Iban_controlegetal(account + QStringLiteral("111400")) != typed.mid(2, 2))
        return std::nullopt;
    return QStringLiteral("BE") + digits.left(2) + QLatin1Char(' ') + grouped(account);
}

QString Iban_to_Reknr(const QString& iban)
{
    if (orv::text::trim(iban).isEmpty())
        return {};
    const QString d = OnlyDigits(iban).mid(2, 12);
    return d.mid(0, 3) + QLatin1Char('-') + d.mid(3, 7) + QLatin1Char('-') + d.mid(10, 2);
}

QString Reknr_to_Iban(const QString& country, const QString& account)
{
    const QString cc = orv::text::upper(orv::text::trim(country));
    const QString digits = OnlyDigits(account).left(12);
    QString letters;
    // 'A' is 65 and becomes 10, so "BE" gives "1114". This holds for capitals only, hence the
    // upper case above.
    for (QChar c : cc)
        letters += QString::number(c.unicode() - 55);
    return cc + Iban_controlegetal(digits + letters + QStringLiteral("00")) + QLatin1Char(' ') + grouped(digits);
}

QString Iban_controlegetal(const QString& digits)
{
    // Runs from 98 (remainder 0) down to 2, which is padded to "02".
    return QStringLiteral("%1").arg(98 - mod97(digits), 2, 10, QLatin1Char('0'));
}

QString Conversie_Btw_code(const QString& code)
{
    struct Pair {
        const char* system;
        const char* journal;
    };
    // Not reversible: "Z" and "V" both give "0". "E" on the left is another code than "E" on the
    // right.
    static constexpr std::array<Pair, 13> kCodes = {{{"1", "6"},
                                                     {"2", "12"},
                                                     {"3", "21"},
                                                     {"M", "M"},
                                                     {"E", "ICL"},
                                                     {"B", "ICD"},
                                                     {"T", "ICT"},
                                                     {"C", "ICM"},
                                                     {"N", "E"},
                                                     {"Z", "0"},
                                                     {"G", "G"},
                                                     {"V", "0"},
                                                     {"L", "L"}}};
    const QString c = orv::text::trim(code);
    for (const Pair& p : kCodes)
        if (c == QLatin1String(p.system))
            return QLatin1String(p.journal);
    return {};
}

bool ControleTel(const QString& phone, const QString& customer, bool /*quiet*/, const CustomerChecks& hooks)
{
    const QString digits = OnlyDigits(phone);
    if (!digits.isEmpty() && !orv::text::trim(customer).isEmpty() && hooks.samePhone) {
        if (const auto other = hooks.samePhone(digits, customer); other && hooks.notice)
            hooks.notice(duplicateText(*other, "telefoonnummer"), 3);
    }
    return true;
}

void gemeente(QString& postalCode, QString& town, const PostalTowns& towns)
{
    QString code = orv::text::trim(postalCode);
    // This also keeps a second call from adding the code to the town again after the first one
    // cleared it.
    if (code.isEmpty()) {
        postalCode = code;
        return;
    }
    const QString typed = orv::text::upper(orv::text::trim(town));
    const QStringList found = AllDigit(code) && towns ? towns(code) : QStringList();
    std::optional<QString> match;
    if (found.size() == 1) {
        match = orv::text::trimRight(found.first());
    } else {
        for (const QString& name : found)
            if (orv::text::upper(orv::text::trim(name)) == typed) {
                match = orv::text::trimRight(name);
                break;
            }
    }
    if (match) {
        town = *match;
    } else {
        // Code "9999" with "gent", when no town matches, leaves the town "9999 GENT" and an empty
        // code.
        town = code + QLatin1Char(' ') + typed;
        code.clear();
    }
    postalCode = code;
}

} // namespace orv::routines
