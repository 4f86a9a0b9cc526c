/*
 * Builds the table that is merged into customer letters, one row per selected customer.
 * customerMergeData first settles the columns, reading the fixed texts from word_vertalingen on
 * the way, then queries klpx and fills each row in that same column order. The customer's language
 * is reduced to one of four codes, which picks the amount notation, the written date and the fixed
 * texts. letterAmount and letterDate keep no state and can be called on their own.
 */
#include "office/customerletters.h"

#include "platform/data/area.h"
#include "platform/data/cursor.h"
#include "platform/data/query.h"
#include "platform/data/session.h"
#include "routines/dates.h"
#include "routines/text.h"
#include "schema/customers.h"
#include "schema/letters.h"

#include <QLocale>

namespace orv::office {

using schema::klpx;
using schema::word_vertalingen;

namespace {

// Any code other than F, E or D, a blank included, counts as Dutch, so callers need no branch for
// an unknown language; " f" gives "F".
QString normalLanguage(const QString& l)
{
    const QString u = l.trimmed().toUpper();
    return u == QLatin1String("F") || u == QLatin1String("E") || u == QLatin1String("D") ? u : QStringLiteral("N");
}

} // namespace

// Works on the digits as text and expects a point as decimal mark. "-1234.5" with 2 decimals
// splits into "1234" and "5" and becomes "-1,234.50" for E, "-1.234,50" for the others.
QString letterAmount(const QString& number, int decimals, const QString& language)
{
    QString s = number;
    const bool negative = s.startsWith(u'-');
    // The sign comes off first because the grouping would count it as a digit: "-123" would become
    // "-.123".
    if (negative)
        s.remove(0, 1);
    QString whole = s.section(u'.', 0, 0);
    QString fraction = s.section(u'.', 1);
    // Pads a short fraction with zeros and cuts a longer one without rounding: at 2 decimals both
    // "5" and "509" give "50".
    fraction = fraction.leftJustified(decimals, u'0', true);
    const bool english = normalLanguage(language) == QLatin1String("E");
    const QChar group = english ? u',' : u'.';
    // Going from right to left, an inserted mark does not shift the positions still to come:
    // "1234567" gets its marks at 4, then at 1.
    for (qsizetype i = whole.size() - 3; i > 0; i -= 3)
        whole.insert(i, group);
    QString out = (negative ? QStringLiteral("-") : QString()) + whole;
    if (decimals > 0)
        out += (english ? u'.' : u',') + fraction;
    return out;
}

QString letterDate(const QDate& date, const QString& language)
{
    if (date.isNull())
        return {};
    const QString l = normalLanguage(language);
    if (l == QLatin1String("F"))
        return QLocale(QLocale::French, QLocale::Belgium).toString(date, QStringLiteral("d MMMM yyyy"));
    if (l == QLatin1String("E"))
        return QLocale(QLocale::English, QLocale::UnitedKingdom).toString(date, QStringLiteral("d MMMM yyyy"));
    if (l == QLatin1String("D"))
        return QLocale(QLocale::German, QLocale::Germany).toString(date, QStringLiteral("d. MMMM yyyy"));
    return QLocale(QLocale::Dutch, QLocale::Belgium).toString(date, QStringLiteral("d MMMM yyyy"));
}

files::MergeTable customerMergeData(data::DataSession& session, const CustomerSelection& selection, const QDate& today)
{
    files::MergeTable out;
    for (const data::FieldDef& f : klpx.fields())
        out.columns.append(f.name);
    out.columns << QStringLiteral("datum") << QStringLiteral("taal");
    // The fixed texts, in each language.
    struct Fixed {
        QString name;
        QString nl, fr, en, de;
    };
    std::vector<Fixed> fixed;
    {
        auto& a = session.open(word_vertalingen, QStringLiteral("_customer_texts"));
        a.setOrder(-1);
        for (a.goTop(); !a.eof(); a.skip()) {
            const data::Record& r = a.current();
            if (r[word_vertalingen.wv_naam].trimmed().isEmpty())
                continue;
            fixed.push_back({r[word_vertalingen.wv_naam].trimmed(), r[word_vertalingen.wv_tekstnl].trimmed(),
                             r[word_vertalingen.wv_tekstfr].trimmed(), r[word_vertalingen.wv_teksten].trimmed(),
                             r[word_vertalingen.wv_tekstdt].trimmed()});
            // The column is added together with its entry in fixed, which keeps the values of each
            // row in line with the headings.
            out.columns.append(u'_' + fixed.back().name);
        }
        session.close(QStringLiteral("_customer_texts"));
    }

    data::Query q(session.database());
    auto k = q.from(klpx);
    data::Cond c;
    bool any = false;
    auto add = [&](data::Cond x) {
        // The first condition replaces the default one instead of being joined to it. When no
        // limit is filled in, the query gets no where clause and takes every customer.
        c = any ? (c && x) : x;
        any = true;
    };
    if (!selection.from.trimmed().isEmpty())
        add(k.col(klpx.kl_cod) >= Value(selection.from.trimmed()));
    if (!selection.to.trimmed().isEmpty())
        add(k.col(klpx.kl_cod) <= Value(selection.to.trimmed()));
    if (!selection.language.trimmed().isEmpty())
        add(k.col(klpx.kl_t) == Value(selection.language.trimmed().toUpper()));
    if (any)
        q.where(c);
    q.select(k.all()).orderBy(k.col(klpx.kl_cod));
    std::unique_ptr<data::Cursor> rows = q.run(QStringLiteral("_customer_letters"));
    for (rows->goTop(); !rows->eof(); rows->skip()) {
        const data::Record& r = rows->current();
        const QString language = normalLanguage(r[klpx.kl_t]);
        QStringList row;
        row.reserve(out.columns.size());
        for (int i = 0; i < klpx.fieldCount(); ++i) {
            const data::FieldDef& f = klpx.field(i);
            const Value& v = r.value(f.name);
            switch (f.type) {
            case data::FieldType::Numeric:
            case data::FieldType::Integer:
                row.append(letterAmount(routines::xSTR(v.number(), f.decimals), f.decimals, language));
                break;
            case data::FieldType::Date:
                // The customer's own date fields keep the xDTOC form in every language; only
                // "datum" is written out.
                row.append(v.date().isValid() ? routines::xDTOC(v.date()) : QString());
                break;
            case data::FieldType::Logical:
                row.append(v.logical() ? QStringLiteral("Ja") : QStringLiteral("Nee"));
                break;
            default:
                row.append(v.text().trimmed());
                break;
            }
        }
        row << letterDate(today, language) << language;
        for (const Fixed& f : fixed) {
            const QString& text = language == QLatin1String("F") ? f.fr
                : language == QLatin1String("E")                 ? f.en
                : language == QLatin1String("D")                 ? f.de
                                                                 : f.nl;
            // A text that is blank in the customer's language falls back to the Dutch one.
            row.append(text.isEmpty() ? f.nl : text);
        }
        out.rows.push_back(std::move(row));
    }
    return out;
}

} // namespace orv::office
