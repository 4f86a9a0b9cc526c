/*
 * Shows the stock figures of one article beside editable copies of them and hands the changed ones
 * to correctStock. The flag chosen_ splits the work in two phases: while it is false the group and
 * article boxes take input, once it is true the boxes for the new figures do. articleChosen()
 * moves the form on to the second phase and accept() brings it back to the first. The boxes show
 * what sel and article hold, so code that changes these calls refreshControls() afterwards.
 */
#include "stock/correction.h"

#include "framework/keyinput.h"
#include "platform/base/text.h"
#include "platform/ui/layout.h"
#include "platform/ui/messages.h"
#include "routines/scoped.h"
#include "schema/articles.h"
#include "session/app.h"
#include "session/sysvar.h"
#include "stock/fields.h"
#include "stock/warehouse.h"

#include <QLabel>

namespace orv::stock {

using namespace ui::layout;
using namespace orv::schema;

namespace {

const ScreenFields& f = screenFields();

} // namespace

CorrectionForm::CorrectionForm() : Dialog(QStringLiteral("vrrupd")), sel(screenFields())
{
    session_ = std::make_unique<data::DataSession>(session::app().databasePtr());
    setCaption(QStringLiteral("Aanpassen voorraad"));
    // Both conditions read chosen_ through `this` each time they are asked, so flipping the flag
    // and refreshing the controls swaps which boxes take input.
    auto choosing = [this] { return !chosen_; };
    auto working = [this] { return chosen_; };
    auto now = [](ui::FieldRef field, const char* name) {
        return ui::number(field).readOnly().name(QString::fromLatin1(name));
    };
    // The headings stand over their column of boxes.
    auto column = [](ui::Control& c) {
        c.widget()->setMinimumWidth(150);
        if (auto* l = qobject_cast<QLabel*>(c.widget()))
            l->setAlignment(Qt::AlignCenter);
    };
    // EditWhen::Always lifts the limit of the form's state; editOnlyIf then narrows it to the
    // phase in which an article is chosen.
    auto typed = [working](ui::FieldRef field, const char* name) {
        return ui::number(field).editWhen(ui::EditWhen::Always).editOnlyIf(working).name(QString::fromLatin1(name));
    };
    build(Column {
        Form {{"Artikel",
               Row {ui::combo(f.groep, groupList())
                        .allowEmpty()
                        .configure(wide(24))
                        .editWhen(ui::EditWhen::Always)
                        .editOnlyIf(choosing)
                        .name(QStringLiteral("groep")),
                    framework::keyBox(f_arpx.ar_cod, f_arpx.arcod, *session_, article)
                        .lookup(QStringLiteral("serart"))
                        .filterForm(QStringLiteral("filtart"))
                        .with([this](framework::KeyInput& k) {
                            k.upperCase = true;
                            k.tableGroep = [this] { return text::trim(sel[f.groep]); };
                            k.setGroep = [this](const QString& g) {
                                sel.set(f.groep, g);
                                refreshControls();
                            };
                            k.retGroep = true;
                            k.allowInvalidInput = true; // an unknown code is taken as typed
                        })
                        .editOnlyIf(choosing)
                        .onChange([this] { articleChosen(); })
                        .name(QStringLiteral("artikel"))}}},
        Group(QStringLiteral("Voorraadsituatie"),
              Form {{"",
                     Row {ui::label(QStringLiteral("Nu")).configure(column),
                          ui::label(QStringLiteral("Nieuw")).configure(column)}},
                    {"Voorraad", Row {now(f.vor, "vor"), typed(f.nvor, "nvor")}},
                    {"Klantenbestelling", Row {now(f.ibo, "ibo"), typed(f.nibo, "nibo")}},
                    {"Lev. bestelling", Row {now(f.ilb, "ilb"), typed(f.nilb, "nilb")}}}),
        okCancel(false),
    });
}

CorrectionForm::~CorrectionForm() = default;

std::unique_ptr<ui::Binding> CorrectionForm::bind(const ui::FieldRef& field)
{
    // There is one ScreenFields object, so comparing addresses is enough to tell a screen field,
    // held in sel, from a table field, left to Dialog.
    if (field.table == &screenFields())
        return bindTo(sel, field);
    return Dialog::bind(field);
}

bool CorrectionForm::init()
{
    focusControl(control(QStringLiteral("groep")));
    return true;
}

void CorrectionForm::articleChosen()
{
    // Only trailing blanks go: a code may begin with one.
    const QString group = text::trimRight(sel[f.groep]);
    const QString code = text::trimRight(article);
    routines::PrivateArea articles(*session_, f_arpx);
    articles->setOrder(f_arpx.arcod.index);
    // With an empty or unknown code the form stays in the choosing phase: nothing is loaded and
    // the new figures stay closed.
    if (code.isEmpty() || !articles->seek(warehouseKey(group, code), true))
        return;
    const data::Record& a = articles->current();
    // accept() corrects the article kept here, not what the group and article boxes hold by then.
    group_ = group;
    code_ = code;
    // Both boxes of a pair start with the same figure, which is what lets accept() recognise an
    // untouched one.
    for (auto [nu, nieuw, field] :
         {std::tuple {f.vor, f.nvor, f_arpx.ar_vor}, std::tuple {f.ibo, f.nibo, f_arpx.ar_ibo},
          std::tuple {f.ilb, f.nilb, f_arpx.ar_ilb}}) {
        sel.set(nu, a[field]);
        sel.set(nieuw, a[field]);
    }
    chosen_ = true;
    refreshControls(); // the focus goes on to the new book stock, the first box that now takes input
}

void CorrectionForm::accept()
{
    // OK without an article found does nothing and leaves the form open.
    if (!chosen_)
        return;
    // Only a value the user changed is written: a booking made meanwhile elsewhere stays.
    auto changed = [this](const data::NumField& nu, const data::NumField& nieuw) -> std::optional<Decimal> {
        // The result is the new figure, not the difference: 12 in stock with 15 typed gives 15,
        // while 4 reserved left at 4 gives nullopt. Typing the old figure again also counts as
        // unchanged.
        const Decimal typed = sel[nieuw];
        return typed != Decimal(sel[nu]) ? std::optional(typed) : std::nullopt;
    };
    Correction c;
    c.group = group_;
    c.code = code_;
    c.stock = changed(f.vor, f.nvor);
    c.reserved = changed(f.ibo, f.nibo);
    c.ordered = changed(f.ilb, f.nilb);
    routines::StockSettings settings;
    settings.updvoor = session::sysvar()[session::sv.updvoor];
    settings.user = session::app().user;
    // The stock routine puts its questions through the callback, so it needs no widgets of its
    // own.
    const CorrectionResult r
        = correctStock(*session_, settings, c, [](const QString& question) { return ui::ask(question); });
    if (!r.skipped.isEmpty())
        ui::showMessage(QStringLiteral("Artikel %1 is in gebruik en werd niet aangepast").arg(text::trim(r.skipped)),
                        ui::MessageType::Warning);
    // The form starts over after a skipped article too, which must then be chosen again. The group
    // in sel is left standing, ready for another article of the same group.
    chosen_ = false;
    group_.clear();
    code_.clear();
    article.clear();
    for (auto field : {f.vor, f.ibo, f.ilb, f.nvor, f.nibo, f.nilb})
        sel.set(field, Decimal());
    // The refresh goes before the focus: the group box takes input again only now that chosen_ is
    // false.
    refreshControls();
    focusControl(control(QStringLiteral("groep")));
}

} // namespace orv::stock
