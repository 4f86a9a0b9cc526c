/*
 * Checks the routines that test and convert customer data: enterprise, bank and phone numbers, VAT
 * codes and postal towns. The routines reach the user and the customer table through hooks, and
 * Recorder fills these with functions that write down what was asked or shown, so a test can also
 * prove that nothing happened. Most tests are tables of input and expected answer. The last one
 * makes several hundred pseudo-random numbers and compares the answers with those of a Python
 * library; it is skipped when that library cannot be run.
 */
#include "routines/checks.h"

#include <QCoreApplication>
#include <QProcess>
#include <gtest/gtest.h>
#include <map>

using namespace orv::routines;

namespace {

// Decodes as UTF-8, which a text such as "N° TVA invalable" needs.
QString s(const char* utf8)
{
    return QString::fromUtf8(utf8);
}

// The hooks it hands out keep a pointer to it, so a Recorder has to outlive them and stay where it
// is.
struct Recorder {
    QStringList notices;
    QStringList messages;
    QStringList searches;

    // The customer passed in is the answer to each search; without one the searches find nobody.
    CustomerChecks hooks(std::optional<CustomerRef> found = std::nullopt)
    {
        CustomerChecks h;
        // The display time is kept with the text, so one comparison covers both, as in "Ongeldig
        // ondernemingsnummer /3s".
        h.notice
            = [this](const QString& text, int seconds) { notices.append(text + QStringLiteral(" /%1s").arg(seconds)); };
        h.message = [this](const QString& text) { messages.append(text); };
        h.sameVatNumber = [this, found](const QString& number, const QString& except) {
            searches.append(number + QLatin1Char('|') + except);
            return found;
        };
        // Phone searches land in the same list, in the same form of number, bar and customer to
        // leave out.
        h.samePhone = h.sameVatNumber;
        return h;
    }
};

} // namespace

TEST(VatNumbers, BelgianNumbersAreTenDigitsWithTheirCheck)
{
    struct Case {
        const char* country;
        const char* number;
        bool valid;
    };
    // The last two digits are 97 less the first eight modulo 97. For 01234567 the remainder is 48,
    // so the check is 49; a remainder of 0 gives 97, never 00. Dots and outer blanks are allowed,
    // blanks inside are not. "0ABCDEFG97" would pass if letters were read as zeros. Numbers of
    // other countries are accepted unchecked, and so is an empty one.
    const Case cases[] = {
        {"BE", "0123456749", true},
        {"BE", "0123.456.749", true},
        {"be", "0123456748", false},
        {"BE", "1000000021", true},
        {"BE", "BE0123456749", false},
        {"BE", "2123456749", false},
        {"BE", "", true},
        {"BE", " . ", true},
        {"NL", "0123456748", true},
        {"BE", "0ABCDEFG97", false},
        {"BE", "123456749", false},
        {"BE", " 0123456749 ", true},
        {"BE", "01234567491", false},
        {"BE", "0000000097", true},
        {"BE", "0000000000", false},
        {"BE", "0123 456 749", false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ControleBTW(s(c.country), s(c.number), {}, true), c.valid) << c.country << " " << c.number;
}

TEST(VatNumbers, InvalidNumbersShowANoticeUnlessQuiet)
{
    Recorder r;
    CustomerChecks hooks = r.hooks();
    // Three calls give two notices, as the second is quiet. The third has a customer, yet searches
    // nothing, because an invalid number ends the check first.
    EXPECT_FALSE(ControleBTW(s("BE"), s("0123456748"), {}, false, hooks));
    EXPECT_FALSE(ControleBTW(s("BE"), s("0123456748"), {}, true, hooks));
    hooks.language = s("F");
    EXPECT_FALSE(ControleBTW(s("BE"), s("0123456748"), s("C1"), false, hooks));
    EXPECT_EQ(r.notices, (QStringList {s("Ongeldig ondernemingsnummer /3s"), s("N° TVA invalable /3s")}));
    EXPECT_TRUE(r.searches.isEmpty());
}

TEST(VatNumbers, AnotherCustomerWithTheSameNumberIsAWarningOnly)
{
    Recorder r;
    const CustomerChecks hooks = r.hooks(CustomerRef {s("000123"), s(" Bakkerij Jansens  ")});
    // A double number is reported but the answer stays true. The search gets the number without
    // its dots, so "0123.456.749" is looked for as 0123456749.
    EXPECT_TRUE(ControleBTW(s("BE"), s("0123.456.749"), s("C1"), false, hooks));
    EXPECT_TRUE(ControleBTW(s("NL"), s("NL.123"), s("C1"), false, hooks));
    EXPECT_TRUE(ControleBTW(s("BE"), s("0123456749"), {}, false, hooks)); // no customer: no search
    // An empty number is valid and starts no search, or all customers without a number would match
    // one another.
    EXPECT_TRUE(ControleBTW(s("BE"), s(""), s("C1"), false, hooks));
    EXPECT_EQ(r.searches, (QStringList {s("0123456749|C1"), s("NL123|C1")}));
    ASSERT_EQ(r.messages.size(), 2);
    // The message drops the leading zeros of the code and the blanks around the name.
    EXPECT_EQ(r.messages[0], s("Klant 123 Bakkerij Jansens heeft hetzelfde Ondernemingsnummer"));
    EXPECT_TRUE(r.notices.isEmpty());
}

TEST(BankAccounts, ModuloNinetySeven)
{
    // The first ten digits modulo 97 give the last two: 5390075470 leaves 34. A remainder of 0 is
    // written as 97, so 00 fails. Separators do not matter, and an empty account is valid.
    const std::pair<const char*, bool> cases[] = {
        {"539-0075470-34", true}, {"539-0075470-35", false}, {"", true},
        {"000-0000097-97", true}, {"000-0000097-00", false}, {"5390075470 34", true},
    };
    for (auto [account, valid] : cases) {
        EXPECT_EQ(Module97(s(account)), valid) << account;
        EXPECT_EQ(Controle_Belgisch_Reknr(s(account)), valid) << account;
    }
}

TEST(BankAccounts, BelgianIbanComesBackInItsWrittenForm)
{
    const QString written = s("BE68 5390 0754 7034");
    // No value means refused, while an empty string is the accepted answer to empty input; callers
    // have to keep the two apart. Small letters, dashes and missing blanks are put right, but the
    // BE must be there.
    const std::pair<const char*, std::optional<QString>> cases[] = {
        {"BE68 5390 0754 7034", written},
        {"BE68539007547034", written},
        {"be68-5390-0754-7034 ", written},
        {"BE69 5390 0754 7034", {}},
        {"", QString()},
        {"68539007547034", {}},
        {"BE68 5390 0754 70341", {}},
        {"BE68 5390 0754 703", {}},
        {"DE68 5390 0754 7034", {}},
    };
    for (const auto& [iban, expected] : cases)
        EXPECT_EQ(Controle_Belgisch_Iban(s(iban)), expected) << iban;

    EXPECT_EQ(Reknr_to_Iban(s("BE"), s("539-0075470-34")), written);
    EXPECT_EQ(Iban_to_Reknr(written), s("539-0075470-34"));
    EXPECT_EQ(Iban_to_Reknr(s(" ")), QString());
    // The check is 98 less the number modulo 97, in two digits: 9600 leaves 94, which gives "04",
    // and 0 gives "98".
    EXPECT_EQ(Iban_controlegetal(s("9600")), s("04"));
    EXPECT_EQ(Iban_controlegetal(s("0")), s("98"));
}

TEST(VatCodes, JournalCodes)
{
    // A code that is not known, such as "4", gives an empty string, just like an empty code.
    const std::map<QString, QString> codes = {
        {s("1"), s("6")},   {s("2"), s("12")},  {s("3"), s("21")},  {s("M"), s("M")}, {s("E"), s("ICL")},
        {s("B"), s("ICD")}, {s("T"), s("ICT")}, {s("C"), s("ICM")}, {s("N"), s("E")}, {s("Z"), s("0")},
        {s("G"), s("G")},   {s("V"), s("0")},   {s("L"), s("L")},   {s("4"), s("")},  {s(""), s("")},
    };
    for (const auto& [system, journal] : codes)
        EXPECT_EQ(Conversie_Btw_code(system), journal) << system.toStdString();
}

TEST(Phones, ASecondCustomerWithTheSameNumberGivesANotice)
{
    Recorder r;
    const CustomerChecks hooks = r.hooks(CustomerRef {s("0045"), s("Garage Peeters")});
    // Of these three calls only the first searches: the second has no customer, and "geen"
    // contains no digits. The number is reduced to its digits before the search.
    EXPECT_TRUE(ControleTel(s("09/333.44.55"), s("C7"), false, hooks));
    EXPECT_TRUE(ControleTel(s("09/333.44.55"), {}, false, hooks));
    EXPECT_TRUE(ControleTel(s("geen"), s("C7"), false, hooks));
    EXPECT_EQ(r.searches, (QStringList {s("093334455|C7")}));
    EXPECT_EQ(r.notices, (QStringList {s("Klant 45 Garage Peeters heeft hetzelfde telefoonnummer /3s")}));
}

TEST(PostalCodes, GemeenteCompletesTheTown)
{
    // Stands in for the postal table: one town, two towns or none. GENTBRUGGE has trailing blanks
    // to show that they do not end up in the result.
    const PostalTowns towns = [](const QString& code) -> QStringList {
        if (code == s("9000"))
            return {s("GENT")};
        if (code == s("9050"))
            return {s("GENTBRUGGE  "), s("LEDEBERG")};
        return {};
    };
    struct Case {
        const char* code;
        const char* town;
        const char* codeAfter;
        const char* townAfter;
    };
    // A code with one town overrules what was typed. With several, the typed town picks one
    // regardless of case and outer blanks. If nothing fits, the code moves in front of the town in
    // capitals and is itself emptied: 9050 with Merelbeke becomes "9050 MERELBEKE". Without a code
    // the town stays as typed.
    const Case cases[] = {
        {"9000", "wat dan ook", "9000", "GENT"},
        {" 9050 ", " ledeberg ", "9050", "LEDEBERG"},
        {"9050", "gentbrugge", "9050", "GENTBRUGGE"},
        {"9050", "Merelbeke", "", "9050 MERELBEKE"},
        {"NL-1234", "Amsterdam", "", "NL-1234 AMSTERDAM"},
        {"1234", "x", "", "1234 X"},
        {"  ", "Gent", "", "Gent"},
    };
    for (const Case& c : cases) {
        // Both strings are changed in place by the call, so each case needs fresh copies.
        QString code = s(c.code), town = s(c.town);
        gemeente(code, town, towns);
        EXPECT_EQ(code, s(c.codeAfter)) << c.code << " " << c.town;
        EXPECT_EQ(town, s(c.townAfter)) << c.code << " " << c.town;
    }
}

namespace {

// A small deterministic generator, so that every run checks the same table.
struct Generator {
    unsigned long long state = 0x2545F4914F6CDD1DULL;
    // Returns a number from 0 up to but not including below, which must not be 0. The
    // multiplication wraps by design, and the shift takes the upper bits because the low bits of
    // such a generator repeat quickly.
    unsigned long long next(unsigned long long below)
    {
        state = state * 6364136223846793005ULL + 1442695040888963407ULL;
        return (state >> 33) % below;
    }
    QString digits(int n)
    {
        QString out;
        for (int i = 0; i < n; ++i)
            out += QChar(char16_t('0' + next(10)));
        return out;
    }
};

// Answers of python3-stdnum for lines "kind<TAB>value"; empty when it is not installed.
std::optional<QStringList> askStdnum(const QStringList& lines)
{
    // Prints one answer per input line, in the same order. Exit code 3 reports the missing
    // library. check_country=False limits the IBAN test to the general rules, because the random
    // accounts mostly fail the Belgian check of their own.
    static const char* script = R"(
import sys
try:
    from stdnum import iban
    from stdnum.be import vat
except ImportError:
    sys.exit(3)
for line in sys.stdin:
    kind, _, value = line.rstrip('\n').partition('\t')
    if kind == 'vat':
        print(int(vat.is_valid(value)))
    elif kind == 'iban':
        print(int(iban.is_valid(value, check_country=False)))
    else:
        print(iban.calc_check_digits(value))
)";
    // QCoreApplication keeps referring to argc and argv for as long as it lives, so they have to
    // be static.
    static int argc = 1;
    static char name[] = "test_routines";
    static char* argv[] = {name, nullptr};
    if (!QCoreApplication::instance())
        new QCoreApplication(argc, argv);
    QProcess python;
    python.start(QStringLiteral("/usr/bin/python3"), {QStringLiteral("-c"), QString::fromLatin1(script)});
    if (!python.waitForStarted(10000))
        return std::nullopt;
    python.write((lines.join(QLatin1Char('\n')) + QLatin1Char('\n')).toUtf8());
    // The script reads until its input ends, so without closing the channel it would wait until
    // the timeout.
    python.closeWriteChannel();
    if (!python.waitForFinished(60000) || python.exitStatus() != QProcess::NormalExit || python.exitCode() != 0)
        return std::nullopt;
    QStringList answers = QString::fromUtf8(python.readAllStandardOutput()).split(QLatin1Char('\n'));
    // The output ends with a newline, and splitting there leaves one empty string too many.
    if (!answers.isEmpty() && answers.last().isEmpty())
        answers.removeLast();
    return answers;
}

// Turns 0123456749 into 0123.456.749.
QString withDots(const QString& n)
{
    return n.left(4) + QLatin1Char('.') + n.mid(4, 3) + QLatin1Char('.') + n.mid(7);
}

// Puts a blank before each group of four except the first; a last group may be shorter, as with a
// digit too many or too few.
QString grouped(const QString& iban)
{
    QString out;
    for (qsizetype i = 0; i < iban.size(); i += 4)
        out += (i ? QStringLiteral(" ") : QString()) + iban.mid(i, 4);
    return out;
}

} // namespace

// Where the rules are the public ones, the answers agree with an independent implementation: Belgian
// enterprise numbers beginning with 0 or 1 whose check part is 01 to 97 (the library also accepts 00, 98
// and 99 as the check of some numbers, any first digit and nine-digit numbers), and Belgian IBANs written
// with "BE" in front, with or without the blanks between the groups.
TEST(IndependentCheck, VatNumbersAndIbansAgreeWithStdnum)
{
    Generator g;
    QStringList vats, ibans, accounts;
    for (int i = 0; i < 400; ++i) {
        const QString base = QChar(char16_t('0' + g.next(2))) + g.digits(7);
        // Lies between 1 and 97, since the remainder runs from 0 to 96.
        const int valid = 97 - static_cast<int>(base.toLongLong() % 97);
        int check = valid;
        switch (i % 4) {
        case 1:
            check = static_cast<int>(1 + g.next(97));
            break; // any check part
        case 2:
            // 97 goes round to 1, which keeps the check within the range where both sides follow
            // the same rule.
            check = valid == 97 ? 1 : valid + 1;
            break; // one off
        case 3:
            // i / 4 runs from 0 to 99 here, so all checks from 1 to 97 come by and the first three
            // come twice.
            check = 1 + (i / 4) % 97;
            break; // every check part in turn
        default:
            break;
        }
        const QString n = base + QStringLiteral("%1").arg(check, 2, 10, QLatin1Char('0'));
        // Every fifth number gets dots. Of the others, those with i % 7 == 6 get an eleventh
        // digit, which must make them invalid.
        vats.append(i % 5 == 0 ? withDots(n) : i % 7 == 6 ? n + g.digits(1) : n);
    }
    // Covers a remainder of 0 twice, the first number beginning with 1, and the last base 19999999
    // with its right check 43 and with 44.
    for (const QString& edge : {s("0000000097"), s("1000000021"), s("0000009797"), s("1999999943"), s("1999999944")})
        vats.append(edge);
    for (int i = 0; i < 400; ++i) {
        const QString account = g.digits(12);
        accounts.append(account);
        QString iban = Reknr_to_Iban(s("BE"), account).remove(QLatin1Char(' '));
        switch (i % 4) {
        case 1:
            iban.replace(2, 2, QStringLiteral("%1").arg(g.next(100), 2, 10, QLatin1Char('0')));
            break;
        case 2:
            // The new digit can equal the old one, and the swap below can meet two equal digits.
            // Some of these IBANs therefore stay valid, and the expectation has to come from the
            // library.
            iban[4 + static_cast<int>(g.next(12))] = QChar(char16_t('0' + g.next(10)));
            break;
        case 3:
            std::swap(iban[6], iban[7]);
            break;
        default:
            break;
        }
        if (i % 10 == 7)
            iban += g.digits(1); // a digit too many
        else if (i % 10 == 9)
            iban.chop(1); // one too few
        // Takes turns between groups of four, the plain form and small letters, so the notation
        // varies independently of the damage done above.
        ibans.append(i % 3 == 0 ? grouped(iban) : i % 3 == 1 ? iban : iban.toLower());
    }

    QStringList lines;
    for (const QString& v : vats)
        lines.append(QStringLiteral("vat\t") + v);
    for (const QString& b : ibans)
        lines.append(QStringLiteral("iban\t") + b);
    for (const QString& a : accounts)
        lines.append(QStringLiteral("check\tBE00") + a);
    const std::optional<QStringList> answers = askStdnum(lines);
    if (!answers)
        GTEST_SKIP() << "python3-stdnum is not available";
    // The answers carry no key and are matched by position, so a missing line would shift all that
    // follow.
    ASSERT_EQ(answers->size(), lines.size());

    // Runs on through all three loops, which must therefore keep the order in which the lines were
    // added: numbers, IBANs, accounts.
    qsizetype at = 0;
    int validVats = 0, validIbans = 0;
    for (const QString& v : vats) {
        const bool ours = ControleBTW(s("BE"), v, {}, true);
        validVats += ours ? 1 : 0;
        EXPECT_EQ(ours, answers->at(at++) == QLatin1String("1")) << v.toStdString();
    }
    for (const QString& b : ibans) {
        const bool ours = Controle_Belgisch_Iban(b).has_value();
        validIbans += ours ? 1 : 0;
        EXPECT_EQ(ours, answers->at(at++) == QLatin1String("1")) << b.toStdString();
    }
    for (const QString& a : accounts)
        EXPECT_EQ(Reknr_to_Iban(s("BE"), a).mid(2, 2), answers->at(at++)) << a.toStdString();
    // The table holds both kinds in numbers.
    EXPECT_GT(validVats, 50);
    // Guards against a table in which nearly everything is valid or invalid, where agreement would
    // prove little.
    EXPECT_GT(static_cast<int>(vats.size()) - validVats, 100);
    EXPECT_GT(validIbans, 50);
    EXPECT_GT(static_cast<int>(ibans.size()) - validIbans, 100);
}
