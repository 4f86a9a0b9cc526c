// The outgoing side of the claims link: the "@"-separated items of a message, the batch header, the
// messages of a dossier, a vehicle-identification request, a wreck offer and a letter to an insurer; the
// message file in 80-character lines with its dated copy; the photo package; the hand-over to the client.
#pragma once

#include "claims/fieldmap.h"
#include "claims/link.h"
#include "claims/record.h"

#include <QDateTime>
#include <QString>
#include <functional>
#include <vector>

namespace orv::data {
class DataSession;
}

namespace orv::claims {

// A value as it may stand in an item: "@" as "^", CR and LF as blanks, so that no value ends its item early.
QString itemValue(const QString& text);
// One item: code "@" value "@".
QString item(const QString& code, const QString& value);
// A field-map value converted by its type: text folded, upper case and trimmed; numbers in their shortest
// form; dates as DDMMYY; logicals Y or N.
QString fieldValue(const Value& v);
// The batch header: "@H@INF", intermediary (9), password (5), approval (3), station (4), sending number (6), "@".
QString batchHeader(const LinkSettings& s, const QString& station, long long sendingNumber);
// The batch cut into lines of 80 characters, every one but the last followed by CR LF.
QString messageLines(const QString& batch);

// The calculation items of a dossier: "M5" global codes, "N1" standard operations with "N3", "N4" and "N5",
// "P1" non-standard operations with "P2", "P4" and "P5". `separator` is the decimal sign of the amounts.
QString calculationItems(data::DataSession& session, const QString& dossier, QChar separator = QLatin1Char('.'));

// The whole outgoing side of one link; the owner builds messages into the batch, writes it, sends it.
class Outgoing {
public:
    Outgoing(data::DataSession& session, LinkSettings settings, QString dossierFolder, FieldMap map);

    // Appends the dossier's message to the batch; an empty text, a setting's message or "Niet doorgestuurd".
    QString makeDossierMessage(const ClaimRecord& dossier, bool fromDossierScreen);
    // The field check before sending: false when mandatory fields are empty or the user stops at the warned ones.
    bool checkFields(const ClaimRecord& dossier);
    // Writes a vehicle-identification request straight to the message file (and its .xa4 copy).
    QString makeVinRequest(const ClaimRecord& dossier);
    // Replaces the batch with a wreck offer.
    void makeWreckOffer(long long orderNumber, const QString& intermediary, const QString& amount,
                        const QString& margin, const QString& remark);
    // Replaces the batch with a letter to an insurer; "Dossier heeft geen informexnr" without order number.
    QString makeLetter(const ClaimRecord& dossier, const QString& recipient, const QString& text, int messageCode);

    // Adds the dossier's photos to the photo package; an empty text or why the dossier has none in it.
    QString addPhotos(const ClaimRecord& dossier);
    // Writes the batch to the message file, keeps a dated copy and runs the photo compression.
    QString write();
    // Hands the message file to the transfer program under the link's lock and waits for it; true when a
    // new reply has appeared.
    bool send();

    [[nodiscard]] const QString& batch() const { return batch_; }
    [[nodiscard]] const QString& photoList() const { return sendimag_; }
    [[nodiscard]] const QString& photoSettings() const { return compphot_; }
    [[nodiscard]] const QStringList& shown() const { return shown_; }

    // Whether a photo (its file name without extension) may be sent; every photo by default.
    std::function<bool(const QString& photo)> photoMaySend = [](const QString&) { return true; };
    // The root folder of dossier photos: A<dossier>\Dossier under it holds a dossier's photos.
    QString photoRoot;
    // The language letter of the user, for the photo settings.
    QString language = QStringLiteral("N");

private:
    QString key(const ClaimRecord& dossier, bool withRepertory) const;
    bool writeFile(const QString& path, const QString& text, bool ask);
    void show(const QString& text);
    bool runProgram(const QString& program, const QStringList& arguments, bool waitForEnd, QString* error);

    data::DataSession& session_;
    LinkSettings settings_;
    QString dossierFolder_;
    FieldMap map_;
    QString batch_;
    QString sendimag_;
    QString compphot_;
    QStringList shown_;
};

} // namespace orv::claims
