/*
 * Shows the import or export definitions as a list with tick boxes and carries out the ticked ones
 * one after the other. Each row hides its table and definition behind the visible texts; addRow()
 * stores them and ticked() reads them back. Both dialogs fill the list in init() and, when opened
 * unattended, start the work from there as well. For an import the outside program comes first and
 * its end triggers importfiles(); for an export it is started after the files are written.
 */
#include "exchange/runners.h"

#include "exchange/definitions.h"
#include "exchange/exportengine.h"
#include "exchange/importengine.h"
#include "platform/base/text.h"
#include "platform/ui/messages.h"
#include "routines/host.h"
#include "session/app.h"
#include "session/sysvar.h"

#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QProcess>
#include <QTimer>
#include <QTreeWidget>

namespace orv::exchange {

using namespace ui::layout;

// A blank command counts as nothing to start and gives null. With a parent, the process is deleted
// along with it; with a null parent, the caller has to see to that.
QProcess* startOutsideProgram(const QString& command, QObject* parent)
{
    QStringList parts = QProcess::splitCommand(text::trim(command));
    if (parts.isEmpty())
        return nullptr;
    auto* p = new QProcess(parent);
    const QString program = parts.takeFirst();
    p->start(program, parts);
    // Blocks for at most five seconds. A process that has not started by then is deleted here, so
    // the caller never gets one that is not running.
    if (!p->waitForStarted(5000)) {
        delete p;
        return nullptr;
    }
    return p;
}

namespace {

QTreeWidget* makeList(QWidget* parent, const QStringList& headers)
{
    auto* list = new QTreeWidget(parent);
    list->setObjectName(QStringLiteral("list"));
    list->setHeaderLabels(headers);
    list->setRootIsDecorated(false);
    list->setUniformRowHeights(true);
    list->setMinimumSize(460, 240);
    list->setColumnWidth(0, 60);
    list->setColumnWidth(1, 260);
    return list;
}

void addRow(QTreeWidget* list, bool ticked, const QStringList& cells, const QString& table, const QString& definition)
{
    auto* item = new QTreeWidgetItem(list);
    item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
    item->setCheckState(0, ticked ? Qt::Checked : Qt::Unchecked);
    // Column 0 holds only the tick box, so the first cell goes into column 1.
    for (int c = 0; c < cells.size(); ++c)
        item->setText(c + 1, cells[c]);
    // The real keys are stored apart from the cells, which may be trimmed or cut to 30 characters
    // for display. ticked() must read the same two roles.
    item->setData(0, Qt::UserRole, table);
    item->setData(0, Qt::UserRole + 1, definition);
}

// The ticked rows: (table, definition).
std::vector<std::pair<QString, QString>> ticked(QTreeWidget* list)
{
    // The result holds copies, in the order of the list, so the runners can clear the list
    // afterwards.
    std::vector<std::pair<QString, QString>> out;
    for (int i = 0; i < list->topLevelItemCount(); ++i) {
        const auto* item = list->topLevelItem(i);
        if (item->checkState(0) == Qt::Checked)
            out.emplace_back(item->data(0, Qt::UserRole).toString(), item->data(0, Qt::UserRole + 1).toString());
    }
    return out;
}

QString sysvarText(const char* name)
{
    // Trimmed, so that a setting with only blanks counts as empty and no program is started for
    // it.
    return text::trim(session::sysvar().value(QString::fromLatin1(name)).text());
}

} // namespace

// --- import ---

ImportRunner::ImportRunner() : Dialog(QStringLiteral("kivimport"))
{
    setCaption(QStringLiteral("Bestanden importeren"));
    session_ = std::make_unique<data::DataSession>(session::app().databasePtr());
    build(Column {
        Widget([this](QWidget* parent) {
            list_ = makeList(parent, {QStringLiteral("Import"), QStringLiteral("Bestand")});
            return static_cast<QWidget*>(list_);
        }),
        Widget([](QWidget* parent) {
            auto* l = new QLabel(
                QStringLiteral(
                    "Opgelet !! Afhankelijk van de instellingen zullen bestanden aangepast of leeggezet worden !!!!"),
                parent);
            l->setWordWrap(true);
            return static_cast<QWidget*>(l);
        }),
        Buttons {{QStringLiteral("&Import"), [this] { runImport(); }},
                 {QStringLiteral("&Cancel"), [this] { requestClose(); }}},
    });
}

ImportRunner::~ImportRunner() = default;

bool ImportRunner::init()
{
    // Read first, because runImport() below may reach importfiles(), which uses it to keep its
    // messages back.
    noshow = parameter(0).logical();
    nameDefinitions(*session_);
    for (const auto& h : headers(*session_, QStringLiteral("IT"), standardDefinition, true))
        addRow(list_, h.ticked, {h.description.left(30)}, h.table, h.definition);
    if (list_->topLevelItemCount() > 0)
        list_->setCurrentItem(list_->topLevelItem(0));
    list_->setFocus();
    // With an outside program still busy the form must stay alive: its end is reported to this
    // object, and only then are the files imported.
    if (noshow) {
        runImport();
        // Without a program to wait for, the form has done its work.
        return process_ != nullptr;
    }
    return true;
}

void ImportRunner::runImport()
{
    const QString program = sysvarText("importprog");
    if (program.isEmpty()) {
        importfiles();
        return;
    }
    // A second press on the button while the program runs does nothing; otherwise the import would
    // be done twice. After a failed start process_ is null again, so the user can retry.
    if (process_)
        return;
    process_ = startOutsideProgram(program, this);
    if (!process_) {
        ui::showMessage(QStringLiteral("Uit te voeren programma niet gevonden !"), ui::MessageType::Information);
        return;
    }
    // The outside program prepares the files: the import waits until it has ended.
    connect(process_, &QProcess::finished, this, [this] { importfiles(); });
}

void ImportRunner::importfiles()
{
    QString collected;
    for (const auto& [table, definition] : ticked(list_)) {
        // A message does not stop the loop: the remaining tables are still imported, and all
        // messages are shown together at the end.
        const QString message = importfile(*session_, table, definitionName(standardDefinition));
        if (!message.isEmpty())
            collected += QStringLiteral("\r\n") + message;
    }
    list_->clear();
    // Every message was added with a line break in front, so the first two characters are dropped:
    // "\r\na\r\nb" becomes "a\r\nb".
    if (!collected.isEmpty() && !noshow)
        ui::showMessage(collected.mid(2), ui::MessageType::Information);
    requestClose();
}

// --- export ---

ExportRunner::ExportRunner() : Dialog(QStringLiteral("kivexport"))
{
    setCaption(QStringLiteral("Bestanden exporteren"));
    session_ = std::make_unique<data::DataSession>(session::app().databasePtr());
    build(Column {
        Widget([this](QWidget* parent) {
            list_
                = makeList(parent, {QStringLiteral("Export"), QStringLiteral("Bestand"), QStringLiteral("Definitie")});
            return static_cast<QWidget*>(list_);
        }),
        Widget([](QWidget* parent) {
            return static_cast<QWidget*>(
                new QLabel(QStringLiteral("Zorg ervoor dat de te exporteren bestanden afgesloten zijn !"), parent));
        }),
        Buttons {{QStringLiteral("&Export"), [this] { runExport(); }},
                 {QStringLiteral("&Cancel"), [this] { requestClose(); }}},
    });
}

ExportRunner::~ExportRunner() = default;

bool ExportRunner::init()
{
    noshow = parameter(0).logical();
    nameDefinitions(*session_);
    for (const auto& h : headers(*session_, QStringLiteral("ET"), {}, false))
        addRow(list_, h.ticked, {h.description.left(30), text::trim(h.definition)}, h.table, h.definition);
    if (list_->topLevelItemCount() > 0)
        list_->setCurrentItem(list_->topLevelItem(0));
    list_->setFocus();
    // Unlike the import, nothing is waited for here: all files are written when runExport()
    // returns, so the form need not stay open.
    if (noshow) {
        runExport();
        return false;
    }
    return true;
}

void ExportRunner::runExport()
{
    for (const auto& [table, definition] : ticked(list_)) {
        routines::notice(QStringLiteral("Export : ") + table);
        ExportOptions options;
        options.quiet = noshow;
        exportfile(*session_, table, definition, options);
    }
    routines::notice({});
    list_->clear();
    const QString program = sysvarText("exportprog");
    if (!program.isEmpty()) {
        // Started without a parent so that it can outlive this dialog; it is freed when the
        // program ends. It comes after the loop because it takes over the finished files.
        QProcess* p = startOutsideProgram(program, nullptr);
        if (!p) {
            ui::showMessage(QStringLiteral("Uit te voeren programma niet gevonden !"), ui::MessageType::Information);
            return;
        }
        // The program runs on by itself; it is not waited for.
        QObject::connect(p, &QProcess::finished, p, &QObject::deleteLater);
    }
    requestClose();
}

} // namespace orv::exchange
