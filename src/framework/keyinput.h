// The key-input control: the box through which a code that identifies a record is typed, checked against its key
// table, zero-filled, looked up (F2, Ctrl+F2 through a filter form), opened in its own data form (the Data button),
// created when unknown, and described by a description box beside it.
//
// On the master key of a data form it is editable only while a new key is typed (FormState::NewKey); a key confirmed
// with Enter or Tab moves the form onto the existing record or starts a new one, and keys of a numbering series are
// drawn, registered and given back. Any other key input checks a code that the record refers to:
//
//     {"Klant", Row{key(f_hfpx.hf_klt, klpx.code).lookup("serklt").dataForm("klanten").describe("naam", "kl_nam"),
//                   description(f_hfpx.hf_naam).name("naam")}},
#pragma once

#include <optional>

#include "platform/base/text.h"
#include "platform/data/record.h"
#include "platform/ui/controls.h"
#include "platform/ui/layout.h"

#include <functional>
#include <memory>

class QToolButton;

namespace orv::data {
class DataSession;
class WorkArea;
} // namespace orv::data
namespace orv::os {
struct IdentityHolder;
}

namespace orv::framework {

class DataForm;
class DescriptionBox;
class IdCardButton;

class KeyInput : public ui::TextBox {
public:
    KeyInput(DataForm& form, QString name, std::unique_ptr<ui::Binding> binding, QWidget* parent);
    // A key input on a form that is no data form (a print or transfer dialog): always editable, a code of
    // `tableKey`, sought in the session.
    KeyInput(ui::FormWindow& form, data::DataSession& session, QString name, std::unique_ptr<ui::Binding> binding,
             QWidget* parent);
    ~KeyInput() override;

    // The data form the key belongs to; only a key on a data form has one.
    [[nodiscard]] DataForm& owner() const;
    [[nodiscard]] DataForm* dataForm() const { return dataForm_; }
    [[nodiscard]] QWidget* focusWidget() const override;
    [[nodiscard]] QToolButton* dataButton() const { return dataButton_; }
    [[nodiscard]] IdCardButton* idCardButton() const { return idCard_; }

    // The form's own key (from NewKey to Edit); otherwise a code of another table.
    bool masterKey = false;

    // --- the key table ---
    const data::TableDef* tableKey = nullptr; // the master key's table is the form's
    int mainIndex = -1; // the tag the key is sought on; -1: the form's main index
    // The group placed before the key in two-part keys (an article group); its source is written back after a
    // lookup with `retGroep`.
    std::function<QString()> tableGroep;
    std::function<void(const QString&)> setGroep;
    bool retGroep = false;
    std::function<QString()> tableGroepOpzform; // the group handed to the lookup when there is no tableGroep
    bool allowBlank = true;
    // Numeric keys are filled with leading zeros to this width (-1: the field's width for a key of a numbering
    // series, else no filling; 0: no filling).
    int zeroFill = -1;
    // A key typed through a mask: the typed text as the key is stored (its fixed spaces put in); null: as typed.
    std::function<QString(const QString& typed)> shape;
    bool noDelete = false; // a zero-filled key of value 0 stays instead of being emptied
    bool positioneer = false; // the key table stays on the row found
    bool allowInvalidInput = false; // an unknown key is accepted; invalidInput then says so
    // The key the record holds already passes though its row is gone: a code deleted since stays on the
    // records that carry it, while it can no longer be typed.
    bool keepStored = false;
    bool invalidInput = false;

    // --- lookups and forms ---
    QString lookupForm; // F2; the master key takes the form's
    QString lookupFormFilter; // F2 without a group, and Ctrl+F2 after the filter form
    QString filterForm; // Ctrl+F2 (its "EXIT" cancels)
    // The control's filter for the lookup; an expression between braces is replaced by its value as a literal.
    QString filter;
    QString opzReturn; // the lookup hands back the chosen row: this field of it is the key
    QString dataform; // the data form of the code (the Data button; Ctrl+F2 on a record-object form)
    QString creaForm; // the form that creates an unknown code
    // A typed text that is no key opens this search form (not on a master key).
    QString nullLeadSearchForm;
    QString nullLeadSearchFormFilter;
    std::function<bool()> nullLeadCondition;
    std::function<QString(const QString& typed)> nullLeadSearchFormValueModify;

    // --- hooks ---
    std::function<bool()> checkOk; // false refuses the key
    std::function<bool()> endCheck; // a key found in its table: the answer is the validation's
    std::function<void()> setKey; // master key, before it is sought
    std::function<void()> initValues; // master key: a new record's values
    std::function<void()> keyOk, onCreate, onEdit, lostFocusAfter;
    std::function<void(const data::Record& row)> selectedRecord;

    // --- numbering ---
    // The numbering series that proposes new keys ("KLT", "FAK" ...); empty: the user types the key.
    QString series;
    QString originalSeries; // the series before a journal choice replaced it
    QString dbForm; // the journal-choice form: it returns the series to draw from
    bool seriesNoUpdate = false; // a typed number other than the drawn one gives the drawn one back
    // New takes the drawn number as the key at once, without key entry (forms whose keys are never typed).
    bool acceptDrawn = false;

    // --- description ---
    QString updateObject; // the name of the description box of the key
    QString updateField; // expression over the key's row: the description
    bool updateObjectBlank = true; // an unknown key empties the description
    bool allowEditName = false; // an unknown key lets the user type a free description
    QString tooltipExpr; // expression over the key's row: the tooltip
    // The fields of the key's row (blank when unknown), kept by every description update.
    data::Record record;

    // --- identity card ---
    bool eid = false; // shows the identity-card button (customer keys)

    // The width a typed number is filled to with leading zeros; 0: the key is taken as typed.
    [[nodiscard]] int fillWidth() const;
    [[nodiscard]] bool zeroFills() const { return fillWidth() > 0; }
    // The key as stored: zero-filled when the key is a number and filling applies.
    [[nodiscard]] QString normalised(const QString& typed) const;
    // What the box shows, as the key is stored (a typed "12" is the key "00000012").
    [[nodiscard]] std::optional<Value> displayed() const override;
    void display(const Value& v) override;

    // Draws the next number of the series (through the numbering service); empty when there is none.
    QString draw();
    // The typed key's number: registered when it differs from the drawn one (a number above 0), else the drawn
    // number goes back.
    void registerTyped(const QString& key, const QString& drawn);
    // A key chosen elsewhere (a lookup, the Data button, a card): written into the box and validated at once.
    void setKeyAndConfirm(const QString& key);
    // The lookup (F2), or with `filtered` the filter form first (Ctrl+F2).
    void lookup(bool filtered);
    // The Data button.
    void openDataForm();
    // The description box, tooltip and row copy for the key shown.
    void updateChild();
    // `filter` with each {expression} replaced by its value as a literal.
    [[nodiscard]] QString makeFilter(const QString& text) const;
    // The key's table and the area it is sought in (the form's own for the master key).
    [[nodiscard]] const data::TableDef& keyTable() const;
    [[nodiscard]] data::WorkArea& keyArea() const;
    // Seeks group + key exactly on the key's tag; the area stands on the row when found.
    bool seekKey(const QString& key) const;
    // Finds the customer of an identity card, or creates it (a customer key with a series): its code, or empty.
    QString verwerkid(const os::IdentityHolder& holder);

    // How numbers are drawn, given back and registered; set by the numbering routines of the session.
    static std::function<QString(const QString& series, int width)> drawNumber;
    static std::function<void(const QString& series, const QString& key)> giveBackNumber;
    static std::function<void(const QString& series, const QString& key)> registerNumber;

protected:
    void applyEditable(bool editable) override;
    // A key input keeps its own rule while criteria are typed: it takes none.
    [[nodiscard]] std::optional<bool> whileSearching() const override { return std::nullopt; }
    [[nodiscard]] QString checkDisplayed() const override;
    [[nodiscard]] bool stillShown() const override;

private:
    friend class DataForm;
    friend class RecordCopy;
    friend class DirectSearch;
    Refusal validateKey(const Value& v);
    Refusal validateOther(const QString& key);
    Refusal searchForm(const QString& typed);
    void leaving();
    [[nodiscard]] QString groupValue() const;
    [[nodiscard]] QString fullKey(const QString& key) const;
    // Whether `record` holds the row of the key shown, and the description box the text of that row.
    [[nodiscard]] bool childShown(const QString& key) const;
    [[nodiscard]] static bool descriptionShown(const DescriptionBox& d, const QString& key);
    [[nodiscard]] DescriptionBox* descriptionBox() const;
    [[nodiscard]] Value evaluate(const QString& expression) const;

    [[nodiscard]] int tagIndex() const;
    void build(QWidget* parent);

    DataForm* dataForm_ = nullptr;
    data::DataSession* session_ = nullptr;
    QWidget* box_ = nullptr;
    QToolButton* dataButton_ = nullptr;
    IdCardButton* idCard_ = nullptr;
    QString enteredWith_; // the key when the box got the focus
    std::optional<QString> childKey_; // the key whose row `record` holds
};

// The settings of a key input in a layout; its own settings come before the common ones of ControlSpec.
class KeySpec : public ui::ControlSpec {
public:
    KeySpec(ui::ControlSpec spec, std::shared_ptr<std::vector<std::function<void(KeyInput&)>>> settings)
        : ControlSpec(std::move(spec)), settings_(std::move(settings))
    { }
    using ControlSpec::lookup;
    KeySpec& with(std::function<void(KeyInput&)> f)
    {
        settings_->push_back(std::move(f));
        return *this;
    }
    KeySpec& lookup(const QString& form)
    {
        return with([form](KeyInput& k) { k.lookupForm = form; });
    }
    KeySpec& filterForm(const QString& form, const QString& lookup = {})
    {
        return with([form, lookup](KeyInput& k) {
            k.filterForm = form;
            k.lookupFormFilter = lookup;
        });
    }
    KeySpec& dataForm(const QString& form)
    {
        return with([form](KeyInput& k) { k.dataform = form; });
    }
    KeySpec& creaForm(const QString& form)
    {
        return with([form](KeyInput& k) { k.creaForm = form; });
    }
    KeySpec& series(const QString& s)
    {
        return with([s](KeyInput& k) { k.series = s; });
    }
    // Zero-filled to the width (0: the field's).
    KeySpec& zeroFill(int width = 0)
    {
        return with([width](KeyInput& k) { k.zeroFill = width > 0 ? width : (k.field() ? k.field()->width : 6); });
    }
    KeySpec& describe(const QString& box, const QString& expression)
    {
        return with([box, expression](KeyInput& k) {
            k.updateObject = box;
            k.updateField = expression;
        });
    }
    KeySpec& required()
    {
        return with([](KeyInput& k) { k.allowBlank = false; });
    }
    // Typed through a mask of "!" places and fixed characters (text::throughMask): stored as the mask shapes it.
    KeySpec& mask(const char* mask)
    {
        return with([m = QString::fromLatin1(mask)](KeyInput& k) {
            k.shape = [m](const QString& typed) { return text::throughMask(m, typed); };
        });
    }

private:
    std::shared_ptr<std::vector<std::function<void(KeyInput&)>>> settings_;
};

// A key input on a dialog: the code of the tag's table, sought in the session, held in `value` and typed like
// `field` (its width, and its zero-filling with zeroFill()).
//
//     {"Van factuur", keyBox(f_hfpx.hf_nr, f_hfpx.code, session, from).zeroFill(8).lookup("serfact")},
KeySpec keyBox(ui::FieldRef field, const data::Tag& keyTag, data::DataSession& session, QString& value);
// The same on a field the dialog binds itself (FormWindow::bind): a field of the row it shows.
KeySpec keyBox(ui::FieldRef field, const data::Tag& keyTag, data::DataSession& session);

} // namespace orv::framework
