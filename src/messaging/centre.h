// The message centre: one hidden window per session that polls the message store every 30 seconds,
// announces the messages delivered to the user as the user chose (the navigation toolbar's mail picture,
// the centre in front, or a balloon of the tray icon), carries out the broadcasts of the system-message
// panel (session search, urgent notice, close order) and offers pages to read, answer, send and remove
// messages. startMessageCentre makes it once; the form name "messageserver" (Ctrl+F9) brings it forward.
#pragma once

#include "platform/ui/form.h"

#include <QDate>
#include <functional>

class QComboBox;
class QLabel;
class QPlainTextEdit;
class QSystemTrayIcon;
class QTableWidget;
class QTabWidget;
class QTimer;

namespace orv::messaging {

class MessageCentre : public ui::FormWindow {
public:
    MessageCentre();
    ~MessageCentre() override;

    // The session's centre, once started.
    static MessageCentre* instance();

    // Recent page in front, the window shown normal and on top.
    void showmessages();
    // One poll of the store, as the poll timer runs it.
    void poll();
    // A broadcast: "*ID" answers the session search, "*MS" shows an urgent notice, "*CL" counts down and ends.
    void systemmessage(const QString& command, const QString& text, const QString& id);
    // "Verbergen": the new messages count as seen, and the centre goes out of sight.
    void hideCentre();
    // "Bericht schrappen" on the page of sent (true) or received messages for the selected row.
    void removeSelected(bool sent);
    // "Systeem": the system-message panel, without polling while it is open.
    void systemPanel();

    struct Received {
        QString from;
        QString subject;
        QString text;
        bool isNew = true;
    };
    struct Listed {
        qint64 recno = 0; // the very row of the table the line was copied from
        QString who;
        QDate date;
        QString time;
        QString subject;
        QString text;
    };
    [[nodiscard]] const std::vector<Received>& recent() const { return recent_; }
    [[nodiscard]] const std::vector<Listed>& sentList() const { return sent_; }
    [[nodiscard]] const std::vector<Listed>& receivedList() const { return received_; }
    [[nodiscard]] QString noticeText() const;
    [[nodiscard]] QString currentPage() const;
    [[nodiscard]] bool trayInUse() const { return trayInUse_; }
    void selectRow(bool sent, int row);
    // Brings a page forward as a click on its tab does ("Verzonden", "Ontvangen", "Instellingen").
    void choosePage(const QString& caption);

    int messagecount = 0;
    QString messagefrom;
    QString messagesubject;
    QString messagebody;
    int closesec = 0;

    // The balloon of the tray icon (text, title, icon); replaced in tests.
    enum class BalloonIcon { Information, Warning, None };
    std::function<void(const QString& text, const QString& title, BalloonIcon icon)> balloon;
    // The tray's balloon clicked, its icon double- or right-clicked.
    void balloonClicked();
    // A balloon nobody clicked comes back, without its icon, until it is clicked or the centre is opened.
    void balloonTimedOut();
    QTimer* balloonAgain = nullptr;
    void trayDoubleClicked();
    void trayRightClicked();

    // One second of the close countdown; at its end the session is asked to end.
    void closeTick();
    // The end of an urgent notice's display.
    void noticeEnded();
    // The timers: poll, end of an urgent notice, close countdown.
    QTimer* checkMessage = nullptr;
    QTimer* messagetimer = nullptr;
    QTimer* messageclose = nullptr;

protected:
    bool mayClose() override { return ending_; }
    void closeEvent(QCloseEvent* e) override;

private:
    void buildPages();
    void refreshRecent();
    void showRecentText();
    void announce();
    void comeForward(int page, bool onTop);
    void restoreMain(bool maximise);
    void fillList(bool sent);
    void showListText(bool sent);
    void openSendDialog(const QString& to, const QString& subject);
    void showBalloon(BalloonIcon icon);

    std::vector<Received> recent_;
    std::vector<Listed> sent_;
    std::vector<Listed> received_;
    bool sentBuilt_ = false;
    bool receivedBuilt_ = false;
    bool trayInUse_ = false;
    bool ending_ = false;
    bool showingNotice_ = false;
    int lastPage_ = 0;
    QSystemTrayIcon* tray_ = nullptr;
    QTabWidget* pages_ = nullptr;
    QTableWidget* recentList_ = nullptr;
    QPlainTextEdit* recentText_ = nullptr;
    QTableWidget* lists_[2] {};
    QPlainTextEdit* listTexts_[2] {};
    QComboBox* messageType_ = nullptr;
    QLabel* melding_ = nullptr;
};

// Starts the centre of this session (when the application runs one); later calls bring it forward.
void startMessageCentre();

} // namespace orv::messaging
