/*
 * Runs a modal list of letter texts over one table that stays open for as long as the dialog
 * lives. The constructor only lays out the controls; init opens the table, and until then area_ is
 * null, which the bindings and most methods test for. The table's current row is the shared state:
 * the list moves it, the edit boxes read and write it, and accept takes the text from it. After a
 * change to the rows, requery rebuilds the list and puts the row back by its code.
 */
#include "controls/letters.h"

#include "framework/properties.h"
#include "platform/base/text.h"
#include "platform/ui/choices.h"
#include "platform/ui/icons.h"
#include "platform/ui/messages.h"
#include "schema/letters.h"
#include "session/app.h"

#include <QHBoxLayout>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QToolButton>

namespace orv::controls {

using namespace ui::layout;
using schema::f_brief;

// The list shows br_oms but holds br_cod, so leaving the description box calls requery to bring a
// changed description into the list. The code passed along keeps the same row current.
LetterTexts::LetterTexts() : Dialog(QStringLiteral("brieven"))
{
    setCaption(QStringLiteral("Standaard brieven"));
    build(Column {
        Row {
            ui::listBox(f_brief.br_cod, ui::RowSource::values({}), 14).name(QStringLiteral("Namen")).into(&names_),
            Column {
                Form {{"Omschrijving",
                       ui::text(f_brief.br_oms)
                           .name(QStringLiteral("Naam"))
                           .editWhen(ui::EditWhen::Always)
                           .onLeave([this] { requery(currentCode()); })}},
                ui::memo(f_brief.br_brief, 14).name(QStringLiteral("Brief")).editWhen(ui::EditWhen::Always),
            },
        },
        Widget([this](QWidget* p) {
            auto* row = new QWidget(p);
            auto* l = new QHBoxLayout(row);
            l->setContentsMargins(0, 0, 0, 0);
            auto tool = [&](const char* icon, const char* tip, std::function<void()> run) {
                auto* b = new QToolButton(row);
                b->setIcon(ui::icon(QString::fromLatin1(icon)));
                b->setToolTip(QString::fromUtf8(tip));
                b->setObjectName(QString::fromLatin1(icon));
                b->setFocusPolicy(Qt::NoFocus); // the mouse only: the keys are Ctrl+Del and Ctrl+PgUp
                // Since the button takes no focus, a click leaves the cursor in the edit box and
                // its leave handler does not run. The command therefore goes ahead only after
                // writebuffer has answered true; the same holds for "Overnemen" below.
                QObject::connect(b, &QToolButton::clicked, b, [this, run = std::move(run)] {
                    if (writebuffer())
                        run();
                });
                l->addWidget(b);
            };
            tool("delete", "Schrap deze brief (CTRL - DEL)", [this] { lineDelete(); });
            tool("new", "Nieuw brief toevoegen (CTRL - PgUp)", [this] { lineNew(); });
            auto* commands = new ui::CommandGroup({QStringLiteral("&Overnemen"), QStringLiteral("&Annuleren")}, row);
            for (int i = 0; i < 2; ++i)
                commands->button(i)->setFocusPolicy(Qt::NoFocus);
            QObject::connect(commands->button(0), &QPushButton::clicked, row, [this] {
                if (writebuffer())
                    accept();
            });
            QObject::connect(commands->button(1), &QPushButton::clicked, row, [this] { cancel(); });
            l->addWidget(commands, 1);
            return row;
        }),
    });
    // Commits on every row change, so that arrow keys move the table as a click does and the boxes
    // follow at once. While requery refills the list choosing_ is set, and the row changes this
    // causes are not taken for a choice of the user.
    QObject::connect(names_->list(), &QListWidget::currentRowChanged, names_->list(), [this](int) {
        if (!choosing_)
            names_->commit();
    });
}

LetterTexts::~LetterTexts() = default;

// Returning false stops the opening before a table is touched. The result is set to the empty text
// here, so cancelling without a choice hands back no text. The order on brcod has to be set before
// goTop, and lineNew relies on it too.
bool LetterTexts::init()
{
    if (!framework::mayOpen(name()))
        return false;
    session_ = std::make_unique<data::DataSession>(session::app().databasePtr());
    area_ = &session_->select(f_brief);
    area_->setOrder(f_brief.brcod);
    picked_.clear();
    result = Value(QString());
    area_->goTop();
    requery(currentCode());
    focusControl(names_);
    return true;
}

// The code field is bound to the position in the table, not to its content: reading gives the
// current code, and setting it seeks that row. The other fields of f_brief read and write the
// current row directly. A field of another table goes to the base class.
std::unique_ptr<ui::Binding> LetterTexts::bind(const ui::FieldRef& field)
{
    if (field.table != &f_brief)
        return Dialog::bind(field);
    const int which = field.index;
    if (which == f_brief.br_cod.index)
        return std::make_unique<ui::FunctionBinding>([this] { return Value(currentCode()); },
                                                     [this](const Value& v) {
                                                         // Setting the code the table already stands on does
                                                         // nothing, which saves a seek and a refresh of the
                                                         // boxes.
                                                         if (!area_ || v.text() == currentCode())
                                                             return;
                                                         area_->seek(v.text(), true);
                                                         refreshControls();
                                                     });
    // The functions look at area_ at each call and not when they are made. Before init, or with no
    // row, reading before the table is open gives the field's blank value, and writing at the end
    // of the table is dropped.
    return std::make_unique<ui::FunctionBinding>(
        [this, which]() -> Value { return area_ ? area_->value(which) : f_brief.field(which).blank(); },
        [this, which](const Value& v) {
            if (area_ && !area_->eof())
                area_->setValue(which, v);
        },
        &f_brief.field(which));
}

QString LetterTexts::currentCode() const
{
    return area_ && !area_->eof() ? area_->current()[f_brief.br_cod] : QString();
}

void LetterTexts::requery(const QString& code)
{
    if (!area_)
        return;
    std::vector<ui::RowSource::Item> items;
    {
        // The walk moves the table's position; keep puts it back at the end of the block, before
        // the seek below chooses the row.
        data::SavedState keep(*area_);
        for (area_->goTop(); !area_->eof(); area_->skip())
            items.push_back({area_->current()[f_brief.br_oms], Value(area_->current()[f_brief.br_cod])});
    }
    names_->source() = ui::RowSource::values(std::move(items));
    if (code.isEmpty() || !area_->seek(code, true))
        area_->goTop();
    // Refilling can change the list's current row. Without the flag the handler from the
    // constructor would commit that passing row and move the table away from the one just sought.
    choosing_ = true;
    names_->requeryList();
    choosing_ = false;
    refreshControls();
}

// The new code depends on the order on brcod: the bottom row holds the highest code. With "000040"
// there the new one is 60, padded to "000060"; an empty table gives "000020". The zeros keep the
// order by text equal to the order by number.
void LetterTexts::lineNew()
{
    if (!writebuffer())
        return;
    int highest = 0;
    {
        data::SavedState keep(*area_);
        area_->goBottom();
        if (!area_->eof())
            highest = area_->current()[f_brief.br_cod].trimmed().toInt();
    }
    const QString code = QString::number(highest + 20).rightJustified(6, QLatin1Char('0'));
    data::Record r(f_brief);
    r.set(f_brief.br_cod, code);
    area_->appendRecord(r);
    // The record is appended first, because requery finds the new row by its code; only then does
    // the cursor go to its description.
    requery(code);
    focusControl(control(QStringLiteral("Naam")));
}

void LetterTexts::lineDelete()
{
    if (!area_ || area_->eof())
        return;
    QString question = session::app().tr(QStringLiteral("_SYSTEEM.Wilt u zeker dit record schrappen"), QString());
    if (question.isEmpty())
        question = QStringLiteral("Wilt u zeker deze detaillijn schrappen");
    if (ui::showMessage(question, ui::MessageType::YesNo) != ui::AnswerYes)
        return;
    // The row to stand on afterwards is worked out before the removal: the following one, or the
    // one before it when the last row goes. If that code is not found, requery falls back to the
    // top row.
    QString next;
    {
        data::SavedState keep(*area_);
        area_->skip(1);
        if (area_->eof())
            area_->skip(-2);
        next = currentCode();
    }
    area_->remove();
    requery(next);
}

// Without a current row picked_ still holds the empty text from init, so the form closes with an
// empty result.
void LetterTexts::accept()
{
    if (area_ && !area_->eof())
        picked_ = area_->current()[f_brief.br_brief];
    result = Value(picked_);
    requestClose();
}

ui::NavState LetterTexts::navState() const
{
    ui::NavState s;
    ui::setLineFlags(s, this);
    s.set(ui::NavAction::Exit, true);
    return s;
}

void LetterTexts::perform(ui::NavAction action)
{
    if (action == ui::NavAction::Exit)
        cancel();
    else
        ui::performLine(this, action);
}

bool LetterTexts::handleKey(int key, Qt::KeyboardModifiers mods)
{
    // The keypad flag is masked out, so PgUp and Del on the numeric keypad work with Ctrl as well.
    const auto m = mods & ~Qt::KeypadModifier;
    if (m == Qt::ControlModifier && key == Qt::Key_PageUp) {
        lineNew();
        return true;
    }
    if (m == Qt::ControlModifier && key == Qt::Key_Delete) {
        lineDelete();
        return true;
    }
    if (m == Qt::NoModifier && key == Qt::Key_Escape) {
        cancel();
        return true;
    }
    return Dialog::handleKey(key, mods);
}

QString pickLetterText()
{
    return ui::FormRegistry::instance().openModal(QStringLiteral("brieven")).text();
}

} // namespace orv::controls
