/*
 * Reads and writes rows of the table proper through a private area opened anew in each call, so no
 * position or order carries over between calls. A workstation's own values are found in the order
 * propuser by the key that userKey builds; the switches that writeprop turns are found in the
 * order code, without a workstation in the key. installWindowSizes hands the reading and writing
 * of workstation values to the forms as two callbacks.
 */
#include "shell/properties.h"

#include "platform/base/error.h"
#include "platform/base/text.h"
#include "platform/data/session.h"
#include "platform/ui/form.h"
#include "routines/scoped.h"
#include "schema/shell.h"
#include "session/app.h"
#include "shell/sessionfiles.h"

namespace orv::shell {

using schema::proper;

namespace {

// Pads each part to the full width of its column so that the next part starts where the index
// expects it. userpropertyWrite must store path and property in the same upper-case form, or a
// later seek misses the row.
QString userKey(const QString& property, const QString& path)
{
    return text::padRight(networkId(), proper.prop_user.def().width)
        + text::padRight(text::upper(text::trim(path)), proper.prop_name.def().width)
        + text::padRight(text::upper(property), proper.prop_code.def().width);
}

} // namespace

QString userpropertyRead(data::DataSession& session, const QString& property, const QString& path)
{
    routines::PrivateArea a(session, proper);
    a->setOrder(proper.propuser);
    if (!a->seek(userKey(property, path), true))
        return QStringLiteral("-1");
    return a->current()[proper.prop_chrval];
}

void userpropertyWrite(data::DataSession& session, const QString& property, const QString& value, const QString& path)
{
    routines::PrivateArea a(session, proper);
    a->setOrder(proper.propuser);
    const auto update = [&] {
        if (!a->tryLock())
            return;
        a->set(proper.prop_chrval, value);
        a->unlock();
    };
    if (a->seek(userKey(property, path), true))
        return update();
    data::Record row(proper);
    row.set(proper.prop_user, networkId());
    row.set(proper.prop_name, text::upper(text::trim(path)));
    row.set(proper.prop_code, text::upper(property));
    row.set(proper.prop_chrval, value);
    try {
        a->appendRecord(row);
    } catch (const Error& e) {
        // Another program of this workstation and user stored the row a moment ago: this value replaces its.
        if (e.kind() != ErrorKind::DuplicateKey)
            throw;
        a->revert();
        a->setOrder(proper.propuser);
        if (a->seek(userKey(property, path), true))
            update();
    }
}

void writeprop(data::DataSession& session, const QString& path, const QString& property, bool current)
{
    routines::PrivateArea a(session, proper);
    a->setOrder(proper.code);
    const QString key
        = text::padRight(path, proper.prop_name.def().width) + text::padRight(property, proper.prop_code.def().width);
    // A row that exists is flipped from its own stored value; `current` counts only for a new row,
    // where true is stored as false.
    if (a->seek(key, true)) {
        a->set(proper.prop_logval, !a->current()[proper.prop_logval]);
        return;
    }
    data::Record row(proper);
    row.set(proper.prop_name, path);
    row.set(proper.prop_code, property);
    row.set(proper.prop_logval, !current);
    a->appendRecord(row);
}

void installWindowSizes()
{
    ui::WindowSizes sizes;
    sizes.read = [](const QString& form, const QString& property) {
        if (!session::app().hasDatabase())
            return -1;
        // The missing-row text "-1" becomes the number -1, the same answer as without a database.
        // The trim takes off the padding that the write callback puts before the digits.
        return userpropertyRead(session::app().data(), property, form).trimmed().toInt();
    };
    sizes.write = [](const QString& form, const QString& property, int value) {
        if (session::app().hasDatabase())
            userpropertyWrite(session::app().data(), property, QString::number(value).rightJustified(10), form);
    };
    ui::setWindowSizes(std::move(sizes));
}

} // namespace orv::shell
