/*
 * Gives the maintainer a window that runs typed command text, either one line at a time or a whole
 * script from the text box. Both ways end in runCommands with the same context_, made at the first
 * run, so a variable set by a line is still there for the next script. Maker mode, read from the
 * application object, decides in init whether the box can be edited and what choosing a stored
 * script does. Errors thrown by a run are caught here and shown, so the window stays usable.
 */
#include "shell/admin/command.h"

#include "platform/base/error.h"
#include "platform/os/files.h"
#include "platform/os/paths.h"
#include "platform/script/script_error.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/messages.h"
#include "routines/files.h"
#include "session/app.h"
#include "session/messages.h"

#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStyle>

namespace orv::shell::admin {

using namespace ui::layout;

namespace {

// A script error is shown by its own description; any other exception gets its text from the
// session's error messages.
QString errorText(const std::exception& e)
{
    if (const auto* s = dynamic_cast<const script::ScriptError*>(&e))
        return s->description();
    return session::tryErrorMessage(e);
}

} // namespace

CommandWindow::CommandWindow() : FormWindow(QStringLiteral("command"))
{
    setCaption(QStringLiteral("Command window"));
    // The widgets behind line_, scripts_, box_, load_ and save_ are made inside this callback, so
    // init and the slots may use them only after build has run it.
    build(Widget([this](QWidget* parent) {
        auto* w = new QWidget(parent);
        auto* g = new QGridLayout(w);
        g->setContentsMargins(0, 0, 0, 0);
        line_ = new QComboBox(w);
        line_->setObjectName(QStringLiteral("cboCommand"));
        line_->setEditable(true);
        // Enter must not add the text by itself: runLine does so, after checking that the list
        // does not hold it yet.
        line_->setInsertPolicy(QComboBox::NoInsert);
        line_->setMinimumWidth(520);
        scripts_ = new QComboBox(w);
        scripts_->setObjectName(QStringLiteral("cboScripts"));
        scripts_->setMinimumWidth(200);
        box_ = new QPlainTextEdit(w);
        box_->setObjectName(QStringLiteral("edScript"));
        // Tab types a tab in the script instead of moving to the next control.
        box_->setTabChangesFocus(false);
        box_->setLineWrapMode(QPlainTextEdit::NoWrap);
        box_->setMinimumSize(720, 320);
        QFont mono(QStringLiteral("Monospace"));
        mono.setStyleHint(QFont::TypeWriter);
        box_->setFont(mono);
        auto* run = new QPushButton(QStringLiteral("Uitvoeren"), w);
        load_ = new QPushButton(QStringLiteral("Load"), w);
        save_ = new QPushButton(QStringLiteral("Save"), w);
        g->addWidget(new QLabel(QStringLiteral("Commando"), w), 0, 0);
        g->addWidget(line_, 0, 1, 1, 4);
        g->addWidget(new QLabel(QStringLiteral("Scripts"), w), 1, 0);
        g->addWidget(scripts_, 1, 1);
        g->addWidget(load_, 1, 2);
        g->addWidget(save_, 1, 3);
        g->setColumnStretch(4, 1);
        g->addWidget(box_, 2, 0, 1, 5);
        auto* foot = new QHBoxLayout;
        foot->addStretch(1);
        foot->addWidget(run);
        g->addLayout(foot, 3, 0, 1, 5);
        QObject::connect(run, &QPushButton::clicked, w, [this] { runScript(); });
        QObject::connect(load_, &QPushButton::clicked, w, [this] { loadScript(); });
        QObject::connect(save_, &QPushButton::clicked, w, [this] { saveScript(); });
        // Load is hidden outside maker mode, so there a choice loads at once. In maker mode it
        // only selects, which keeps edited text in the box. The signal comes from a choice by the
        // user, not from the setCurrentText calls in this class.
        QObject::connect(scripts_, &QComboBox::activated, w, [this] {
            if (!session::app().maker)
                loadScript();
        });
        return w;
    }));
}

CommandWindow::~CommandWindow() = default;

QString CommandWindow::scriptFolder()
{
    return os::resolvePath(session::app().programFolder, QStringLiteral("dbtool_code"));
}

QString CommandWindow::scratchFile()
{
    // The parts are joined without a separator, so tempFolder has to end in one for the file to
    // land inside that folder.
    return session::app().tempFolder + QStringLiteral("command") + QLatin1String(scriptExtension);
}

bool CommandWindow::init()
{
    const bool maker = session::app().maker;
    if (maker) {
        // A scratch file that cannot be opened, as before the first run, leaves the box empty.
        QFile f(scratchFile());
        if (f.open(QIODevice::ReadOnly))
            box_->setPlainText(QString::fromUtf8(f.readAll()));
    }
    box_->setReadOnly(!maker);
    // A box that cannot be changed looks it, as the read-only fields of the forms do.
    box_->setProperty("editable", maker);
    // A style sheet does not look again at a changed dynamic property by itself; taking the style
    // off and putting it back makes it do so.
    box_->style()->unpolish(box_);
    box_->style()->polish(box_);
    load_->setVisible(maker);
    save_->setVisible(maker);
    fillScripts();
    line_->setFocus();
    return true;
}

void CommandWindow::fillScripts()
{
    // Clearing the list loses the selection, so its text is kept and looked up again afterwards.
    // When that file is gone, the blank first entry stays selected. A missing folder gives just
    // the blank entry.
    const QString current = scripts_->currentText();
    scripts_->clear();
    scripts_->addItem(QString());
    for (const QFileInfo& fi : QDir(scriptFolder()).entryInfoList(QDir::Files, QDir::Name))
        scripts_->addItem(fi.fileName());
    scripts_->setCurrentText(current);
}

bool CommandWindow::handleKey(int key, Qt::KeyboardModifiers mods)
{
    if (mods == Qt::NoModifier && (key == Qt::Key_Return || key == Qt::Key_Enter) && line_->hasFocus()) {
        runLine();
        return true;
    }
    return FormWindow::handleKey(key, mods);
}

void CommandWindow::runLine()
{
    // The line joins the list before it runs, so one that fails can be picked again and corrected.
    // Blank text is neither listed nor run.
    const QString text = line_->currentText();
    if (!text.trimmed().isEmpty() && line_->findText(text) < 0)
        line_->addItem(text);
    if (!context_)
        context_ = std::make_unique<CommandContext>();
    try {
        if (!text.trimmed().isEmpty())
            runCommands(text, *context_);
    } catch (const std::exception& e) {
        ui::showMessage(errorText(e), ui::MessageType::Stop);
    }
    // The line is emptied after a failure too, ready for the next command.
    line_->setCurrentIndex(-1);
    line_->setEditText(QString());
}

void CommandWindow::runScript()
{
    const QString text = box_->toPlainText();
    try {
        // The text is written before the run, so it is on disk even if the script fails. A failed
        // write is ignored on purpose: it must not keep the script from running.
        os::writeFile(scratchFile(), text.toUtf8());
    } catch (const Error&) { }
    if (!context_)
        context_ = std::make_unique<CommandContext>();
    try {
        runCommands(text, *context_);
    } catch (const script::ScriptError& e) {
        const QString line = text.split(QLatin1Char('\n')).value(e.line() - 1);
        ui::showMessage(e.description() + QStringLiteral("\r\nline : ") + line, ui::MessageType::Stop);
    } catch (const std::exception& e) {
        ui::showMessage(errorText(e), ui::MessageType::Stop);
    }
}

void CommandWindow::loadScript()
{
    const QString name = scripts_->currentText();
    if (name.trimmed().isEmpty())
        return;
    QFile f(os::resolvePath(scriptFolder(), name));
    if (f.open(QIODevice::ReadOnly))
        box_->setPlainText(QString::fromUtf8(f.readAll()));
}

void CommandWindow::saveScript()
{
    QDir().mkpath(scriptFolder());
    // Only the last extension is dropped: "Prices.2.script" is proposed as "prices.2".
    QString proposed = QFileInfo(scripts_->currentText()).completeBaseName().toLower();
    QString name = ui::inputBox(QStringLiteral("Script opslaan"), QStringLiteral("Scriptnaam"), proposed);
    if (name.isEmpty())
        return;
    // "prices" becomes "prices.script", while "prices.SCRIPT" is left as typed.
    if (!name.endsWith(QLatin1String(scriptExtension), Qt::CaseInsensitive))
        name += QLatin1String(scriptExtension);
    // The check gets a copy, so whatever it does to its argument, the name typed is the one used
    // below.
    QString checked = name;
    if (!routines::validFileName(checked)) {
        ui::showMessage(QStringLiteral("Bestandsnaam ongeldig"), ui::MessageType::Stop);
        return;
    }
    try {
        os::writeFile(os::resolvePath(scriptFolder(), name), box_->toPlainText().toUtf8());
    } catch (const Error& e) {
        ui::showMessage(e.message(), ui::MessageType::Stop);
        return;
    }
    // The list is filled again first, because a list that is not editable can only select an entry
    // it holds.
    fillScripts();
    scripts_->setCurrentText(name);
    ui::showMessage(QStringLiteral("Bestand is bewaard"));
}

} // namespace orv::shell::admin
