// Page "Openingsuren": the customer's two opening periods per weekday in 28 time boxes, filled from
// kl_openingsuren when a customer is loaded and packed back into it when the customer is saved. Leaving a
// box checks that a closing time does not come before its opening time, and that the second period does
// not open before the first closes.
#include "masterdata/customers/customerform.h"
#include "masterdata/customers/hours.h"
#include "masterdata/customers/pages.h"
#include "masterdata/customers/timeboxes.h"
#include "platform/base/text.h"
#include "platform/ui/messages.h"
#include "routines/dates.h"
#include "schema/customers.h"

namespace orv::masterdata::customers {

namespace {

using namespace ui::layout;
using schema::klpx;

const char* const dayNames[openingDays]
    = {"Maandag", "Dinsdag", "Woensdag", "Donderdag", "Vrijdag", "Zaterdag", "Zondag"};

class HoursPage : public CustomerPage {
public:
    using CustomerPage::CustomerPage;

    Node layout() override
    {
        Form days(std::initializer_list<Labeled> {});
        for (int d = 1; d <= openingDays; ++d) {
            auto box = [this, d](int t) {
                return unboundTimeBox(openingBoxName(d, t)).validate([this, d, t](const Value& v) -> Refusal {
                    const QString m = openingOrderMessage(d, t, [this, d, t, &v](int day, int time) {
                        return day == d && time == t ? v.text() : boxText(day, time);
                    });
                    if (m.isEmpty())
                        return {};
                    ui::notice(m);
                    return Refusal::silent();
                });
            };
            days.labels.push_back(QString::fromLatin1(dayNames[d - 1]));
            days.children.push_back(Row {box(1), ui::label(QStringLiteral("-")), box(2),
                                         ui::label(QStringLiteral("  ")), box(3), ui::label(QStringLiteral("-")),
                                         box(4), Stretch()});
        }
        return Column {
            Row {ui::label(QStringLiteral("Openingsuren")).name(QStringLiteral("lblOpeningsuren")), Stretch()}, days,
            Stretch()};
    }

    void built() override
    {
        for (int d = 1; d <= openingDays; ++d)
            for (int t = 1; t <= openingTimes; ++t)
                boxes_[index(d, t)] = form().control(openingBoxName(d, t));
    }

    void recordSelected() override
    {
        const QString packed = form().record()[klpx.kl_openingsuren];
        for (int d = 1; d <= openingDays; ++d)
            for (int t = 1; t <= openingTimes; ++t)
                if (ui::Control* c = box(d, t)) {
                    c->binding().write(Value(openingTime(packed, d, t)));
                    c->load();
                }
    }

    bool beforeSave() override
    {
        std::array<QString, openingDays * openingTimes> times;
        for (int d = 1; d <= openingDays; ++d)
            for (int t = 1; t <= openingTimes; ++t)
                times[index(d, t)] = boxText(d, t);
        form().record().set(klpx.kl_openingsuren, packOpeningHours(times));
        return true;
    }

private:
    [[nodiscard]] static size_t index(int day, int time)
    {
        return static_cast<size_t>((day - 1) * openingTimes + time - 1);
    }
    [[nodiscard]] ui::Control* box(int day, int time) const { return boxes_[index(day, time)]; }

    // What the box holds; a time worth 0 minutes is empty.
    [[nodiscard]] QString boxText(int day, int time) const
    {
        ui::Control* c = box(day, time);
        if (!c)
            return {};
        const QString t = text::trim(c->binding().read().text());
        return routines::Uur2Min(t) > Decimal(0) ? t : QString();
    }

    std::array<ui::Control*, openingDays * openingTimes> boxes_ {}; // the boxes by day and time, once built
};

} // namespace

std::unique_ptr<CustomerPage> makeHoursPage(CustomerForm& form)
{
    return std::make_unique<HoursPage>(form);
}

} // namespace orv::masterdata::customers
