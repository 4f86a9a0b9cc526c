/*
 * Builds two dialogs on the ui layout classes. OptionsDialog binds its controls to the settings
 * held by sysvar(): browse() writes a picked folder there at once, and accept() creates two of the
 * folders, saves the settings and copies three of them into the printing configuration.
 * KeyChangeDialog edits one index value in its own record sel, filled by init() from the opening
 * parameters, and its accept() writes the value to the store over a connection opened for that one
 * UPDATE. In both, writebuffer() must succeed before accept() reads a value.
 */
#include "archive/dialogs.h"

#include "archive/store.h"
#include "platform/base/error.h"
#include "platform/base/text.h"
#include "platform/ui/messages.h"
#include "printing/config.h"
#include "session/app.h"
#include "session/sysvar.h"
#include "shell/admin/settingcontrols.h"

#include <QDir>
#include <QFileDialog>
#include <QLabel>

namespace orv::archive {

using namespace ui::layout;
using session::sv;
using session::sysvar;
using shell::admin::settingCheck;
using shell::admin::settingText;

namespace {

const QString kNoConnection = QStringLiteral("Geen digitaal_archief connectie string in de kiv.ini file");

} // namespace

OptionsDialog::OptionsDialog() : Dialog(QStringLiteral("kivdigitaalarchiefopties"))
{
    setCaption(QStringLiteral("Digitaal archief opties"));
    chooseFolder = [this](const QString& start) {
        return QFileDialog::getExistingDirectory(this, QStringLiteral("Selecteer een directory"), start);
    };
    // The setting is captured by value, because the button's handler runs after the constructor's
    // locals are gone. The button takes its name from the text box: "txtDirectory" gives
    // "cmdtxtDirectory".
    const auto folder = [this](session::Setting<QString> s, const char* name) {
        return Row {settingText(sysvar(), s, 60).editWhen(ui::EditWhen::Always).name(QString::fromLatin1(name)),
                    ui::button(QStringLiteral("..."), [this, s] { browse(s); })
                        .editWhen(ui::EditWhen::Always)
                        .name(QStringLiteral("cmd") + QString::fromLatin1(name))};
    };
    const auto check = [](session::Setting<bool> s, const char* caption) {
        return settingCheck(sysvar(), s, QString::fromUtf8(caption)).editWhen(ui::EditWhen::Always);
    };
    build(Column {
        Form {
            {"Document directory", folder(sv.digitaal_archief_directory, "txtDirectory")},
            {"Input directory", folder(sv.digitaal_archief_input_directory, "txtInputDirectory")},
            {"", check(sv.digitaal_archief_logging, "Bijhouden logging van alle acties")},
            {"Map logfile", folder(sv.digitaal_archief_logging_directory, "txtLogDirectory")},
        },
        Group(QStringLiteral("Er mag gezocht worden naar:"),
              Row {Column {check(sv.digitaal_archief_werkfiche, "Werkfiches"),
                           check(sv.digitaal_archief_aankoopfacturen, "Aankoopfacturen / creditnotas"),
                           check(sv.digitaal_archief_interventiefiche, "Interventiefiches"),
                           check(sv.digitaal_archief_retourbons, "Retourbons")},
                   Column {check(sv.digitaal_archief_verkoopfacturen, "Verkoopfacturen / creditnotas"),
                           check(sv.digitaal_archief_leveringsbons, "Leveringsbons"),
                           check(sv.digitaal_archief_user, "Vrijopzoeken activeren"), Stretch()}}),
        okCancel(),
    });
}

bool OptionsDialog::init()
{
    const session::App& app = session::app();
    if (text::trim(app.sqlConnectionString).isEmpty()) {
        ui::showMessage(kNoConnection);
        return false;
    }
    // The store must answer; the dialog opens all the same.
    try {
        // Opening and SELECT sit in the same try, so a connection that opens but cannot run a
        // statement is reported too. The probe is released at the end of the block.
        auto probe = data::openConnection(storeTarget(app.sqlConnectionString, app.programFolder));
        runStatement(*probe, QStringLiteral("SELECT 1"), {}, nullptr);
    } catch (const Error&) {
        ui::showMessage(QStringLiteral("Geen verbinding met de server"));
    }
    return true;
}

// The folder goes into sysvar() only; saving it is left to accept(). Without refreshControls() the
// text box would keep showing the old value. An unset chooseFolder counts as no choice.
void OptionsDialog::browse(session::Setting<QString> setting)
{
    const QString chosen = chooseFolder ? chooseFolder(sysvar()[setting]) : QString();
    if (chosen.isEmpty())
        return;
    sysvar().set(setting, QDir::toNativeSeparators(chosen));
    refreshControls();
}

void OptionsDialog::accept()
{
    if (!writebuffer())
        return;
    // mkpath also succeeds for a folder that already exists, so the message means a blank path or
    // one that cannot be made. It does not stop accept(): the settings are saved all the same.
    const auto make = [](const QString& folder, const char* failed) {
        if (text::trim(folder).isEmpty() || !QDir().mkpath(text::trim(folder)))
            ui::showMessage(QString::fromUtf8(failed));
    };
    make(sysvar()[sv.digitaal_archief_directory], "Fout tijdens de creatie van de Directory");
    make(sysvar()[sv.digitaal_archief_input_directory], "Fout tijdens de creatie van de afdruk directory");
    try {
        // A failed save leaves the dialog open and returns before the printing configuration is
        // touched, so print runs keep the values they had.
        sysvar().save();
    } catch (const Error& e) {
        ui::showMessage(e.message(), ui::MessageType::Stop);
        return;
    }
    // The print runs archive into the new folders at once.
    printing::PrintConfig& p = printing::config();
    p.archiveInputDirectory = sysvar()[sv.digitaal_archief_input_directory];
    p.archiveLogging = sysvar()[sv.digitaal_archief_logging];
    p.archiveLoggingDirectory = sysvar()[sv.digitaal_archief_logging_directory];
    requestClose();
}

// ---------------------------------------------------------------- the key value

KeyChangeDialog::KeyChangeDialog() : Dialog(QStringLiteral("kivdigitaalarchiefkeychange")), sel(archiveFields())
{
    setCaption(QStringLiteral("Keyword veranderen"));
    build(Column {
        Row {Widget([this](QWidget* parent) {
                 name_ = new QLabel(parent);
                 name_->setObjectName(QStringLiteral("lblKey"));
                 return name_;
             }),
             ui::text(archiveFields().keyvalue).editWhen(ui::EditWhen::Always).name(QStringLiteral("txtKeyValue"))},
        okCancel(),
    });
}

// Fields are told apart by the address of their table, which relies on archiveFields() returning
// the same object each time. Its fields bind to sel, the rest go to the base class.
std::unique_ptr<ui::Binding> KeyChangeDialog::bind(const ui::FieldRef& field)
{
    if (field.table == &archiveFields())
        return bindTo(sel, field);
    return Dialog::bind(field);
}

bool KeyChangeDialog::init()
{
    if (text::trim(session::app().sqlConnectionString).isEmpty()) {
        ui::showMessage(QStringLiteral("Geen digitaal archief connectie string in de kiv.ini file"));
        return false;
    }
    name_->setText(text::trim(parameter(0).text()));
    sel.set(archiveFields().keyvalue, parameter(1).text());
    refreshControls();
    return true;
}

void KeyChangeDialog::accept()
{
    if (!writebuffer())
        return;
    // Any answer but Yes closes the dialog without setting result or opening a connection.
    if (ui::showMessage(QStringLiteral("Zeker om deze key aan te passen ?"), ui::MessageType::YesNo,
                        QStringLiteral("Aanpassen key-index"))
        != ui::AnswerYes) {
        cancel();
        return;
    }
    const session::App& app = session::app();
    std::unique_ptr<data::Connection> store;
    try {
        // A failed connection returns with the dialog still open, so OK can be tried again; a
        // failed UPDATE further down closes it.
        store = data::openConnection(storeTarget(app.sqlConnectionString, app.programFolder));
    } catch (const Error&) {
        ui::showMessage(QStringLiteral("Fout tijdens de connectie met de database"));
        return;
    }
    try {
        // Both names are trimmed, so padding does not matter: a stored "Klant   " matches "Klant".
        // The condition names no single row, so every row of that name under the document gets the
        // new value.
        runStatement(*store, QStringLiteral("UPDATE fileindex SET data = ? WHERE fileid = ? AND trim(name) = ?"),
                     {text::trim(sel[archiveFields().keyvalue]), text::trim(parameter(2).text()).toLongLong(),
                      text::trim(parameter(0).text())},
                     nullptr);
        // Reached only when the UPDATE raised no Error; after a failure result is left as it was.
        result = Value(true);
    } catch (const Error&) {
        ui::showMessage(QStringLiteral("Fout tijdens de update van de informatie, wijziging werd niet doorgevoerd !"));
    }
    cancel();
}

} // namespace orv::archive
