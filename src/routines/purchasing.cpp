#include "routines/purchasing.h"

#include "platform/base/clock.h"
#include "platform/base/text.h"
#include "routines/areaguard.h"
#include "routines/ownarea.h"
#include "schema/articles.h"
#include "schema/purchasing.h"

namespace orv::routines {

using data::DataSession;
using data::Record;
using schema::f_arpx;
using schema::f_bsdpx;
using schema::f_bshpx;
using schema::f_papx;
using schema::f_sarpx;

namespace {

// Whether any row, also one marked deleted, holds the order number.
bool orderExists(DataSession& session, const QString& number)
{
    const bool showing = session.showDeleted();
    session.setShowDeleted(true);
    const bool found = detail::findRow(detail::ownArea(session, f_bshpx), f_bshpx.bhnr, number).has_value();
    session.setShowDeleted(showing);
    return found;
}

QString sixDigits(int n)
{
    return QString::number(n).rightJustified(6, QLatin1Char('0'));
}

class Request {
public:
    Request(DataSession& session, QString& lineCode, QString project, QString description)
        : session_(session), lineCode_(lineCode), project_(std::move(project)), description_(std::move(description))
    { }

    void add(const QString& code, const Decimal& quantity)
    {
        const detail::PathStep step(path_, code);
        if (!step.entered())
            return;
        const auto lines = detail::rowsFrom(detail::ownArea(session_, f_sarpx), f_sarpx.code,
                                            text::padRight(text::trimRight(code), f_sarpx.sar_cod.def().width));
        for (const Record& line : lines) {
            const Decimal amount = line[f_sarpx.sar_aant] * quantity;
            QString key = text::padRight(line[f_sarpx.sar_grc], 3) + line[f_sarpx.sar_art];
            if (text::trim(key).isEmpty())
                key = QStringLiteral("   ") + text::trim(line[f_sarpx.sar_trefcode]);
            const QString nested = text::trimRight(line[f_sarpx.sar_link]);
            // A text line of the composition (no article, no free code) is no material to ask a price for.
            if (text::trim(key).isEmpty()) {
                if (!nested.isEmpty())
                    add(nested, amount);
                continue;
            }
            const auto article = detail::findRow(detail::ownArea(session_, f_arpx), f_arpx.arcod, text::trimRight(key));
            if (article) {
                if ((*article)[f_arpx.ar_voorraad]) {
                    request((*article)[f_arpx.ar_grc], (*article)[f_arpx.ar_cod], line, amount,
                            (*article)[f_arpx.ar_lev]);
                    continue;
                }
            } else if (nested.isEmpty()) {
                const QString reference = text::trim(line[f_sarpx.sar_trefcode]);
                request({}, reference.isEmpty() ? text::trim(key.mid(3)) : reference, line, amount, {});
                continue;
            }
            if (!nested.isEmpty())
                add(nested, amount);
        }
    }

private:
    void request(const QString& group, const QString& article, const Record& line, const Decimal& amount,
                 const QString& supplier)
    {
        auto& area = detail::ownArea(session_, f_papx);
        const QString key = text::padRight(project_, f_papx.pa_pj.def().width) + text::padRight(group, 3) + article;
        if (detail::findRow(area, f_papx.artikel, key)) {
            const auto lock = area.lockWaiting();
            area.set(f_papx.pa_aant, area[f_papx.pa_aant] + amount);
            return;
        }
        lineCode_ = sixDigits(text::trim(lineCode_).toInt() + 20);
        Record r(f_papx);
        r.set(f_papx.pa_pj, project_);
        r.set(f_papx.pa_code, lineCode_);
        r.set(f_papx.pa_grc, group);
        r.set(f_papx.pa_art, article);
        r.set(f_papx.pa_oms, line[f_sarpx.sar_omn]);
        r.set(f_papx.pa_aant, amount);
        r.set(f_papx.pa_lev1, supplier);
        r.set(f_papx.pa_omspj, description_.left(f_papx.pa_omspj.def().width));
        area.appendRecord(r);
    }

    DataSession& session_;
    QString& lineCode_;
    QString project_;
    QString description_;
    detail::Path path_;
};

} // namespace

QString CopyBest(DataSession& session, const QString& number, const Ask& ask, const std::function<qint64()>& drawNumber)
{
    if (!answeredYes(ask, QStringLiteral("Wenst u zeker deze bestelling te copieren")))
        return {};
    detail::CallerArea caller(session);
    auto& headers = detail::ownArea(session, f_bshpx);
    const auto header = detail::findRow(headers, f_bshpx.bhnr, text::trim(number));
    if (!header)
        return {};
    QString fresh;
    do
        fresh = QString::number(drawNumber()).rightJustified(8, QLatin1Char('0'));
    while (orderExists(session, fresh));

    data::Transaction tx(session.database());
    Record copy(f_bshpx);
    copy.copyByName(*header);
    copy.set(f_bshpx.bh_nr, fresh);
    copy.set(f_bshpx.bh_dat, QDate());
    copy.set(f_bshpx.bh_datc, clock::today());
    copy.set(f_bshpx.bh_afroepnr, 0);
    copy.set(f_bshpx.bh_afboek, false);
    copy.set(f_bshpx.bh_detail, false);
    copy.set(f_bshpx.bh_interv, QString());
    copy.set(f_bshpx.bh_klacht, QString());
    headers.appendRecord(copy);

    auto& lines = detail::ownArea(session, f_bsdpx);
    for (const Record& stray : detail::rowsFrom(lines, f_bsdpx.bsdnr, fresh))
        if (lines.goTo(stray.recno()))
            lines.remove();
    for (const Record& line : detail::rowsFrom(lines, f_bsdpx.bsdnr, text::padRight(text::trim(number), 8))) {
        Record r(f_bsdpx);
        r.copyByName(line);
        r.set(f_bsdpx.bd_nr, fresh);
        for (const data::NumField* f :
             {&f_bsdpx.bd_gelev, &f_bsdpx.bd_afgeroepen, &f_bsdpx.bd_gefact, &f_bsdpx.bd_nufact, &f_bsdpx.bd_nugelev,
              &f_bsdpx.bd_geannul, &f_bsdpx.bd_factprijs})
            r.set(*f, 0);
        r.set(f_bsdpx.bd_annul, false);
        r.set(f_bsdpx.bd_afb, false);
        for (const data::TextField* f :
             {&f_bsdpx.bd_facstat, &f_bsdpx.bd_faktnr, &f_bsdpx.bd_intern, &f_bsdpx.bd_intdet})
            r.set(*f, QString());
        r.set(f_bsdpx.bd_datlev, QDate());
        r.set(f_bsdpx.bd_datfact, QDate());
        lines.appendRecord(r);
    }
    tx.commit();
    return fresh;
}

void Bestel(DataSession& session, const QString& code, QString& lineCode, const Decimal& quantity,
            const QString& project, const QString& description)
{
    detail::CallerArea caller(session);
    Request request(session, lineCode, text::trim(project), description);
    request.add(code, quantity);
}

void OffBestel(DataSession& session, const QString& code, QString& lineCode, const Decimal& quantity,
               const QString& quote, const QString& description)
{
    Bestel(session, code, lineCode, quantity, quote, description);
}

} // namespace orv::routines
