/*
 * Turns one closed-out sheet into an invoice in two stages: checks that write nothing, then a
 * transaction that writes everything. The checks run in a fixed order: customer, rate, sheet,
 * lock, status. The status comes last because it can be relied on once the lock is held. Inside
 * the transaction the number is drawn first, since the header, section and lines all carry it, and
 * the sheet's new status is written last. startChoice() gives a dialog its first values, which
 * come back, possibly changed, as the choice of invoiceSheet().
 */
#include "interventions/invoicing.h"

#include "documents/store.h"
#include "interventions/sheets.h"
#include "masterdata/articles/prices.h"
#include "platform/base/clock.h"
#include "platform/base/text.h"
#include "platform/data/workarea.h"
#include "routines/numbering.h"
#include "routines/scoped.h"
#include "schema/customers.h"
#include "schema/interventions.h"
#include "schema/sales.h"
#include "session/systemsettings.h"

namespace orv::interventions {

using data::Record;
using namespace orv::schema;

// Reads the settings and the day once, so that the rate, the price conversion and the invoice date
// of one invoicing all use the same day.
InvoicingSettings InvoicingSettings::fromSystem()
{
    const auto& m = session::msys();
    return {.standardCurrency = text::trim(m[session::ms.ms_munt]),
            .vat = text::trim(m[session::ms.ms_btwcode]),
            .account = text::trim(m[session::ms.ms_imp]),
            .currency = masterdata::currencySettings(),
            .today = clock::today()};
}

namespace {

QString lineCode(int n)
{
    return routines::NullLead(QString::number(n), 6);
}

// The section code must equal the rf_rnr that invoiceSheet() writes, as it ties the line to its
// section. Fields the caller does not set afterwards, such as the text of the empty line, stay as
// a new record has them.
Record invoiceLine(const QString& number, int code, const QString& vat, const QString& account)
{
    Record l(f_dfpx);
    l.set(f_dfpx.df_doc, QStringLiteral("F"));
    l.set(f_dfpx.df_nr, number);
    l.set(f_dfpx.df_rnr, QStringLiteral("000020"));
    l.set(f_dfpx.df_det, lineCode(code));
    l.set(f_dfpx.df_btw, vat);
    l.set(f_dfpx.df_imp, account);
    return l;
}

// The sheet's lock for the time of the invoicing, unless the session held it already.
class SheetLock {
public:
    SheetLock(data::DataSession& session, qint64 recno) : session_(session), recno_(recno)
    {
        data::Database& db = session.database();
        // A lock the session holds already counts as held but leaves taken_ false, so the
        // destructor does not release a lock that the sheet's form still needs.
        if (db.isLockedBy(&session, f_invpx, recno)) {
            held_ = true;
            return;
        }
        // When the lock cannot be had both flags stay false, so the caller must test held() before
        // it goes on.
        taken_ = db.tryLockRecord(&session, f_invpx, recno);
        held_ = taken_;
    }
    ~SheetLock()
    {
        if (!taken_)
            return;
        try {
            session_.database().unlockRecord(&session_, f_invpx, recno_);
        } catch (...) { // unlocking never throws out of a destructor
        }
    }
    SheetLock(const SheetLock&) = delete;
    SheetLock& operator=(const SheetLock&) = delete;
    [[nodiscard]] bool held() const { return held_; }

private:
    data::DataSession& session_;
    qint64 recno_;
    bool held_ = false;
    bool taken_ = false;
};

} // namespace

InvoiceChoice startChoice(data::DataSession& session, const InvoicingSettings& settings, const QString& customer)
{
    InvoiceChoice c;
    c.vat = settings.vat;
    c.account = settings.account;
    if (const auto k = customerRow(session, customer)) {
        c.customer = text::trim((*k)[klpx.kl_cod]);
        c.currency = text::trim((*k)[klpx.kl_mnt]);
        c.paymentTerms = text::trim((*k)[klpx.kl_bvw]);
    }
    // Serves two cases: a customer that was not found and one whose own currency is blank.
    if (c.currency.isEmpty())
        c.currency = settings.standardCurrency;
    return c;
}

QString paymentTermsOf(data::DataSession& session, const QString& customer)
{
    const auto k = customerRow(session, customer);
    return k ? text::trim((*k)[klpx.kl_bvw]) : QString();
}

InvoiceOutcome invoiceSheet(data::DataSession& session, const InvoicingSettings& settings, const QString& sheet,
                            const InvoiceChoice& choice, const data::Record* edited)
{
    const auto customer = customerRow(session, choice.customer);
    if (!customer)
        return {.refusal = QStringLiteral("Er dient eerst een klant te worden ingevuld !")};
    const QString currency = text::trim(choice.currency);
    std::optional<routines::RateRow> rate;
    // A blank currency and the firm's own need no rate row: `rate` stays empty for them and goes
    // that way into the price conversion below.
    if (!currency.isEmpty() && currency != settings.standardCurrency) {
        rate = routines::findRate(session, settings.today, currency);
        if (!rate)
            return {.refusal = QStringLiteral("Er is geen koers voor munt %1 !").arg(currency)};
    }

    routines::PrivateArea sheets(session, f_invpx);
    sheets->setOrder(f_invpx.code.index);
    if (!sheets->seek(routines::NullLead(text::trim(sheet), 8), true))
        return {.refusal = notClosedOut};
    const qint64 recno = sheets->recno();
    // Declared outside the transaction's block, so the lock outlives the commit or the rollback.
    // Released earlier, it would let another workstation take the sheet while the old status still
    // stood.
    const SheetLock lock(session, recno);
    if (!lock.held())
        return {.refusal = sheetHeld};
    data::Database& db = session.database();
    // Read again under the lock: another workstation may have invoiced it meanwhile.
    const std::optional<Record> stored = db.readRow(f_invpx, recno);
    // The stored status is tested for Invoiced even when `edited` is given, as the form's copy may
    // date from before another workstation's invoicing. ClosedOut is asked of the edited copy when
    // there is one: a sheet closed out in its form but not yet saved passes, although the stored
    // status is still the old one.
    if (!stored || stored->deleted() || (*stored)[f_invpx.if_status].toInt() == Invoiced
        || (edited ? *edited : *stored)[f_invpx.if_status].toInt() != ClosedOut)
        return {.refusal = notClosedOut};
    const QString sheetNumber = text::trim((*stored)[f_invpx.if_nr]);
    const bool french = text::trim((*customer)[klpx.kl_t]) == u"F";

    QString number;
    {
        // The number is drawn in the invoice's own transaction: an invoicing that fails leaves it to the series.
        data::Transaction tx(db);
        routines::PrivateArea invoices(session, f_hfpx);
        invoices->setOrder(f_hfpx.code.index);
        {
            const bool showing = session.showDeleted();
            // Deleted invoices must be visible to the seek, so that their numbers count as taken
            // too. If the series gives 41 and a deleted invoice has that number, the loop draws
            // again.
            session.setShowDeleted(true);
            do {
                number = routines::NullLead(QString::number(routines::NieuwNummer(session, QStringLiteral("FAK"))), 8);
            } while (invoices->seek(QStringLiteral("F") + number, true));
            session.setShowDeleted(showing);
        }
        routines::CleanDoc(session, QStringLiteral("F"), number);

        Record h(f_hfpx);
        h.set(f_hfpx.hf_doc, QStringLiteral("F"));
        h.set(f_hfpx.hf_nr, number);
        h.set(f_hfpx.hf_klt, text::trim((*customer)[klpx.kl_cod]));
        h.set(f_hfpx.hf_naam, text::trimRight((*customer)[klpx.kl_nam]));
        h.set(f_hfpx.hf_taal, text::trim((*customer)[klpx.kl_t]));
        h.set(f_hfpx.hf_kkon, (*customer)[klpx.kl_kkon]);
        // Terms left blank in the choice mean the customer's own terms, not an invoice without
        // terms.
        const QString terms = text::trim(choice.paymentTerms);
        h.set(f_hfpx.hf_bvw, terms.isEmpty() ? text::trim((*customer)[klpx.kl_bvw]) : terms);
        h.set(f_hfpx.hf_mnt, currency);
        // A foreign currency's invoice carries the day's rate, as every other invoice does.
        h.set(f_hfpx.hf_omr,
              routines::PrMuntCoef(session, settings.currency, settings.today, currency).value_or(Decimal(1)));
        h.set(f_hfpx.hf_imp, choice.account);
        h.set(f_hfpx.hf_stimp, choice.account);
        h.set(f_hfpx.hf_stbtw, choice.vat);
        h.set(f_hfpx.hf_dat, settings.today);
        h.set(f_hfpx.hf_oms, QStringLiteral("FACTUUR VAN INTERVENTIEFICHE"));
        h.set(f_hfpx.hf_fisk, choice.fiscal);
        // A percentage entered while fiscal representation is off is dropped: fiscal false with a
        // rate of 21 stores 0.
        h.set(f_hfpx.hf_fiskbtw, choice.fiscal ? choice.fiscalRate : Decimal());
        h.set(f_hfpx.hf_detail, true);
        invoices->appendRecord(h);

        Record s(f_rfpx);
        s.set(f_rfpx.rf_doc, QStringLiteral("F"));
        s.set(f_rfpx.rf_nr, number);
        s.set(f_rfpx.rf_rnr, QStringLiteral("000020"));
        s.set(f_rfpx.rf_oms, QStringLiteral("STANDAARD RUBRIEK"));
        s.set(f_rfpx.rf_afdpr, true);
        s.set(f_rfpx.rf_afddet, true);
        s.set(f_rfpx.rf_afdhf, false);
        db.insertRow(f_rfpx, s);

        Record text = invoiceLine(number, 20, choice.vat, choice.account);
        text.set(f_dfpx.df_oms,
                 (french ? QStringLiteral("Facture du fiche de travail ")
                         : QStringLiteral("Fakturatie van interventiefiche "))
                     + sheetNumber);
        db.insertRow(f_dfpx, text);
        db.insertRow(f_dfpx, invoiceLine(number, 40, choice.vat, choice.account));
        int code = 60;
        for (const Record& m : documents::storedLines(db, materialLines(), {}, sheetNumber)) {
            const QString account = text::trim(m[f_invdpx.id_imp]);
            // Fiscal representation changes the VAT code of the material lines alone; the header
            // and the first two lines keep the chosen code. A material line's own account goes
            // before the chosen one.
            Record l = invoiceLine(number, code, choice.fiscal ? QStringLiteral("B") : choice.vat,
                                   account.isEmpty() ? choice.account : account);
            code += 20;
            l.set(f_dfpx.df_grc, m[f_invdpx.id_grc]);
            l.set(f_dfpx.df_art, m[f_invdpx.id_art]);
            l.set(f_dfpx.df_aant, m[f_invdpx.id_aant]);
            l.set(f_dfpx.df_oms, m[f_invdpx.id_oms]);
            l.set(f_dfpx.df_vke, m[f_invdpx.id_vke]);
            // Each price is converted with the one rate found before the transaction. Where the
            // conversion gives no value, the price becomes 0.
            l.set(f_dfpx.df_vkp,
                  routines::PrMunt(session, settings.currency, rate, currency, m[f_invdpx.id_prijs], false)
                      .value_or(Decimal()));
            db.insertRow(f_dfpx, l);
        }

        // Starts from the row read under the lock and takes over just the fields in which the
        // form's copy differs, so that a field nobody edited is not marked as changed.
        Record invoiced = *stored;
        invoiced.clearChanges();
        if (edited)
            for (int i = 0; i < f_invpx.fieldCount(); ++i)
                if (edited->value(i) != stored->value(i))
                    invoiced.setValue(i, edited->value(i));
        // Must come after the copying: the form's status may differ from the stored one, and
        // copied later it would put ClosedOut back over Invoiced.
        invoiced.set(f_invpx.if_status, Decimal(Invoiced));
        db.updateRow(f_invpx, invoiced, nullptr, true);
        tx.commit();
    }
    sheets->refresh();
    return {.invoice = number};
}

} // namespace orv::interventions
