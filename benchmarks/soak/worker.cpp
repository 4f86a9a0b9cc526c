/*
 * Plays one workstation: it opens the dossier, then takes random steps until the stop file
 * appears. Notes and invoices are typed into the real forms by key presses, while conversions and
 * transfers call the sales classes directly on a note or invoice picked from the database. What
 * succeeded goes to the log, with L for a note, F for an invoice, O for a note joined to an
 * invoice, C for a converted note and T for a transfer. An Error ends only the current step, and
 * the loop goes on with the next.
 */
#include "worker.h"

#include "documents/entries.h"
#include "firm.h"
#include "framework/dataform.h"
#include "framework/pageframe.h"
#include "platform/base/text.h"
#include "platform/data/query.h"
#include "platform/data/session.h"
#include "platform/ui/controls.h"
#include "platform/ui/form.h"
#include "platform/ui/messages.h"
#include "sales/convert/convert.h"
#include "sales/delivery/deliveryform.h"
#include "sales/invoice/invoiceform.h"
#include "sales/transfer/transfer.h"
#include "schema/all.h"
#include "schema/sales.h"
#include "session/app.h"
#include "shell/dossier.h"
#include "shell/modules.h"

#include <QApplication>
#include <QFile>
#include <QLineEdit>
#include <QRandomGenerator>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>
#include <cstdio>
#include <exception>
#include <fcntl.h>
#include <unistd.h>

namespace orv::soak {

namespace {

using namespace orv::schema;

// The worker's log: one line per thing it saw committed, written only after the commit returned, in one
// write so that a kill never leaves half a line before a whole one.
class Log {
public:
    // O_APPEND keeps the lines of an earlier run when a worker starts again on the same log. The
    // leading :: is needed, since plain open would find this namespace's function that opens a
    // database.
    explicit Log(const QString& path)
        : fd_(::open(QFile::encodeName(path).constData(), O_WRONLY | O_CREAT | O_APPEND, 0644))
    {
        if (fd_ < 0)
            throw Error(ErrorKind::Io, QStringLiteral("Cannot open the log %1").arg(path));
    }
    ~Log() { ::close(fd_); }
    // A copy would close the same descriptor a second time.
    Log(const Log&) = delete;
    Log& operator=(const Log&) = delete;
    void line(const QString& text) const
    {
        // The newline is joined to the text first so that one write call carries the whole line; a
        // write that takes fewer bytes counts as a failure.
        const QByteArray b = (text + QLatin1Char('\n')).toUtf8();
        if (::write(fd_, b.constData(), static_cast<size_t>(b.size())) != b.size())
            throw Error(ErrorKind::Io, QStringLiteral("Cannot write the log"));
    }

private:
    int fd_;
};

// A clerk at the keyboard, as the screen tests drive the forms.
void settle()
{
    // Handling events can post new ones, so one round may leave work waiting.
    for (int i = 0; i < 3; ++i)
        QCoreApplication::processEvents();
}

// The key helpers send to the widget that has the focus, and Qt gives the focus only within the
// active window.
void activate(QWidget& w)
{
    w.show();
    w.activateWindow();
    QApplication::setActiveWindow(&w);
    settle();
}

// Sends the key to the focused control, or to the form itself when the focus is nowhere or in
// another window. Events are worked off before, so that the focus is up to date, and after, so
// that the caller sees the key's effect.
void key(ui::FormWindow& form, int k, Qt::KeyboardModifiers mods = Qt::NoModifier)
{
    settle();
    QWidget* target = QApplication::focusWidget();
    if (!target || !form.isAncestorOf(target))
        target = &form;
    QTest::keyClick(target, static_cast<Qt::Key>(k), mods);
    settle();
}

// Unlike key, this throws when no control of the form has the focus, because the text is meant for
// one field.
void type(ui::FormWindow& form, const QString& t)
{
    settle();
    QWidget* target = QApplication::focusWidget();
    if (!target || !form.isAncestorOf(target))
        throw Error(ErrorKind::Invalid, QStringLiteral("no control has the focus to type %1").arg(t));
    // With the old content selected, the first character typed replaces it.
    if (auto* le = qobject_cast<QLineEdit*>(target))
        le->selectAll();
    // QTest takes plain chars here, so the text must stay within Latin-1; the codes and numbers
    // typed by this worker do.
    for (QChar ch : t)
        QTest::keyClick(target, ch.toLatin1());
    settle();
}

// Types into a control and leaves it with Tab.
void fill(ui::FormWindow& form, const QString& control, const QString& text)
{
    // A combo box needs other handling than a text field: it searches its list as keys arrive, so
    // it gets a pause first and no Ctrl+A. With the interval of 60 ms that main sets, the pause is
    // 80 ms, long enough for the text to start a new search.
    ui::Control* c = form.control(control);
    if (!c)
        throw Error(ErrorKind::Missing, QStringLiteral("no control %1").arg(control));
    if (dynamic_cast<ui::ComboBox*>(c)) {
        if (!c->focusWidget()->hasFocus())
            form.focusControl(c);
        // A list searches what is typed within the keyboard interval as one text.
        QTest::qWait(QApplication::keyboardInputInterval() + 20);
    } else {
        // The click acts as a clerk's would; setFocus then makes sure that the focus is there
        // before Ctrl+A and the text are sent to whatever has it.
        QTest::mouseClick(c->focusWidget(), Qt::LeftButton, Qt::NoModifier, QPoint(4, 4));
        c->focusWidget()->setFocus(Qt::MouseFocusReason);
        settle();
        key(form, Qt::Key_A, Qt::ControlModifier);
    }
    type(form, text);
    key(form, Qt::Key_Tab);
}

// Gives an empty string both for an empty field and for a control that is missing or is no line
// edit.
QString shown(ui::FormWindow& form, const QString& control)
{
    ui::Control* c = form.control(control);
    auto* le = c ? qobject_cast<QLineEdit*>(c->focusWidget()) : nullptr;
    return le ? text::trim(le->text()) : QString();
}

// Looks at the current page before each Ctrl+Tab, so a page up to five presses away is found and
// one already in front costs no key.
template <class Form> void toPage(Form& f, const char* name)
{
    for (int i = 0; i < 6; ++i) {
        if (f.pages().tabs()->currentWidget()->objectName() == QLatin1String(name))
            return;
        key(f, Qt::Key_Tab, Qt::ControlModifier);
    }
    throw Error(ErrorKind::Invalid, QStringLiteral("page %1 not reached").arg(QLatin1String(name)));
}

// One line to type on a document. Only invoices set the empties, and describe leaves them out of
// the log.
struct Line {
    QString article;
    int quantity = 0;
    int empties = 0;
};

class Worker {
public:
    Worker(const QString& logPath, quint32 seed) : log_(logPath), random_(seed) { }

    void step();
    int steps = 0;

private:
    std::vector<Line> someLines()
    {
        // bounded excludes its upper limit, so this gives one to three lines, with quantities from
        // 1 to 9. The same article may come up twice and then stays two separate lines.
        std::vector<Line> lines(1 + random_.bounded(3));
        for (Line& l : lines) {
            l.article = articleCode(1 + random_.bounded(kArticles));
            l.quantity = 1 + random_.bounded(9);
        }
        return lines;
    }
    // Gives the bare number a clerk would type, such as 3, not the padded code 000003 under which
    // prepare stores the customer.
    QString someCustomer() { return QString::number(1 + random_.bounded(kCustomers)); }
    void note();
    void invoice();
    void convert();
    void transfer();
    // A random live row's text field of the table that the condition keeps; empty when there is none.
    QString pick(const data::TableDef& t, const data::Cond& where, const QString& field);
    static QString describe(const std::vector<Line>& lines);

    Log log_;
    QRandomGenerator random_;
    QTemporaryDir programFolder_;
};

// Writes the lines in the order typed, as in "A01:3 A07:2"; an article that occurs twice is listed
// twice, not added up.
QString Worker::describe(const std::vector<Line>& lines)
{
    QStringList parts;
    for (const Line& l : lines)
        parts << QStringLiteral("%1:%2").arg(l.article).arg(l.quantity);
    return parts.join(QLatin1Char(' '));
}

void Worker::step()
{
    ++steps;
    // Of the values 0 to 9, three each go to notes and invoices and two each to conversions and
    // transfers. A value of 7, for example, converts a note.
    const int r = random_.bounded(10);
    if (r < 3)
        note();
    else if (r < 6)
        invoice();
    else if (r < 8)
        convert();
    else
        transfer();
}

// A clerk told that something went wrong undoes the document he was entering before he leaves its form, so
// that its number goes back at once.
class UndoOnError {
public:
    explicit UndoOnError(framework::DataForm& form) : form_(form) { }
    UndoOnError(const UndoOnError&) = delete;
    UndoOnError& operator=(const UndoOnError&) = delete;
    ~UndoOnError()
    {
        // Acts only when the scope is left by an exception thrown since this object was made and
        // the form is still editing; after a normal end or a finished save there is nothing to
        // undo.
        if (std::uncaught_exceptions() <= exceptions_ || form_.state() != ui::FormState::Edit)
            return;
        // An exception that left a destructor while another is unwinding the stack would end the
        // program, so an Error from the undo stops here.
        try {
            form_.nvundo(false);
        } catch (const Error&) {
            // What is left is undone at the next start.
        }
    }

private:
    framework::DataForm& form_;
    // The count at construction is the base for the comparison in the destructor, so an exception
    // already under way at that moment does not count.
    int exceptions_ = std::uncaught_exceptions();
};

// Types a new delivery note: F5 and Return start it, then come the customer, the lines on the
// detail page, and Page Down to save. The form's state is checked after Return and after the save,
// since a key press itself reports no failure.
void Worker::note()
{
    auto f = std::make_unique<sales::DeliveryNoteForm>();
    if (!f->start())
        throw Error(ErrorKind::Invalid, QStringLiteral("the delivery-note form did not start"));
    f->resize(1200, 700);
    activate(*f);
    // Must be declared after the form: locals are destroyed in reverse order, so the undo still
    // finds the form alive.
    const UndoOnError undo(*f);
    key(*f, Qt::Key_F5);
    const QString number = shown(*f, QStringLiteral("hl_nrl"));
    key(*f, Qt::Key_Return);
    if (f->state() != ui::FormState::Edit)
        throw Error(ErrorKind::Invalid, QStringLiteral("no new note"));
    type(*f, someCustomer());
    key(*f, Qt::Key_Tab);
    toPage(*f, "detail");
    const std::vector<Line> lines = someLines();
    for (size_t i = 0; i < lines.size(); ++i) {
        // If the detail page already shows a row, the first line is typed into it; otherwise, and
        // for later lines, Ctrl+Page Up adds one.
        if (i > 0 || f->core().lines().controller().lines().rowCount() == 0)
            key(*f, Qt::Key_PageUp, Qt::ControlModifier);
        fill(*f, QStringLiteral("dl_grc"), QStringLiteral("D"));
        fill(*f, QStringLiteral("dl_art"), lines[i].article);
        fill(*f, QStringLiteral("dl_aant"), QString::number(lines[i].quantity));
    }
    key(*f, Qt::Key_PageDown);
    if (f->state() != ui::FormState::Browse)
        throw Error(ErrorKind::Invalid, QStringLiteral("note %1 not saved").arg(number));
    // Reached only once the form is back in Browse, so a note whose save was refused never gets a
    // line in the log.
    log_.line(QStringLiteral("L %1 %2").arg(number, describe(lines)));
    f->close();
}

// Follows the same course as note, with two additions: open delivery notes may be taken over
// before the lines are typed, and A01 also gets a number of empties.
void Worker::invoice()
{
    auto f = std::make_unique<sales::InvoiceForm>();
    // Has to be set before start; "F" is also the document kind passed to takeOver and used by
    // transfer to find invoices.
    f->parameters = {Value(QStringLiteral("F"))};
    if (!f->start())
        throw Error(ErrorKind::Invalid, QStringLiteral("the invoice form did not start"));
    f->resize(1200, 700);
    activate(*f);
    const UndoOnError undo(*f);
    key(*f, Qt::Key_F5);
    const QString number = shown(*f, QStringLiteral("hf_nr"));
    key(*f, Qt::Key_Return);
    if (f->state() != ui::FormState::Edit)
        throw Error(ErrorKind::Invalid, QStringLiteral("no new invoice"));
    type(*f, someCustomer());
    key(*f, Qt::Key_Tab);
    // Now and then the customer's open delivery notes join the invoice first, as "Fakturatie verzendnotas"
    // takes them over.
    bool takenOver = false;
    if (random_.bounded(4) == 0) {
        const data::Record& h = f->record();
        sales::NoteConversion conversion(f->dataSession());
        // Takes at most two of the customer's open notes, each with an even chance, so the list
        // often stays empty and the invoice goes on without them.
        QStringList notes;
        for (const sales::OpenNote& n :
             conversion.openNotes(h[f_hfpx.hf_klt], h[f_hfpx.hf_mnt], h[f_hfpx.hf_fiskbtw], h[f_hfpx.hf_agent]))
            if (notes.size() < 2 && random_.bounded(2) == 0)
                notes << text::trim(n.number);
        // takeOver is given the invoice's number, not the form, so the header and the detail lines
        // held by the form are stored first. Afterwards the details are read again to show what
        // was added.
        if (!notes.isEmpty() && f->storeNew()) {
            for (const auto& detail : f->details())
                detail->store();
            const QStringList taken = conversion.takeOver(QStringLiteral("F"), number, notes, h[f_hfpx.hf_taal]);
            for (const auto& detail : f->details())
                detail->requery(true);
            // Logs the notes that takeOver returned, not those asked for, as the two lists can
            // differ when other workers use the same notes.
            for (const QString& n : taken)
                log_.line(QStringLiteral("O %1 %2").arg(text::trim(n), number));
            takenOver = !taken.isEmpty();
        }
    }
    toPage(*f, "detail");
    std::vector<Line> lines = someLines();
    for (size_t i = 0; i < lines.size(); ++i) {
        // After a takeover the rows present belong to the delivery notes, so even the first typed
        // line needs a new row; without this check it would overwrite one of them.
        if (i > 0 || takenOver || f->core().lines().controller().lines().rowCount() == 0)
            key(*f, Qt::Key_PageUp, Qt::ControlModifier);
        fill(*f, QStringLiteral("df_grc"), QStringLiteral("D"));
        fill(*f, QStringLiteral("df_art"), lines[i].article);
        fill(*f, QStringLiteral("df_aant"), QString::number(lines[i].quantity));
        // The article with empties takes a crate or two with it.
        if (lines[i].article == articleCode(1)) {
            // One or two empties, filled in only for A01, the article to which prepare gave an
            // empties code.
            lines[i].empties = 1 + random_.bounded(2);
            fill(*f, QStringLiteral("df_alg"), QString::number(lines[i].empties));
        }
    }
    key(*f, Qt::Key_PageDown);
    if (f->state() != ui::FormState::Browse)
        throw Error(ErrorKind::Invalid, QStringLiteral("invoice %1 not saved").arg(number));
    log_.line(QStringLiteral("F %1 %2").arg(number, describe(lines)));
    f->close();
}

// Reads the matching rows and draws one with equal chance. The row is not held for the caller:
// another worker may change it before it is used, so convert and transfer log by the result of
// their own call.
QString Worker::pick(const data::TableDef& t, const data::Cond& where, const QString& field)
{
    data::Query q(session::app().database());
    auto a = q.from(t);
    q.where(where).select(a.col(field));
    auto rows = q.run(QStringLiteral("soak_pick"));
    QStringList found;
    for (rows->goTop(); !rows->eof(); rows->skip())
        found << text::trim(rows->current().value(0).text());
    // Returning here also keeps bounded from being called with a limit of zero.
    if (found.isEmpty())
        return {};
    return found[random_.bounded(static_cast<int>(found.size()))];
}

void Worker::convert()
{
    // This query is never run; it only supplies the column for the condition that pick uses in its
    // own query on the same table.
    data::Query probe(session::app().database());
    auto h = probe.from(f_hlpx);
    const QString note = pick(f_hlpx, h.col(f_hlpx.hl_fakt) == Value(false), QStringLiteral("hl_nrl"));
    if (note.isEmpty())
        return;
    data::DataSession s(session::app().databasePtr());
    sales::NoteConversion conversion(s);
    // Says yes only to questions that begin with these words and no to the rest, so a conversion
    // that asks anything else is declined.
    conversion.ask = [](const QString& q) { return q.startsWith(QLatin1String("Wenst u zeken")); };
    // Without an invoice in the result there is nothing to log, and the step ends quietly.
    if (const auto invoice = conversion.createInvoice(note))
        log_.line(QStringLiteral("C %1 %2").arg(note, *invoice));
}

void Worker::transfer()
{
    data::Query probe(session::app().database());
    auto h = probe.from(f_hfpx);
    // The condition looks at the document kind alone, so an invoice transferred earlier can be
    // drawn again; that is why only the outcome Transferred is logged.
    const QString number = pick(f_hfpx, h.col(f_hfpx.hf_doc) == Value(QStringLiteral("F")), QStringLiteral("hf_nr"));
    if (number.isEmpty())
        return;
    data::DataSession s(session::app().databasePtr());
    sales::InvoiceTransfer t(s, transferSettings(programFolder_.path()));
    if (t.transfer(QStringLiteral("F"), number) == sales::InvoiceTransfer::Outcome::Transferred)
        log_.line(QStringLiteral("T %1").arg(number));
}

} // namespace

// Runs the worker's whole life in this process. The handlers come first so that no message or
// modal form can wait for a user, then the dossier, the session's data and settings, the recovery,
// and last the loop.
int work(QApplication& app, const QString& target, int id, const QString& logPath, const QString& stopFile)
{
    shell::installScreens(app);
    // The worker answers as a clerk would and says on stderr what it was shown.
    ui::setMessageHandler([id](const ui::Message& m) {
        std::fprintf(stderr, "worker %d: message: %s\n", id, m.text.simplified().toUtf8().constData());
        // The question whether to try again is tested before the message type and gets a yes, so a
        // step held up by another worker is retried; other yes/no questions get a no.
        if (m.text.contains(QLatin1String("Opnieuw proberen")))
            return int(ui::AnswerYes);
        return m.type == ui::MessageType::YesNo ? int(ui::AnswerNo) : int(ui::AnswerOk);
    });
    ui::setModalHandler([id](ui::FormWindow& f) {
        std::fprintf(stderr, "worker %d: modal form %s closed\n", id, f.name().toUtf8().constData());
        f.close();
    });
    // The dossier is held shared while the workstation works in it, as the program does after its login.
    schema::allTables();
    // This local object must live until the function returns, as it holds the dossier while the
    // session uses its database.
    const auto dossier = shell::DossierDatabase::openTarget(target, false);
    if (!dossier)
        throw Error(ErrorKind::Locked, QStringLiteral("the dossier is held alone by another session"));
    session::app().setDatabase(dossier->database());
    session::app().user = QStringLiteral("W%1").arg(id);
    // Both places take the id, so worker 3 is user W3 at workstation SOAK3#W3; ids must differ
    // between workers running together to keep them apart.
    session::app().workstation = QStringLiteral("SOAK%1#W%1").arg(id);
    applySettings();
    // As the program does at its start: what a killed workstation was entering is undone; a failure is told.
    try {
        // Needs the session's database, set above, and runs before the first step, so that the
        // worker adds nothing new until the recovery has been tried.
        documents::recoverEntries(session::app().data());
    } catch (const Error& e) {
        std::fprintf(stderr, "worker %d: error: %s\n", id, e.message().toUtf8().constData());
    }

    // The seed is new at each start, so two runs do not repeat the same steps.
    Worker worker(logPath, QRandomGenerator::global()->generate());
    // The stop file is looked for only between steps; a step under way is finished first.
    while (!QFile::exists(stopFile)) {
        try {
            worker.step();
        } catch (const Error& e) {
            std::fprintf(stderr, "worker %d: error: %s\n", id, e.message().toUtf8().constData());
        }
    }
    session::app().closeDatabase();
    return 0;
}

} // namespace orv::soak
