/*
 * Shows the price-layout groups beside the article variants of the selected group, with input
 * fields for the current variant. chooseGroup moves the group area, limits the variant area to
 * that group's code and has reloadVariants rebuild the list; chooseVariant, newVariant and
 * deleteVariant then work within that range. The list items carry record numbers, by which a click
 * is turned back into a position in the area. bind ties the fields to the two areas, so the fields
 * show the rows the areas stand on. filling_ marks list changes made by the code, which must not
 * come back as a user's choice.
 */
#include "masterdata/propdef.h"

#include "masterdata/codekey.h"
#include "masterdata/codetables.h"
#include "platform/base/error.h"
#include "platform/base/text.h"
#include "platform/ui/icons.h"
#include "platform/ui/messages.h"
#include "schema/articles.h"
#include "schema/codes.h"
#include "session/app.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

namespace orv::masterdata {

using namespace orv::schema;
using namespace orv::ui::layout;

namespace {

// The list is the result and its layout comes back through column, so that the caller can put more
// under the list, as is done with the variant buttons. The minimum size follows the font: 16
// letters M wide and 14 lines high.
QListWidget* titledList(QWidget* parent, const QString& caption, const QString& name, QVBoxLayout** column)
{
    auto* box = new QWidget(parent);
    auto* l = new QVBoxLayout(box);
    l->setContentsMargins(0, 0, 0, 0);
    l->addWidget(new QLabel(caption, box));
    auto* list = new QListWidget(box);
    list->setObjectName(name);
    list->setMinimumWidth(list->fontMetrics().horizontalAdvance(QLatin1Char('M')) * 16);
    list->setMinimumHeight(list->fontMetrics().height() * 14);
    l->addWidget(list, 1);
    *column = l;
    return list;
}

} // namespace

VariantsForm::VariantsForm() : FormWindow(QStringLiteral("propdef"))
{
    setCaption(QStringLiteral("Definitie artikels prijsopmaak"));
    session_ = std::make_unique<data::DataSession>(session::app().databasePtr());
    groupArea_ = &session_->select(f_proppx);
    variantArea_ = &session_->select(f_pdefpx);
    // chooseGroup sets its range on the padded group code, which needs the area in the order of
    // this tag.
    variantArea_->setOrder(f_pdefpx.groep);

    build(Row {
        Widget([this](QWidget* p) {
            QVBoxLayout* column = nullptr;
            groups_ = titledList(p, QStringLiteral("Groepen"), QStringLiteral("groepen"), &column);
            // Row -1, which Qt reports when a list loses its current row, is no choice, and a
            // change made under filling_ is already being handled by the method that made it.
            QObject::connect(groups_, &QListWidget::currentRowChanged, groups_, [this](int row) {
                if (!filling_ && row >= 0)
                    chooseGroup(row);
            });
            return column->parentWidget();
        }),
        Widget([this](QWidget* p) {
            QVBoxLayout* column = nullptr;
            variants_ = titledList(p, QStringLiteral("Artikelvarianten voor deze groep"), QStringLiteral("varianten"),
                                   &column);
            QObject::connect(variants_, &QListWidget::currentRowChanged, variants_, [this](int row) {
                if (!filling_ && row >= 0)
                    chooseVariant(row);
            });
            auto* buttons = new QHBoxLayout;
            auto* add = new QPushButton(ui::icon(QStringLiteral("new")), QString(), column->parentWidget());
            add->setObjectName(QStringLiteral("btNew"));
            add->setToolTip(QStringLiteral("Nieuwe variant toevoegen"));
            auto* remove = new QPushButton(ui::icon(QStringLiteral("delete")), QString(), column->parentWidget());
            remove->setObjectName(QStringLiteral("btDel"));
            remove->setToolTip(QStringLiteral("Schrap deze variant"));
            for (auto* b : {add, remove}) {
                b->setFocusPolicy(Qt::NoFocus); // the mouse only
                buttons->addWidget(b);
            }
            buttons->addStretch(1);
            column->addLayout(buttons);
            QObject::connect(add, &QPushButton::clicked, add, [this] { newVariant(); });
            QObject::connect(remove, &QPushButton::clicked, remove, [this] { deleteVariant(); });
            return column->parentWidget();
        }),
        Form {
            {"Artikel",
             Row {ui::combo(f_pdefpx.wk_grc, {}), articleKey(f_pdefpx.wk_grc, f_pdefpx.wk_art).onChange([this] {
                      // The variant's description follows its article.
                      data::DataSession s(session::app().databasePtr());
                      // The area belongs to the local session, so this seek leaves the form's own
                      // areas where they are; the reference must not be kept beyond this handler.
                      auto& a = s.select(f_arpx);
                      a.setOrder(f_arpx.arcod);
                      const QString code = text::trim(variantArea_->value(f_pdefpx.wk_art.index).text());
                      // The key is the article group filled up to three places plus the article
                      // code: group "AB" with article "123" seeks "AB 123". An empty article code
                      // is not sought and clears the description, as does a code that is not
                      // found.
                      const QString key
                          = text::padRight(text::trim(variantArea_->value(f_pdefpx.wk_grc.index).text()), 3) + code;
                      const bool found = !code.isEmpty() && a.seek(key, true);
                      variantArea_->setValue(f_pdefpx.wk_oms.index, Value(found ? a[f_arpx.ar_omn] : QString()));
                      // The list shows the descriptions, so it is rebuilt after the new one is in
                      // the area.
                      reloadVariants();
                      refreshControls();
                  })}},
            {"Omschrijving", ui::memo(f_pdefpx.wk_oms, 2).onChange([this] { reloadVariants(); })},
            {"standaardartikel", ui::text(f_proppx.pr_artoms).readOnly()},
        },
    });
    // Without a current variant or group there is no row to write to, so the inputs close;
    // controls marked Never keep their own rule.
    for (const auto& c : controls())
        if (c->editWhen != ui::EditWhen::Never)
            c->editOnlyIf = [this] { return !variantArea_->eof() && !group_.isEmpty(); };
}

VariantsForm::~VariantsForm() = default;

std::unique_ptr<ui::Binding> VariantsForm::bind(const ui::FieldRef& field)
{
    data::WorkArea* area = field.table == &f_pdefpx ? variantArea_ : field.table == &f_proppx ? groupArea_ : nullptr;
    if (!area)
        return FormWindow::bind(field);
    // The index is copied because the binding's functions run after this call has returned.
    const int i = field.index;
    // With the area at its end a read gives the column's blank and a write is dropped, so a group
    // without variants shows empty fields.
    return std::make_unique<ui::FunctionBinding>(
        [area, i] { return area->eof() ? area->table().field(i).blank() : area->value(i); },
        [area, i](const Value& v) {
            if (!area->eof())
                area->setValue(i, v);
        },
        &field.def());
}

bool VariantsForm::init()
{
    if (auto* g = dynamic_cast<ui::ComboBox*>(control(QStringLiteral("wk_grc")))) {
        // The empty first item gives a variant without an article group something to show.
        std::vector<ui::ComboBox::Item> items {{QString(), Value(QString())}};
        auto& a = session_->select(f_grpx);
        a.setOrder(f_grpx.groms);
        for (a.goTop(); !a.eof(); a.skip())
            items.push_back({text::upper(text::trim(a[f_grpx.gr_oms])), Value(text::trim(a[f_grpx.gr_cod]))});
        g->setItems(std::move(items));
        g->combo()->setMinimumWidth(g->combo()->fontMetrics().horizontalAdvance(QLatin1Char('M')) * 12);
    }
    // The groups in table order; the form starts on the group it was opened with, else the first.
    const QString wanted = text::trim(parameter(0).text());
    filling_ = true;
    int start = 0;
    for (groupArea_->goTop(); !groupArea_->eof(); groupArea_->skip()) {
        auto* item = new QListWidgetItem(text::trimRight(groupArea_->value(f_proppx.pr_oms.index).text()), groups_);
        item->setData(Qt::UserRole, groupArea_->recno());
        if (text::trim(groupArea_->value(f_proppx.pr_cod.index).text()) == wanted)
            start = groups_->count() - 1;
    }
    filling_ = false;
    // With no groups at all, -1 takes chooseGroup's other branch, which clears group_ and with it
    // closes the inputs.
    chooseGroup(groups_->count() > 0 ? start : -1);
    return true;
}

void VariantsForm::chooseGroup(int index)
{
    // Pending input belongs to the variant that is current now, so it is written before either
    // area moves; if that fails, neither does.
    if (!writebuffer())
        return;
    if (index >= 0 && index < groups_->count()) {
        groupArea_->goTo(groups_->item(index)->data(Qt::UserRole).toLongLong());
        group_ = text::trim(groupArea_->value(f_proppx.pr_cod.index).text());
    } else {
        // Going to the last row and skipping once puts the area at its end, where the group fields
        // read blank.
        groupArea_->goBottom();
        groupArea_->skip();
        group_.clear();
    }
    filling_ = true;
    groups_->setCurrentRow(index);
    filling_ = false;
    // The code is padded to the full width of wk_groep and serves as both ends of the range, so
    // that group "A" does not take in the rows of group "AB".
    const QString key = text::padRight(group_, f_pdefpx.wk_groep.def().width);
    variantArea_->setRange(key, key);
    variantArea_->goTop();
    reloadVariants();
    refreshControls();
}

void VariantsForm::reloadVariants()
{
    // The current variant is remembered by record number, since its index in the list may change;
    // 0 stands for none.
    const qint64 current = variantArea_->eof() ? 0 : variantArea_->recno();
    filling_ = true;
    variants_->clear();
    int selected = -1;
    if (!group_.isEmpty()) {
        // The walk uses the same area the fields are bound to, so its state is kept for the length
        // of this block.
        data::SavedState keep(*variantArea_);
        for (variantArea_->goTop(); !variantArea_->eof(); variantArea_->skip()) {
            auto* item
                = new QListWidgetItem(text::trimRight(variantArea_->value(f_pdefpx.wk_oms.index).text()), variants_);
            item->setData(Qt::UserRole, variantArea_->recno());
            if (variantArea_->recno() == current)
                selected = variants_->count() - 1;
        }
    }
    variants_->setCurrentRow(selected);
    filling_ = false;
}

void VariantsForm::chooseVariant(int index)
{
    // An index outside the list is turned away before any input is written, and a failed write
    // leaves the area on the old variant.
    if (index < 0 || index >= variants_->count() || !writebuffer())
        return;
    variantArea_->goTo(variants_->item(index)->data(Qt::UserRole).toLongLong());
    filling_ = true;
    variants_->setCurrentRow(index);
    filling_ = false;
    refreshControls();
}

bool VariantsForm::newVariant()
{
    if (group_.isEmpty() || !writebuffer())
        return false;
    long long highest = 0;
    {
        data::SavedState keep(*variantArea_);
        // The range of chooseGroup still stands, so the walk sees this group's variants; a code
        // that is no number counts as 0.
        for (variantArea_->goTop(); !variantArea_->eof(); variantArea_->skip())
            highest = std::max(highest, text::trim(variantArea_->value(f_pdefpx.wk_code.index).text()).toLongLong());
    }
    data::Record r(f_pdefpx);
    r.set(f_pdefpx.wk_groep, group_);
    // Codes 000020 and 000040 give 000060, and a group without variants starts at 000020.
    r.set(f_pdefpx.wk_code, QStringLiteral("%1").arg(highest + 20, 6, 10, QLatin1Char('0')));
    try {
        variantArea_->appendRecord(r);
    } catch (const Error& e) {
        // The failed row is reverted before the message is shown; the list has not been rebuilt
        // yet and still fits the table.
        variantArea_->revert();
        ui::showMessage(e.message(), ui::MessageType::Warning);
        return false;
    }
    reloadVariants();
    refreshControls();
    if (ui::Control* c = control(QStringLiteral("wk_grc")))
        focusControl(c);
    return true;
}

bool VariantsForm::deleteVariant()
{
    if (variantArea_->eof() || group_.isEmpty() || !writebuffer())
        return false;
    if (!ui::ask(session::app().tr(QStringLiteral("_SYSTEEM.Wilt u zeker dit record schrappen"),
                                   QStringLiteral("Wilt u zeker deze detaillijn schrappen"))))
        return false;
    // The index is taken before the list is rebuilt. When the last of five variants goes, index 4
    // is clamped to 3, the new last row; after a deletion higher up, the next variant takes the
    // place.
    const int index = variants_->currentRow();
    variantArea_->remove();
    // The area leaves the deleted row first; with no variants left it is at its end and
    // reloadVariants selects nothing.
    variantArea_->goTop();
    reloadVariants();
    if (variants_->count() > 0)
        chooseVariant(std::clamp(index, 0, variants_->count() - 1));
    else
        refreshControls();
    return true;
}

} // namespace orv::masterdata
