/*
 * Turns a claim dossier into a text of code and value items, and reads such a text back into the
 * dossier. Writing goes through the field map row by row and ends with the calculation lines.
 * Reading finds the dossier by the leading K item, locks its two rows, and collects values and
 * calculation lines in memory while it walks the items. The rows and the three calculation lists
 * are then stored in one transaction, so a text that fails to be stored leaves the dossier as it
 * was.
 */
#include "claims/infopad.h"

#include "claims/link.h"
#include "claims/outgoing.h"
#include "claims/reply.h"
#include "platform/base/error.h"
#include "platform/data/database.h"
#include "platform/data/session.h"
#include "routines/host.h"
#include "routines/scoped.h"
#include "routines/text.h"
#include "schema/claims.h"

namespace orv::claims {

namespace {

QString pad(const QString& text, int width)
{
    return text.leftJustified(width, QLatin1Char(' '), true);
}

// Positions count from 1 and include both ends; a negative end means the rest of the text.
// Positions 4 to 7 of "ABC12345" give "1234", and a start past the end gives an empty text.
QString part(const QString& value, int from, int to)
{
    return value.mid(from - 1, to < 0 ? -1 : to - from + 1).trimmed();
}

// The platform writes zero and empty values its own way; they are kept as written.
QString infZero(const QString& value)
{
    return value;
}

} // namespace

// Takes the first item off the text. "@K@000123@M5@..." gives code K and value 000123 and leaves
// "@M5@...", as the third sign already opens the next item. The last item runs to the end of the
// text. On failure the text is unchanged and the code and value are empty.
bool readkey(QString& text, QString& code, QString& value, QString* raw)
{
    code.clear();
    value.clear();
    if (raw)
        raw->clear();
    if (!text.startsWith(QLatin1Char('@')))
        return false;
    const qsizetype second = text.indexOf(QLatin1Char('@'), 1);
    if (second < 0)
        return false;
    qsizetype third = text.indexOf(QLatin1Char('@'), second + 1);
    if (third < 0)
        third = text.size();
    code = text.mid(1, second - 1).trimmed();
    value = text.mid(second + 1, third - second - 1);
    // Kept before trimming, for lines that are cut by position.
    if (raw)
        *raw = value;
    value = value.trimmed();
    text = text.mid(third);
    return true;
}

Infopad::Infopad(data::DataSession& session, FieldMap map, QChar separator)
    : session_(session), map_(std::move(map)), separator_(separator)
{ }

void Infopad::show(const QString& text)
{
    shown_.push_back(text);
    routines::message(text, 1);
}

// With a comma or the platform's separator as the decimal sign, "12,50" becomes "12.50".
QString Infopad::number(const QString& raw) const
{
    QString v = raw.trimmed();
    v.replace(separator_, QLatin1Char('.'));
    v.replace(QLatin1Char(','), QLatin1Char('.'));
    return v;
}

// Works on a copy, because the mileage is rewritten before the expressions are evaluated; one that
// cannot be parsed stays as it is.
QString Infopad::make(const ClaimRecord& dossier)
{
    ClaimRecord record = dossier;
    const QString km = record.text(QStringLiteral("ds_vkmstand"));
    if (const auto n = Decimal::parse(km))
        record.setValue(QStringLiteral("ds_vkmstand"), routines::xSTR(*n));
    // The K item must come first: read refuses a text that starts with another code.
    QString text
        = QStringLiteral("@") + item(QStringLiteral("K"), record.text(QStringLiteral("ds_ibstexp")) + record.code());
    Evaluator eval(record);
    for (const FieldMapRow& row : map_) {
        if (!row.exportRow || !row.audatex || row.expr.trimmed().isEmpty() || row.informnr.trimmed().isEmpty())
            continue;
        Value v;
        try {
            if (!eval.holds(row.expiff))
                continue;
            v = eval.evaluate(row.expr);
        } catch (const std::exception&) {
            // A row whose condition or expression fails is reported and left out, and the others
            // still go into the text.
            show(QStringLiteral("Ongeldige expressie : ") + row.expr);
            continue;
        }
        QString value;
        if (v.type() == ValueType::Number)
            value = routines::xSTR(v.number(), 2, QString(separator_));
        else if (v.type() == ValueType::Text || v.type() == ValueType::Memo)
            value = v.text().toUpper().trimmed();
        else
            value = fieldValue(v);
        // The cut is made on the finished text, decimals and separator included; a length of 0
        // sets no limit.
        if (row.maxlen > 0)
            value = value.left(row.maxlen);
        if (!value.isEmpty())
            text += item(row.informnr.trimmed(), value);
    }
    return text + calculationItems(session_, record.code(), separator_);
}

bool Infopad::read(const QString& input)
{
    QString text = input;
    // Line breaks are not part of the items, so one in the middle of a value does not end up in
    // it.
    text.remove(QLatin1Char('\r'));
    text.remove(QLatin1Char('\n'));
    QString code;
    QString value;
    if (!readkey(text, code, value) || code != QLatin1String("K")) {
        show(QStringLiteral("Ongeldig infopad bestand"));
        return false;
    }
    // Letters in front of the dossier number are dropped: "AB1234" gives "001234". A value without
    // digits gives "000000".
    QString digits;
    for (const QChar c : value)
        if (c.isDigit())
            digits += c;
    const QString dossier = QStringLiteral("%1").arg(digits.toLongLong(), 6, 10, QLatin1Char('0'));

    // Both rows are locked before anything is read into them, and written together.
    routines::PrivateArea d2Area(session_, schema::dossiers2);
    auto& d2 = *d2Area;
    routines::PrivateArea d1Area(session_, schema::dossiers);
    auto& d1 = *d1Area;
    d2.setOrder(schema::dossiers2.code);
    d1.setOrder(schema::dossiers.code);
    // Both rows are found before either is locked, and the main row is locked last. A failure can
    // therefore leave a lock on the second table's row alone, which is released below.
    if (!d2.seek(dossier, true) || !d1.seek(dossier, true) || !d2.tryLock() || !d1.tryLock()) {
        if (d2.isLocked())
            d2.unlock();
        show(QStringLiteral("Dossier ongeldig of ingebruik : ") + dossier);
        return false;
    }
    ClaimRecord record(d1.current(), d2.current());
    Evaluator eval(record);
    std::vector<data::Record> gb;
    std::vector<data::Record> ns;
    std::vector<data::Record> st;
    // Reads the next code from a copy, so the text does not advance. At the end of the text the
    // code is empty, which ends the loops below.
    const auto peek = [&] {
        QString copy = text;
        QString c;
        QString v;
        readkey(copy, c, v);
        return c;
    };
    // A calculation line is cut at its positions as written: work units written as "   0" do not shift the wear
    // and the class behind them.
    QString raw;
    while (readkey(text, code, value, &raw) && !code.isEmpty()) {
        // The field map goes first: a code that has a row there is stored in the dossier, even if
        // it is one of the calculation codes below.
        if (const auto row = findField(map_, code)) {
            const QString target = row->target();
            try {
                // The type of the field's present value decides how the text is converted.
                const Value old = record.value(fieldOfTarget(target));
                Value neu;
                if (old.type() == ValueType::Date) {
                    const QString v = value.trimmed();
                    // Six characters are taken in pairs and turned round, so "310524" is passed on
                    // as "240531". Any other length empties the date.
                    neu = Value(v.size() == 6 ? replyDate(v.mid(4, 2) + v.mid(2, 2) + v.left(2), today) : QDate());
                } else if (old.type() == ValueType::Number) {
                    // A text that is not a number is stored as 0.
                    neu = Value(replyNumber(number(value)).value_or(Decimal(0)));
                } else {
                    neu = Value(infZero(value));
                }
                eval.assign(target, neu);
            } catch (const std::exception& e) {
                show(QStringLiteral("error in expressie : ") + target + QLatin1Char('/') + code + QStringLiteral("\r\r")
                     + QString::fromUtf8(e.what()));
            }
        } else if (code == QLatin1String("M5")) {
            data::Record r(schema::dosauxgb);
            r.set(schema::dosauxgb.au_code, part(raw, 1, 2));
            r.set(schema::dosauxgb.au_waarde, number(infZero(part(raw, 3, -1))));
            gb.push_back(r);
        } else if (code == QLatin1String("N1")) {
            const schema::Dosauxst& t = schema::dosauxst;
            data::Record r(t);
            r.set(t.au_bewerking, part(raw, 1, 3));
            r.set(t.au_index, part(raw, 4, 7));
            r.set(t.au_ae, number(infZero(part(raw, 8, 11))));
            r.set(t.au_sleet, infZero(part(raw, 13, 15)));
            // N3, N4 and N5 complete the N1 line before them and are taken here without a look in
            // the field map. The first other code ends the line and is left for the outer loop.
            for (QString next = peek();
                 next == QLatin1String("N3") || next == QLatin1String("N4") || next == QLatin1String("N5");
                 next = peek()) {
                readkey(text, code, value);
                const QString v = number(infZero(value));
                r.set(code == QLatin1String("N3")       ? t.au_prond
                          : code == QLatin1String("N4") ? t.au_prperc
                                                        : t.au_prae,
                      v);
            }
            st.push_back(r);
        } else if (code == QLatin1String("P1")) {
            const schema::Dosauxns& t = schema::dosauxns;
            data::Record r(t);
            r.set(t.au_bewerking, part(raw, 1, 3));
            r.set(t.au_index, part(raw, 4, 7));
            r.set(t.au_prijs, number(infZero(part(raw, 8, 15))));
            for (QString next = peek();
                 next == QLatin1String("P2") || next == QLatin1String("P4") || next == QLatin1String("P5");
                 next = peek()) {
                // The raw text is needed for P5, which is cut by position: "  12  30A" gives 12
                // work units, wear 30 and class A.
                readkey(text, code, value, &raw);
                if (code == QLatin1String("P2")) {
                    r.set(t.au_oms, value);
                } else if (code == QLatin1String("P4")) {
                    r.set(t.au_ref, value);
                } else {
                    r.set(t.au_ae, number(infZero(part(raw, 1, 4))));
                    r.set(t.au_sleet, infZero(part(raw, 6, 8)));
                    r.set(t.au_aeklas, part(raw, 9, -1));
                }
            }
            ns.push_back(r);
        }
    }
    try {
        data::Transaction tx(session_.database(), data::Transaction::Whole);
        d2.gather(record.expertise());
        d1.gather(record.main());
        d2.commit();
        d1.commit();
        // Replaces the dossier's lines in one calculation table. The old lines go even when the
        // text brought none, so the table ends up with what was read. New lines are numbered in
        // steps of 20: "000020", "000040".
        const auto replace = [&](const data::TableDef& table, const data::Tag& tag, const data::TextField& dossierField,
                                 const data::TextField& det, std::vector<data::Record>& rows) {
            routines::PrivateArea own(session_, table);
            auto& area = *own;
            area.setOrder(tag.index);
            area.setRange(pad(dossier, 6), pad(dossier, 6));
            removeForGood(session_, area);
            int line = 0;
            for (data::Record& r : rows) {
                r.set(dossierField, dossier);
                r.set(det, QStringLiteral("%1").arg(line += 20, 6, 10, QLatin1Char('0')));
                area.appendRecord(r);
            }
        };
        replace(schema::dosauxgb, schema::dosauxgb.code, schema::dosauxgb.au_dossier, schema::dosauxgb.au_det, gb);
        replace(schema::dosauxns, schema::dosauxns.code, schema::dosauxns.au_dossier, schema::dosauxns.au_det, ns);
        replace(schema::dosauxst, schema::dosauxst.code, schema::dosauxst.au_dossier, schema::dosauxst.au_det, st);
        tx.commit();
    } catch (const Error& e) {
        // The changes are dropped while the rows are still locked, so nobody else can take them in
        // between.
        d2.revert();
        d1.revert();
        d1.unlock();
        d2.unlock();
        show(QStringLiteral("Dossier ongeldig of ingebruik : ") + dossier + QStringLiteral(" (") + e.message()
             + QLatin1Char(')'));
        return false;
    }
    // Released after the commit, so another user gets the rows once the lists are stored too.
    d1.unlock();
    d2.unlock();
    // A notice only: the dossier has been stored by now and the reading counts as done.
    if (gb.empty())
        show(QStringLiteral("Opgelet! Er werden geen globale codes gedefineerd"));
    return true;
}

} // namespace orv::claims
