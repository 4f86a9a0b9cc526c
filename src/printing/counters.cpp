/*
 * Finds or adds the rows that the settings screens edit in place, and opens, closes and stores
 * what those screens work on. The two ensure functions look first, then look again under a table
 * lock before they append, so that a row is not added twice. They change the order and the
 * position of the work area they are given.
 */
#include "printing/counters.h"

#include "platform/base/text.h"
#include "platform/ui/messages.h"
#include "printing/printform.h"
#include "schema/numbering.h"
#include "schema/shell.h"
#include "session/app.h"
#include "session/systemsettings.h"
#include "session/sysvar.h"

#include <QThread>

namespace orv::printing {

using schema::f_usset;
using schema::nrpx;

namespace {

// Keeps the table for the moment a missing row is added, so that two workstations do not both add it.
class TableLock {
public:
    explicit TableLock(data::WorkArea& a) : area_(a)
    {
        // Waits until the table is free, with no limit: 1 ms after each of the first ten refusals,
        // then 10 ms. The calling thread is held up meanwhile.
        for (int attempts = 0; !area_.tryLockTable(); ++attempts)
            QThread::msleep(attempts < 10 ? 1 : 10);
    }
    ~TableLock() { area_.unlockTable(); }
    TableLock(const TableLock&) = delete;
    TableLock& operator=(const TableLock&) = delete;

private:
    data::WorkArea& area_;
};

} // namespace

qint64 findMaster(data::WorkArea& a, const QString& code)
{
    const QString c = text::upper(text::trim(code));
    a.setOrder(nrpx.NrCod);
    if (c.isEmpty() || !a.seek(c, true))
        return 0;
    // The rows of one code follow each other in this order, so the walk ends at the first other
    // code. A blank code is not searched for at all.
    for (; !a.eof() && text::upper(text::trim(a[nrpx.nr_cod])) == c; a.skip(1)) {
        if (a[nrpx.nr_master])
            return a.recno();
    }
    return 0;
}

qint64 ensureMaster(data::WorkArea& a, const QString& code)
{
    if (const qint64 r = findMaster(a, code))
        return r;
    TableLock lock(a);
    // Another workstation may have added the row between the first look and the lock.
    if (const qint64 r = findMaster(a, code))
        return r;
    data::Record row(nrpx);
    row.set(nrpx.nr_cod, text::upper(text::trim(code)));
    row.set(nrpx.nr_master, true);
    row.set(nrpx.nr_laatste, 0);
    a.appendRecord(row);
    return findMaster(a, code);
}

qint64 ensureWorkstationRow(data::WorkArea& a, const QString& code)
{
    // The code fills 3 places of the key: "fa" becomes "FA" and a space.
    const QString key = machine() + text::padRight(text::upper(text::trim(code)), 3);
    a.setOrder(f_usset.code);
    if (a.seek(key, true))
        return a.recno();
    TableLock lock(a);
    if (a.seek(key, true))
        return a.recno();
    data::Record row(f_usset);
    row.set(f_usset.uss_user, machine());
    row.set(f_usset.uss_code, text::upper(text::trim(code)));
    a.appendRecord(row);
    return a.seek(key, true) ? a.recno() : 0;
}

SettingsAreas openSettingsAreas(const QString& prefix)
{
    data::DataSession& s = session::app().data();
    SettingsAreas areas;
    areas.counters = &s.open(nrpx, prefix + QStringLiteral("nrpx"));
    areas.workstation = &s.open(f_usset, prefix + QStringLiteral("usset"));
    return areas;
}

void closeSettingsAreas(const QString& prefix)
{
    data::DataSession& s = session::app().data();
    // Closes only what is open, so a call for a prefix that was not opened does nothing.
    for (const QString& a : {QStringLiteral("nrpx"), QStringLiteral("usset")})
        if (s.find(prefix + a))
            s.close(prefix + a);
}

bool storeSettings()
{
    try {
        // When this step returns false, the settings after it are not saved.
        if (!session::storeSystemSettings(ui::ask))
            return false;
        session::sysvar().save();
    } catch (const Error& e) {
        ui::showMessage(e.message(), ui::MessageType::Stop);
        return false;
    }
    return true;
}

} // namespace orv::printing
