// Page "Logging": the customer's log, with files and mails dropped on it kept in the customer's files
// folder (Bestanden, Klanten, the customer code). Typed lines are written with the customer, also in the
// bookkeeping-only mode; a new line takes its code when it is written: the customer's highest code + 20.
// Page "Bestanden" stands beside it without controls of its own.
#include "controls/logfiles.h"
#include "masterdata/customers/customerform.h"
#include "masterdata/customers/pages.h"
#include "platform/base/text.h"
#include "platform/ui/grid.h"
#include "routines/documents.h"
#include "schema/customers.h"

#include <QPushButton>

namespace orv::masterdata::customers {

namespace {

using namespace ui::layout;
using schema::klant_log;

class LogPage : public CustomerPage {
public:
    explicit LogPage(CustomerForm& f) : CustomerPage(f)
    {
        controls::LogTable t;
        t.owner = klant_log.kl_klant;
        t.line = klant_log.kl_det;
        t.type = klant_log.kl_type;
        t.date = klant_log.kl_datum;
        t.time = klant_log.kl_uur;
        t.user = klant_log.kl_user;
        t.description = klant_log.kl_oms;
        t.file = klant_log.kl_bestand;
        log_ = &f.addDetail<controls::LogFiles>(f, t, QStringLiteral("Klanten"), [&f] { return f.code(); });
        log_->keptInBookkeeping = true;
        log_->gridRows = 5;
        auto& c = log_->controller();
        c.updaterecalways = true;
        c.updaterecproc = [this, &f](data::Record& line, const data::Record& loaded) {
            if (!text::trim(loaded[klant_log.kl_klant]).isEmpty() || line.deleted())
                return false;
            // A new line: the code after the highest one stored now (and after those given in this save).
            QString code
                = routines::newDetail(f.dataSession(), QStringLiteral("klant_log"), QStringLiteral("code"), f.code());
            if (code.toLongLong() <= lastGiven_)
                code = framework::LineController::codeText(lastGiven_ + 20);
            lastGiven_ = code.toLongLong();
            line.set(klant_log.kl_det, code);
            return true;
        };
    }

    framework::DetailGrid* lines() override { return log_; }
    Node layout() override { return log_->page(); }

    void built() override
    {
        // The list asks no more room than its rows, so that the page fits a window of 1366x768.
        if (ui::Grid* g = log_->grid())
            g->setMaximumHeight(g->minimumSizeHint().height() * 2);
        if (QPushButton* b = log_->newButton())
            b->setToolTip(QStringLiteral("Nieuwe lijn toevoegen (CTRL - PgUp)"));
        if (QPushButton* b = log_->deleteButton())
            b->setToolTip(QStringLiteral("Schrap deze lijn (CTRL - DEL)"));
    }

    bool beforeSave() override
    {
        lastGiven_ = 0;
        return true;
    }

private:
    controls::LogFiles* log_ = nullptr;
    long long lastGiven_ = 0;
};

class FilesPage : public CustomerPage {
public:
    using CustomerPage::CustomerPage;
    Node layout() override { return Stretch(); }
};

} // namespace

std::unique_ptr<CustomerPage> makeLogPage(CustomerForm& form)
{
    return std::make_unique<LogPage>(form);
}

std::unique_ptr<CustomerPage> makeFilesPage(CustomerForm& form)
{
    return std::make_unique<FilesPage>(form);
}

} // namespace orv::masterdata::customers
