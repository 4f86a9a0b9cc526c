/*
 * Drains the message store on a timer and turns what comes out into screen activity. poll moves
 * ordinary messages into recent_ and calls announce once per round, while messages from _SYSTEEM
 * go straight to systemmessage. comeForward brings the window up, hideCentre or noticeEnded puts
 * it away, and ending_ is the flag that lets it really close. The sent and received pages are
 * snapshots of the table, read on the first visit. The timer handlers write to the page widgets,
 * so the constructor builds the pages before it makes the timers.
 */
#include "messaging/centre.h"

#include "platform/base/text.h"
#include "platform/data/workarea.h"
#include "platform/ui/layout.h"
#include "platform/ui/messages.h"
#include "routines/messagestore.h"
#include "schema/shell.h"
#include "session/app.h"
#include "session/messages.h"
#include "session/sysvar.h"

#include <QApplication>
#include <QCloseEvent>
#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QSystemTrayIcon>
#include <QTabWidget>
#include <QTableWidget>
#include <QTimer>
#include <QVBoxLayout>

namespace orv::messaging {

using schema::berichten;
using session::sv;
using session::sysvar;
using namespace ui::layout;

namespace {

// The values are tab positions: buildPages must add its tabs in this order, because
// setCurrentIndex and currentChanged use them as indexes.
enum PageIndex { RecentPage, SentPage, ReceivedPage, SettingsPage, NoticePage };

// Times are in milliseconds, except closeSeconds, which counts ticks of the one-second
// messageclose timer.
constexpr int pollMs = 30000;
constexpr int noticeMs = 20000;
constexpr int closeSeconds = 30;
constexpr int balloonMs = 30000;
const QString closeText = QStringLiteral("Programma zal automatisch worden afgesloten (%1 sec)");

// The QPointer empties itself when the window is destroyed, so instance() then gives null and not
// a dangling pointer.
QPointer<MessageCentre>& current()
{
    static QPointer<MessageCentre> c;
    return c;
}

// Read again at each call, so a choice stored on the settings page already counts for the next
// message.
int messageType()
{
    return static_cast<int>(sysvar()[sv.messagetype].toInt());
}

QTableWidget* makeList(QWidget* parent, const QStringList& columns, const QString& name)
{
    auto* t = new QTableWidget(0, static_cast<int>(columns.size()), parent);
    t->setObjectName(name);
    t->setHorizontalHeaderLabels(columns);
    t->setSelectionBehavior(QAbstractItemView::SelectRows);
    t->setSelectionMode(QAbstractItemView::SingleSelection);
    t->setEditTriggers(QAbstractItemView::NoEditTriggers);
    t->verticalHeader()->hide();
    t->horizontalHeader()->setStretchLastSection(true);
    return t;
}

QPlainTextEdit* makeText(QWidget* parent, const QString& name)
{
    auto* t = new QPlainTextEdit(parent);
    t->setObjectName(name);
    t->setReadOnly(true);
    t->setMaximumHeight(90);
    return t;
}

// Takes the first visible top-level window that is a QMainWindow or derives from it. The result is
// null when there is none, so callers must test it.
QWidget* mainWindow()
{
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w->inherits("QMainWindow") && w->isVisible())
            return w;
    return nullptr;
}

} // namespace

MessageCentre* MessageCentre::instance()
{
    return current().data();
}

MessageCentre::MessageCentre() : FormWindow(QStringLiteral("messageserver"))
{
    setCaption(QStringLiteral("Berichten beheer"));
    // CustomizeWindowHint drops the default title bar buttons, which leaves a title without a
    // close button; closeEvent handles the other ways to close.
    setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::MSWindowsFixedSizeDialogHint);
    buildPages();
    setFixedSize(sizeHint().expandedTo(QSize(520, 380)));

    // The timers are children of the window and are destroyed with it. None is started here:
    // startMessageCentre starts the polling, the others start with the event they time.
    checkMessage = new QTimer(this);
    checkMessage->setInterval(pollMs);
    QObject::connect(checkMessage, &QTimer::timeout, this, [this] { poll(); });
    messagetimer = new QTimer(this);
    messagetimer->setInterval(noticeMs);
    // Single shot, and start() on a running timer begins again, so a notice ends once, 20 seconds
    // after the latest "*MS".
    messagetimer->setSingleShot(true);
    QObject::connect(messagetimer, &QTimer::timeout, this, [this] { noticeEnded(); });
    messageclose = new QTimer(this);
    messageclose->setInterval(1000);
    QObject::connect(messageclose, &QTimer::timeout, this, [this] { closeTick(); });

    // The tray is decided here once: a session started with announcements in the tray keeps its icon.
    if (messageType() == 3) {
        // trayInUse_ records the choice and tray_ the actual icon. They can differ, when the icon
        // file or a system tray is absent, so the balloon function tests tray_ itself.
        trayInUse_ = true;
        const QString icon = QDir(session::app().programFolder).filePath(QStringLiteral("mail.ico"));
        if (QFileInfo::exists(icon) && QSystemTrayIcon::isSystemTrayAvailable()) {
            tray_ = new QSystemTrayIcon(QIcon(icon), this);
            tray_->setToolTip(QStringLiteral("Dubbel klik hier om het berichtenbeheer te openen"));
            QObject::connect(tray_, &QSystemTrayIcon::messageClicked, this, [this] { balloonClicked(); });
            QObject::connect(tray_, &QSystemTrayIcon::activated, this, [this](QSystemTrayIcon::ActivationReason r) {
                if (r == QSystemTrayIcon::DoubleClick)
                    trayDoubleClicked();
                else if (r == QSystemTrayIcon::Context)
                    trayRightClicked();
            });
            tray_->show();
        }
    }
    // The text comes first here and the title second, the reverse of QSystemTrayIcon::showMessage.
    balloon = [this](const QString& text, const QString& title, BalloonIcon icon) {
        if (tray_)
            tray_->showMessage(title, text,
                               icon == BalloonIcon::Warning    ? QSystemTrayIcon::Warning
                                   : icon == BalloonIcon::None ? QSystemTrayIcon::NoIcon
                                                               : QSystemTrayIcon::Information,
                               balloonMs);
    };
    // The tray reports no time-out of its own: the balloon's time is kept here.
    balloonAgain = new QTimer(this);
    balloonAgain->setInterval(balloonMs);
    balloonAgain->setSingleShot(true);
    QObject::connect(balloonAgain, &QTimer::timeout, this, [this] { balloonTimedOut(); });
}

MessageCentre::~MessageCentre() = default;

void MessageCentre::buildPages()
{
    build(Column {
        Widget([this](QWidget* parent) {
            pages_ = new QTabWidget(parent);
            pages_->setObjectName(QStringLiteral("pgfBerichten"));
            pages_->setTabPosition(QTabWidget::South);

            auto* recent = new QWidget(pages_);
            auto* rl = new QVBoxLayout(recent);
            recentList_
                = makeList(recent, {QStringLiteral("Van"), QStringLiteral("Bericht")}, QStringLiteral("grdRecent"));
            recentList_->setColumnWidth(0, 150);
            recentText_ = makeText(recent, QStringLiteral("txtRecent"));
            auto* answer = new QPushButton(QStringLiteral("Beantwoorden"), recent);
            QObject::connect(answer, &QPushButton::clicked, this, [this] {
                const int row = recentList_->currentRow();
                // The empty test has to come first. With messages but no current row, currentRow
                // is -1 and max(-1, 0) picks the first message for the answer.
                if (recent_.empty())
                    return;
                const Received& m = recent_[static_cast<size_t>(std::max(row, 0))];
                openSendDialog(m.from, QStringLiteral("Re : ") + m.subject.trimmed());
            });
            // A click on the cell that is already current sends only cellClicked, so both signals
            // refresh the text.
            QObject::connect(recentList_, &QTableWidget::currentCellChanged, this, [this] { showRecentText(); });
            QObject::connect(recentList_, &QTableWidget::cellClicked, this, [this] { showRecentText(); });
            rl->addWidget(recentList_);
            rl->addWidget(recentText_);
            rl->addWidget(answer, 0, Qt::AlignRight);
            pages_->addTab(recent, QStringLiteral("Recent"));

            // Two passes make the twin pages: index 0 is sent and index 1 received, the mapping
            // that fillList, showListText, selectRow and removeSelected repeat as sent ? 0 : 1.
            for (int i = 0; i < 2; ++i) {
                const bool sent = i == 0;
                auto* page = new QWidget(pages_);
                auto* l = new QVBoxLayout(page);
                lists_[i] = makeList(page,
                                     {sent ? QStringLiteral("Voor") : QStringLiteral("Van"), QStringLiteral("Datum"),
                                      QStringLiteral("Uur"), QStringLiteral("Bericht")},
                                     sent ? QStringLiteral("grdVerzonden") : QStringLiteral("grdOntvangen"));
                lists_[i]->setColumnWidth(0, 130);
                lists_[i]->setColumnWidth(1, 80);
                lists_[i]->setColumnWidth(2, 50);
                listTexts_[i] = makeText(page, sent ? QStringLiteral("txtVerzonden") : QStringLiteral("txtOntvangen"));
                auto* remove = new QPushButton(QStringLiteral("Bericht schrappen"), page);
                QObject::connect(remove, &QPushButton::clicked, this, [this, sent] { removeSelected(sent); });
                QObject::connect(lists_[i], &QTableWidget::currentCellChanged, this,
                                 [this, sent] { showListText(sent); });
                l->addWidget(lists_[i]);
                l->addWidget(listTexts_[i]);
                l->addWidget(remove, 0, Qt::AlignRight);
                pages_->addTab(page, sent ? QStringLiteral("Verzonden") : QStringLiteral("Ontvangen"));
            }

            auto* settings = new QWidget(pages_);
            auto* sl = new QVBoxLayout(settings);
            auto* row = new QHBoxLayout;
            row->addWidget(new QLabel(QStringLiteral("Melding bericht"), settings));
            messageType_ = new QComboBox(settings);
            messageType_->setObjectName(QStringLiteral("cboMessageType"));
            messageType_->addItem(QStringLiteral("Animatie tonen"), 1);
            messageType_->addItem(QStringLiteral("Bericht op de voorgrond tonen"), 2);
            messageType_->addItem(QStringLiteral("In Windows systeembalk"), 3);
            row->addWidget(messageType_, 1);
            sl->addLayout(row);
            sl->addStretch();
            auto* buttons = new QHBoxLayout;
            auto* system = new QPushButton(QStringLiteral("Systeem"), settings);
            auto* store = new QPushButton(QStringLiteral("Bewaren"), settings);
            QObject::connect(system, &QPushButton::clicked, this, [this] { systemPanel(); });
            QObject::connect(store, &QPushButton::clicked, this, [this] {
                // Stores the data of the chosen item, 1 to 3, and not its position in the box, 0
                // to 2.
                sysvar().set(sv.messagetype, Decimal(messageType_->currentData().toInt()));
                sysvar().save();
                pages_->setCurrentIndex(RecentPage);
            });
            buttons->addWidget(system);
            buttons->addStretch();
            buttons->addWidget(store);
            sl->addLayout(buttons);
            pages_->addTab(settings, QStringLiteral("Instellingen"));

            auto* notice = new QWidget(pages_);
            auto* nl = new QVBoxLayout(notice);
            melding_ = new QLabel(notice);
            melding_->setObjectName(QStringLiteral("lblMelding"));
            melding_->setWordWrap(true);
            melding_->setAlignment(Qt::AlignCenter);
            QFont big = melding_->font();
            big.setPointSize(big.pointSize() + 4);
            big.setBold(true);
            melding_->setFont(big);
            nl->addWidget(melding_);
            pages_->addTab(notice, QStringLiteral("Melding"));

            // Connected after the last addTab, because adding the first tab already sends
            // currentChanged and would run this handler on half-built pages.
            QObject::connect(pages_, &QTabWidget::currentChanged, this, [this](int index) {
                if (index == NoticePage && !showingNotice_) { // only the program shows it
                    // This call sends currentChanged again, now with lastPage_. That is never
                    // NoticePage, so the nested run does not bounce a second time.
                    pages_->setCurrentIndex(lastPage_);
                    return;
                }
                if (index != NoticePage)
                    lastPage_ = index;
                // The built flags limit the reading to the first visit; later visits show the same
                // lines, less those removed here.
                if (index == SentPage && !sentBuilt_)
                    fillList(true);
                else if (index == ReceivedPage && !receivedBuilt_)
                    fillList(false);
                else if (index == SettingsPage) {
                    if (session::app().hasDatabase())
                        sysvar().load();
                    // The clamp keeps the row valid for an unexpected stored value: 0 becomes 1
                    // and selects row 0, 7 becomes 3 and selects row 2.
                    messageType_->setCurrentIndex(std::clamp(messageType(), 1, 3) - 1);
                }
            });
            return pages_;
        }).grow(),
        Buttons {{QStringLiteral("Verbergen"), [this] { hideCentre(); }},
                 {QStringLiteral("Bericht sturen"), [this] { openSendDialog({}, {}); }}},
    });
}

void MessageCentre::closeEvent(QCloseEvent* e)
{
    // ending_ becomes true only in closeTick, once endSession has agreed.
    if (ending_) {
        FormWindow::closeEvent(e);
        return;
    }
    e->ignore(); // the user cannot close it; "Verbergen" hides it
}

QString MessageCentre::noticeText() const
{
    return melding_->text();
}

QString MessageCentre::currentPage() const
{
    return pages_->tabText(pages_->currentIndex());
}

// An unknown or disabled caption changes nothing. "Melding" bounces back to the last page, because
// showingNotice_ is not set here.
void MessageCentre::choosePage(const QString& caption)
{
    for (int i = 0; i < pages_->count(); ++i)
        if (pages_->tabText(i) == caption && pages_->isTabEnabled(i))
            pages_->setCurrentIndex(i);
}

// Moving the current cell also updates the text box, through currentCellChanged.
void MessageCentre::selectRow(bool sent, int row)
{
    lists_[sent ? 0 : 1]->setCurrentCell(row, 0);
}

void MessageCentre::comeForward(int page, bool onTop)
{
    // Set only around setCurrentIndex, whose handler runs inside that call and would otherwise
    // send the notice page back to lastPage_.
    showingNotice_ = page == NoticePage;
    pages_->setCurrentIndex(page);
    showingNotice_ = false;
    // Qt hides a window when its flags change, so showNormal must come after this line.
    setWindowFlag(Qt::WindowStaysOnTopHint, onTop);
    showNormal();
    raise();
    activateWindow();
    pages_->currentWidget()->setFocus();
}

// Acts only on a minimised main window; one that is already open keeps its size and state.
void MessageCentre::restoreMain(bool maximise)
{
    if (QWidget* w = mainWindow(); w && w->isMinimized()) {
        if (maximise)
            w->showMaximized();
        else
            w->showNormal();
    }
}

void MessageCentre::showmessages()
{
    comeForward(RecentPage, true);
    refreshRecent();
}

// Rewrites every row, so the bold type follows isNew again; hideCentre relies on this to take it
// off. setItem hands the item to the table, which deletes the one it replaces.
void MessageCentre::refreshRecent()
{
    recentList_->setRowCount(static_cast<int>(recent_.size()));
    for (size_t i = 0; i < recent_.size(); ++i) {
        const Received& m = recent_[i];
        const QString cells[] = {m.from, m.subject};
        for (int c = 0; c < 2; ++c) {
            auto* item = new QTableWidgetItem(cells[c].trimmed());
            QFont f = item->font();
            f.setBold(m.isNew);
            item->setFont(f);
            recentList_->setItem(static_cast<int>(i), c, item);
        }
    }
    // Only when no row is current: a message being read stays selected while new ones are added
    // below it.
    if (recentList_->currentRow() < 0 && !recent_.empty())
        recentList_->setCurrentCell(0, 0);
    showRecentText();
}

void MessageCentre::showRecentText()
{
    const int row = recentList_->currentRow();
    // The test covers both -1 and a row beyond the vector; either one empties the box.
    recentText_->setPlainText(row >= 0 && row < static_cast<int>(recent_.size())
                                  ? recent_[static_cast<size_t>(row)].text.trimmed()
                                  : QString());
}

// Reads until leesbericht returns nothing, so five waiting messages give one announcement. The
// waits for a preview or a notice return before anything is read and leave the timer running, so a
// later round takes those messages.
void MessageCentre::poll()
{
    // Unlike the two waits below, this exit also ends the polling.
    if (!session::app().hasDatabase()) {
        checkMessage->stop();
        return;
    }
    // Choice 2 puts the centre in front of the other windows, so it waits while a preview is open;
    // the other choices poll on.
    if (messageType() == 2 && session::app().previewsOpen > 0)
        return;
    // An active messagetimer means that an urgent notice is still being displayed, and an
    // announcement could replace it too early.
    if (messagetimer->isActive())
        return;
    // The timer rests while the store is read, so no second round can begin inside this one.
    const bool wasRunning = checkMessage->isActive();
    checkMessage->stop();
    bool arrived = false;
    try {
        routines::MessageStore& store = routines::messageStore();
        while (auto m = store.leesbericht()) {
            if (text::trim(m->from) == QLatin1String("_SYSTEEM")) {
                systemmessage(text::trim(m->subject), m->text, m->id);
            } else {
                recent_.push_back(Received {text::trim(m->from), text::trim(m->subject), m->text, true});
                arrived = true;
            }
            // Once ending_ is set nothing more is read, and the timer stays stopped.
            if (ending_)
                return;
        }
    } catch (const std::exception& e) {
        // A failed read is logged and not shown. Messages taken before the failure are already in
        // recent_ and are still announced, and the timer starts again below.
        session::logError(QString::fromUtf8(e.what()));
    }
    if (arrived) {
        refreshRecent();
        announce();
    }
    // A direct call of poll with the timer stopped starts it too.
    if (wasRunning || !checkMessage->isActive())
        checkMessage->start();
}

void MessageCentre::announce()
{
    session::App& app = session::app();
    switch (messageType()) {
    case 1:
        if (app.refreshNavigation) {
            session::xMessageBeep(5);
            // Set before the callback, so that the refresh can already read it; hideCentre keeps
            // the same order when it clears the flag.
            app.newMail = true;
            app.refreshNavigation();
        }
        break;
    case 2:
        session::xMessageBeep(5);
        restoreMain(false);
        comeForward(RecentPage, true);
        break;
    case 3: {
        if (!trayInUse_)
            break;
        // Counts all messages still marked new, not just those of this round: two unseen ones plus
        // one arrival give 3. The pointers hold because recent_ does not change while they are
        // used.
        std::vector<const Received*> fresh;
        for (const Received& m : recent_)
            if (m.isNew)
                fresh.push_back(&m);
        if (fresh.empty())
            break;
        if (fresh.size() == 1) {
            messagefrom = fresh.front()->from;
            messagesubject = QStringLiteral("Nieuw bericht van ") + fresh.front()->from.trimmed();
        } else {
            // Several messages have no single sender to answer, so the address is cleared.
            messagefrom.clear();
            messagesubject = QStringLiteral("U heeft %1 nieuwe berichten").arg(fresh.size());
        }
        // Of several messages the balloon shows the first unseen one in order of reading.
        messagebody = fresh.front()->text.trimmed();
        messagecount = static_cast<int>(fresh.size());
        showBalloon(BalloonIcon::Information);
        break;
    }
    default:
        break;
    }
}

// Runs inside the loop of poll, so commands are carried out in the order in which they are read.
// An unknown command has no effect.
void MessageCentre::systemmessage(const QString& command, const QString& text, const QString& id)
{
    if (command == QLatin1String("*ID")) {
        routines::messageStore().sendid(id);
    } else if (command == QLatin1String("*MS")) {
        if (messageType() == 3 && trayInUse_) {
            messagefrom = QStringLiteral("SYSTEEMBEHEERDER");
            messagesubject = QStringLiteral("Dringend bericht");
            // With messagecount at 2 the title becomes "Dringend bericht (2 andere ongelezen
            // berichten)". The notice itself is not added to the count.
            if (messagecount > 0)
                messagesubject += QStringLiteral(" (%1 andere ongelezen berichten)").arg(messagecount);
            messagebody = text.trimmed();
            showBalloon(BalloonIcon::Warning);
        } else {
            melding_->setText(text.trimmed());
            comeForward(NoticePage, true);
            session::xMessageBeep(4);
            restoreMain(false);
        }
        // Started for the balloon as well as for the window: while it runs, poll reads nothing.
        messagetimer->start();
    } else if (command == QLatin1String("*CL")) {
        closesec = 0; // every close order counts down from the start
        melding_->setText(closeText.arg(closeSeconds));
        comeForward(NoticePage, true);
        restoreMain(false);
        session::xMessageBeep(4);
        // A notice timer still running from an earlier "*MS" would call noticeEnded, which clears
        // the label and hides the countdown.
        messagetimer->stop();
        messageclose->start();
    }
}

void MessageCentre::noticeEnded()
{
    messagetimer->stop();
    melding_->clear();
    setWindowFlag(Qt::WindowStaysOnTopHint, false);
    // The minimised state stays on the hidden window until showNormal in comeForward takes it off.
    setWindowState(windowState() | Qt::WindowMinimized);
    hide();
}

void MessageCentre::closeTick()
{
    // With closeSeconds at 30 the first tick shows 29 and the thirtieth shows 0; only that last
    // one goes on to end the session.
    ++closesec;
    melding_->setText(closeText.arg(closeSeconds - closesec));
    if (closesec < closeSeconds)
        return;
    // Stopped before endSession is called, so no further tick can call it again while it runs.
    messageclose->stop();
    session::App& app = session::app();
    if (app.endSession && app.endSession()) {
        // Must precede requestClose, since mayClose and closeEvent both refuse while it is false.
        // When endSession is absent or returns false, the centre stays and keeps polling.
        ending_ = true;
        checkMessage->stop();
        requestClose();
    }
}

void MessageCentre::hideCentre()
{
    // The marks go first, because refreshRecent below takes the bold type from them.
    for (Received& m : recent_)
        m.isNew = false;
    messagecount = 0;
    // Left running, this timer would bring back a balloon for messages that now count as seen.
    balloonAgain->stop();
    session::App& app = session::app();
    if (app.refreshNavigation) {
        app.newMail = false;
        app.refreshNavigation();
    }
    refreshRecent();
    setWindowFlag(Qt::WindowStaysOnTopHint, false);
    setWindowState(windowState() | Qt::WindowMinimized);
    hide();
}

// Copies the user's rows into sent_ or received_ and rebuilds the list from that copy. A failure
// is logged, and the rows read before it are still shown.
void MessageCentre::fillList(bool sent)
{
    (sent ? sentBuilt_ : receivedBuilt_) = true;
    std::vector<Listed>& out = sent ? sent_ : received_;
    out.clear();
    try {
        data::WorkArea& a = routines::messageStore().openfile();
        data::SavedState keep(a);
        a.setOrder(sent ? berichten.vanndel : berichten.voorndel);
        const int width = berichten.br_van.def().width;
        // The name is cut to the column width, then padded for the seek and compared without
        // trailing blanks. With a width of 5, "jan" is sought as "jan" plus two blanks and
        // compared as "jan".
        const QString user = text::trimRight(session::app().userName.left(width));
        // Stops at the first row of another user, which relies on the chosen order keeping the
        // rows of one user together.
        for (a.seek(text::padRight(user, width), true);
             !a.eof() && text::trimRight(a[sent ? berichten.br_van : berichten.br_voor]) == user; a.skip()) {
            if (!sent && !QDate(a[berichten.br_datontvang]).isValid())
                continue; // not delivered yet
            Listed l;
            l.recno = a.recno();
            l.who = text::trimRight(a[sent ? berichten.br_voor : berichten.br_van]);
            l.date = sent ? a[berichten.br_datzend] : a[berichten.br_datontvang];
            l.time = sent ? a[berichten.br_uurzend] : a[berichten.br_uurontvang];
            l.subject = text::trimRight(a[berichten.br_onderwerp]);
            l.text = a[berichten.br_bericht];
            out.push_back(l);
        }
    } catch (const std::exception& e) {
        session::logError(QString::fromUtf8(e.what()));
    }
    QTableWidget* list = lists_[sent ? 0 : 1];
    list->setRowCount(static_cast<int>(out.size()));
    for (size_t i = 0; i < out.size(); ++i) {
        const Listed& l = out[i];
        const QString cells[] = {l.who, l.date.toString(QStringLiteral("dd/MM/yyyy")), l.time, l.subject};
        for (int c = 0; c < 4; ++c)
            list->setItem(static_cast<int>(i), c, new QTableWidgetItem(cells[c]));
    }
    if (!out.empty())
        list->setCurrentCell(0, 0);
    // Called in any case, because an empty list sends no currentCellChanged and the box must still
    // be emptied.
    showListText(sent);
}

// The row number of the widget serves directly as index into the vector, so both must hold the
// same lines in the same order.
void MessageCentre::showListText(bool sent)
{
    const std::vector<Listed>& l = sent ? sent_ : received_;
    const int row = lists_[sent ? 0 : 1]->currentRow();
    listTexts_[sent ? 0 : 1]->setPlainText(
        row >= 0 && row < static_cast<int>(l.size()) ? l[static_cast<size_t>(row)].text.trimmed() : QString());
}

void MessageCentre::removeSelected(bool sent)
{
    std::vector<Listed>& l = sent ? sent_ : received_;
    QTableWidget* list = lists_[sent ? 0 : 1];
    const int row = list->currentRow();
    if (l.empty() || row < 0 || row >= static_cast<int>(l.size()))
        return;
    if (ui::showMessage(QStringLiteral("Wenst u zeker dit bericht te schrappen"), ui::MessageType::YesNo)
        != ui::AnswerYes)
        return;
    // When the row cannot be reached, is already deleted or cannot be locked, nothing is marked
    // and the list keeps its line.
    data::WorkArea& a = routines::messageStore().openfile();
    data::SavedState keep(a);
    // The very row the line came from: the occurrences of a repeating message share their identifier.
    if (!a.goTo(l[static_cast<size_t>(row)].recno) || a.isDeleted() || !a.tryLock())
        return;
    // Marks the message for one side only, br_vandel for the sender or br_voordel for the
    // receiver; the other mark and the row itself stay.
    a.set(sent ? berichten.br_vandel : berichten.br_voordel, true);
    a.unlock();
    // The line leaves vector and table alike, so the numbers still agree: of rows 0, 1 and 2,
    // removing 1 turns 2 into 1 in both.
    l.erase(l.begin() + row);
    list->removeRow(row);
    // The next message can move into the same row number, so the text is set again explicitly.
    showListText(sent);
}

void MessageCentre::systemPanel()
{
    checkMessage->stop();
    ui::FormRegistry::instance().openModal(QStringLiteral("kivberichtensysteem"));
    checkMessage->start();
}

// Does nothing when the send form is not registered. With both values empty the form opens without
// arguments, for a new message; an answer passes both.
void MessageCentre::openSendDialog(const QString& to, const QString& subject)
{
    auto& forms = ui::FormRegistry::instance();
    if (!forms.has(QStringLiteral("kivberichtenstuur")))
        return;
    std::vector<Value> args;
    if (!to.isEmpty() || !subject.isEmpty())
        args = {Value(to), Value(subject)};
    forms.openModal(QStringLiteral("kivberichtenstuur"), args);
}

void MessageCentre::showBalloon(BalloonIcon icon)
{
    if (balloon)
        balloon(messagebody, messagesubject, icon);
    // Restarts the 30 seconds at each balloon. When they run out, balloonTimedOut comes back
    // through here, so the balloon repeats until something stops the timer.
    balloonAgain->start();
}

void MessageCentre::balloonTimedOut()
{
    showBalloon(BalloonIcon::None);
}

// Resets only the count; the messages in recent_ stay marked new until hideCentre.
void MessageCentre::balloonClicked()
{
    balloonAgain->stop();
    messagecount = 0;
}

void MessageCentre::trayDoubleClicked()
{
    if (session::app().previewsOpen > 0)
        return;
    balloonAgain->stop();
    messagecount = 0;
    showmessages();
    restoreMain(true);
}

void MessageCentre::trayRightClicked()
{
    // An answer needs one sender, so only a count of exactly 1 is accepted; announce has then
    // filled messagefrom.
    if (messagecount != 1 || session::app().previewsOpen > 0)
        return;
    showmessages();
    restoreMain(true);
    openSendDialog(messagefrom, QStringLiteral("Re : ") + messagesubject.trimmed());
}

void startMessageCentre()
{
    if (MessageCentre* c = MessageCentre::instance()) {
        c->showmessages();
        return;
    }
    auto* c = new MessageCentre;
    // Set before start(), so that instance() already finds the centre while it starts.
    current() = c;
    if (!c->start()) {
        // deleteLater destroys the window only once the event loop runs, so the pointer is cleared
        // here at once; a next call then makes a new centre.
        current() = nullptr;
        c->deleteLater();
        return;
    }
    // Stays out of sight until a message, a notice or the user brings it up. The first poll comes
    // one full interval later.
    c->hide();
    c->checkMessage->start();
}

} // namespace orv::messaging
