// Reading a Belgian electronic identity card: the holder's identity file and address file, through the smart-card
// readers of the workstation (PC/SC). The reading speaks to a reader through an interface, so that a simulated card
// (the bytes of its files) can stand in for a real one.
//
//     auto readers = os::smartCardReaders();          // null: no smart-card service on this workstation
//     os::IdentityRead r = os::readIdentity(*readers);
//     if (r.status == os::IdentityRead::Status::Ok) use(r.holder.nationalIdNumber);
#pragma once

#include <QByteArray>
#include <QString>
#include <memory>
#include <optional>
#include <vector>

namespace orv::os {

struct IdentityAddress {
    QString streetAndNumber;
    QString postcode;
    QString city;
};

struct IdentityHolder {
    QString nationalIdNumber;
    QString lastName;
    QString firstName; // the given names as the card holds them
    QString cardNumber;
    IdentityAddress address;
};

// A card in a reader: exchanges a command for its response (the data followed by the two status bytes).
class SmartCard {
public:
    virtual ~SmartCard() = default;
    // Throws orv::Error (Io) when the card can no longer be reached.
    virtual QByteArray transmit(const QByteArray& command) = 0;
};

class CardReader {
public:
    virtual ~CardReader() = default;
    [[nodiscard]] virtual QString name() const = 0;
    // The card in the reader; null when there is none.
    virtual std::unique_ptr<SmartCard> connect() = 0;
};

// The readers of the workstation.
class CardReaders {
public:
    virtual ~CardReaders() = default;
    virtual std::vector<std::unique_ptr<CardReader>> readers() = 0;
};

// The PC/SC readers; null when the workstation has no smart-card service.
std::unique_ptr<CardReaders> smartCardReaders();

struct IdentityRead {
    enum class Status { NoReader, NoCard, NoHolder, Ok };
    Status status = Status::NoReader;
    IdentityHolder holder;
};

// Reads the holder from the first reader that holds a card. A card whose files cannot be read or hold no
// national number gives NoHolder.
IdentityRead readIdentity(CardReaders& readers);

// The holder from the contents of the identity file and the address file; nullopt when they are not well formed.
std::optional<IdentityHolder> parseIdentity(const QByteArray& identityFile, const QByteArray& addressFile);

// The files of the card's identity application, by their path from the card's root.
inline const QByteArray identityFilePath = QByteArray::fromHex("3F00DF014031");
inline const QByteArray addressFilePath = QByteArray::fromHex("3F00DF014033");

// One field of a card file: a tag, its length (seven bits a byte, a set high bit meaning more bytes follow) and the
// bytes. Writing and reading are each other's inverse.
QByteArray tlv(unsigned char tag, const QByteArray& value);

// A card that answers from the contents of its files: SELECT by path and READ BINARY, as an identity card does.
class SimulatedCard final : public SmartCard {
public:
    void addFile(const QByteArray& path, const QByteArray& contents) { files_.push_back({path, contents}); }
    QByteArray transmit(const QByteArray& command) override;

private:
    struct File {
        QByteArray path;
        QByteArray contents;
    };
    std::vector<File> files_;
    const File* selected_ = nullptr;
};

} // namespace orv::os
