// Page "Ledvora": the customer's link with the bookkeeping (its account, the payment-reminder settings) and
// the turnover of this year and the four before it, as the bookkeeping's sales journal holds it.
#include "framework/descriptionbox.h"
#include "framework/keyinput.h"
#include "masterdata/customers/customerform.h"
#include "masterdata/customers/pages.h"
#include "masterdata/customers/rules.h"
#include "platform/base/clock.h"
#include "platform/ui/controls.h"
#include "schema/bookkeeping.h"
#include "schema/customers.h"
#include "session/app.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QPointer>
#include <QTabWidget>

namespace orv::masterdata::customers {

namespace {

using namespace ui::layout;
using schema::klpx;

// The labels are made once, in makeGrid; after that refreshGrid only replaces their texts. A
// customer chosen while another tab is in front costs no turnover calculation, because
// recordSelected then does nothing and activated catches up later.
class TurnoverPage : public CustomerPage {
public:
    using CustomerPage::CustomerPage;

    Node layout() override
    {
        CustomerForm& f = form();
        Form general {
            {"Reknr bh",
             Row {f.keyOn(klpx.kl_imp, schema::rkpx.code)
                      .lookup(QStringLiteral("serimp"))
                      .dataForm(QStringLiteral("impu"))
                      .describe(QStringLiteral("rk_oms_klant"), QStringLiteral("rk_oms"))
                      .upper(),
                  framework::description().name(QStringLiteral("rk_oms_klant"))}},
            {"", ui::check(klpx.kl_rvl2, QStringLiteral("Automatisch afpunten"))},
        };
        Form reminders {
            {"Mail rappels", ui::hyperlink(klpx.kl_email_rappels)},
            {"", ui::check(klpx.kl_geen_rappel, QStringLiteral("Geen rappel sturen")).when([] {
                 // The setting is read when the condition is evaluated, not when the layout is put
                 // together.
                 return !session::app().rodaxis;
             })},
        };
        return Column {
            Row {Group(QStringLiteral("Algemeen"), general), Group(QStringLiteral("Rappels"), reminders)},
            Widget([this](QWidget* parent) { return makeGrid(parent); }),
            Stretch(),
        };
    }

    // Refreshes without asking isFront, which makes up for every record change that recordSelected
    // passed over while the page was behind.
    void activated() override { refreshGrid(); }
    void recordSelected() override
    {
        // Only the page in front is computed; it is computed again when it comes to the front.
        if (isFront())
            refreshGrid();
    }

    // The shown text of a cell (row 0 the column captions; rows 1 to 5 the years).
    [[nodiscard]] QString cell(int row, int column) const
    {
        // Gives an empty text while the label does not exist, before the grid is built or after
        // its widgets are gone. The indexes are not checked: row must be 0 to 5 and column 0 to 4.
        return cells_[row][column] ? cells_[row][column]->text() : QString();
    }

private:
    QWidget* makeGrid(QWidget* parent)
    {
        auto* box = new QGroupBox(QStringLiteral("Omzetgegevens"), parent);
        box->setObjectName(QStringLiteral("omzetgegevens"));
        auto* grid = new QGridLayout(box);
        const QStringList captions
            = {QStringLiteral("KALENDERJAAR"), QStringLiteral("TOTAAL"), QStringLiteral("FACTUREN"),
               QStringLiteral("CREDITNOTAS"), QStringLiteral("% CN")};
        // Row 0 holds the captions. They are aligned like the cells below them: the year to the
        // left, the amounts to the right.
        for (int c = 0; c < 5; ++c) {
            auto* l = new QLabel(captions[c], box);
            l->setAlignment(c == 0 ? Qt::AlignLeft : Qt::AlignRight);
            QFont bold = l->font();
            bold.setBold(true);
            l->setFont(bold);
            grid->addWidget(l, 0, c);
            cells_[0][c] = l;
        }
        for (int r = 1; r <= 5; ++r)
            for (int c = 0; c < 5; ++c) {
                // The text in column 0 is the same in all five rows and stands only until
                // refreshGrid writes the year over it.
                auto* l = new QLabel(c == 0 ? QStringLiteral("Omzet huidig jaar") : QString(), box);
                // The names run from omzet_1_0 to omzet_5_4, with the row first and then the
                // column, the same indexes as in cells_.
                l->setObjectName(QStringLiteral("omzet_%1_%2").arg(r).arg(c));
                l->setAlignment(c == 0 ? Qt::AlignLeft : Qt::AlignRight);
                l->setFrameShape(QFrame::StyledPanel);
                l->setMinimumWidth(c == 0 ? 140 : 110);
                grid->addWidget(l, r, c);
                cells_[r][c] = l;
            }
        // Column 5 holds no label; it takes up the spare width, so the five real columns stay
        // together on the left.
        grid->setColumnStretch(5, 1);
        page_ = box;
        return box;
    }

    // The box lies somewhere inside the tab's page and is not that page itself, so the test is on
    // ancestry rather than equality. Without tabs, or before makeGrid has run, the answer is
    // false.
    [[nodiscard]] bool isFront() const
    {
        QTabWidget* t = form().tabs();
        return t && page_ && t->currentWidget() && t->currentWidget()->isAncestorOf(page_);
    }

    // Needs the labels of makeGrid, since the cells are used here without a null test.
    void refreshGrid()
    {
        const auto years = turnover(form().dataSession(), form().code(), clock::today());
        // The limit of 5 keeps a longer result inside cells_. The captions occupy row 0, so
        // years[0] goes to row 1 and years[4] to row 5.
        for (size_t i = 0; i < years.size() && i < 5; ++i) {
            const YearTurnover& y = years[i];
            const int r = static_cast<int>(i) + 1;
            // Pads to four digits: 2024 stays as it is, while a year of 0 shows as 0000.
            cells_[r][0]->setText(QString::number(y.year).rightJustified(4, QLatin1Char('0')));
            cells_[r][1]->setText(ui::formatNumber(y.total, 2));
            cells_[r][2]->setText(ui::formatNumber(y.invoices, 2));
            cells_[r][3]->setText(ui::formatNumber(y.credits, 2));
            cells_[r][4]->setText(ui::formatNumber(y.creditShare, 2));
        }
    }

    // The labels belong to their Qt parent. QPointer turns null when Qt destroys them, which is
    // what the tests in cell and isFront rely on.
    QPointer<QLabel> cells_[6][5];
    QPointer<QWidget> page_;
};

} // namespace

std::unique_ptr<CustomerPage> makeTurnoverPage(CustomerForm& form)
{
    return std::make_unique<TurnoverPage>(form);
}

} // namespace orv::masterdata::customers
