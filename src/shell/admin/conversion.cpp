/*
 * Converts the rows of an older dossier in place, table by table: customers, suppliers, then the
 * two contact tables. Two functions work out the new value of a field and return the old one when
 * there is nothing to convert; change then writes only real differences. The dialog runs all of it
 * on accept, when a database is open.
 */
#include "shell/admin/conversion.h"

#include "platform/base/text.h"
#include "schema/customers.h"
#include "schema/suppliers.h"
#include "session/app.h"

#include <QLabel>

namespace orv::shell::admin {

using namespace ui::layout;

QString enterpriseNumber(const QString& country, const QString& vatNumber)
{
    // The country loses all its spaces, so "BE " matches, but "be" does not. "123456789" becomes
    // "0123456789", which has 10 characters and is left alone by a second run.
    QString land = country;
    land.remove(QLatin1Char(' '));
    const QString number = text::trim(vatNumber);
    if (land == QLatin1String("BE") && number.size() == 9)
        return QLatin1Char('0') + number;
    return vatNumber;
}

QString mailtoAddress(const QString& address, int width)
{
    const QString trimmed = text::trim(address);
    // An address that has the prefix, in any case, comes back unchanged, as does an empty one.
    if (trimmed.isEmpty() || text::upper(trimmed.left(7)) == QLatin1String("MAILTO:"))
        return address;
    const QString result = QStringLiteral("MAILTO:") + trimmed;
    // With a width of 40, an address of 30 characters becomes 37 and is used; one of 35 would be
    // 42 and stays as it was.
    return result.size() > width ? address : result;
}

namespace {

// Writes a value only when it differs from what the row holds.
template <class T> bool change(data::Area& a, const data::Field<T>& f, const QString& value)
{
    // Trailing spaces do not count as a difference, so padding alone causes no write.
    if (text::trimRight(a[f]) == text::trimRight(value))
        return false;
    a.set(f, value);
    return true;
}

} // namespace

int convertOldDossier(data::DataSession& s)
{
    using schema::klpx;
    using schema::lvpx;
    // Counts rows, not fields: a customer with three converted fields adds 1.
    int changed = 0;
    {
        auto& a = s.select(klpx);
        for (a.goTop(); !a.eof(); a.skip()) {
            bool c = change(a, klpx.kl_nbtw, enterpriseNumber(a[klpx.kl_eeg], a[klpx.kl_nbtw]));
            if (text::trim(a[klpx.kl_klstatus]).isEmpty())
                c = change(a, klpx.kl_klstatus, QStringLiteral("G")) || c;
            // The call to change stands before "|| c": the other way round, an earlier change in
            // the row would skip this one.
            c = change(a, klpx.kl_email, mailtoAddress(a[klpx.kl_email], klpx.kl_email.def().width)) || c;
            changed += c ? 1 : 0;
        }
    }
    {
        auto& a = s.select(lvpx);
        for (a.goTop(); !a.eof(); a.skip()) {
            bool c = false;
            if (text::trim(a[lvpx.lv_lvstatus]).isEmpty())
                c = change(a, lvpx.lv_lvstatus, QStringLiteral("G"));
            c = change(a, lvpx.lv_email, mailtoAddress(a[lvpx.lv_email], lvpx.lv_email.def().width)) || c;
            c = change(a, lvpx.lv_nbtw, enterpriseNumber(a[lvpx.lv_eeg], a[lvpx.lv_nbtw])) || c;
            changed += c ? 1 : 0;
        }
    }
    // A generic lambda, because the two contact tables are separate types that share the field
    // kp_email.
    const auto contacts = [&](const auto& table) {
        auto& a = s.select(table);
        for (a.goTop(); !a.eof(); a.skip())
            changed += change(a, table.kp_email, mailtoAddress(a[table.kp_email], table.kp_email.def().width)) ? 1 : 0;
    };
    contacts(schema::f_kppx);
    contacts(schema::f_kplvpx);
    return changed;
}

ConversionForm::ConversionForm() : Dialog(QStringLiteral("convers_btw"))
{
    setCaption(QStringLiteral("Conversie"));
    build(Column {
        Widget([](QWidget* parent) {
            auto* l = new QLabel(QStringLiteral("Btw nummer aanpassen naar ondernemingsnummer\n"
                                                "Status klant/leverancier op 'gewoon' zetten\n"
                                                "Email adressen: mailto ervoor zetten"),
                                 parent);
            l->setMinimumWidth(380);
            return l;
        }),
        okCancel(true),
    });
}

void ConversionForm::accept()
{
    session::App& app = session::app();
    if (app.hasDatabase()) {
        // Every table is opened again by the conversion, in a data session of its own.
        data::DataSession s(app.databasePtr());
        convertOldDossier(s);
    }
    // Without a database the dialog just closes. An exception from the conversion skips this
    // request.
    requestClose();
}

} // namespace orv::shell::admin
