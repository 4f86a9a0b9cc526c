#include "framework/searchbyexample.h"

#include "framework/dataform.h"
#include "framework/secondtable.h"
#include "platform/base/text.h"
#include "platform/script/expression.h"
#include "platform/ui/controls.h"
#include "platform/ui/messages.h"

#include <QHash>

namespace orv::framework {

void SearchByExample::start()
{
    // Search values are typed into the record object: a form bound to the table would write them into
    // its row.
    if (form_.state() != ui::FormState::Browse || !form_.formfield_)
        return;
    form_.setFilter = true;
    form_.record_ = data::Record(*form_.table_);
    if (form_.secondTable_)
        form_.secondTable_->record() = data::Record(form_.secondTable_->table());
    for (int i = 0; i < form_.table_->fieldCount(); ++i)
        form_.record_.load(i, form_.table_->field(i).blank());
    compareRec.clear();
    // While the fields hold search values their checks and change hooks stay out of the way.
    hooks_.clear();
    for (const auto& c : form_.controls()) {
        hooks_.emplace_back(std::move(c->validator), std::move(c->onChange));
        c->validator = nullptr;
        c->onChange = nullptr;
    }
    form_.setState(ui::FormState::Edit);
    form_.refreshAll();
    // Every box starts empty, the one with the focus too: nothing of the record shown becomes a criterion.
    for (const auto& c : form_.controls())
        c->load();
    // The search starts in the first field.
    for (const auto& c : form_.controls())
        if (c->editable() && c->shown() && c->focusWidget() && c->focusWidget()->isVisibleTo(&form_)) {
            form_.focusControl(c.get());
            break;
        }
}

void SearchByExample::leave()
{
    form_.setFilter = false;
    size_t i = 0;
    for (const auto& c : form_.controls()) {
        if (i >= hooks_.size())
            break;
        c->validator = std::move(hooks_[i].first);
        c->onChange = std::move(hooks_[i].second);
        ++i;
    }
    hooks_.clear();
    form_.setState(ui::FormState::Browse);
    form_.nvreread();
    // What was typed goes, also in the box that has the focus.
    for (const auto& c : form_.controls())
        c->load();
}

QString SearchByExample::makefilter()
{
    QStringList terms;
    for (int i = 0; i < form_.table_->fieldCount(); ++i) {
        const data::FieldDef& f = form_.table_->field(i);
        const Value& v = form_.record_.value(i);
        const auto mark = compareRec.find(i);
        const QString how = mark == compareRec.end() ? QStringLiteral("=") : mark->second;
        const bool empty = text::trim(how) == QLatin1String("*");
        if (!empty && v.isEmpty())
            continue;
        const QString op = how == QLatin1String("+") ? QStringLiteral(" >= ")
            : how == QLatin1String("-")              ? QStringLiteral(" < ")
                                                     : QStringLiteral(" = ");
        // What the user typed enters as a literal value, never as expression text.
        if (empty) {
            terms << QStringLiteral("empty(%1)").arg(f.name);
            continue;
        }
        switch (f.type) {
        case data::FieldType::Char:
        case data::FieldType::Memo: {
            const QString field = QStringLiteral("upper(alltrim(%1))").arg(f.name);
            const QString value = text::upper(text::trim(v.text()));
            if (how == QLatin1String("+") || how == QLatin1String("-"))
                terms << field + op + script::quoteLiteral(value);
            else
                terms
                    << QStringLiteral("like(%1, %2)").arg(script::quoteLiteral(QLatin1Char('*') + value + '*'), field);
            break;
        }
        case data::FieldType::Numeric:
        case data::FieldType::Integer:
            terms << f.name + op + v.number().toString(4);
            break;
        case data::FieldType::Logical:
            if (v.logical())
                terms << f.name;
            break;
        case data::FieldType::Date:
            // The dates themselves are compared: two-digit years would make dates a century apart equal.
            terms << f.name + op + QStringLiteral("{^%1}").arg(v.date().toString(Qt::ISODate));
            break;
        default:
            break;
        }
    }
    leave();
    return terms.isEmpty() ? QStringLiteral(".T.") : terms.join(QStringLiteral(" AND "));
}

void SearchByExample::nvsavefilter(int how)
{
    if (form_.state() != ui::FormState::Edit || !form_.setFilter)
        return;
    if (!form_.writebuffer())
        return;
    const QString f = makefilter();
    switch (how) {
    case 2:
        form_.nvprint(f);
        break;
    case 3:
        if (nvexportfilter)
            nvexportfilter(f);
        break;
    default:
        form_.nvfiltloc(f);
        break;
    }
    if (form_.retKey_)
        form_.closeWith(form_.canceled ? Value(QString()) : Value(text::trim(form_.shownKey())));
}

bool SearchByExample::compareMark(int key, Qt::KeyboardModifiers mods)
{
    // Search-by-example: Ctrl+P from, Ctrl+M below, Ctrl+L empty (text boxes), Ctrl+G the default.
    if (mods & (Qt::AltModifier | Qt::ShiftModifier))
        return false;
    ui::Control* c = form_.focusedControl();
    const data::FieldDef* def = c ? c->field() : nullptr;
    const int field = def ? form_.table_->fieldIndex(def->name) : -1;
    if (field < 0 || def != &form_.table_->field(field))
        return false;
    QString mark;
    switch (key) {
    case Qt::Key_P:
        mark = QStringLiteral("+");
        break;
    case Qt::Key_M:
        mark = QStringLiteral("-");
        break;
    case Qt::Key_G:
        mark = QString();
        break;
    case Qt::Key_L:
        if (!dynamic_cast<ui::TextBox*>(c))
            return false;
        mark = QStringLiteral("*");
        break;
    default:
        return false;
    }
    compareRec[field] = mark;
    static const QHash<QString, QString> shown {{QStringLiteral("+"), QStringLiteral(">=")},
                                                {QStringLiteral("-"), QStringLiteral("<")},
                                                {QStringLiteral("*"), QStringLiteral("leeg")}};
    c->widget()->setToolTip(mark.isEmpty() ? QString() : QStringLiteral("Zoeken: ") + shown.value(mark));
    ui::notice(c->caption + QStringLiteral(": ") + (mark.isEmpty() ? QStringLiteral("=") : shown.value(mark)), 1500);
    return true;
}

} // namespace orv::framework
