/*
 * Builds the row for a postal code and its town, with closures that work together through one
 * shared Parts object. Validating a code sets invalidInput; a changed code brings its first town
 * and refreshes both town boxes. Which of the two is visible is computed from the code, the
 * options, the form state and that flag. The closures hold Parts by shared_ptr, because they run
 * long after postalCode has returned. The box pointers in it are filled when the factories run, so
 * they are null until the form is built.
 */
#include "controls/postcode.h"

#include "platform/base/text.h"
#include "platform/data/query.h"
#include "platform/ui/form.h"
#include "platform/ui/icons.h"
#include "routines/host.h"
#include "schema/codes.h"
#include "session/app.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPointer>
#include <QTimer>
#include <QToolButton>
#include <algorithm>

namespace orv::controls {

using schema::popx;

namespace {

// The box pointers do not own anything: each factory stores the address of the box it makes and
// then hands the box over to its caller.
struct Parts {
    PostalCodeOptions options;
    ui::TextBox* post = nullptr;
    ui::ComboBox* towns = nullptr;
    ui::TextBox* freeTown = nullptr;
    bool invalidInput = false; // the code is not in the table and was accepted all the same

    // Reads the bound value and not the text in the edit box. It is trimmed, so a field holding
    // only blanks counts as no code.
    [[nodiscard]] QString code() const { return post ? text::trim(post->binding().read().text()) : QString(); }
    [[nodiscard]] bool typingNewKey() const { return post && post->form().state() == ui::FormState::NewKey; }
    // True for a filled code outside the new-key state, when codes missing from the table are not
    // accepted. The free town box is not the plain opposite: while a new key is typed, both can be
    // hidden.
    [[nodiscard]] bool listShown() const
    {
        return !options.allowInvalidInput && !invalidInput && !code().isEmpty() && !typingNewKey();
    }
    void refreshTowns() const
    {
        if (towns)
            towns->refresh();
        if (freeTown)
            freeTown->refresh();
    }
};

// Without a database no code is known, so a filled one is refused unless the options accept
// invalid input.
bool known(const QString& code)
{
    session::App& app = session::app();
    if (!app.hasDatabase())
        return false;
    data::Query q(app.database());
    auto p = q.from(popx);
    q.where(p.col(popx.po_num) == Value(code)).select(p.col(popx.po_num));
    return q.run(QStringLiteral("postnr_check"))->rowCount() > 0;
}

// The towns of a postal code, by name.
std::unique_ptr<data::Cursor> townsOf(const QString& code)
{
    data::Query q(session::app().database());
    auto p = q.from(popx);
    q.where(p.col(popx.po_num) == Value(code)).select(p.col(popx.po_nam)).orderBy(p.col(popx.po_nam));
    return q.run(QStringLiteral("sql_postnnr"));
}

// A code that changed brings its first town, unless the town given is one of the code's.
void takeFirstTown(const Parts& p, const ui::FieldRef& town)
{
    const QString code = p.code();
    if (!town.valid() || code.isEmpty() || p.options.allowInvalidInput || !session::app().hasDatabase())
        return;
    // The town gets a binding of its own here, so this works whichever town box is visible. The
    // boxes show the result after the refresh that follows in the code's onChange.
    std::unique_ptr<ui::Binding> value = p.post->form().bind(town);
    const QString current = text::upper(text::trim(value->read().text()));
    auto rows = townsOf(code);
    QString first;
    // Towns are compared without regard to case or outer blanks. With the towns A and B, a given
    // "b " matches B and stays as it was, while "C" is replaced by A. A code without towns leaves
    // the town unchanged.
    for (rows->goTop(); !rows->eof(); rows->skip()) {
        const QString name = text::trim(rows->current().value(0).text());
        if (first.isEmpty())
            first = name;
        if (text::upper(name) == current)
            return;
    }
    if (!first.isEmpty())
        value->write(Value(first));
}

// Starts from the text in the edit box, not from the bound value, so a code that validation has
// just refused still reaches the lookup. An empty answer leaves the box and the focus as they are.
void lookUp(const std::shared_ptr<Parts>& p)
{
    const Value chosen
        = ui::FormRegistry::instance().openModal(QStringLiteral("serpnr"), {Value(p->post->edit()->text())});
    if (text::trim(chosen.text()).isEmpty())
        return;
    p->post->edit()->setText(text::trim(chosen.text()));
    p->post->form().focusNext();
}

// The town list and the town typed freely take the same room, so that the form around them stays as it is when
// a code with towns replaces one without.
int townWidth(const QWidget& box)
{
    // Thirty average characters, but at least 220 pixels: an average of 7 pixels gives 210 and so
    // 220, an average of 8 gives 240.
    return std::max(220, box.fontMetrics().averageCharWidth() * 30);
}

} // namespace

ui::layout::Node postalCode(ui::FieldRef code, ui::FieldRef town, PostalCodeOptions options)
{
    auto p = std::make_shared<Parts>();
    p->options = options;
    // Both town boxes are named from this, the free one with "2" added. Without a valid town field
    // they become "gemeente" and "gemeente2".
    const QString townName = town.valid() ? town.def().name : QStringLiteral("gemeente");

    auto post = ui::ControlSpec(ui::ControlSpec::Kind::Custom, code)
                    .factory([p, code](ui::FormWindow& form, QWidget* parent, const ui::ControlSpec& spec) {
                        auto box = std::make_unique<ui::TextBox>(form, spec.controlName(), form.bind(code), parent);
                        box->upperCase = true;
                        box->edit()->setMaxLength(5);
                        box->displayWidth = 6;
                        p->post = box.get();
                        return box;
                    })
                    .name(code.valid() ? code.def().name : QStringLiteral("post"))
                    .editWhen(options.editWhen)
                    .validate([p](const Value& v) -> Refusal {
                        // Cleared first, so that the flag of an earlier code does not outlive it.
                        // An empty code passes as well.
                        p->invalidInput = false;
                        const QString typed = text::trim(v.text());
                        if (typed.isEmpty() || known(typed))
                            return {};
                        if (p->options.allowInvalidInput) {
                            p->invalidInput = true;
                            return {};
                        }
                        if (routines::setting(QStringLiteral("ms_browse")).logical()) {
                            // Automatic browsing: the lookup opens at once.
                            QPointer<QWidget> box = p->post->edit();
                            // The zero timer lets the refusal return before the modal lookup opens
                            // from the event loop; opened directly, it would run inside the
                            // validation. With the edit box as context, the call is dropped when
                            // the box is destroyed first.
                            QTimer::singleShot(0, box, [p, box] {
                                if (box)
                                    lookUp(p);
                            });
                        }
                        return Refusal::because(QStringLiteral("Ongeldige invoer !"));
                    })
                    .lookup([p] { lookUp(p); })
                    .onChange([p, town] {
                        // The order matters: the town is written first, then the boxes are
                        // refreshed to show it, and the caller's function comes last so that it
                        // finds the new town in place.
                        takeFirstTown(*p, town);
                        p->refreshTowns();
                        if (p->options.onChange)
                            p->options.onChange();
                    });
    // Passed on only when given, because calling an empty std::function throws. The caller's
    // onChange is tested before each call for the same reason.
    if (options.editOnlyIf)
        post.editOnlyIf(options.editOnlyIf);

    auto dataButton = ui::layout::Widget([p](QWidget* parent) {
        auto* b = new QToolButton(parent);
        b->setIcon(ui::icon(QStringLiteral("form")));
        b->setToolTip(QStringLiteral("Postnummers"));
        // A click must not take the focus away from the code box, and the Tab key passes the
        // button by.
        b->setFocusPolicy(Qt::NoFocus);
        // Decided once, when the button is made: it stays hidden if the form it opens is not
        // registered at that moment.
        b->setVisible(ui::FormRegistry::instance().has(QStringLiteral("postnrs")));
        QObject::connect(b, &QToolButton::clicked, b,
                         [p] { ui::FormRegistry::instance().open(QStringLiteral("postnrs"), {Value(p->code())}); });
        return b;
    });

    auto towns = ui::ControlSpec(ui::ControlSpec::Kind::Custom, town)
                     .factory([p, town](ui::FormWindow& form, QWidget* parent, const ui::ControlSpec& spec) {
                         // The parameter is the shown code, or the empty string while the list is
                         // hidden, so a key still being typed is not used to fetch towns.
                         auto source = ui::RowSource::query(
                             [](const std::vector<Value>& params) { return townsOf(params.at(0).text()); },
                             {[p] { return Value(p->listShown() ? p->code() : QString()); }}, 0);
                         auto box = std::make_unique<ui::ComboBox>(form, spec.controlName(), form.bind(town), parent,
                                                                   std::move(source));
                         box->autoSearch = false;
                         box->combo()->setFixedWidth(townWidth(*box->combo()));
                         p->towns = box.get();
                         return box;
                     })
                     .name(townName)
                     .editWhen(options.editWhen)
                     .showOnlyIf([p] { return p->listShown(); })
                     .onChange([p] {
                         if (p->options.onChange)
                             p->options.onChange();
                     })
                     .onEnter([p] {
                         // Entering the list: the town chosen before stays when it is one of the code's towns
                         // beyond the first; otherwise the code's first town is chosen.
                         ui::ComboBox* c = p->towns;
                         // The rows must be fetched anew before the search below, so that the
                         // positions belong to the present code.
                         c->requery();
                         const auto& items = c->source().items();
                         const Value now = c->binding().read();
                         int at = -1;
                         for (size_t i = 0; i < items.size(); ++i)
                             if (text::trim(items[i].code.text()) == text::trim(now.text()))
                                 at = static_cast<int>(i);
                         // With the towns A, B and C, a present B gives 1 and is left alone. A
                         // gives 0 and an unknown town gives -1, and both select the first row. An
                         // empty list selects nothing.
                         if (at <= 0 && !items.empty())
                             c->combo()->setCurrentIndex(0);
                     });
    auto freeTown
        = ui::ControlSpec(ui::ControlSpec::Kind::Custom, town)
              .factory([p, town](ui::FormWindow& form, QWidget* parent, const ui::ControlSpec& spec) {
                  auto box = std::make_unique<ui::TextBox>(form, spec.controlName(), form.bind(town), parent);
                  box->edit()->setFixedWidth(townWidth(*box->edit()));
                  p->freeTown = box.get();
                  return box;
              })
              .name(townName + QLatin1Char('2'))
              .editWhen(options.editWhen)
              .onChange([p] {
                  if (p->options.onChange)
                      p->options.onChange();
              })
              .showOnlyIf([p] {
                  // Where invalid codes are not accepted, the box shows only for an empty code
                  // outside the new-key state, exactly where the town list is hidden for lack of a
                  // code.
                  return p->options.allowInvalidInput || p->invalidInput || (p->code().isEmpty() && !p->typingNewKey());
              });
    if (options.editOnlyIf) {
        towns.editOnlyIf(options.editOnlyIf);
        freeTown.editOnlyIf(options.editOnlyIf);
    }
    if (!options.dataButton)
        return ui::layout::Row {post, towns, freeTown};
    return ui::layout::Row {post, dataButton, towns, freeTown};
}

} // namespace orv::controls
