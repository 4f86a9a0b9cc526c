/*
 * Reads and writes the document flows and finds the printer behind a paper kind, in the tables
 * prtdefdc and prtdef. The functions that use a table select it, set its index order and seek keys
 * padded to fixed widths. spreadCopies touches no table: it divides copies over the row counts the
 * caller passes in.
 */
#include "printing/docflow.h"

#include "schema/printing.h"

namespace orv::printing {

using schema::prtdef;
using schema::prtdefdc;

QString systemUser()
{
    return QStringLiteral("*SYSTEEM").leftJustified(15);
}

std::vector<FlowRow> loadFlow(data::DataSession& session, const QString& code)
{
    std::vector<FlowRow> rows;
    auto& a = session.select(prtdefdc);
    data::SavedState keep(a);
    a.clearFilter();
    a.setOrder(prtdefdc.code);
    const QString key = code.trimmed().toUpper().leftJustified(3);
    // The stored code is trimmed, so it is padded again to compare: "fa" gives the key "FA ",
    // which a stored "FA" matches.
    for (a.seek(key, false); !a.eof() && a[prtdefdc.pd_code].leftJustified(3) == key; a.skip(1)) {
        FlowRow r;
        r.id = a[prtdefdc.pd_id];
        r.copies = static_cast<int>(a[prtdefdc.pd_copies].toInt());
        r.printheader = a[prtdefdc.pd_printheader];
        r.naam = a[prtdefdc.pd_naam];
        rows.push_back(r);
    }
    return rows;
}

void storeFlow(data::DataSession& session, const QString& code, const std::vector<FlowRow>& rows)
{
    auto& a = session.select(prtdefdc);
    data::SavedState keep(a);
    a.clearFilter();
    a.setOrder(prtdefdc.code);
    const QString key = code.trimmed().toUpper().leftJustified(3);
    data::Transaction t(session.database());
    // Seeks the first row of the code again after each removal, until none is left.
    for (a.seek(key, false); !a.eof() && a[prtdefdc.pd_code].leftJustified(3) == key; a.seek(key, false))
        a.remove();
    int order = 1;
    for (const FlowRow& r : rows) {
        data::Record rec(prtdefdc);
        rec.set(prtdefdc.pd_code, key.trimmed());
        rec.set(prtdefdc.pd_order, order++);
        rec.set(prtdefdc.pd_id, r.id);
        rec.set(prtdefdc.pd_copies, r.copies);
        rec.set(prtdefdc.pd_printheader, r.printheader);
        rec.set(prtdefdc.pd_naam, r.naam);
        a.appendRecord(rec);
    }
    t.commit();
}

std::optional<PaperPrinter> paperKindPrinter(data::DataSession& session, const QString& workstation, const QString& id)
{
    auto& a = session.select(prtdef);
    data::SavedState keep(a);
    a.clearFilter();
    a.setOrder(prtdef.code);
    // Both parts are padded and cut, to 15 and 10 characters, so the identifier starts at the same
    // place in each key.
    if (!a.seek(workstation.leftJustified(15, u' ', true) + id.leftJustified(10, u' ', true), true))
        return std::nullopt;
    PaperPrinter p {a[prtdef.prt_printer].trimmed(), static_cast<int>(a[prtdef.prt_lade].toInt())};
    if (p.printer.isEmpty())
        return std::nullopt;
    return p;
}

// Rows {2, 3, 1} with the middle one unavailable and 5 copies give {2, 0, 1}; 2 copies remain.
// available needs an entry for each row.
std::vector<int> spreadCopies(const std::vector<int>& rowCopies, const std::vector<bool>& available, int copies)
{
    std::vector<int> out(rowCopies.size(), 0);
    int left = copies;
    for (size_t i = 0; i < rowCopies.size() && left > 0; ++i) {
        if (!available[i])
            continue;
        out[i] = std::min(std::max(0, rowCopies[i]), left);
        left -= out[i];
    }
    return out;
}

} // namespace orv::printing
