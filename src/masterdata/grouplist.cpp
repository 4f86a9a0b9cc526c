/*
 * A lookup dialog for group codes: the user types or picks a row, and the trimmed code is handed
 * back in result. The constructor builds the controls, while init opens the session and the area
 * that the grid shows. Both setOrder and search move that area's current row, and accept reads the
 * code from wherever it then stands. Until init has run there is no area, and these methods allow
 * for that.
 */
#include "masterdata/grouplist.h"

#include "platform/base/text.h"
#include "platform/data/session.h"
#include "platform/script/data_context.h"
#include "platform/ui/grid.h"
#include "platform/ui/messages.h"
#include "schema/articles.h"
#include "session/app.h"

#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>

namespace orv::masterdata {

using namespace orv::schema;
using namespace orv::ui::layout;

GroupList::GroupList() : Dialog(QStringLiteral("opzgrp"))
{
    setCaption(QStringLiteral("Opzoeken groepscodes"));
    build(Column {
        Widget([this](QWidget* p) {
            searchBox_ = addText(p, QStringLiteral("opzoekstring"));
            searchBox_->upperCase = true;
            // Qt sends textEdited only for changes by the user, not for setText; init therefore
            // calls search itself after filling the box.
            QObject::connect(searchBox_->edit(), &QLineEdit::textEdited, searchBox_->edit(),
                             [this](const QString& t) { search(t); });
            auto* box = new QWidget(p);
            auto* l = new QHBoxLayout(box);
            l->setContentsMargins(0, 0, 0, 0);
            l->addWidget(new QLabel(QStringLiteral("Opzoekstring"), box));
            l->addWidget(searchBox_->widget(), 1);
            auto* choice = new QGroupBox(QStringLiteral("Opzoekvolgorde"), box);
            auto* cl = new QHBoxLayout(choice);
            byCode_ = new QRadioButton(QStringLiteral("&Groepscode"), choice);
            byName_ = new QRadioButton(QStringLiteral("O&mschrijving"), choice);
            // Checked before the signals are connected, so building the dialog does not trigger
            // setOrder.
            byCode_->setChecked(true);
            cl->addWidget(byCode_);
            cl->addWidget(byName_);
            l->addWidget(choice);
            // A switch makes both buttons send toggled; reacting only to the one that goes on
            // gives one reordering per switch.
            QObject::connect(byCode_, &QRadioButton::toggled, byCode_, [this](bool on) {
                if (on)
                    setOrder(1);
            });
            QObject::connect(byName_, &QRadioButton::toggled, byName_, [this](bool on) {
                if (on)
                    setOrder(2);
            });
            return box;
        }),
        Widget([this](QWidget* p) {
            grid_ = new ui::Grid(p);
            grid_->setObjectName(QStringLiteral("lijst"));
            grid_->onDoubleClick = [this] { buttons()->pressOk(); };
            return grid_;
        }),
        okCancel(true),
    });
}

GroupList::~GroupList()
{
    delete grid_; // it reads the area: it goes before the session
}

bool GroupList::init()
{
    // The area belongs to this session, so area_ is valid only as long as session_ lives.
    session_ = std::make_unique<data::DataSession>(session::app().databasePtr());
    area_ = &session_->select(f_grpx);
    // The caller's filter, and the user's filter joined to it.
    QStringList parts;
    // A blank text or ".T." does not restrict and is left out. The brackets keep an OR inside one
    // filter from mixing with the other: A OR B with C becomes (A OR B) AND (C).
    for (size_t i : {size_t(4), size_t(5)}) {
        const QString f = text::trim(parameter(i).text());
        if (!f.isEmpty() && f != QLatin1String(".T."))
            parts << QStringLiteral("(%1)").arg(f);
    }
    filtered_ = !parts.isEmpty();
    if (filtered_)
        area_->setFilter(script::makeFilter(*area_, parts.join(QStringLiteral(" AND ")),
                                            std::make_shared<script::DataContext>(*session_)));
    // Has to come before the search for the typed text, which seeks in the order that is active.
    setOrder(1);
    const QString typed = text::trim(parameter(0).text());
    if (!typed.isEmpty()) {
        searchBox_->edit()->setText(text::upper(typed));
        search(typed);
    }
    focusControl(searchBox_);
    return true;
}

void GroupList::setOrder(int order)
{
    if (!area_)
        return;
    // Any value other than 2 counts as 1, which also keeps the index into ownOrders_ at 0 or 1.
    order_ = order == 2 ? 2 : 1;
    ui::notice(QStringLiteral("Even geduld. Bestand wordt opgebouwd ..."));
    const data::Tag& tag = order_ == 1 ? f_grpx.grcod : f_grpx.groms;
    if (filtered_) {
        // Under a filter the rows are ordered by an order of this lookup's own, private to its session.
        int& own = ownOrders_[order_ - 1];
        // A negative number means the order has not been made yet. It is made at first use and its
        // number kept, so switching back and forth does not add another.
        if (own < 0) {
            data::TagDef t;
            t.name = order_ == 1 ? QStringLiteral("grcod_lijst") : QStringLiteral("groms_lijst");
            t.segments = {{order_ == 1 ? f_grpx.gr_cod.index : f_grpx.gr_oms.index, false}};
            own = area_->addTemporaryOrder(t);
        }
        area_->setOrder(own);
    } else {
        area_->setOrder(tag);
    }
    const ui::GridColumn code = ui::GridColumn::of(f_grpx.gr_cod);
    const ui::GridColumn name = ui::GridColumn::of(f_grpx.gr_oms);
    area_->goTop();
    // The column sorted on comes first, so the text typed in the search box matches what the first
    // column shows.
    grid_->setSource(*area_, order_ == 1 ? std::vector {code, name} : std::vector {name, code});
    ui::clearNotice();
    // The move to the top lost the row found earlier, so the text still in the box is looked up
    // again, now in the new order.
    if (!searchBox_->edit()->text().isEmpty())
        search(searchBox_->edit()->text());
}

void GroupList::search(const QString& t)
{
    if (!area_)
        return;
    // Trailing blanks are dropped and letters raised, so "ab " seeks AB; leading blanks do count.
    const QString key = text::upper(text::trimRight(t));
    // An empty key returns to the first row. A miss that ends past the last row goes back to the
    // last one, so a filled list keeps a current row for accept; any other miss stays where the
    // seek ended.
    if (key.isEmpty())
        area_->goTop();
    else if (!area_->seek(key, false) && area_->eof())
        area_->goBottom();
    grid_->refreshGrid();
}

void GroupList::accept()
{
    // Without a current row, as in an empty list, the result is an empty text, the same as after
    // cancel.
    result = area_ && !area_->eof() ? Value(text::trim(area_->value(f_grpx.gr_cod.index).text())) : Value(QString());
    requestClose();
}

void GroupList::cancel()
{
    result = Value(QString());
    requestClose();
}

} // namespace orv::masterdata
