// SMS through a gateway that works with files: one XML drop file per message in the drop folder, logged in
// sms_out; the gateway's status files in the answer folder are read back into the logged rows.
#pragma once

#include <QString>
#include <functional>

namespace orv::data {
class DataSession;
}

namespace orv::messaging {

struct SmsDraft {
    QString customer; // customer code
    QString customerName;
    QString gsm;
    QString text;
    QString plate;
    bool sendPlate = false;
    QString messageCode; // the standard text used, if any
    QString messageTitle;
};

// The first check that fails: its message and the control that gets the cursor ("klant", "bericht",
// "gsm" or empty); an empty message when the draft may be sent.
struct SmsCheck {
    QString message;
    QString focus;
};
SmsCheck checkSms(const SmsDraft& draft, const QString& answerFolder, const QString& dropFolder, const QString& sender);
// Only the mobile number's checks (empty, not beginning with "+").
SmsCheck checkGsm(const QString& gsm);

// "Nrplt : <plate>, " when the plate is to be sent and there is one.
QString platePrefix(const SmsDraft& draft);
// The drop file's twelve lines, in ISO-8859-1, each ended by a line feed.
QByteArray dropFile(const QString& id, const SmsDraft& draft, const QString& sender);

struct SmsSent {
    bool ok = false;
    QString id;
    QString file;
    QString error;
};
// Draws the identifier, writes the drop file under a name that no waiting file has and logs the row. A file
// that cannot be written logs nothing.
SmsSent sendSms(data::DataSession& session, const SmsDraft& draft, const QString& dropFolder, const QString& sender);

// The text of a gateway status number.
QString smsStatusText(int status);
// Reads every status file "sms*.xml" of the answer folder into its sms_out row, and renames each file read
// with the date and time. `notice` gets "SMS Verzonden " with the recipient and content of each row found.
int readSmsStatus(data::DataSession& session, const QString& answerFolder,
                  const std::function<void(const QString&)>& notice = {});

} // namespace orv::messaging
