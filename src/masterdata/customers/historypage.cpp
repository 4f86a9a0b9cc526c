// Page "Historiek": the customer's invoiced lines from the invoice history, newest first, for one invoice
// or all, with a filter on description and article, and their total. Usable in every state of the form;
// loading another customer clears the choice and the filter. The history is read only while the page is in
// front (again when it comes to the front after another customer was loaded), and the grid holds the newest
// lines, a page of them; the total counts every line.
#include "masterdata/customers/customerform.h"
#include "masterdata/customers/history.h"
#include "masterdata/customers/pages.h"
#include "platform/base/text.h"
#include "platform/data/cursor.h"
#include "platform/data/query.h"
#include "platform/ui/grid.h"
#include "platform/ui/gridmodel.h"
#include "schema/sales.h"
#include "session/systemsettings.h"

#include <QComboBox>
#include <QLabel>
#include <QTabWidget>

namespace orv::masterdata::customers {

namespace {

using namespace ui::layout;

// The lines the grid holds at most.
constexpr int kShownLines = 500;

class HistoryPage : public CustomerPage {
public:
    using CustomerPage::CustomerPage;

    Node layout() override
    {
        auto invoice = ui::combo(ui::FieldRef {}, std::vector<ui::ComboBox::Item> {})
                           .name(QStringLiteral("sel_factuur"))
                           .allowEmpty()
                           .editWhen(ui::EditWhen::Always)
                           .onChange([this] { load(); });
        invoice.factory([this](ui::FormWindow& f, QWidget* parent, const ui::ControlSpec& spec) {
            auto box = std::make_unique<ui::ComboBox>(f, spec.controlName(),
                                                      std::make_unique<ui::ValueBinding>(Value(QString())), parent,
                                                      std::vector<ui::ComboBox::Item> {});
            invoice_ = box.get();
            // Room for a letter, the number and the date.
            box->combo()->setMinimumWidth(
                box->combo()->fontMetrics().horizontalAdvance(QStringLiteral("F00000000   00/00/0000")) + 40);
            return box;
        });
        auto filter = ui::text(ui::FieldRef {})
                          .name(QStringLiteral("sel_historiek_filter"))
                          .editWhen(ui::EditWhen::Always)
                          .onChange([this] { load(); });
        filter.factory([this](ui::FormWindow& f, QWidget* parent, const ui::ControlSpec& spec) {
            auto box = std::make_unique<ui::TextBox>(f, spec.controlName(),
                                                     std::make_unique<ui::ValueBinding>(Value(QString())), parent);
            filter_ = box.get();
            return box;
        });
        auto grid = Widget([this](QWidget* parent) {
            grid_ = new ui::Grid(parent);
            grid_->setObjectName(QStringLiteral("grdHistoriek"));
            grid_->rowsHint = 10;
            grid_->headerClickSort = true; // in every state of the form
            return grid_;
        });
        auto total = Widget([this](QWidget* parent) {
            total_ = new QLabel(QStringLiteral("Totaal: 0,00"), parent);
            total_->setObjectName(QStringLiteral("lblTotaal"));
            total_->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
            return total_;
        });
        return Column {Row {Form {{"Factuur", invoice}}, Form {{"Filter", filter}}, Stretch()}, grid,
                       Row {Stretch(), total}};
    }

    void recordSelected() override
    {
        if (filter_) {
            filter_->binding().write(Value(QString()));
            filter_->load();
        }
        if (invoice_) {
            invoice_->binding().write(Value(QString()));
            invoice_->load();
        }
        stale_ = true;
        // Another customer's lines come newest first again, whatever column the last were sorted by.
        if (grid_ && grid_->model() && grid_->model()->sortColumn() >= 0)
            grid_->model()->sortBy(-1, false);
        if (isFront())
            fill();
    }

    void activated() override
    {
        if (stale_ && isFront())
            fill();
    }

private:
    [[nodiscard]] bool isFront() const
    {
        QTabWidget* t = form().tabs();
        return t && grid_ && t->currentWidget() && t->currentWidget()->isAncestorOf(grid_);
    }

    // The customer's invoices in the choice and its lines in the grid.
    void fill()
    {
        stale_ = false;
        if (invoice_) {
            invoice_->setItems(invoices());
            invoice_->binding().write(Value(QString()));
            invoice_->load();
        }
        load();
    }

    [[nodiscard]] std::vector<ui::ComboBox::Item> invoices() const
    {
        const auto& h = schema::f_fhhpx;
        std::vector<ui::ComboBox::Item> items;
        const QString code = form().code();
        if (code.isEmpty())
            return items;
        data::Query q(form().dataSession().database());
        auto t = q.from(h);
        q.where(t.col(h.fhh_klt) == Value(code));
        q.select({t.col(h.fhh_doc), t.col(h.fhh_nr), t.col(h.fhh_dat)});
        q.orderBy(t.col(h.fhh_dat), false);
        auto c = q.run(QStringLiteral("sqlFacturen"));
        for (c->goTop(); !c->eof(); c->skip()) {
            const data::Record& r = c->current();
            const QString key = text::trim(r.value(QStringLiteral("fhh_doc")).text())
                + text::trim(r.value(QStringLiteral("fhh_nr")).text());
            const QDate d = r.value(QStringLiteral("fhh_dat")).date();
            items.push_back({key + QStringLiteral("   ") + d.toString(QStringLiteral("dd/MM/yyyy")), Value(key)});
        }
        return items;
    }

    void load()
    {
        if (!grid_ || stale_)
            return;
        const QString chosen = invoice_ ? text::trim(invoice_->binding().read().text()) : QString();
        const QString typed = filter_ ? filter_->binding().read().text() : QString();
        auto& db = form().dataSession().database();
        if (rows_) {
            // The page keeps its cursor and grid from customer to customer: only the rows change.
            salesHistory(*rows_, db, form().code(), chosen, typed, kShownLines);
            grid_->refreshGrid();
        } else {
            rows_ = salesHistory(db, form().code(), chosen, typed, kShownLines);
            auto col = [this](const char* name, const char* caption, int width = 0) {
                ui::GridColumn c = ui::GridColumn::of(
                    ui::FieldRef(&rows_->table(), rows_->table().fieldIndex(QString::fromLatin1(name))));
                c.caption = QString::fromUtf8(caption);
                if (width)
                    c.width = width;
                return c;
            };
            grid_->setSource(*rows_,
                             {col("fh_dok", " ", 2), col("fh_nrf", "FakNr"), col("fh_dat", "Datum"),
                              col("fh_art", "Artikel", 16), col("fh_oms", "Omschrijving", 40), col("fh_aan", "Aantal"),
                              col("fh_ehc", "Per", 5), col("fh_lijntot", "Prijs in euro")});
        }
        grid_->goTop();
        const bool perUnit = session::msys()[session::ms.ms_aant];
        // A full page may leave lines out: the total reads them all.
        const Decimal total = (static_cast<int>(rows_->rows().size()) < kShownLines
                                   ? salesHistoryTotal(*rows_, perUnit)
                                   : salesHistoryTotal(*salesHistory(db, form().code(), chosen, typed), perUnit))
                                  .round(2);
        total_->setText(QStringLiteral("Totaal: ") + ui::formatNumber(total, 2));
    }

    ui::ComboBox* invoice_ = nullptr;
    ui::TextBox* filter_ = nullptr;
    ui::Grid* grid_ = nullptr;
    QLabel* total_ = nullptr;
    std::unique_ptr<data::Cursor> rows_;
    bool stale_ = true; // the lines shown are not those of the customer loaded
};

} // namespace

std::unique_ptr<CustomerPage> makeHistoryPage(CustomerForm& form)
{
    return std::make_unique<HistoryPage>(form);
}

} // namespace orv::masterdata::customers
