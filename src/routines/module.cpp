// The routines that stored expressions, layouts and menu commands reach by name.
#include "platform/base/text.h"
#include "routines/checks.h"
#include "routines/code128.h"
#include "routines/dates.h"
#include "routines/documents.h"
#include "routines/logs.h"
#include "routines/numbering.h"
#include "routines/printers.h"
#include "routines/records.h"
#include "routines/register.h"
#include "routines/registry.h"
#include "routines/scoped.h"
#include "routines/text.h"
#include "routines/translation.h"
#include "routines/words.h"
#include "routines/worktime.h"
#include "session/app.h"
#include "session/sysvar.h"

namespace orv::routines {

namespace {

using Args = std::span<const Value>;

// Goes through arg() instead of a[i], as do the other helpers here, so that a position beyond the
// arguments given is handled in one place. The routines below can therefore name each position
// without checking the count first.
QString t(Args a, size_t i)
{
    return arg(a, i).text();
}

Decimal n(Args a, size_t i)
{
    return arg(a, i).number();
}

// Narrows to int, so it suits small counts, codes and flags; numbers that may grow larger are
// passed on with n(a, i).toInt() instead.
int whole(Args a, size_t i)
{
    return static_cast<int>(arg(a, i).number().toInt());
}

bool b(Args a, size_t i)
{
    return arg(a, i).logical();
}

// Keeps "not given" apart from 0: a missing or null argument gives nullopt, while a given 0
// arrives as 0. The bounds test has to come first, since a[i] is read directly.
std::optional<int> optionalWhole(Args a, size_t i)
{
    return i < a.size() && !a[i].isNull() ? std::optional<int>(whole(a, i)) : std::nullopt;
}

} // namespace

// Each entry ties a name to a small adapter that picks the arguments by position, converts them
// and wraps the result in a Value. Stored expressions use the names and the positions, so renaming
// an entry or moving an argument breaks those expressions without any compile error. A routine
// that stores something is entered with Effect::Changes and one that puts up a screen with
// Effect::Opens. Adapters capture nothing, so whatever they need from the session is fetched at
// the moment of the call.
void registerRoutines()
{
    Registry& r = registry();

    // Numbering.
    r.add(
        QStringLiteral("NieuwNummer"), [](Args a) { return Value(Decimal(NieuwNummer(t(a, 0)))); }, Effect::Changes);
    r.add(
        QStringLiteral("NieuwReturn"),
        [](Args a) {
            // The number is handed over without the cast to int that whole() makes. The routine
            // itself has no result to pass on, so the adapter gives true, as the other entries of
            // this kind do, and an expression that calls it still has a value.
            NieuwReturn(t(a, 0), n(a, 1).toInt());
            return Value(true);
        },
        Effect::Changes);
    r.add(
        QStringLiteral("RegisterKey"),
        [](Args a) {
            RegisterKey(t(a, 0), n(a, 1).toInt());
            return Value(true);
        },
        Effect::Changes);
    r.add(
        QStringLiteral("ResetNummer"),
        [](Args a) {
            ResetNummer(t(a, 0));
            return Value(true);
        },
        Effect::Changes);
    r.add(QStringLiteral("NullLead"), [](Args a) {
        const Value& v = arg(a, 0);
        // A number is first written out and padded on the left to 8 characters, so 42 arrives as
        // six characters of padding and then 42. Text goes through as it is, whatever its length.
        const QString value = v.type() == ValueType::Number ? text::padLeft(v.number().toString(), 8) : v.text();
        return Value(NullLead(value, optionalWhole(a, 1)));
    });
    // Marked as changing although it also returns a result: the effect and the returned value are
    // independent of each other.
    r.add(
        QStringLiteral("NewDoc"), [](Args a) { return Value(NewDoc(t(a, 0))); }, Effect::Changes);
    r.add(QStringLiteral("ReverseOrder"), [](Args a) { return Value(ReverseOrder(t(a, 0))); });

    // Register and permissions.
    r.add(QStringLiteral("RegRead"), [](Args a) { return Value(RegRead(t(a, 0), t(a, 1))); });
    r.add(
        QStringLiteral("RegSet"),
        [](Args a) {
            RegSet(t(a, 0), t(a, 1), t(a, 2));
            return Value(true);
        },
        Effect::Changes);
    r.add(QStringLiteral("PerUser"), [](Args a) { return Value(PerUser(t(a, 0), t(a, 1), b(a, 2))); });
    r.add(
        QStringLiteral("MachineRegisterKey"),
        [](Args a) {
            // Here the count of arguments decides, not their content: a second argument that is
            // null still counts as given and is passed on as its text, unlike in optionalWhole.
            return Value(MachineRegisterKey(t(a, 0), a.size() > 1 ? std::optional<QString>(t(a, 1)) : std::nullopt));
        },
        Effect::Changes);
    r.add(
        QStringLiteral("DoForm"),
        [](Args a) {
            // The second and third arguments go on as plain Values, without conversion, so their
            // type reaches the form as the expression supplied it.
            DoForm(t(a, 0), arg(a, 1), arg(a, 2), b(a, 3), b(a, 4));
            return Value(true);
        },
        Effect::Opens);

    // Translation.
    r.add(QStringLiteral("KiesTaal"),
          [](Args a) { return Value(KiesTaal(t(a, 0), t(a, 1), b(a, 2), t(a, 3), b(a, 4))); });
    r.add(QStringLiteral("Kt"),
          [](Args a) { return Value(Kt(t(a, 0), t(a, 1), t(a, 2), t(a, 3), t(a, 4), t(a, 5), t(a, 6))); });
    r.add(QStringLiteral("IsVertaald"), [](Args a) { return Value(IsVertaald(t(a, 0))); });
    r.add(QStringLiteral("TaalEH"), [](Args a) { return Value(TaalEH(t(a, 0), t(a, 1))); });

    // Customers, archive and bookkeeping.
    r.add(QStringLiteral("intresseSelect"),
          [](Args a) { return Value(intresseSelect(t(a, 0), t(a, 1), a.size() > 2 ? whole(a, 2) : 1)); });
    r.add(QStringLiteral("Oms_Interesse"), [](Args a) { return Value(Oms_Interesse(t(a, 0))); });
    r.add(QStringLiteral("logTypeOms"), [](Args a) { return Value(logTypeOms(t(a, 0))); });
    r.add(
        QStringLiteral("KlantLog_Add"),
        [](Args a) {
            KlantLog_Add(whole(a, 0), t(a, 1), t(a, 2));
            return Value(true);
        },
        Effect::Changes);
    r.add(QStringLiteral("Bepaal_Btw_Info_Aankoop"), [](Args a) { return Value(Bepaal_Btw_Info_Aankoop(t(a, 0))); });
    r.add(QStringLiteral("KlantInBoekhouding"), [](Args a) { return Value(KlantInBoekhouding(t(a, 0))); });
    // Returns the routine's own result instead of a fixed true, so a caller can use it.
    r.add(
        QStringLiteral("digitaal_archief_log"), [](Args a) { return Value(digitaal_archief_log(t(a, 0))); },
        Effect::Changes);

    // Named expressions and screens.
    r.add(QStringLiteral("VR"), [](Args a) { return Value(VR(t(a, 0))); });
    // Entered as opening a screen, yet it also returns a value, so an expression can go on with
    // the answer.
    r.add(
        QStringLiteral("kivInputBox"), [](Args a) { return Value(kivInputBox(t(a, 0), t(a, 1), t(a, 2))); },
        Effect::Opens);

    // Texts, dates and words.
    r.add(QStringLiteral("xSTR"), [](Args a) { return Value(xSTR(n(a, 0), optionalWhole(a, 1), t(a, 2))); });
    r.add(QStringLiteral("xVAL"), [](Args a) { return Value(xVAL(t(a, 0), t(a, 1), optionalWhole(a, 2))); });
    r.add(QStringLiteral("nullTrim"), [](Args a) { return Value(nullTrim(t(a, 0))); });
    r.add(QStringLiteral("OnlyDigits"), [](Args a) { return Value(OnlyDigits(t(a, 0))); });
    r.add(QStringLiteral("AlignR"), [](Args a) { return Value(AlignR(t(a, 0), whole(a, 1))); });
    r.add(QStringLiteral("firstUpper"), [](Args a) { return Value(firstUpper(t(a, 0))); });
    // The language is read from the application at every call, not when the routine is registered,
    // so a change of language during the session counts from the next call on.
    r.add(QStringLiteral("Dag"),
          [](Args a) { return Value(Dag(arg(a, 0).date(), a.size() > 1 ? t(a, 1) : session::app().language)); });
    r.add(QStringLiteral("Maand"), [](Args a) {
        // The language is the third argument here, after the flag, whereas the entry above has it
        // second. An expression that names a language must therefore also give the flag.
        const QString language = a.size() > 2 ? t(a, 2) : session::app().language;
        const Value& m = arg(a, 0);
        // One name serves two overloads, chosen by the type of the first argument: a date goes in
        // as a date, and anything else is taken as a whole number, so 3 reaches the overload that
        // takes an int.
        return Value(m.type() == ValueType::Date ? Maand(m.date(), b(a, 1), language)
                                                 : Maand(whole(a, 0), b(a, 1), language));
    });
    r.add(QStringLiteral("xDate"),
          [](Args a) { return Value(xDate(arg(a, 0).date(), a.size() > 1 ? whole(a, 1) : 1)); });
    r.add(QStringLiteral("xDTOC"),
          [](Args a) { return Value(xDTOC(arg(a, 0).date(), a.size() > 1 ? whole(a, 1) : 1)); });
    r.add(QStringLiteral("xCTOD"), [](Args a) {
        const Value& v = arg(a, 0);
        // A value that is a date already takes the overload without a format, and a second
        // argument is then ignored. Anything else is read as text with the given format number, or
        // 1.
        return v.type() == ValueType::Date ? Value(xCTOD(v.date()))
                                           : Value(xCTOD(t(a, 0), a.size() > 1 ? whole(a, 1) : 1));
    });
    r.add(QStringLiteral("Uur2Min"), [](Args a) { return Value(Uur2Min(t(a, 0))); });
    r.add(QStringLiteral("Min2Uur"), [](Args a) { return Value(Min2Uur(n(a, 0), b(a, 1))); });
    r.add(QStringLiteral("RNDUren"), [](Args a) { return Value(RNDUren(n(a, 0), b(a, 1))); });
    r.add(QStringLiteral("Bepaal_Eindtijd"), [](Args a) { return Value(Bepaal_Eindtijd(t(a, 0), n(a, 1))); });
    // Whole-number results are turned into a Decimal before they go into a Value, here and in the
    // other counting routines.
    r.add(QStringLiteral("TelDagen"),
          [](Args a) { return Value(Decimal(TelDagen(arg(a, 0).date(), arg(a, 1).date()))); });
    r.add(QStringLiteral("MinMonth"),
          [](Args a) { return Value(MinMonth(arg(a, 0).date(), a.size() > 1 ? whole(a, 1) : 1)); });
    r.add(QStringLiteral("DateMonthsDate"), [](Args a) { return Value(Decimal(DateMonthsDate(arg(a, 0).date()))); });
    r.add(QStringLiteral("DateMonthsPeriod"), [](Args a) { return Value(Decimal(DateMonthsPeriod(t(a, 0)))); });
    r.add(QStringLiteral("MYDat"),
          [](Args a) { return Value(MYDat(arg(a, 0).date(), a.size() > 1 ? whole(a, 1) : 1)); });
    r.add(QStringLiteral("WYDat"), [](Args a) { return Value(Decimal(WYDat(whole(a, 0), whole(a, 1)))); });
    r.add(QStringLiteral("WerkTijd"), [](Args a) {
        // Works on the data of the session at the time of the call. Without an argument the
        // routine gets an empty text; the fixed true only says that the call came back.
        WerkTijd(session::app().data(), a.empty() ? QString() : t(a, 0));
        return Value(true);
    });
    r.add(QStringLiteral("term2days"), [](Args a) { return Value(term2days(t(a, 0))); });
    r.add(QStringLiteral("WeekJaar2Datum"), [](Args a) { return Value(WeekJaar2Datum(whole(a, 0), whole(a, 1))); });
    r.add(QStringLiteral("TermijnPlus"),
          [](Args a) { return Value(TermijnPlus(t(a, 0), whole(a, 1), whole(a, 2), whole(a, 3))); });
    r.add(QStringLiteral("Diensten_EindDatum"),
          [](Args a) { return Value(Diensten_EindDatum(arg(a, 0).date(), t(a, 1))); });
    r.add(QStringLiteral("GetTermijn_Oms"), [](Args a) { return Value(GetTermijn_Oms(t(a, 0))); });
    r.add(QStringLiteral("Kalenderdag"), [](Args a) { return Value(Kalenderdag(t(a, 0))); });

    // Checks of VAT numbers and bank accounts.
    r.add(QStringLiteral("ControleBTW"),
          [](Args a) { return Value(ControleBTW(t(a, 0), t(a, 1), t(a, 2), a.size() > 3 ? b(a, 3) : true)); });
    r.add(QStringLiteral("Module97"), [](Args a) { return Value(Module97(t(a, 0))); });
    r.add(QStringLiteral("Controle_Belgisch_Reknr"), [](Args a) { return Value(Controle_Belgisch_Reknr(t(a, 0))); });
    r.add(QStringLiteral("Controle_Belgisch_Iban"), [](Args a) {
        const std::optional<QString> written = Controle_Belgisch_Iban(t(a, 0));
        // The result has two types: the text when there is one, otherwise a logical false. An
        // expression has to allow for both before it uses the result as text.
        return written ? Value(*written) : Value(false);
    });
    r.add(QStringLiteral("Iban_to_Reknr"), [](Args a) { return Value(Iban_to_Reknr(t(a, 0))); });
    r.add(QStringLiteral("Reknr_to_Iban"), [](Args a) { return Value(Reknr_to_Iban(t(a, 0), t(a, 1))); });

    // Documents.
    r.add(QStringLiteral("Levbon_Print_Prijzen"), [](Args a) {
        // The third value is read from the system settings at each call and cannot be supplied by
        // the expression. The expression's second argument thus lands in the routine's fourth
        // place, with 1 when it is left out.
        return Value(Levbon_Print_Prijzen(defaultSession(), t(a, 0),
                                          session::sysvar()[session::sv.levbon_copie2_prijzen],
                                          a.size() > 1 ? whole(a, 1) : 1));
    });

    // Both arguments are expected here; there is no default for the second one as in the entries
    // that look at a.size().
    r.add(QStringLiteral("Code128"), [](Args a) { return Value(Code128(t(a, 0), whole(a, 1))); });
    r.add(QStringLiteral("mand"), [](Args a) { return Value(mand(n(a, 0), t(a, 1), t(a, 2))); });
    r.add(QStringLiteral("Letters"), [](Args a) { return Value(Letters(n(a, 0), t(a, 1))); });
}

} // namespace orv::routines
