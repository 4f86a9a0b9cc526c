// The internal message store: messages between users and system commands to every running program, as
// rows of the shared table berichten. Sessions have no channel of their own: each polls the table for the
// rows addressed to its user. Where a message dossier is named, every dossier of the installation shares
// that dossier's table; otherwise each dossier has its own.
//
//     MessageStore& store = messageStore();
//     store.zendbericht(app.userName, "Jan", "Levering", "De levering van morgen gaat niet door");
//     while (auto m = store.leesbericht()) show(*m);
#pragma once

#include "platform/data/session.h"

#include <QDate>
#include <QString>
#include <memory>
#include <optional>

namespace orv::routines {

class MessageStore {
public:
    MessageStore();
    ~MessageStore();
    MessageStore(const MessageStore&) = delete;
    MessageStore& operator=(const MessageStore&) = delete;

    // The table where it lives, opened once for the store's life in a data session of its own (nobody's
    // work areas move). A message dossier whose table is missing gives "Berichten bestand niet gevonden : "
    // with its path, and the store uses the own dossier's table.
    data::WorkArea& openfile();
    // Lets go of the table: the next use opens the one of the dossier open then.
    void close();

    // Sends a message: to one user, or with an empty addressee to every user of the dossier (the sender
    // included), one row each. A delivery date makes it wait until that date and time; months and days
    // repeat it. Returns the identifier of the last row written.
    QString zendbericht(const QString& from, const QString& to, const QString& subject, const QString& text,
                        const QDate& deliveryDate = {}, const QString& deliveryTime = {}, int everyMonths = 0,
                        int everyDays = 0);

    // One message due for this session: a system row not handled yet, else the first due message of the
    // session's user, which is marked delivered (and, when it repeats, followed by its next occurrence)
    // under its record lock. A message another session holds locked waits for the next poll.
    struct Message {
        QString from;
        QString subject;
        QString text;
        QString id;
    };
    std::optional<Message> leesbericht();

    // The session search: answers a request with this workstation's identification; writes a request
    // (after marking the answers to earlier ones delivered) and gives its identifier.
    void sendid(const QString& id);
    QString askid();
    // Broadcasts: a notice shown to everybody, and the order to close the program.
    void sendsystemmessage(const QString& text);
    void sendclose();
    // Deletes the answers not marked delivered and every broadcast.
    void removesystemmessages();
    // Deletes the row of the identifier under its record lock; false when it is not found or locked.
    bool delmessage(const QString& id);

    // The identifier of the last broadcast this session handled.
    QString lastsystemmessage;
    // Set when the message centre is brought forward by its hot key.
    bool showmessageserver = false;

    // A new identifier: "_" and nine characters from the clock, different at every call.
    static QString newId();
    // The workstation as an answer to a session search names it: the machine and the network user.
    static QString workstationId();

private:
    void writeSystemRow(const QString& to, const QString& subject, const QString& text, const QString& id);
    std::unique_ptr<data::DataSession> session_;
    data::WorkArea* area_ = nullptr;
};

// The session's store (the application's message server).
MessageStore& messageStore();

} // namespace orv::routines
