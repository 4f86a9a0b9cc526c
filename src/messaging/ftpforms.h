// The FTP windows: "ftpconnect", the runner of a job list, which connects one second after it opens,
// lists the server, carries out the jobs and tells how it went (opened by name, it takes the list as its
// arguments and gives back an empty text when every job was carried out, else the reason); and "kivftptransfer", the
// small window that shows the server, source and destination while an FtpTransfer works.
#pragma once

#include "messaging/ftp.h"
#include "platform/ui/form.h"

class QLabel;
class QLineEdit;
class QListWidget;
class QTimer;

namespace orv::messaging {

class FtpConnectForm : public ui::FormWindow {
public:
    explicit FtpConnectForm(FtpJobs jobs = {});
    // Carries out the jobs now (the start timer does it one second after the window opens).
    void run();
    [[nodiscard]] const FtpRunOutcome& outcome() const { return outcome_; }
    [[nodiscard]] QString statusText() const;
    [[nodiscard]] QStringList listedFiles() const;
    [[nodiscard]] QString shownPassword() const;

protected:
    bool init() override;

private:
    void setStatus(const QString& text);
    FtpJobs jobs_;
    FtpRunOutcome outcome_;
    bool ran_ = false;
    QTimer* start_ = nullptr;
    QLineEdit* site_ = nullptr;
    QLineEdit* user_ = nullptr;
    QLineEdit* password_ = nullptr;
    QLineEdit* status_ = nullptr;
    QListWidget* files_ = nullptr;
};

// Opens the runner over the job list and waits until it has closed.
void runFtpJobList(const FtpJobs& jobs);

class FtpTransferWindow : public ui::FormWindow {
public:
    // Shows what the transfer is doing while it works, from creation until the window closes.
    explicit FtpTransferWindow(FtpTransfer& transfer);
    [[nodiscard]] QString shown(int i) const; // 0 server, 1 source, 2 destination

private:
    QLabel* values_[3] {};
};

} // namespace orv::messaging
