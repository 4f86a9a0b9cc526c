/*
 * Asks for one cut-off date and hands it to purgeOrders, which does the deleting. The date lives
 * in until_, which the edit box reads and writes through a function binding, so no table row
 * stands behind this screen.
 */
#include "purchasing/purgeform.h"

#include "platform/base/clock.h"
#include "platform/ui/control.h"
#include "platform/ui/layout.h"
#include "platform/ui/messages.h"
#include "purchasing/rules.h"
#include "session/app.h"

#include <QLabel>

namespace orv::purchasing {

using namespace ui::layout;

namespace {

struct PurgeFields : data::TableDef {
    PurgeFields() : TableDef("cleanbst", "Uitzuiveren bestellingen") { }
    data::DateField until = date("until", "Uitzuiveren tot datum");
};
const PurgeFields& purgeFields()
{
    static const PurgeFields f;
    return f;
}

} // namespace

PurgeForm::PurgeForm() : Dialog(QStringLiteral("cleanbst"))
{
    setCaption(QStringLiteral("Uitzuiveren bestellingen"));
    session_ = std::make_unique<data::DataSession>(session::app().databasePtr());
    build(Column {
        Form {{"Uitzuiveren tot datum",
               ui::date(purgeFields().until).name(QStringLiteral("datum")).editWhen(ui::EditWhen::Always)}},
        Widget([](QWidget* p) {
            return new QLabel(QStringLiteral("Alle bestellingen waarvan niets meer openstaat worden verwijderd !!"), p);
        }),
        okCancel(false),
    });
}

PurgeForm::~PurgeForm() = default;

std::unique_ptr<ui::Binding> PurgeForm::bind(const ui::FieldRef& field)
{
    if (field.table != &purgeFields())
        return Dialog::bind(field);
    return std::make_unique<ui::FunctionBinding>([this] { return until_; }, [this](const Value& v) { until_ = v; },
                                                 &field.def());
}

bool PurgeForm::init()
{
    // The proposed cut-off lies sixty days back: opened on 1 March of a common year, it shows 31
    // December of the year before.
    until_ = Value(clock::today().addDays(-60));
    // The controls were built in the constructor, before until_ had a value, so they have to read
    // it now.
    for (const auto& c : controls())
        c->load();
    return true;
}

void PurgeForm::accept()
{
    // When writebuffer refuses, the screen stays open and nothing is deleted.
    if (!writebuffer())
        return;
    ui::notice(QStringLiteral("Even geduld ..."));
    purgeOrders(*session_, until_.date());
    ui::clearNotice();
    requestClose();
}

} // namespace orv::purchasing
