/*
 * Fills a dossier with invoices, each made of a header, one section and twenty lines, over a range
 * of numbers. Numbers already in use are skipped, so a second run over the same range adds only
 * what is missing.
 */
#include "sales/testdata.h"

#include "platform/base/clock.h"
#include "schema/sales.h"

#include <QRandomGenerator>

namespace orv::sales {

namespace {

// Pads with zeros: digits(500, 8) gives "00000500"; a number longer than the width is not cut.
QString digits(int number, int width)
{
    return QStringLiteral("%1").arg(number, width, 10, QLatin1Char('0'));
}

} // namespace

int CreateFact(data::DataSession& session, int first, int last, const std::function<void(const QString&)>& progress)
{
    using schema::f_dfpx;
    using schema::f_hfpx;
    using schema::f_rfpx;
    data::DataSession own(session.databasePtr());
    data::WorkArea& headers = own.select(f_hfpx);
    headers.setOrder(f_hfpx.code);
    QRandomGenerator* random = QRandomGenerator::global();
    int written = 0;
    for (int n = first; n <= last; ++n) {
        const QString number = digits(n, 8);
        if (headers.seek(QStringLiteral("F") + number, true))
            continue;
        if (progress)
            progress(QStringLiteral("FACTUUR NR -> ") + number);
        data::Database& db = own.database();
        // One transaction for each invoice keeps its header, section and lines together, and
        // invoices committed earlier stay when a later one fails.
        data::Transaction transaction(db);
        data::Record h(f_hfpx);
        h.set(f_hfpx.hf_doc, QStringLiteral("F"));
        h.set(f_hfpx.hf_nr, number);
        // Codes run from "000000" to "000499" and are not looked up, so the customer need not
        // exist.
        h.set(f_hfpx.hf_klt, digits(static_cast<int>(random->bounded(500)), 6));
        h.set(f_hfpx.hf_dat, clock::today());
        db.insertRow(f_hfpx, h);
        data::Record r(f_rfpx);
        r.set(f_rfpx.rf_doc, QStringLiteral("F"));
        r.set(f_rfpx.rf_nr, number);
        r.set(f_rfpx.rf_rnr, QStringLiteral("000020"));
        db.insertRow(f_rfpx, r);
        for (int line = 1; line <= 20; ++line) {
            data::Record l(f_dfpx);
            l.set(f_dfpx.df_doc, QStringLiteral("F"));
            l.set(f_dfpx.df_nr, number);
            l.set(f_dfpx.df_rnr, QStringLiteral("000020"));
            // Steps of 20: "000020", "000040" and so on to "000400".
            l.set(f_dfpx.df_det, digits(line * 20, 6));
            l.set(f_dfpx.df_oms, QStringLiteral("Omschrijving van lijn ") + QString::number(line));
            l.set(f_dfpx.df_aant, Decimal(static_cast<int>(random->bounded(50))));
            l.set(f_dfpx.df_vkp, Decimal(static_cast<int>(random->bounded(500))));
            db.insertRow(f_dfpx, l);
        }
        transaction.commit();
        ++written;
    }
    return written;
}

} // namespace orv::sales
