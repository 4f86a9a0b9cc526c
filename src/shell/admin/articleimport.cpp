/*
 * Reads a prepared table file record by record into the article table, recomputing prices before
 * each write, then runs the sister firms' steps. The columns of the file are matched to article
 * fields once; per record the carried values are converted, laid over the existing article and
 * passed through the price rules. Those rules build on each other: the purchase price is settled
 * first, because the sale prices of the price group are derived from it. The session's cursors on
 * articles and price groups serve the whole run and need their orders set before the first seek.
 */
#include "shell/admin/articleimport.h"

#include "platform/base/clock.h"
#include "platform/base/text.h"
#include "platform/files/dbf.h"
#include "platform/os/paths.h"
#include "platform/ui/messages.h"
#include "routines/currency.h"
#include "routines/prices.h"
#include "routines/registry.h"
#include "schema/articles.h"
#include "schema/codes.h"
#include "session/systemsettings.h"

#include <QFile>
#include <QFileInfo>

namespace orv::shell::admin {

using schema::f_arpx;
using schema::f_artpg;

namespace {

// A value of the file in the kind of the article's field.
Value asField(const data::FieldDef& f, const Value& v)
{
    // Text that does not parse as a number becomes 0 instead of stopping the import, and a number
    // meant for a text field becomes its digits, so an article code kept in a numeric column still
    // works as a key.
    switch (f.type) {
    case data::FieldType::Numeric:
    case data::FieldType::Integer:
        if (v.type() == ValueType::Number)
            return v;
        return Value(Decimal::parse(text::trim(v.text())).value_or(Decimal()));
    case data::FieldType::Char:
    case data::FieldType::Memo:
        if (v.type() == ValueType::Number)
            return Value(v.number().toString());
        return Value(v.text());
    default:
        // Other kinds are not converted: a date that arrives as text, for instance, gives the
        // field's blank.
        return v.type() == valueTypeOf(f.type) ? v : f.blank();
    }
}

} // namespace

QString articleImportFile(const QString& dossierFolder)
{
    return os::resolvePath(dossierFolder, QStringLiteral("Import/artikels.dbf"));
}

int impartikels(data::DataSession& s, const QString& dossierFolder)
{
    const QString path = articleImportFile(dossierFolder);
    if (!QFileInfo::exists(path))
        return 0;
    ui::notice(QStringLiteral("Bezig met importeren artikels"));
    // The notice goes also when the run stops on an error (the file then stays for the next run).
    struct NoticeShown {
        ~NoticeShown() { ui::clearNotice(); }
    } shown;
    int written = 0;
    QString memo;
    {
        // The reader lives only in this block, so it is gone before its file is removed below; the
        // memo path is copied out because it is needed after that.
        const dbf::Reader file(path);
        memo = file.memoPath();
        const routines::CurrencySettings currency = routines::systemCurrencySettings();
        const QString firmCurrency = currency.munt;
        // The article's fields that the file carries, by their column.
        std::vector<std::pair<int, int>> carried; // article field, file column
        for (int f = 0; f < f_arpx.fieldCount(); ++f) {
            // A table file holds at most 10 characters of a field name, so the article's name is
            // cut the same way before the lookup.
            const int column = file.fieldIndex(f_arpx.field(f).name.left(10));
            if (column >= 0)
                carried.emplace_back(f, column);
        }
        auto& articles = s.select(f_arpx);
        articles.setOrder(f_arpx.artikel);
        auto& groups = s.select(f_artpg);
        groups.setOrder(f_artpg.prijsgroep);
        for (qint64 i = 0; i < file.recordCount(); ++i) {
            const dbf::Record in = file.record(i);
            if (in.deleted)
                continue;
            // An existing article is the base: what the file does not carry keeps its value, also for the
            // price rules below. A new one starts blank.
            data::Record row(f_arpx);
            for (const auto& [f, c] : carried)
                row.setValue(f, asField(f_arpx.field(f), in.values.at(static_cast<size_t>(c))));
            // The key is fixed width, 3 + 25 characters: group "AB" and code "123" give "AB " and
            // "123" followed by 22 blanks.
            const QString key = text::padRight(row[f_arpx.ar_grc], 3) + text::padRight(row[f_arpx.ar_cod], 25);
            const bool exists = articles.seek(key, true);
            if (exists) {
                data::Record merged = articles.current();
                for (const auto& [f, c] : carried)
                    merged.setValue(f, row.value(f));
                row = merged;
            }
            // Reads a column that steers the price rules straight from the file; a missing column
            // or unreadable text counts as 0, so without ar_dvktype the surcharge rules are
            // skipped.
            const auto number = [&](const char* name) -> Decimal {
                const int c = file.fieldIndex(QString::fromLatin1(name));
                if (c < 0)
                    return Decimal();
                const Value& v = in.values.at(static_cast<size_t>(c));
                return v.type() == ValueType::Number ? v.number()
                                                     : Decimal::parse(text::trim(v.text())).value_or(Decimal());
            };
            Decimal akp = row[f_arpx.ar_akp];
            std::array<Decimal, 9> vkp, avkp;
            for (size_t n = 0; n < 9; ++n) {
                vkp[n] = row[f_arpx.vkp[n]];
                avkp[n] = row[f_arpx.avkp[n]];
            }
            // The second set of sale prices fills its gaps from the first of the set.
            for (size_t n = 0; n < 9; ++n)
                if (avkp[n].isZero() && (vkp[n].isZero() || vkp[n] == akp))
                    avkp[n] = avkp[0];
            const int type = static_cast<int>(number("ar_dvktype").toInt());
            if (type == 1 || type == 2) {
                const Decimal bought = row[f_arpx.ar_akpvv];
                // Without a conversion result the amount is used as it stands.
                const Decimal inFirm
                    = routines::PrMunt(s, currency, clock::today(), row[f_arpx.ar_munt], bought, true).value_or(bought);
                const Decimal surcharge = number(type == 1 ? "ar_dvk1akp" : "ar_dvk2akp");
                // Discount first, then surcharge: 100 less 10% is 90, plus 5% is 94.5.
                akp = routines::PlusPercent(routines::MinPercent(inFirm, row[f_arpx.ar_kort]), surcharge).round(4);
                // The discount and the currency are already worked into akp, so both are reset
                // along with the price; otherwise they would count twice.
                row.set(f_arpx.ar_kort, Decimal());
                row.set(f_arpx.ar_munt, firmCurrency);
                row.set(f_arpx.ar_akpvv, akp);
                if (type == 2) {
                    const Decimal up = number("ar_dvk2vkp");
                    // An empty avkp starts from vkp as it is before the price group replaces it: 0
                    // with vkp 20 and 10% gives 22.
                    for (size_t n = 0; n < 9; ++n)
                        avkp[n] = routines::PlusPercent(avkp[n].isZero() ? vkp[n] : avkp[n], up);
                }
            }
            // Applies whatever the type: akp 94.5 with 40% gives 132.3. An unknown price group
            // leaves vkp unchanged.
            if (groups.seek(row[f_arpx.ar_prgroep], true))
                for (size_t n = 0; n < 9; ++n)
                    vkp[n] = routines::PlusPercent(akp, groups[f_artpg.verh[n]]).round(4);
            row.set(f_arpx.ar_akp, akp);
            for (size_t n = 0; n < 9; ++n) {
                row.set(f_arpx.vkp[n], vkp[n]);
                row.set(f_arpx.avkp[n], avkp[n]);
            }
            // Written over an existing article field by field; a new one gets the rest blank.
            if (exists) {
                // These writes go to the record found by the seek above, so nothing in between may
                // move the articles cursor.
                for (const auto& [f, c] : carried)
                    articles.setValue(f, row.value(f));
                // Written even when the file has no such columns, because the price rules may have
                // changed them.
                for (const data::NumField* f : {&f_arpx.ar_akp, &f_arpx.ar_akpvv, &f_arpx.ar_kort})
                    articles.setValue(f->index, row.value(f->index));
                articles.setValue(f_arpx.ar_munt.index, row.value(f_arpx.ar_munt.index));
                for (size_t n = 0; n < 9; ++n) {
                    articles.setValue(f_arpx.vkp[n].index, row.value(f_arpx.vkp[n].index));
                    articles.setValue(f_arpx.avkp[n].index, row.value(f_arpx.avkp[n].index));
                }
            } else {
                articles.appendRecord(row);
            }
            ++written;
        }
    }
    QFile::remove(path);
    if (!memo.isEmpty())
        QFile::remove(memo);
    return written;
}

void batchImport(data::DataSession& session, const QString& dossierFolder)
{
    // An error here that is thrown on also keeps the later steps from running.
    impartikels(session, dossierFolder);
    // The later steps read the sister firms' delivery notes, customers and invoices from the same folder; each
    // runs when the program has it.
    for (const char* step : {"levbons", "import_klanten", "import_facturen", "import_facturen_france"})
        if (routines::registry().has(QString::fromLatin1(step)))
            routines::registry().call(QString::fromLatin1(step), {});
}

} // namespace orv::shell::admin
