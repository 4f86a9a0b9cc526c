/*
 * Feeds readIdentity with simulated cards and checks both the holder it reads and the status it
 * gives when it cannot. identityFile and addressFile build the raw card files from tagged fields,
 * card puts them on a SimulatedCard, and Readers offers such cards through the same interfaces as
 * real readers. The last test asks the workstation's own readers instead.
 */
#include "platform/os/idcard.h"

#include <gtest/gtest.h>

using namespace orv;
using namespace orv::os;

namespace {

// Each field is a tag, a length and its bytes. The tests read 0x01 back as the card number, 0x06
// as the national number, 0x07 as the last name and 0x08 as the first name.
QByteArray identityFile(const QString& national, const QString& last, const QString& first)
{
    return tlv(0x01, "592123456789") + tlv(0x06, national.toUtf8()) + tlv(0x07, last.toUtf8())
        + tlv(0x08, first.toUtf8()) + tlv(0x0A, "Belg");
}

// Tags have their own meaning per file: 0x01 is the street here but the card number in the
// identity file.
QByteArray addressFile(const QString& street, const QString& postcode, const QString& city)
{
    return tlv(0x01, street.toUtf8()) + tlv(0x02, postcode.toUtf8()) + tlv(0x03, city.toUtf8());
}

// Readers with what the test puts in them: a card per reader, or none.
struct Readers final : CardReaders {
    struct Reader final : CardReader {
        explicit Reader(std::shared_ptr<SimulatedCard> c) : card(std::move(c)) { }
        [[nodiscard]] QString name() const override { return QStringLiteral("Lezer"); }
        // A null result stands for a reader without a card.
        std::unique_ptr<SmartCard> connect() override
        {
            if (!card)
                return nullptr;
            // The caller wants sole ownership of a connection, while the test shares its card.
            // This wrapper is owned by the caller, passes commands on, and keeps the card alive
            // meanwhile.
            struct Shared final : SmartCard {
                std::shared_ptr<SimulatedCard> c;
                QByteArray transmit(const QByteArray& command) override { return c->transmit(command); }
            };
            auto s = std::make_unique<Shared>();
            s->c = card;
            return s;
        }
        std::shared_ptr<SimulatedCard> card;
    };
    std::vector<std::shared_ptr<SimulatedCard>> cards;
    std::vector<std::unique_ptr<CardReader>> readers() override
    {
        // Builds new Reader objects on each call; a null card still yields a reader, just an empty
        // one.
        std::vector<std::unique_ptr<CardReader>> out;
        for (const auto& c : cards)
            out.push_back(std::make_unique<Reader>(c));
        return out;
    }
};

std::shared_ptr<SimulatedCard> card(const QByteArray& id, const QByteArray& address)
{
    auto c = std::make_shared<SimulatedCard>();
    c->addFile(identityFilePath, id);
    c->addFile(addressFilePath, address);
    return c;
}

TEST(IdCard, TheHolderIsReadFromTheCardsFiles)
{
    Readers r;
    // The first reader is empty, so reading has to go on to the second one to find the card.
    r.cards
        = {nullptr,
           card(identityFile(QStringLiteral("85073003328"), QStringLiteral("Peeters"), QStringLiteral("Jan Pieter")),
                addressFile(QStringLiteral("Kerkstraat 12 bus 3"), QStringLiteral("9000"), QStringLiteral("Gent")))};
    const IdentityRead read = readIdentity(r);
    ASSERT_EQ(read.status, IdentityRead::Status::Ok);
    EXPECT_EQ(read.holder.nationalIdNumber.toStdString(), "85073003328");
    EXPECT_EQ(read.holder.lastName.toStdString(), "Peeters");
    EXPECT_EQ(read.holder.firstName.toStdString(), "Jan Pieter");
    EXPECT_EQ(read.holder.cardNumber.toStdString(), "592123456789");
    EXPECT_EQ(read.holder.address.streetAndNumber.toStdString(), "Kerkstraat 12 bus 3");
    EXPECT_EQ(read.holder.address.postcode.toStdString(), "9000");
    EXPECT_EQ(read.holder.address.city.toStdString(), "Gent");
}

TEST(IdCard, LongFieldsAndFilesBeyondOneReadCome)
{
    // A field longer than 127 bytes takes a second length byte; a file beyond 256 bytes several reads.
    const QString longName = QString(300, QLatin1Char('e')) + QStringLiteral("é");
    const QByteArray f = tlv(0x07, longName.toUtf8());
    // The high bit set in 0x82 shows that the length does not fit in this byte alone.
    EXPECT_EQ(static_cast<unsigned char>(f[1]), 0x82);
    Readers r;
    // The 40 zero bytes after the last field act as padding and must not spoil the fields before
    // them. The address file exists with empty fields, which still counts as a successful read.
    r.cards = {card(identityFile(QStringLiteral("1"), longName, QStringLiteral("A")) + QByteArray(40, '\0'),
                    addressFile({}, {}, {}))};
    const IdentityRead read = readIdentity(r);
    ASSERT_EQ(read.status, IdentityRead::Status::Ok);
    EXPECT_EQ(read.holder.lastName, longName);
}

// Separates the reasons for having no holder: no reader at all, readers without a card, and a card
// whose files are missing something or damaged.
TEST(IdCard, WhatCannotBeReadSaysWhy)
{
    struct Case {
        const char* name;
        std::vector<std::shared_ptr<SimulatedCard>> cards;
        IdentityRead::Status status;
    };
    const QByteArray address = addressFile(QStringLiteral("Straat 1"), QStringLiteral("1000"), QStringLiteral("X"));
    auto noAddress = std::make_shared<SimulatedCard>();
    noAddress->addFile(identityFilePath, identityFile(QStringLiteral("1"), QStringLiteral("A"), QStringLiteral("B")));
    QByteArray cut = identityFile(QStringLiteral("1"), QStringLiteral("Peeters"), QStringLiteral("B"));
    // The last field holds the four bytes of "Belg". Cutting three leaves "B" behind a length of
    // 4, and although the number and names before it are whole, the card must be rejected.
    cut.chop(3);
    const std::vector<Case> cases = {
        {"no reader", {}, IdentityRead::Status::NoReader},
        {"no card", {nullptr, nullptr}, IdentityRead::Status::NoCard},
        {"no national number",
         {card(identityFile({}, QStringLiteral("A"), QStringLiteral("B")), address)},
         IdentityRead::Status::NoHolder},
        {"a field cut short", {card(cut, address)}, IdentityRead::Status::NoHolder},
        {"no address file", {noAddress}, IdentityRead::Status::NoHolder},
    };
    for (const auto& c : cases) {
        // Every row gets its own readers, so no card is left over from the row before.
        Readers r;
        r.cards = c.cards;
        EXPECT_EQ(readIdentity(r).status, c.status) << c.name;
    }
}

// The workstation's own service answers at once, whether it runs or not (there is no card here).
TEST(IdCard, TheWorkstationsReadersAnswer)
{
    // Without a usable service the pointer is null and there is nothing to check; otherwise any
    // status but Ok will do.
    if (auto readers = smartCardReaders())
        EXPECT_NE(readIdentity(*readers).status, IdentityRead::Status::Ok);
}

} // namespace
