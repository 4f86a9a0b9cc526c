/*
 * Puts a screen and named routines around the dossier update, the structure check and the repair.
 * The update runs synchronously on the screen's own thread: the update function calls back with a
 * step text and the rows so far, and the form repaints between those calls. The same form can be
 * started by its button or by the routine that opens it and calls run() at once. Registration ties
 * the names to factories, so that a form is made only when it is asked for.
 */
#include "shell/maintenanceforms.h"

#include "platform/base/error.h"
#include "platform/ui/messages.h"
#include "routines/files.h"
#include "routines/registry.h"
#include "session/app.h"
#include "shell/dossier.h"
#include "shell/maintenance.h"
#include "shell/repairform.h"

#include <QApplication>
#include <QFileDialog>
#include <QLabel>
#include <QTreeWidget>

namespace orv::shell {

using namespace ui::layout;

// The layout's factories fill log_ and status_. run() uses both without a null check, so they must
// exist before it is called. Each widget gets the parent it is handed, which then owns it.
UpdateAllForm::UpdateAllForm() : FormWindow(QStringLiteral("updatealldbc"))
{
    setCaption(QStringLiteral("Aanpassen dossiers"));
    build(Column {
        Widget([this](QWidget* parent) {
            log_ = new QTreeWidget(parent);
            log_->setObjectName(QStringLiteral("log"));
            log_->setRootIsDecorated(false);
            log_->setHeaderLabels({QStringLiteral("Dossier"), QStringLiteral("Status")});
            log_->setColumnWidth(0, 200);
            log_->setMinimumSize(560, 260);
            return log_;
        }),
        Widget([this](QWidget* parent) {
            status_ = new QLabel(parent);
            status_->setObjectName(QStringLiteral("StatusText"));
            return status_;
        }),
        Buttons {{QStringLiteral("Starten"), [this] { run(); }},
                 {QStringLiteral("Sluiten"), [this] { requestClose(); }}},
    });
}

void UpdateAllForm::run()
{
    Busy busy(*this);
    // The session's own dossier stays open: it is listed as in use, and the others are updated.
    session::App& app = session::app();
    // translateDatabase arrives as `skipStandardTables`: when it is on, the copy leaves out the
    // standard tables.
    updateAllDossiers(
        app.programFolder, app.translateDatabase,
        [this](const QString& s) {
            status_->setText(s);
            // Paints the new text while the loop holds the thread. User input is held back, so a
            // second click on Starten cannot begin another run inside this one.
            QApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
        },
        [this](const std::vector<DossierStatus>& rows) {
            // The callback brings the whole list, not just the changed row, so the tree is emptied
            // and refilled. It comes twice per dossier: three dossiers give six refills.
            log_->clear();
            for (const DossierStatus& r : rows)
                log_->addTopLevelItem(new QTreeWidgetItem({r.folder, r.status}));
            QApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
        });
}

void openRepair(const QString& dossierFolder)
{
    RepairForm form;
    // The folder must be in place before start(); when that returns false the form is never shown.
    form.parameters = {Value(dossierFolder)};
    if (form.start())
        form.exec();
}

void registerMaintenance()
{
    auto& forms = ui::FormRegistry::instance();
    forms.add(QStringLiteral("kivrepair"), [] { return std::make_unique<RepairForm>(); });
    // The name updatealldbc is used twice, here for the form and below for the routine, in two
    // separate registries.
    forms.add(QStringLiteral("updatealldbc"), [] { return std::make_unique<UpdateAllForm>(); });
    auto& r = routines::registry();
    r.add(
        QStringLiteral("updatealldbc"),
        [](std::span<const Value>) {
            // When the registry gives no UpdateAllForm, the cast yields null and the run is
            // skipped. The routine answers true either way; the outcome per dossier is only in the
            // list.
            if (auto* f
                = dynamic_cast<UpdateAllForm*>(ui::FormRegistry::instance().open(QStringLiteral("updatealldbc"))))
                f->run();
            return Value(true);
        },
        routines::Effect::Changes);
    // Asks for a dossier folder and tells whether its tables match the dictionary.
    r.add(
        QStringLiteral("checksync"),
        [](std::span<const Value> args) {
            QString folder = routines::arg(args, 0).text();
            if (folder.isEmpty())
                folder = QFileDialog::getExistingDirectory(nullptr, QStringLiteral("Dossier"),
                                                           session::app().programFolder);
            // Still empty here means that the user cancelled the folder dialog: false, without a
            // message.
            if (folder.isEmpty())
                return Value(false);
            try {
                auto db = DossierDatabase::open(folder, false);
                if (!db) {
                    ui::showMessage(QStringLiteral("Error bij openen van Meta Data"));
                    return Value(false);
                }
                ui::showMessage(checkSync(*db->database()));
            } catch (const Error&) {
                ui::showMessage(QStringLiteral("Error bij openen van Meta Data"));
                return Value(false);
            }
            // True means that the check could be carried out, not that the tables match; a
            // difference shows only in the message.
            return Value(true);
        },
        routines::Effect::Opens);
}

} // namespace orv::shell
