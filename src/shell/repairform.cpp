/*
 * Lets the user repair one dossier's database and shows the progress in the window. OK runs the
 * optional corruption check and then DatabaseRepair on the whole database or on one table; the
 * extra buttons rebuild one table's indexes, open the log or repair memos. OK and the two repair
 * buttons first take the database alone through holdAlone() and stop with a message when that
 * fails. The work runs on the window's own thread, so setStatus() has to repaint in between.
 */
#include "shell/repairform.h"

#include "platform/base/error.h"
#include "platform/base/text.h"
#include "platform/os/files.h"
#include "platform/os/paths.h"
#include "platform/os/process.h"
#include "platform/ui/messages.h"
#include "routines/maintenance.h"
#include "schema/all.h"
#include "session/app.h"
#include "shell/dossier.h"
#include "shell/metadata.h"

#include <QApplication>
#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QDateTime>
#include <QFile>
#include <QFileInfo>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QTableWidget>
#include <QVBoxLayout>

namespace orv::shell {

using namespace ui::layout;

// Only builds the controls; the table list stays empty until init() knows the dossier. The widgets
// get Qt parents, which own them, so the member pointers are plain references to them.
RepairForm::RepairForm() : Dialog(QStringLiteral("kivrepair"))
{
    setCaption(QStringLiteral("Database herstellen"));
    build(Column {
        Widget([this](QWidget* parent) {
            auto* w = new QWidget(parent);
            auto* v = new QVBoxLayout(w);
            v->setContentsMargins(0, 0, 0, 0);
            auto* intro = new QLabel(QStringLiteral("Met dit programma kan je een database controleren en herstellen. "
                                                    "Er wordt aangeraden eerst een scandisk uit te voeren alvorens "
                                                    "dit programma uit te voeren .."),
                                     w);
            intro->setWordWrap(true);
            v->addWidget(intro);
            auto* method = new QGroupBox(w);
            auto* g = new QGridLayout(method);
            whole_ = new QRadioButton(QStringLiteral("Volledige database controleren"), method);
            whole_->setObjectName(QStringLiteral("optWhole"));
            one_ = new QRadioButton(QStringLiteral("Een bestand controleren"), method);
            one_->setObjectName(QStringLiteral("optOne"));
            whole_->setChecked(true);
            tables_ = new QComboBox(method);
            tables_->setObjectName(QStringLiteral("cboTables"));
            tables_->setMinimumWidth(220);
            g->addWidget(whole_, 0, 0);
            g->addWidget(one_, 1, 0);
            g->addWidget(tables_, 1, 1);
            v->addWidget(method);
            const auto box = [&](const char* caption, const char* name, bool on) {
                auto* b = new QCheckBox(QString::fromUtf8(caption), w);
                b->setObjectName(QString::fromLatin1(name));
                b->setChecked(on);
                v->addWidget(b);
                return b;
            };
            repair_ = box("Reparatie alle bestanden en indexen", "chkRepair", true);
            control_ = box("Volledige controle van alle bestanden", "chkControl", false);
            pack_ = box("Optimalisatie van alle bestanden", "chkPack", false);
            corrupt_ = box("Controle op corrupte dbf en memobestanden", "chkCorrupt", false);
            auto* row = new QHBoxLayout;
            row->addWidget(new QLabel(QStringLiteral("status"), w));
            status_ = new QLabel(QStringLiteral("niet gestart .."), w);
            status_->setObjectName(QStringLiteral("lblStatus"));
            status_->setMinimumWidth(360);
            row->addWidget(status_, 1);
            v->addLayout(row);
            result_ = new QLabel(w);
            result_->setObjectName(QStringLiteral("lblResult"));
            result_->setWordWrap(true);
            v->addWidget(result_);
            auto* tools = new QHBoxLayout;
            const auto button = [&](const char* caption, bool tabStop, std::function<void()> action) {
                auto* b = new QPushButton(QString::fromUtf8(caption), w);
                // Click focus keeps the button out of the tab order, so the keyboard passes over
                // it.
                if (!tabStop)
                    b->setFocusPolicy(Qt::ClickFocus);
                QObject::connect(b, &QPushButton::clicked, w, std::move(action));
                tools->addWidget(b);
            };
            button("CMRepair", false, [this] { engineRepair(); });
            button("Log", false, [this] { showLog(); });
            button("Database MemoRepair", true, [this] { memoRepair(); });
            tools->addStretch();
            v->addLayout(tools);
            return w;
        }),
        okCancel(false),
    });
    setMinimumWidth(560);
}

// Takes the dossier folder from the first parameter, which the later steps depend on. Table names
// are listed in upper case, so each lookup in the schema turns them back to lower case.
bool RepairForm::init()
{
    dossier_ = parameter(0).text();
    setCaption(QStringLiteral("Database herstellen [%1]").arg(dossier_));
    QStringList names;
    for (const data::TableDef* t : schema::allTables().tables())
        names << text::upper(t->name());
    names.sort();
    tables_->addItems(names);
    if (!names.isEmpty())
        tables_->setCurrentIndex(0);
    return true;
}

// Lies in the dossier's data folder; corruptCheck() writes it and showLog() opens it.
QString RepairForm::logFile() const
{
    return os::resolvePath(dataFolder(dossier_), QStringLiteral("cmrepair.txt"));
}

void RepairForm::setStatus(const QString& s)
{
    status_->setText(s);
    // Lets the label repaint during a long repair. User input is left waiting, so a second click
    // on OK cannot start another run inside this one.
    QApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}

// The engine's own check of the whole database, written to the log: the tables it names are damaged.
void RepairForm::corruptCheck(data::Database& db)
{
    setStatus(QStringLiteral("Check file structure ")
              + (whole_->isChecked() ? QStringLiteral("*") : tables_->currentText()));
    // The check covers the whole database whichever option is chosen; the choice only decides
    // which table names are looked for in its report.
    const QString damage = db.integrityCheck();
    QStringList damaged;
    for (const QString& name : (whole_->isChecked() ? [] {
             QStringList all;
             for (const data::TableDef* t : schema::allTables().tables())
                 all << t->name();
             return all;
         }()
                                                    : QStringList {tables_->currentText().toLower()}))
        if (damage.contains(name, Qt::CaseInsensitive))
            damaged << name;
    // Damage in which none of the names looked for occurs is still shown, under the general word
    // "database". That also happens when one table is chosen and the report speaks only of others.
    if (!damage.isEmpty() && damaged.isEmpty())
        damaged << QStringLiteral("database");
    QString text;
    if (!damaged.isEmpty())
        text += QStringLiteral("\r\n") + damaged.join(QLatin1Char(' ')) + QLatin1Char(' ');
    result_->setText(text.isEmpty() ? QStringLiteral("Table structres are ok") : text);
    // A log that cannot be written does not stop the repair; the result is already in the window
    // by then.
    try {
        os::writeFile(logFile(),
                      (QDateTime::currentDateTime().toString(Qt::ISODate) + QStringLiteral("\r\n")
                       + (damage.isEmpty() ? QStringLiteral("ok") : damage) + QStringLiteral("\r\n"))
                          .toUtf8());
    } catch (const Error&) { }
}

namespace {

// The dossier's database held alone; null (after the message) while somebody works in it.
std::unique_ptr<DossierDatabase> holdAlone(const QString& dossier)
{
    std::unique_ptr<DossierDatabase> held;
    // An Error while opening and a null result end in the same message, so the caller only has to
    // test for null.
    try {
        held = DossierDatabase::open(dossier, true);
    } catch (const Error&) { }
    if (!held)
        ui::showMessage(QStringLiteral("programma is in gebruik"));
    return held;
}

} // namespace

// Checks that the database exists, takes it alone, copies the Meta files, and then runs the checks
// the user ticked. A run over the whole database closes the window afterwards; a run over one
// table leaves it open for the next choice.
void RepairForm::accept()
{
    if (!hasDatabase(dossier_)) {
        ui::showMessage(QStringLiteral("Database niet gevonden"));
        return;
    }
    std::unique_ptr<DossierDatabase> held = holdAlone(dossier_);
    if (!held)
        return;
    // Copied once for each window. After a failure the flag stays false, so the repair goes on now
    // and the next OK tries the copy again.
    if (!metaCopied_) {
        QStringList failures;
        if (copyMetaFiles(session::app().programFolder, dossier_, &failures))
            metaCopied_ = true;
        else
            ui::showMessage(QStringLiteral("De bestanden van Meta konden niet worden gekopieerd:\n")
                                + failures.join(QLatin1Char('\n')),
                            ui::MessageType::Stop);
    }
    // Belongs to `held`: neither this reference nor `repair`, which keeps it, may be used once
    // `held` is reset.
    data::Database& db = *held->database();
    if (corrupt_->isChecked())
        corruptCheck(db);
    setStatus(QStringLiteral("Opening & checking database ..."));
    // The three callbacks tie the repair to this window: steps go to the status line, errors to a
    // message box that waits for the user, and doubtful rows to a picker.
    DatabaseRepair repair(db);
    repair.status = [this](const QString& s) { setStatus(s); };
    repair.message = [](const QString& m) { ui::showMessage(m, ui::MessageType::Stop); };
    repair.pick = [](const DoubtfulRows& rows) -> std::optional<std::vector<bool>> {
        ui::DeletePicker picker(rows.headers, rows.rows);
        // A picker that does not start counts as cancelled, just like one closed without
        // confirmation; nullopt makes the key check delete nothing.
        if (!picker.start())
            return std::nullopt;
        if (!picker.exec().logical())
            return std::nullopt;
        return picker.marked();
    };
    const RepairOptions options {repair_->isChecked(), control_->isChecked(), pack_->isChecked()};
    if (whole_->isChecked()) {
        QStringList unsynchronised;
        QStringList names;
        for (int i = 0; i < tables_->count(); ++i)
            names << tables_->itemText(i);
        for (const QString& name : names) {
            // A listed name that the schema does not find is skipped and not reported as out of
            // step.
            const data::TableDef* t = schema::allTables().find(name.toLower());
            if (t && !repair.table(*t, options))
                unsynchronised << name;
        }
        setStatus(QStringLiteral("voltooid"));
        // Gives the database back before the message box, so that others are not kept out while it
        // waits for an answer.
        held.reset();
        if (unsynchronised.isEmpty())
            ui::showMessage(QStringLiteral("Database is syncroon"));
        else
            ui::showMessage(QStringLiteral("Database is niet gesyncroniseerd : \r")
                            + unsynchronised.join(QLatin1Char('\r')) + QLatin1Char('\r'));
        requestClose();
        return;
    }
    if (const data::TableDef* t = schema::allTables().find(tables_->currentText().toLower()))
        repair.table(*t, options);
    held.reset();
    ui::showMessage(QStringLiteral("Controle voltooid"));
}

// Rebuilds the indexes of the table shown in the list, even when the whole database is the chosen
// option, and then checks the whole database. Findings of both steps are gathered into one
// message; an Error skips what is left and is added to them.
void RepairForm::engineRepair()
{
    std::unique_ptr<DossierDatabase> held = holdAlone(dossier_);
    if (!held)
        return;
    data::Database& db = *held->database();
    QStringList found;
    try {
        if (const data::TableDef* t = schema::allTables().find(tables_->currentText().toLower());
            t && db.tableExists(*t))
            for (const Error& e : db.rebuildIndexes(*t))
                found << e.message();
        // An empty report means that no damage was found.
        if (const QString damage = db.integrityCheck(); !damage.isEmpty())
            found << damage;
    } catch (const Error& e) {
        found << e.message();
    }
    ui::showMessage(found.isEmpty() ? QStringLiteral("Table structres are ok") : found.join(QLatin1Char('\n')));
}

void RepairForm::showLog()
{
    // There is no log until a corruption check has written one in this dossier.
    if (!QFileInfo::exists(logFile())) {
        ui::showMessage(QStringLiteral("Geen logbestand"));
        return;
    }
    os::openWithProgram(logFile());
}

// Leaves the work to the shared routine and gives it two callbacks: one puts its progress on the
// status line, the other opens the finished report in the system's program for it.
void RepairForm::memoRepair()
{
    std::unique_ptr<DossierDatabase> held = holdAlone(dossier_);
    if (!held)
        return;
    routines::DatabaseMemoRepair(
        *held->database(), dataFolder(dossier_), [this](const QString& t) { setStatus(t); },
        [](const QString& report) { os::openWithProgram(report); });
}

} // namespace orv::shell
