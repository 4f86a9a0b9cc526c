#include "controls/articlelookup.h"

#include "platform/base/error.h"
#include "platform/base/text.h"
#include "platform/data/session.h"
#include "platform/script/data_context.h"
#include "platform/script/expression.h"
#include "session/app.h"

#include <QBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QTableView>
#include <QTimer>

namespace orv::controls {

namespace {
constexpr int kSearchable = 0xFFFF80;

LookupColumn column(const char* field, const char* order, const char* caption, int width, bool groupFirst = false)
{
    LookupColumn c;
    c.width = width;
    c.field = QString::fromLatin1(field);
    c.order = QString::fromLatin1(order);
    c.caption = QString::fromUtf8(caption);
    c.groupPrefix = groupFirst;
    return c;
}

LookupDef articleLookupDef()
{
    LookupDef d;
    d.name = QStringLiteral("serart");
    d.caption = QStringLiteral("Opzoeken artikels");
    d.table = QStringLiteral("f_arpx");
    d.returnKey = QStringLiteral("ar_cod");
    d.regfrm = QStringLiteral("SRART");
    d.groupField = QStringLiteral("ar_grc");
    d.groupRange = false; // the group list decides which articles are shown
    d.columns = {column("ar_omn", "gromn", "Omschrijving", 40, true),
                 column("ar_cod", "arcod", "Artikelcode", 18, true), column("ar_fabcode", "fabcode", "Fabr. code", 16),
                 column("ar_mer", "", "Merk", 14), column("ar_vkp1", "", "Verkoopprijs", 12)};
    return d;
}
} // namespace

ArticleLookup::ArticleLookup() : LookupForm(articleLookupDef())
{
    // The group list goes left of the articles.
    QWidget* box = grid()->parentWidget();
    auto* outer = qobject_cast<QBoxLayout*>(box->layout());
    auto* row = new QHBoxLayout;
    row->setSpacing(8);
    groups_ = new ui::Grid(box);
    groups_->setObjectName(QStringLiteral("List"));
    groups_->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Expanding);
    groups_->view()->setShowGrid(false);
    groups_->view()->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    groups_->view()->setTabKeyNavigation(true); // Tab reaches the list's own keys (it goes to the articles)
    const int at = outer->indexOf(grid());
    outer->removeWidget(grid());
    row->addWidget(groups_);
    row->addWidget(grid(), 1);
    outer->insertLayout(at, row, 1);
    groupSearch_ = std::make_unique<TypeAhead>(*groups_);
    groups_->onKey = [this](QKeyEvent* e) { return listKey(e); };
    groups_->onRowColChange = [this] { followGroup(); };
}

ArticleLookup::~ArticleLookup()
{
    delete groups_; // its model reads the group area
}

bool ArticleLookup::init()
{
    // Only the first six arguments reach the lookup: it hands back the article code, also to a caller that
    // asks for the row.
    if (parameters.size() > 6)
        parameters.resize(6);
    session::App& app = session::app();
    if (app.hasDatabase()) {
        const data::TableDef* table = app.database().dictionary().find(QStringLiteral("f_grpx"));
        if (!table)
            throw Error(ErrorKind::Missing, QStringLiteral("Tabel f_grpx bestaat niet"));
        groupSession_ = std::make_unique<data::DataSession>(app.databasePtr());
        groupArea_ = &groupSession_->select(*table);
        groupArea_->setOrder(QStringLiteral("groms"));
        listColumn_ = ui::GridColumn::of(ui::FieldRef(table, table->fieldIndex(QStringLiteral("gr_oms"))));
        listColumn_.caption = QStringLiteral("Groep");
        listColumn_.width = 24;
        listColumn_.background = kSearchable;
        groups_->setSource(*groupArea_, {listColumn_});
        SearchColumn byName;
        byName.order = QStringLiteral("groms");
        groupSearch_->columns = {byName};
        groupSearch_->update = [this] { followGroup(); };
    }
    if (!LookupForm::init())
        return false;
    // The articles stand in the order of the column the lookup starts in.
    if (area() && area()->order() < 0)
        typeAhead().start(std::max(0, grid()->currentColumn()));
    grid()->setMinimumWidth(grid()->sizeHint().width());
    groups_->setMinimumWidth(groups_->sizeHint().width());
    return true;
}

QString ArticleLookup::currentGroup() const
{
    if (!groupArea_ || groupArea_->eof())
        return {};
    return text::trimRight(groupArea_->value(QStringLiteral("gr_cod")).text());
}

QString ArticleLookup::groupPrefix() const
{
    return text::padRight(currentGroup(), 3);
}

void ArticleLookup::setGroep(const Value& code)
{
    if (!groupArea_)
        return;
    // The group it is opened with, in code order, until typing in the list applies its own order.
    groupArea_->setOrder(QStringLiteral("groep"));
    const QString c = text::trim(code.text());
    if (c.isEmpty())
        groupArea_->goTop();
    else
        groupArea_->seek(c, false);
    if (groupArea_->eof())
        groupArea_->goTop();
    groups_->refreshGrid();
    followGroup();
}

void ArticleLookup::followGroup()
{
    if (!groupArea_ || !area())
        return;
    // Only the articles of the group the list stands on.
    const QString code = currentGroup();
    data::Area& a = *area();
    auto context = std::make_shared<script::DataContext>(*groupSession_);
    a.setFilter(script::makeFilter(a, QStringLiteral("ar_grc == ") + script::quoteLiteral(code), context));
    a.goTop();
    grid()->refreshGrid();
    showSearchText();
}

void ArticleLookup::showSearchText()
{
    // The list's header shows what was typed in it.
    const QString caption = QStringLiteral("Groep <") + groupSearch_->searchText + QLatin1Char('>');
    if (caption == shownCaption_ || !groupArea_)
        return;
    shownCaption_ = caption;
    QTimer::singleShot(0, groups_, [this, caption] {
        ui::GridColumn oms = listColumn_;
        oms.caption = caption;
        groups_->setSource(*groupArea_, {oms});
    });
}

bool ArticleLookup::listKey(QKeyEvent* e)
{
    if (e->key() == Qt::Key_Tab) {
        groupSearch_->searchText.clear();
        grid()->setFocus();
        followGroup();
        return true;
    }
    if (e->key() == Qt::Key_Escape || e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter)
        return false;
    return groupSearch_->key(0, *e);
}

} // namespace orv::controls
