/*
 * Builds a data-entry form for one code table from a Def and adds checks around creating and
 * deleting a code. buildForm has to run after construction: it lays out the key and the fields,
 * then wraps the key input's validator so that confirmNewKey comes first. keyHeld serves both
 * kinds of key: confirmNewKey uses it to notice an unknown code, drawKey to step over taken
 * numbers. mayDelete guards deletion from both perform and beforeDelete.
 */
#include "masterdata/codeform.h"

#include "framework/keyinput.h"
#include "masterdata/codetables.h"
#include "platform/base/text.h"
#include "platform/ui/messages.h"
#include "session/app.h"

#include <QLayout>
#include <QLineEdit>
#include <QRegularExpressionValidator>

namespace orv::masterdata {

using namespace orv::ui::layout;

// Hides the fields while a typed key is entered: the form refreshes its details at every change of state.
class CodeForm::Veil : public framework::Detail {
public:
    explicit Veil(CodeForm& form) : form_(form) { }
    void requery(bool) override { }
    void store() override { }
    void deleteAll(bool) override { }
    void refresh() override
    {
        // The pointer is null until buildForm has found the widget, so an earlier refresh does
        // nothing.
        if (form_.fields_)
            form_.fields_->setVisible(form_.state() != ui::FormState::NewKey);
    }

private:
    CodeForm& form_;
};

// The base takes its arguments from the parameter, because def_ is not constructed until the base
// is. A drawn key switches on editing of a copy even when recordObject is false.
CodeForm::CodeForm(const Def& def)
    : DataForm(def.name, *def.table, def.index, def.recordObject || !def.key.series.isEmpty()), def_(def)
{
    setCaption(def_.caption);
    lookupForm = def_.lookup;
    allowDelete = def_.allowDelete;
    if (!drawnKey())
        veil_ = &addDetail<Veil>(*this);
}

CodeForm::~CodeForm() = default;

std::unique_ptr<CodeForm> CodeForm::make(const Def& def)
{
    auto form = std::make_unique<CodeForm>(def);
    form->buildForm();
    return form;
}

void CodeForm::buildForm(std::optional<Node> extra)
{
    framework::KeyInput* input = nullptr;
    ui::ControlSpec keySpec = key(def_.key.field);
    keySpec.into(&input);
    if (def_.key.mask.contains(QLatin1Char('!')))
        keySpec.upper();

    Node fields(Node::Kind::Form);
    for (const auto& f : def_.fields) {
        fields.labels.push_back(f.label);
        fields.children.push_back(f.node);
    }
    Node content = extra ? Node(Column {fields, *extra}) : fields;
    if (drawnKey() && def_.pageFrame)
        content = Pages {Page(QStringLiteral("Algemeen"), content), Page(QStringLiteral("Dossier opties"), Stretch())};
    build(Column {Form {{def_.key.label, keySpec}}, content});
    // Item 0 of the column is the key's form and item 1 the content, so this depends on the order
    // given to build() just above. An extra part lies inside the content and is hidden together
    // with the fields.
    if (QLayoutItem* outer = layout() ? layout()->itemAt(0) : nullptr)
        if (QWidget* column = outer->widget(); column && column->layout())
            if (QLayoutItem* part = column->layout()->itemAt(1))
                fields_ = part->widget();

    if (!input)
        return;
    const int width = def_.key.field.valid() ? def_.key.field.def().width : 6;
    if (drawnKey()) {
        input->series = def_.key.series;
        input->acceptDrawn = true;
        input->zeroFill = width;
    } else if (def_.key.zeroPadded) {
        input->zeroFill = width;
    }
    if (!def_.key.mask.isEmpty()) {
        input->edit()->setMaxLength(static_cast<int>(def_.key.mask.size()));
        // Only a mask made up entirely of nines restricts the characters: "999" takes up to three
        // digits, while "!99" limits just the length. The edit is the validator's parent and
        // deletes it.
        if (std::all_of(def_.key.mask.begin(), def_.key.mask.end(), [](QChar c) { return c == QLatin1Char('9'); }))
            input->edit()->setValidator(
                new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]*")), input->edit()));
    }
    // Saved before it is replaced, because confirmNewKey ends by calling it; the other way round
    // it would call itself without end.
    acceptTyped_ = input->validator;
    input->validator = [this](const Value& v) { return confirmNewKey(v); };
}

Refusal CodeForm::confirmNewKey(const Value& typed)
{
    // A form bound to the table asks in the framework, once the new row is appended.
    if (state() == ui::FormState::NewKey && formfield() && !drawnKey() && session::app().bevcre && keyInput()) {
        const QString key = keyInput()->normalised(typed.text());
        if (!key.isEmpty() && !keyHeld(key)
            && ui::showMessage(QStringLiteral("Code bestaat niet, wenst u ze aan te maken"), ui::MessageType::YesNo)
                != ui::AnswerYes)
            return Refusal::silent();
    }
    return acceptTyped_ ? acceptTyped_(typed) : Refusal();
}

bool CodeForm::keyHeld(const QString& key) const
{
    data::DataSession& s = dataSession();
    // The flag belongs to the session the form works with, so it is put back after the search. The
    // search has a work area of its own, opened at first use, which leaves the form's current row
    // where it is.
    const bool showDeleted = s.showDeleted();
    s.setShowDeleted(true);
    if (!check_)
        check_ = &s.open(table(), QStringLiteral("codecheck"));
    check_->setOrder(mainIndex());
    const bool held = check_->seek(key, true);
    s.setShowDeleted(showDeleted);
    return held;
}

QString CodeForm::drawKey()
{
    // A number that a row already holds (a code made on the basic-parameters form, a deleted row) is
    // passed over: New never opens an existing record.
    QString key = DataForm::drawKey();
    // With 7 and 8 held, the draws go 7, 8, 9 and 9 is returned. An empty key ends the loop at
    // once, and the limit ends it when the counter keeps giving held numbers.
    for (int i = 0; i < 100000 && !key.isEmpty() && keyHeld(key); ++i)
        key = DataForm::drawKey();
    return key;
}

bool CodeForm::mayDelete()
{
    if (codeInUse(dataSession().database(), table(), shownKey())) {
        ui::showMessage(kStillReferenced, ui::MessageType::Warning);
        return false;
    }
    return true;
}

void CodeForm::perform(ui::NavAction action)
{
    // The delete rules come before the question whether to delete.
    if (action == ui::NavAction::Delete && navState()[action] && allowDelete && !mayDelete())
        return;
    DataForm::perform(action);
}

bool CodeForm::beforeDelete()
{
    // Covers a deletion that does not come through perform. An override of mayDelete can therefore
    // be asked twice for one deletion.
    return mayDelete();
}

Refusal CodeForm::controleData()
{
    // An empty text from the check lets the save go on; without a check nothing is refused here.
    return def_.check ? Refusal::ifMessage(def_.check(record())) : Refusal();
}

} // namespace orv::masterdata
