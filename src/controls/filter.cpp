/*
 * Turns text typed in pairs of boxes into a filter expression for the script language. The
 * constructor lays out the rows, init() blanks them and shows those that have an expression in
 * var, and accept() hands back what expression() builds. A cancel hands back "EXIT" instead,
 * because an empty text already means that no criteria were given. Callers go through
 * openFilterForm() with the name under which a form was registered.
 */
#include "controls/filter.h"

#include "controls/baseform.h"
#include "platform/base/text.h"
#include "platform/script/expression.h"

#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>

namespace orv::controls {

FilterDialog::FilterDialog(QString name, std::vector<FilterRow> rows) : Dialog(std::move(name))
{
    setCaption(QStringLiteral("Instellen van zoekcriteria"));
    // Rows beyond the size of var are dropped. An entry of var that gets no row stays empty, and
    // showRows() hides its boxes for that reason.
    for (size_t i = 0; i < rows.size() && i < var.size(); ++i)
        var[i] = rows[i].expression;
    using namespace ui::layout;
    build(Column {
        Widget([this, rows](QWidget* parent) {
            auto* box = new QWidget(parent);
            auto* grid = new QGridLayout(box);
            grid->setContentsMargins(0, 0, 0, 0);
            grid->setHorizontalSpacing(10);
            grid->setVerticalSpacing(6);
            grid->addWidget(new QLabel(QStringLiteral("Begint met ..."), box), 0, 1);
            grid->addWidget(new QLabel(QStringLiteral("Bevat..."), box), 0, 2);
            // Boxes are made for unused rows too, since init(), showRows() and expression() use
            // them without a null test.
            for (int i = 0; i < rowCount; ++i) {
                const auto n = static_cast<size_t>(i);
                auto* label = new QLabel(n < rows.size() ? rows[n].caption : QString(), box);
                labels_[n] = label;
                begins_[n] = addText(box, QStringLiteral("fl_begint%1").arg(i + 1));
                contains_[n] = addText(box, QStringLiteral("fl_bevat%1").arg(i + 1));
                for (ui::TextBox* t : {begins_[n], contains_[n]}) {
                    t->selectsOnEntry = n < rows.size() && rows[n].selectOnEntry;
                    // The typed text is upper-cased to match expressions such as upper(kl_nam).
                    t->upperCase = true;
                    t->edit()->setMaxLength(boxWidth);
                    t->edit()->setMinimumWidth(t->edit()->fontMetrics().horizontalAdvance(QLatin1Char('W')) * 14);
                }
                label->setBuddy(begins_[n]->edit());
                grid->addWidget(label, i + 1, 0);
                grid->addWidget(begins_[n]->widget(), i + 1, 1);
                grid->addWidget(contains_[n]->widget(), i + 1, 2);
            }
            return box;
        }),
        okCancel(true),
    });
}

bool FilterDialog::init()
{
    if (!openRight(*this))
        return false;
    // Every opening starts with blank boxes; the close box hands back the empty text.
    for (int i = 0; i < rowCount; ++i) {
        begins_[static_cast<size_t>(i)]->edit()->clear();
        contains_[static_cast<size_t>(i)]->edit()->clear();
    }
    is = {};
    result = Value(QString());
    showRows();
    return true;
}

void FilterDialog::showRows()
{
    for (size_t i = 0; i < var.size(); ++i) {
        const bool used = !var[i].isEmpty();
        labels_[i]->setVisible(used);
        // The label is a plain QLabel and is shown or hidden at once; the boxes only get a flag,
        // which refreshControls() below puts into effect.
        begins_[i]->userVisible = used;
        contains_[i]->userVisible = used;
    }
    refreshControls();
}

QString FilterDialog::expression() const
{
    QStringList terms;
    auto begins = [&terms](const QString& field, const QString& value) {
        const QString v = text::trim(value);
        // A box with only blanks adds no term. The value goes through quoteLiteral() so that it
        // enters the expression as a literal.
        if (!field.isEmpty() && !v.isEmpty())
            terms << field + QStringLiteral(" = ") + script::quoteLiteral(v);
    };
    for (size_t i = 0; i < var.size(); ++i) {
        begins(var[i], begins_[i]->edit()->text());
        const QString v = text::trim(contains_[i]->edit()->text());
        // Both texts go into a single arg() call, which fills the places in one pass, so a typed
        // "%2" stays as it is. With chained calls the second would replace it by the expression.
        if (!var[i].isEmpty() && !v.isEmpty())
            terms << QStringLiteral("like(%1,%2)").arg(script::quoteLiteral(QLatin1Char('*') + v + '*'), var[i]);
    }
    // These terms have no boxes: is[i] holds the value for equalsVar[i]. init() empties is, so the
    // values have to be set after it.
    for (size_t i = 0; i < equalsVar.size(); ++i)
        begins(equalsVar[i], is[i]);
    // Each term is followed by " AND "; the last connective goes, its blank stays.
    QString out;
    for (const QString& t : terms)
        out += t + QStringLiteral(" AND ");
    // The connective has five characters and four are cut: "x AND " becomes "x ".
    // BrowseLookup::setUserFilter() trims that blank away.
    if (!out.isEmpty())
        out.chop(4);
    return out;
}

void FilterDialog::accept()
{
    result = expression();
    requestClose();
}

void FilterDialog::cancel()
{
    result = QStringLiteral("EXIT");
    requestClose();
}

QString openFilterForm(const QString& name)
{
    const Value r = ui::FormRegistry::instance().openModal(name);
    // A null result is read as a cancel, so the caller keeps the filter it has.
    return r.isNull() ? QStringLiteral("EXIT") : r.text();
}

namespace {

void add(const char* name, std::vector<FilterRow> rows)
{
    const QString n = QString::fromLatin1(name);
    // The factory holds copies of the name and the rows, because the parameters are gone by the
    // time a form is opened.
    ui::FormRegistry::instance().add(n, [n, rows] { return std::make_unique<FilterDialog>(n, rows); });
}

FilterRow row(const char* caption, const char* expression, bool selectOnEntry = false)
{
    return {QString::fromUtf8(caption), QString::fromLatin1(expression), selectOnEntry};
}

} // namespace

// The second text of a row is the whole expression to test, not merely a field name, and goes
// unchanged into the filter. It has to be valid for the table of the lookup that opens the form.
// The rows fill the box pairs from the top down.
void registerFilterForms()
{
    add("filtklant",
        {row("&Roepnaam", "upper(kl_opv)", true), row("&Klantnaam", "upper(kl_nam)", true), row("&Postnr", "kl_pnr"),
         row("&Gemeente", "upper(kl_wpl)", true), row("&Straat", "upper(kl_str)")});
    add("filtlev",
        {row("&Roepnaam", "upper(lv_opv)", true), row("&Naam", "upper(lv_nam)", true),
         row("&Straat", "upper(lv_str)", true), row("&Gemeente", "upper(lv_wpl)", true)});
    add("filtart",
        {row("&Code Artikel", "upper(ar_cod)"), row("O&mschrijving", "upper(ar_omn)"),
         row("&Groepscode", "upper(ar_grc)")});
    add("filtpj", {row("&Klantnaam", "ph_naam"), row("&Omschrijving", "ph_oms")});
    add("filtbs",
        {row("&Naam Lev", "upper(bh_levnaam)"), row("&Referentie", "upper(bh_ref)"), row("&Nummer", "bh_nr")});
}

} // namespace orv::controls
