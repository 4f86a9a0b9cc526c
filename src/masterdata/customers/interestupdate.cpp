/*
 * Changes the interest flags of many customers at once, through two windows that share
 * setInterest(). InterestSwitchForm collects one string to switch on and one to switch off and
 * applies both to the whole customer file. InterestListsForm splits the customers into those with
 * and those without one chosen interest, moves them between two lists in memory and writes the
 * moved ones on save; its state goes from Choosing to Working and back. Both lock a record around
 * its write. The last two functions add the windows to the customer form's actions when the
 * interests setting is on.
 */
#include "masterdata/customers/interestupdate.h"

#include "framework/actionmenu.h"
#include "masterdata/customers/customerform.h"
#include "masterdata/customers/interests.h"
#include "masterdata/customers/lists.h"
#include "platform/base/error.h"
#include "platform/base/text.h"
#include "platform/data/cursor.h"
#include "platform/data/session.h"
#include "platform/data/workarea.h"
#include "platform/ui/grid.h"
#include "platform/ui/messages.h"
#include "schema/codes.h"
#include "schema/customers.h"
#include "session/app.h"
#include "session/codelists.h"
#include "session/sysvar.h"

#include <QKeyEvent>
#include <QTableView>

namespace orv::masterdata::customers {

using namespace ui::layout;
using schema::klpx;

namespace {

// A control whose value is a member of its form.
template <class T> class MemberBinding final : public ui::Binding {
public:
    // Keeps a pointer to the member, so the form has to outlive the control.
    explicit MemberBinding(T& target) : target_(&target) { }
    [[nodiscard]] Value read() const override { return Value(*target_); }
    void write(const Value& v) override
    {
        if constexpr (std::is_same_v<T, int>)
            *target_ = static_cast<int>(v.number().toInt());
        else
            *target_ = text::trim(v.text());
    }

private:
    T* target_;
};

// Makes a combo on a form member instead of a table field: the spec starts with an empty field and
// no items, and the factory puts in a ComboBox with a MemberBinding. The target is captured by
// reference and must live as long as the form.
template <class T>
ui::ControlSpec memberCombo(const QString& name, T& target, std::function<std::vector<ui::ComboBox::Item>()> items)
{
    return ui::combo(ui::FieldRef {}, std::vector<ui::ComboBox::Item> {})
        .name(name)
        .allowEmpty()
        .factory([&target, items](ui::FormWindow& f, QWidget* parent, const ui::ControlSpec& spec) {
            return std::make_unique<ui::ComboBox>(f, spec.controlName(), std::make_unique<MemberBinding<T>>(target),
                                                  parent, ui::RowSource::array(items));
        });
}

// An arrow key in a list moves its current customer to the other list.
class ArrowKey : public QObject {
public:
    ArrowKey(QObject* parent, int key, std::function<void()> act) : QObject(parent), key_(key), act_(std::move(act)) { }

protected:
    bool eventFilter(QObject* watched, QEvent* e) override
    {
        // Returning true swallows the key, so the list does not also move its own cell cursor.
        // Modifiers are not looked at, and a held key repeats the action.
        if (e->type() == QEvent::KeyPress && static_cast<QKeyEvent*>(e)->key() == key_) {
            act_();
            return true;
        }
        return QObject::eventFilter(watched, e);
    }

private:
    int key_;
    std::function<void()> act_;
};

} // namespace

// Positions count from 1 here, while the string counts from 0; a position below 1 changes nothing.
// A short string is padded with blanks first: switching position 3 on in "1" gives "1  " and then
// "1 1".
QString setInterest(QString flags, int position, bool on)
{
    if (position < 1)
        return flags;
    if (flags.size() < position)
        flags = flags.leftJustified(position, QLatin1Char(' '));
    flags[position - 1] = on ? QLatin1Char('1') : QLatin1Char('0');
    return flags;
}

// Only a "1" in on or off acts; other characters leave the flag alone. off is applied last and
// wins where both name a position: "001" with on "110" and off "010" becomes "111" and then "101".
QString switchInterests(QString flags, const QString& on, const QString& off)
{
    for (int i = 0; i < on.size(); ++i)
        if (on[i] == QLatin1Char('1'))
            flags = setInterest(flags, i + 1, true);
    for (int i = 0; i < off.size(); ++i)
        if (off[i] == QLatin1Char('1'))
            flags = setInterest(flags, i + 1, false);
    return flags;
}

void switchInterestsOfAll(data::DataSession& s, const QString& on, const QString& off)
{
    auto& a = s.select(klpx);
    a.setBuffering(data::Buffering::None);
    a.setOrder(-1);
    for (a.goTop(); !a.eof(); a.skip()) {
        // The first customer that cannot be locked ends the run with an error, which
        // InterestSwitchForm::accept() shows. Switching twice gives the same flags, so a new run
        // with the same strings does not disturb customers already done.
        if (!a.tryLock())
            throw Error(ErrorKind::Locked, QStringLiteral("Record wordt gewijzigd door een andere gebruiker !"));
        a.setValue(klpx.kl_intresses.index, Value(switchInterests(a[klpx.kl_intresses], on, off)));
        a.unlock();
    }
}

// ---------------------------------------------------------------- kivintressesupd

InterestSwitchForm::InterestSwitchForm() : FormWindow(QStringLiteral("kivintressesupd"))
{
    setCaption(QStringLiteral("Aanpassen interessecodes"));
    // The reference goes through to the member itself, so the button edits intressesOn or
    // intressesOff directly. The name set here replaces the one from interestButton() and keeps
    // the two buttons apart.
    auto button = [](QString& flags, const char* name) {
        return interestButton([&flags]() -> std::optional<QString> { return flags; },
                              [&flags](const QString& chosen) { flags = chosen; })
            .name(QString::fromLatin1(name))
            .editWhen(ui::EditWhen::Always);
    };
    build(Column {
        ui::label(QStringLiteral("Hiermee kan je interessecodes aanpassen voor het VOLLEDIGE klantenbestand")),
        Form {
            {"Selecteer de interesses die je wenst aan te zetten", button(intressesOn, "btnAan")},
            {"Selecteer de interesses die je wenst af te zetten", button(intressesOff, "btnAf")},
        },
        Buttons(
            {{QStringLiteral("OK"), [this] { accept(); }}, {QStringLiteral("Annuleren"), [this] { requestClose(); }}}),
    });
}

// On an error it returns false and leaves the window open with both strings kept, so OK can be
// pressed again.
bool InterestSwitchForm::accept()
{
    try {
        data::DataSession s(session::app().databasePtr());
        switchInterestsOfAll(s, intressesOn, intressesOff);
    } catch (const Error& e) {
        ui::showMessage(e.message(), ui::MessageType::Warning);
        return false;
    }
    requestClose();
    return true;
}

// ---------------------------------------------------------------- kivintressesupdate

InterestListsForm::InterestListsForm() : FormWindow(QStringLiteral("kivintressesupdate"))
{
    setCaption(QStringLiteral("IntressesUpdate"));
    // The item's value is the label's index plus 1, the position setInterest() expects: the label
    // at index 4 stores 5. select() and save() take a value below 1 as no choice.
    auto interests = [] {
        std::vector<ui::ComboBox::Item> items;
        const QStringList& labels = session::app().interests;
        for (int i = 0; i < std::min<int>(static_cast<int>(labels.size()), session::App::interestCount); ++i)
            if (!labels[i].trimmed().isEmpty())
                items.push_back({labels[i].trimmed(), Value(Decimal(i + 1))});
        return items;
    };
    auto agents = [] {
        data::DataSession s(session::app().databasePtr());
        return readItems(s, schema::agpx, schema::agpx.ag_naam, schema::agpx.ag_cod, false);
    };
    auto statuses = [] {
        std::vector<ui::ComboBox::Item> items;
        for (const auto& row : session::lists().tklstatus.rows())
            items.push_back({row.text, Value(row.code)});
        return items;
    };
    // The grid exists only once the widget is built, so the caller passes the address of its
    // member to be filled then; show() and move() test that member for null.
    auto list = [](ui::Grid** out, const char* name, const char* tip, int key, std::function<void()> act) {
        return Widget([out, name, tip, key, act](QWidget* parent) {
            auto* g = new ui::Grid(parent);
            g->setObjectName(QString::fromLatin1(name));
            g->setToolTip(QString::fromUtf8(tip));
            g->rowsHint = 12;
            g->view()->installEventFilter(new ArrowKey(g, key, act));
            *out = g;
            return g;
        });
    };
    build(Column {
        Row {Form {
                 {"Interesse",
                  memberCombo(QStringLiteral("cbxInteresses"), sel_interesse, interests)
                      .editWhen(ui::EditWhen::Choosing)},
                 {"Agent", memberCombo(QStringLiteral("cbxAgent"), sel_agent, agents).editWhen(ui::EditWhen::Choosing)},
                 {"Status",
                  memberCombo(QStringLiteral("cbxStatus"), sel_klant_status, statuses)
                      .editWhen(ui::EditWhen::Choosing)}},
             Column {ui::button(QStringLiteral("Selecteer"), [this] { select(); })
                         .name(QStringLiteral("btnSelecteer"))
                         .editWhen(ui::EditWhen::Choosing),
                     Stretch()},
             Stretch()},
        Row {Group {QStringLiteral("Geselecteerde klanten"),
                    list(&gridWith_, "grdGeselecteerd",
                         "Druk op de pijl naar links om de klant uit de interesse te verwijderen", Qt::Key_Left,
                         [this] { remove(); })},
             Column {Stretch(),
                     ui::button(QStringLiteral("<<"), [this] { remove(); })
                         .name(QStringLiteral("btnUit"))
                         .editWhen(ui::EditWhen::Working),
                     ui::button(QStringLiteral(">>"), [this] { add(); })
                         .name(QStringLiteral("btnIn"))
                         .editWhen(ui::EditWhen::Working),
                     Stretch()},
             Group {QStringLiteral("Niet geselecteerde klanten"),
                    list(&gridWithout_, "grdNietGeselecteerd",
                         "Druk op de pijl naar rechts om de klant aan deze intreesse toe te voegen", Qt::Key_Right,
                         [this] { add(); })}},
        Row {Stretch(),
             ui::button(QStringLiteral("Bewaren"), [this] { save(); })
                 .name(QStringLiteral("btnBewaren"))
                 .editWhen(ui::EditWhen::Working),
             ui::button(QStringLiteral("Annuleren"), [this] { cancel(); })
                 .name(QStringLiteral("btnAnnuleren"))
                 .editWhen(ui::EditWhen::Working)},
    });
}

InterestListsForm::~InterestListsForm() = default;

bool InterestListsForm::init()
{
    session_ = std::make_unique<data::DataSession>(session::app().databasePtr());
    backToChoice();
    return true;
}

// Empties both lists and rebuilds the grids before the state goes to Choosing. The chosen
// interest, agent and status are not reset here, so a next selection can start from them.
void InterestListsForm::backToChoice()
{
    with_.clear();
    without_.clear();
    show();
    setState(ui::FormState::Choosing);
    refreshControls();
    if (ui::Control* c = control(QStringLiteral("cbxInteresses")))
        focusControl(c);
}

void InterestListsForm::select()
{
    if (sel_interesse < 1)
        return;
    ui::notice(QStringLiteral("Even geduld, klanten worden geselecteerd ..."));
    with_.clear();
    without_.clear();
    auto& a = session_->select(klpx);
    for (a.goTop(); !a.eof(); a.skip()) {
        const data::Record& r = a.current();
        if (!sel_agent.isEmpty() && text::trim(r[klpx.kl_agt]) != sel_agent)
            continue;
        if (!sel_klant_status.isEmpty() && text::trim(r[klpx.kl_klstatus]) != sel_klant_status)
            continue;
        const QString flags = r[klpx.kl_intresses];
        // update starts as false, and save() writes only the entries that move() has marked.
        Entry e {text::trim(r[klpx.kl_cod]), text::trim(r[klpx.kl_nam]), text::trim(r[klpx.kl_wpl]), false};
        // A string too short for the position counts as without the interest: position 3 in "10"
        // fails the length test, and the character is not read.
        const bool has = sel_interesse <= flags.size() && flags[sel_interesse - 1] == QLatin1Char('1');
        (has ? with_ : without_).push_back(e);
    }
    ui::notice(QString());
    show();
    setState(ui::FormState::Working);
    refreshControls();
}

// Sorts both lists and builds a fresh cursor for each; it has to run after a change to the
// vectors, or the grids keep the old rows.
void InterestListsForm::show()
{
    auto fill
        = [](std::vector<Entry>& entries, std::unique_ptr<data::Cursor>& cursor, ui::Grid* grid, const char* name) {
              std::stable_sort(entries.begin(), entries.end(),
                               [](const Entry& a, const Entry& b) { return text::comparePadded(a.name, b.name) < 0; });
              auto def = std::make_unique<data::CursorDef>(QString::fromLatin1(name));
              def->add(QStringLiteral("kl_nam"), data::FieldType::Char, klpx.kl_nam.def().width);
              def->add(QStringLiteral("kl_wpl"), data::FieldType::Char, klpx.kl_wpl.def().width);
              def->add(QStringLiteral("kl_cod"), data::FieldType::Char, 6);
              const int row = grid && grid->area() ? grid->currentRow() : 0;
              auto next = std::make_unique<data::Cursor>(std::move(def), QString::fromLatin1(name));
              for (const Entry& e : entries) {
                  next->append();
                  next->setValue(QStringLiteral("kl_nam"), Value(e.name));
                  next->setValue(QStringLiteral("kl_wpl"), Value(e.town));
                  next->setValue(QStringLiteral("kl_cod"), Value(e.code));
              }
              next->commit();
              next->goTop();
              // currentRow() counts from 0 and goTo() from 1. When the last of five rows has left,
              // row is 4, and the minimum of 5 and 4 puts the cursor on the new last row.
              if (row > 0)
                  next->goTo(std::min<qint64>(row + 1, static_cast<qint64>(entries.size())));
              if (grid) {
                  const auto& t = next->table();
                  grid->setSource(
                      *next,
                      {ui::GridColumn::of(ui::FieldRef(&t, 0)).withCaption(QStringLiteral("Klant")).withWidth(26),
                       ui::GridColumn::of(ui::FieldRef(&t, 1)).withCaption(QStringLiteral("Gemeente")).withWidth(16)});
                  grid->setMinimumWidth(grid->sizeHint().width());
              }
              // The old cursor is released here, after the grid has been given the new one;
              // earlier, the grid would still have a destroyed cursor as its source.
              cursor = std::move(next);
          };
    fill(with_, cursorWith_, gridWith_, "sqlInteressesKlantenGeselecteerd");
    fill(without_, cursorWithout_, gridWithout_, "sqlInteressesKlantenNietGeselecteerd");
}

void InterestListsForm::move(std::vector<Entry>& from, ui::Grid* fromGrid, std::vector<Entry>& to)
{
    if (state() != ui::FormState::Working || !fromGrid || !fromGrid->area() || fromGrid->area()->eof())
        return;
    // The code is in the cursor but not among the grid's columns; it links the current row to its
    // entry in the vector.
    const QString code = fromGrid->area()->current().value(QStringLiteral("kl_cod")).text().trimmed();
    auto it = std::find_if(from.begin(), from.end(), [&code](const Entry& e) { return e.code == code; });
    if (it == from.end())
        return;
    Entry e = *it;
    // The mark stays when a customer is moved back; save() then writes the flag for the list it
    // ends in, which is where it began.
    e.update = true;
    from.erase(it);
    to.push_back(e);
    show();
    // Focus stays on the list the customer left, so the same arrow key can move the next one.
    fromGrid->setFocus();
}

void InterestListsForm::add()
{
    move(without_, gridWithout_, with_);
}

void InterestListsForm::remove()
{
    move(with_, gridWith_, without_);
}

void InterestListsForm::save()
{
    if (state() != ui::FormState::Working || sel_interesse < 1)
        return;
    ui::notice(QStringLiteral("Even geduld, klanten worden aangepast ..."));
    QStringList skipped;
    auto& a = session_->select(klpx);
    a.setBuffering(data::Buffering::None);
    a.setOrder(klpx.code);
    for (const auto* list : {&with_, &without_})
        for (const Entry& e : *list) {
            if (!e.update || !a.seek(e.code, true))
                continue;
            // A locked customer is noted and passed over, so one record in use does not stop the
            // others as it does in switchInterestsOfAll().
            if (!a.tryLock()) {
                skipped << e.code;
                continue;
            }
            // The flags are read from the record again and not kept from select(), and just this
            // one position is changed; being in with_ decides whether it goes on or off.
            a.setValue(klpx.kl_intresses.index,
                       Value(setInterest(a[klpx.kl_intresses], sel_interesse, list == &with_)));
            a.unlock();
        }
    ui::notice(QString());
    if (!skipped.isEmpty())
        ui::showMessage(QStringLiteral("Record wordt gewijzigd door een andere gebruiker !\n")
                            + skipped.join(QLatin1Char('\n')),
                        ui::MessageType::Information);
    backToChoice();
}

// Moves have touched only the lists in memory, so emptying them is enough to undo them.
void InterestListsForm::cancel()
{
    backToChoice();
}

void addInterestSwitchAction(CustomerForm& form)
{
    if (!session::sysvar()[session::sv.interesses])
        return;
    form.actions().add(
        QStringLiteral("Aanpassen Intressecodes"),
        [&form] {
            ui::FormRegistry::instance().openModal(QStringLiteral("kivintressesupd"));
            // The window may have changed the customer on show, so the form goes to its code again
            // once the window is closed; without a code there is nothing to return to.
            const QString code = form.code();
            if (!code.isEmpty())
                form.goTo(code);
        },
        [&form] { return form.state() != ui::FormState::Browse; });
}

void addInterestListsAction(CustomerForm& form)
{
    if (!session::sysvar()[session::sv.interesses])
        return;
    form.actions().add(
        QStringLiteral("Interesses aanpassen"),
        [] { ui::FormRegistry::instance().openModal(QStringLiteral("kivintressesupdate")); },
        [&form] { return form.state() != ui::FormState::Browse; });
}

} // namespace orv::masterdata::customers
