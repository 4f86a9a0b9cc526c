/*
 * Asks for a quote and a date and prints that quote in its own language. The choices live in a
 * record of quotePrintFields, which bind ties to the boxes and init can fill from the form's
 * parameters. On ok the boxes are written back first, then the rows and the cursor are made, the
 * language is read from the cursor, and the texts and values for the layout are set before the
 * print runs.
 */
#include "quotes/quoteprintform.h"

#include "platform/base/clock.h"
#include "platform/base/text.h"
#include "platform/data/cursor.h"
#include "platform/data/query.h"
#include "platform/data/session.h"
#include "platform/ui/control.h"
#include "platform/ui/layout.h"
#include "quotes/quoteprint.h"
#include "quotes/rows.h"
#include "schema/quotes.h"
#include "session/app.h"
#include "session/systemsettings.h"

namespace orv::quotes {

using namespace ui::layout;
using schema::f_ofhpx;

const QuotePrintFields& quotePrintFields()
{
    // Built on the first call and shared from then on. bind recognises the form's own fields by
    // the address of this object, so there must be just one.
    static const QuotePrintFields fields;
    return fields;
}

namespace {

const auto& vars = quotePrintFields();

// Every quote by number, with its name, for the number's drop-down.
std::vector<ui::RowSource::Item> quoteList(data::Database& db)
{
    data::Query q(db);
    auto h = q.from(f_ofhpx);
    q.orderBy(h.col(f_ofhpx.oh_nr));
    std::vector<ui::RowSource::Item> items;
    for (const data::Record& r : storedRows(q, h, f_ofhpx))
        items.push_back({text::trim(r[f_ofhpx.oh_nr]) + QStringLiteral("  ") + text::trim(r[f_ofhpx.oh_naam1]),
                         Value(text::trim(r[f_ofhpx.oh_nr]))});
    return items;
}

} // namespace

report::ScriptEvaluator::Routines textsIn(const QString& language)
{
    // The language is captured by value, because the routine is called during the print, after
    // textsIn has returned. A nullopt means that the name is not handled here.
    return [language](const QString& name, std::span<const Value> args) -> std::optional<Value> {
        if (name.compare(u"kt", Qt::CaseInsensitive) != 0 || args.empty())
            return std::nullopt;
        // The language picks the position of the text. With Kt("Ja", "Oui"), F takes position 1
        // and gives "Oui"; E wants position 2, which is missing, and falls back to "Ja", as an
        // empty text does too.
        const size_t at = language == u"F" ? 1 : language == u"E" ? 2 : language == u"D" ? 3 : 0;
        const QString t = at < args.size() ? args[at].text() : QString();
        return Value(t.isEmpty() ? args[0].text() : t);
    };
}

QuotePrintForm::QuotePrintForm() : PrintForm(QStringLiteral("prtofferte")), choices(quotePrintFields())
{
    setCaption(QStringLiteral("Afdruk offertes"));
    rapport = QStringLiteral("offerte");
    // The settings are read only when a database is open, so the form can also be constructed
    // without one.
    if (session::app().hasDatabase())
        printheader = session::msys()[session::ms.ms_hdoff];
    choices.set(vars.nummer, QString(8, u' '));
    choices.set(vars.datum, clock::today());
}

bool QuotePrintForm::init()
{
    const QString passed = text::trim(parameter(0).text());
    if (!passed.isEmpty())
        choices.set(vars.nummer, passed);
    // A second argument prints at once, unseen (into the file it names).
    directcloseparameter = !parameter(1).isNull() && !parameter(1).isEmpty();
    return PrintForm::init();
}

std::unique_ptr<ui::Binding> QuotePrintForm::bind(const ui::FieldRef& field)
{
    // Fields of other tables go to the base form; a field of the choices is read and written by
    // its index in the choices record, which must therefore keep the structure of
    // quotePrintFields.
    if (field.table != &quotePrintFields())
        return PrintForm::bind(field);
    const int i = field.index;
    return std::make_unique<ui::FunctionBinding>([this, i] { return choices.value(i); },
                                                 [this, i](const Value& v) { choices.setValue(i, v); }, &field.def());
}

Node QuotePrintForm::selections()
{
    return Form {
        {"Nummer offerte",
         ui::combo(vars.nummer, ui::RowSource::array([this] { return quoteList(session().database()); }))
             .editWhen(ui::EditWhen::Always)
             .name(QStringLiteral("nummer"))},
        {"Datum offerte", ui::date(vars.datum).editWhen(ui::EditWhen::Always).name(QStringLiteral("datum"))},
    };
}

bool QuotePrintForm::ok()
{
    // The boxes must be written to choices before these are read below; when that fails nothing is
    // printed.
    if (!writebuffer())
        return false;
    const QString quote = text::trim(choices[vars.nummer]);
    QuotePrintDecimals decimals;
    decimals.header = static_cast<int>(session::msys()[session::ms.ms_prtdechoofd].toInt());
    decimals.line = static_cast<int>(session::msys()[session::ms.ms_prtdec].toInt());
    const std::vector<QuotePrintRow> rows = quotePrintRows(session(), quote, decimals);
    data::Cursor& cursor
        = session().addCursor(quoteCursor(session(), quote, choices[vars.datum], rows, QStringLiteral("offerte2")));
    // OF_TAAL is the same on every row, so the first one will do. A quote without rows gives an
    // empty language, which textsIn treats as Dutch.
    const QString language
        = cursor.eof() ? QString() : text::trim(cursor.current().value(QStringLiteral("OF_TAAL")).text());
    routines = textsIn(language);
    values.insert(QStringLiteral("MntDec"), Value(Decimal(decimals.header)));
    documentName = QStringLiteral("offerte_") + quote;
    const bool made = printRun(cursor);
    // Closed after the run whether or not it succeeded, so the alias is free for a next print.
    session().close(QStringLiteral("offerte2"));
    return made;
}

} // namespace orv::quotes
