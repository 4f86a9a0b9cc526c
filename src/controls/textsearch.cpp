/*
 * Collects typed characters in a text, looks for them in several fields of a table and hands back
 * a value of the row chosen. init() reads the settings and arguments and runs the first query;
 * after that the grid's keys come to gridKey(), which edits the text, calls makeQuery() again or
 * presses a button. makeQuery() leaves its rows in a cursor that session_ owns and that both the
 * grid and accept() read. lastSearch_ decides whether Enter searches or confirms.
 */
#include "controls/textsearch.h"

#include "controls/baseform.h"
#include "controls/lookup.h"
#include "platform/base/error.h"
#include "platform/base/text.h"
#include "platform/data/cursor.h"
#include "platform/data/query.h"
#include "platform/data/session.h"
#include "platform/script/data_context.h"
#include "platform/ui/messages.h"
#include "session/app.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QTableView>

namespace orv::controls {

namespace {
const QString kCursor = QStringLiteral("sqlsearch");

QStringList fieldList(const QString& list)
{
    QStringList out;
    for (const QString& part : list.split(QLatin1Char(','), Qt::SkipEmptyParts))
        if (!part.trimmed().isEmpty())
            out << part.trimmed();
    return out;
}

} // namespace

TextSearchForm::TextSearchForm(QString name) : Dialog(std::move(name))
{
    setCaption(QStringLiteral("Opzoeken"));
    build(ui::layout::Column {
        ui::layout::Widget([this](QWidget* parent) {
            auto* row = new QWidget(parent);
            auto* l = new QHBoxLayout(row);
            l->setContentsMargins(0, 0, 0, 0);
            label_ = new QLabel(QStringLiteral("Zoek"), row);
            label_->setObjectName(QStringLiteral("lbZoek"));
            box_ = addText(row, QStringLiteral("txtSearchString"));
            box_->editWhen = ui::EditWhen::Never; // the form collects what is typed
            // Without focus on the box the keys stay with the grid, where gridKey() sees them.
            box_->edit()->setFocusPolicy(Qt::NoFocus);
            l->addWidget(label_);
            l->addWidget(box_->widget(), 1);
            return row;
        }),
        ui::layout::Widget([this](QWidget* parent) {
            grid_ = new ui::Grid(parent);
            grid_->setObjectName(QStringLiteral("brwSearch"));
            grid_->view()->setShowGrid(false);
            grid_->view()->horizontalHeader()->setStretchLastSection(true);
            grid_->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
            return grid_;
        }),
        okCancel(false),
    });
    grid_->onKey = [this](QKeyEvent* e) { return gridKey(e); };
    grid_->onDoubleClick = [this] { buttons()->pressOk(); };
}

TextSearchForm::~TextSearchForm()
{
    // Members are destroyed after this body, so deleting the grid here takes it away before
    // session_ and the cursor in it.
    delete grid_; // its model reads the cursor
}

bool TextSearchForm::init()
{
    // The base form's start-up: the group's right to open the form.
    if (!openRight(*this))
        return false;
    session::App& app = session::app();
    // Must run before the lines below, which already read baseFile and allowSearch.
    initVar();
    table_ = dossierTable(baseFile);
    if (!table_)
        return false;
    session_ = std::make_unique<data::DataSession>(app.databasePtr());
    // Arguments count from 0 here, so args[5] is the sixth. A starting text is ignored when
    // searching is not allowed.
    const std::vector<Value>& args = parameters;
    if (allowSearch && argumentGiven(args, 0))
        text_ = text::lower(text::trim(args[0].text()));
    userFilter_ = argumentGiven(args, 5) ? text::trim(args[5].text()) : QString();
    returnRecord_ = argumentGiven(args, 6) && args[6].logical();
    callingForm = parameter(7);
    label_->setVisible(allowSearch);
    box_->widget()->setVisible(allowSearch);
    showText();
    makeQuery();
    grid_->setFocus();
    return true;
}

void TextSearchForm::showText()
{
    box_->edit()->setText(text_);
}

QString TextSearchForm::captionOf(int column, const QStringList& list) const
{
    if (column >= list.size())
        return {};
    const QString c = list.at(column).trimmed();
    if (c.startsWith(QLatin1Char('$')))
        return session::app().tr(c.mid(1), c.mid(1));
    if (c.startsWith(QLatin1Char('&'))) {
        // An expression that cannot be parsed or evaluated shows its own text as the caption
        // instead of stopping the form.
        try {
            script::DataContext context(*session_);
            return script::Expression::parse(c.mid(1)).evaluate(context).text();
        } catch (const Error&) {
            return c.mid(1);
        }
    }
    return c;
}

// Only the typed text goes into the query; the two filters work afterwards, on the cursor. An
// unknown field in showFields ends in an exception that neither init() nor gridKey() catches.
void TextSearchForm::makeQuery()
{
    const QString search = allowSearch ? text::lower(text::trim(text_)) : QString();
    lastSearch_ = search;
    data::Query q(session_->database());
    const auto base = q.from(*table_);
    q.select(base.all());
    QStringList parts;
    if (!search.isEmpty()) {
        // The typed text goes to the database as a parameter, never as part of the query.
        const QString pattern = QLatin1Char('*') + text::upper(search) + QLatin1Char('*');
        // One match per field, joined by OR: "jan" over two fields asks for *JAN* in either
        // upper-cased column. Without search fields the condition stays empty and the text holds
        // no row back.
        data::Cond any;
        for (const QString& f : fieldList(searchFields)) {
            const data::Cond one = data::matches(base.col(f).upperCased(), Value(pattern));
            any = any.empty() ? one : (any || one);
            // This readable copy only serves queryCondition(); the query itself runs on the
            // condition built above.
            parts << QStringLiteral("LOWER(%1) LIKE %2").arg(f, QLatin1Char('*') + search + QLatin1Char('*'));
        }
        if (!any.empty())
            q.where(any);
    }
    for (const QString& f : fieldList(orderBy))
        q.orderBy(base.col(f));
    QString condition
        = parts.isEmpty() ? QString() : QLatin1Char('(') + parts.join(QStringLiteral(" OR ")) + QLatin1Char(')');
    QStringList filters;
    for (const QString& f : {userFilter_, sqlFilter})
        if (!f.isEmpty()) {
            filters << f;
            condition = condition.isEmpty() ? QLatin1Char('(') + f + QLatin1Char(')')
                                            : condition + QStringLiteral(" AND (") + f + QLatin1Char(')');
        }
    condition_ = condition;

    std::unique_ptr<data::Cursor> rows = q.run(kCursor);
    grid_->setSource(*rows, {}); // let go of the previous rows before they are replaced
    cursor_ = &session_->addCursor(std::move(rows));
    session_->select(kCursor);
    if (!filters.isEmpty()) {
        auto context = std::make_shared<script::DataContext>(*session_);
        // Two filters A and B become (A) .AND. (B), so an OR inside one cannot reach into the
        // other.
        const QString both = filters.size() == 1
            ? filters.front()
            : QLatin1Char('(') + filters.join(QStringLiteral(") .AND. (")) + QLatin1Char(')');
        cursor_->setFilter(script::makeFilter(*cursor_, both, context));
    }
    cursor_->goTop();
    std::vector<ui::GridColumn> cols;
    // Empty parts are kept here, unlike in fieldList(): "Code,,Naam" leaves the second column
    // without a caption and the third still gets Naam.
    const QStringList captionList = captions.split(QLatin1Char(','));
    const QStringList shown = fieldList(showFields);
    for (int i = 0; i < shown.size(); ++i) {
        const int f = cursor_->table().fieldIndex(shown.at(i));
        if (f < 0)
            throw Error(ErrorKind::Missing, QStringLiteral("Veld %1 bestaat niet in %2").arg(shown.at(i), baseFile));
        ui::GridColumn c = ui::GridColumn::of(ui::FieldRef(&cursor_->table(), f));
        c.caption = captions.isEmpty() ? QString() : captionOf(i, captionList);
        cols.push_back(c);
    }
    grid_->setSource(*cursor_, std::move(cols));
    grid_->setCurrentColumn(0);
}

// Returns true for a key dealt with here; false leaves it to the grid. Combinations with Ctrl or
// Alt go to the grid untouched, while Shift does not count.
bool TextSearchForm::gridKey(QKeyEvent* e)
{
    const bool plain = !(e->modifiers() & (Qt::ControlModifier | Qt::AltModifier));
    if (!plain)
        return false;
    switch (e->key()) {
    case Qt::Key_Escape:
        buttons()->pressCancel();
        return true;
    case Qt::Key_Return:
    case Qt::Key_Enter:
        // Both sides are trimmed and in lower case: after a search for "jan", Enter on "Jan "
        // confirms, while "jans" searches again.
        if (allowSearch && text::lower(text::trim(text_)) != lastSearch_)
            makeQuery();
        else
            buttons()->pressOk();
        return true;
    case Qt::Key_Backspace:
        if (allowSearch && !text_.isEmpty()) {
            text_.chop(1);
            showText();
        }
        return true;
    case Qt::Key_PageDown:
        if (allowSearch && !text_.isEmpty())
            makeQuery();
        return false; // the grid pages down as well
    default:
        break;
    }
    const QString typed = e->text();
    // The range runs from the blank to the small z; other characters, such as accented letters,
    // are left to the grid.
    if (typed.size() == 1 && typed.at(0).unicode() >= 32 && typed.at(0).unicode() <= 122) {
        if (allowSearch) {
            text_ += typed;
            showText();
        }
        return true; // the rows stay until Enter or Page Down
    }
    return false;
}

void TextSearchForm::accept()
{
    // Set first, so that an empty result, a record not found or an unknown return field all end as
    // the empty text.
    result = Value(QString());
    if (cursor_ && !cursor_->eof()) {
        const data::Record& row = cursor_->current();
        const int recnoField = cursor_->table().fieldCount() - 1; // the base table's record number
        const qint64 recno = row.value(recnoField).number().toInt();
        if (returnRecord_) {
            // The whole row comes from the base table itself, found again by its record number;
            // the result is set only when that succeeds.
            auto& base = session_->select(*table_);
            if (base.goTo(recno)) {
                keepChosenRecord(base.current());
                result = Value(static_cast<long long>(recno));
            }
        } else {
            const int f = cursor_->table().fieldIndex(returnField);
            if (f >= 0)
                result = row.value(f);
        }
        if (!groupField.isEmpty()) {
            const int g = cursor_->table().fieldIndex(groupField);
            // The group goes into the application's state and not into the result, whichever way
            // the row is returned.
            if (g >= 0)
                session::app().groep = text::trimRight(row.value(g).text());
        }
    }
    requestClose();
}

void TextSearchForm::cancel()
{
    result = Value(QString());
    requestClose();
}

} // namespace orv::controls
