/*
 * Reads a holder's name, national number and address by sending commands to a card and decoding
 * the tagged fields of two of its files. readIdentity connects to the first reader that gives a
 * card, lets readFile select and read both files through transmit, and hands the bytes to
 * parseIdentity. A SELECT holds for the READ BINARY commands after it, so the files are read one
 * after the other. With ORV_HAVE_PCSC defined the commands go to PC/SC; SimulatedCard answers the
 * same commands from memory.
 */
#include "platform/os/idcard.h"

#include "platform/base/error.h"

#include <QByteArrayList>

#ifdef ORV_HAVE_PCSC
#include <winscard.h>
#endif

namespace orv::os {

namespace {

// A tag has meaning only within its own file: 0x01 is the card number in the identity file and the
// street in the address file.
constexpr unsigned char kIdNationalNumber = 0x06;
constexpr unsigned char kIdLastName = 0x07;
constexpr unsigned char kIdFirstNames = 0x08;
constexpr unsigned char kIdCardNumber = 0x01;
constexpr unsigned char kAddressStreet = 0x01;
constexpr unsigned char kAddressPostcode = 0x02;
constexpr unsigned char kAddressCity = 0x03;

QByteArray status(unsigned char sw1, unsigned char sw2)
{
    QByteArray s;
    s.append(static_cast<char>(sw1));
    s.append(static_cast<char>(sw2));
    return s;
}

// Only status 90 00 counts as success. A response too short to hold a status fails as well, so a
// caller may strip two bytes after this check.
bool ok(const QByteArray& response)
{
    return response.size() >= 2 && static_cast<unsigned char>(response[response.size() - 2]) == 0x90
        && response[response.size() - 1] == 0;
}

// The fields of a card file by tag; nullopt when a length runs past the end.
std::optional<std::vector<std::pair<unsigned char, QByteArray>>> fields(const QByteArray& file)
{
    std::vector<std::pair<unsigned char, QByteArray>> out;
    qsizetype i = 0;
    while (i < file.size()) {
        const auto tag = static_cast<unsigned char>(file[i++]);
        // A lone zero byte at the very end is taken as filler; any other tag without a length
        // makes the file malformed.
        if (tag == 0 && i >= file.size())
            break;
        qsizetype length = 0;
        for (;;) {
            if (i >= file.size())
                return std::nullopt;
            const auto b = static_cast<unsigned char>(file[i++]);
            length = (length << 7) | (b & 0x7F);
            if (!(b & 0x80))
                break;
            // A length beyond the file can never fit, and stopping here keeps a run of
            // continuation bytes from overflowing the shift.
            if (length > file.size())
                return std::nullopt;
        }
        if (i + length > file.size())
            return std::nullopt;
        out.emplace_back(tag, file.mid(i, length));
        i += length;
    }
    return out;
}

// The first field with the tag wins; an absent tag gives an empty string, just as an empty value
// does.
QString field(const std::vector<std::pair<unsigned char, QByteArray>>& all, unsigned char tag)
{
    for (const auto& [t, v] : all)
        if (t == tag)
            return QString::fromUtf8(v).trimmed();
    return {};
}

// SELECT a file by its path from the root, then READ BINARY until the file ends.
std::optional<QByteArray> readFile(SmartCard& card, const QByteArray& path)
{
    QByteArray select = QByteArray::fromHex("00A4080C");
    // The length counts the path without its first two bytes: for 3F00DF014031 it is 4, and
    // DF014031 follows.
    select.append(static_cast<char>(path.size() - 2));
    select.append(path.mid(2)); // the path below the root
    if (!ok(card.transmit(select)))
        return std::nullopt;
    QByteArray contents;
    // Ends the loop even on a card that keeps answering: 64 full blocks of 256 bytes make 16384.
    // The last offset, 16128, fits the 15 bits that the command has for it.
    for (int guard = 0; guard < 64; ++guard) {
        QByteArray read = QByteArray::fromHex("00B0");
        read.append(static_cast<char>((contents.size() >> 8) & 0x7F));
        read.append(static_cast<char>(contents.size() & 0xFF));
        read.append('\0'); // as much as the card gives
        QByteArray r = card.transmit(read);
        // For a file of 300 bytes the second read, at offset 256, may be answered with 6C 2C; the
        // same command is then sent again, asking for 44 bytes.
        if (r.size() == 2 && static_cast<unsigned char>(r[0]) == 0x6C) {
            // The card tells how much is left.
            read[4] = r[1];
            r = card.transmit(read);
        }
        if (r.size() == 2 && static_cast<unsigned char>(r[0]) == 0x6B)
            break; // past the end
        if (!ok(r))
            return contents.isEmpty() ? std::nullopt : std::optional<QByteArray>(contents);
        const QByteArray data = r.left(r.size() - 2);
        contents += data;
        // A short block is the last one. A file of exactly 256 or 512 bytes has none and ends at
        // the 6B answer to the next read.
        if (data.size() < 256)
            break;
    }
    return contents;
}

#ifdef ORV_HAVE_PCSC

// Owns one card connection and ends it without resetting the card. Copying is barred because a
// second owner would disconnect the same handle again.
class PcscCard final : public SmartCard {
public:
    PcscCard(SCARDHANDLE card, DWORD protocol) : card_(card), protocol_(protocol) { }
    ~PcscCard() override { SCardDisconnect(card_, SCARD_LEAVE_CARD); }
    PcscCard(const PcscCard&) = delete;
    PcscCard& operator=(const PcscCard&) = delete;

    QByteArray transmit(const QByteArray& command) override
    {
        unsigned char answer[258 + 2];
        DWORD length = sizeof answer;
        const SCARD_IO_REQUEST* pci = protocol_ == SCARD_PROTOCOL_T1 ? SCARD_PCI_T1 : SCARD_PCI_T0;
        const LONG rc = SCardTransmit(card_, pci, reinterpret_cast<const unsigned char*>(command.constData()),
                                      static_cast<DWORD>(command.size()), nullptr, answer, &length);
        if (rc != SCARD_S_SUCCESS)
            throw Error(ErrorKind::Io, QStringLiteral("Kaart niet leesbaar (%1)").arg(rc, 0, 16));
        return QByteArray(reinterpret_cast<const char*>(answer), static_cast<qsizetype>(length));
    }

private:
    SCARDHANDLE card_;
    DWORD protocol_;
};

// Borrows the context that PcscReaders releases, so it must not be used after that object is gone.
class PcscReader final : public CardReader {
public:
    PcscReader(SCARDCONTEXT context, QByteArray name) : context_(context), name_(std::move(name)) { }
    [[nodiscard]] QString name() const override { return QString::fromLocal8Bit(name_); }
    std::unique_ptr<SmartCard> connect() override
    {
        SCARDHANDLE card = 0;
        DWORD protocol = 0;
        // Whatever the reason for a failure, the reader counts as having no card and readIdentity
        // goes on to the next one.
        const LONG rc = SCardConnect(context_, name_.constData(), SCARD_SHARE_SHARED,
                                     SCARD_PROTOCOL_T0 | SCARD_PROTOCOL_T1, &card, &protocol);
        if (rc != SCARD_S_SUCCESS)
            return nullptr;
        return std::make_unique<PcscCard>(card, protocol);
    }

private:
    SCARDCONTEXT context_;
    QByteArray name_;
};

class PcscReaders final : public CardReaders {
public:
    explicit PcscReaders(SCARDCONTEXT context) : context_(context) { }
    ~PcscReaders() override { SCardReleaseContext(context_); }
    PcscReaders(const PcscReaders&) = delete;
    PcscReaders& operator=(const PcscReaders&) = delete;

    std::vector<std::unique_ptr<CardReader>> readers() override
    {
        std::vector<std::unique_ptr<CardReader>> out;
        DWORD size = 0;
        if (SCardListReaders(context_, nullptr, nullptr, &size) != SCARD_S_SUCCESS || size == 0)
            return out;
        QByteArray names(static_cast<qsizetype>(size), '\0');
        if (SCardListReaders(context_, nullptr, names.data(), &size) != SCARD_S_SUCCESS)
            return out;
        // The names come in one buffer, each ended by a zero byte and the list by one more, so the
        // split leaves empty pieces to skip.
        for (const QByteArray& n : names.split('\0'))
            if (!n.isEmpty())
                out.push_back(std::make_unique<PcscReader>(context_, n));
        return out;
    }

private:
    SCARDCONTEXT context_;
};

#endif

} // namespace

// The lowest seven bits of the length come last; higher groups are put in front with their high
// bit set. A value of 200 bytes gets 81 48, which fields reads back as (1 << 7) | 0x48. An empty
// value gets a single zero length byte.
QByteArray tlv(unsigned char tag, const QByteArray& value)
{
    QByteArray out;
    out.append(static_cast<char>(tag));
    QByteArray length;
    auto n = static_cast<quint64>(value.size());
    length.prepend(static_cast<char>(n & 0x7F));
    while ((n >>= 7) != 0)
        length.prepend(static_cast<char>(0x80 | (n & 0x7F)));
    out += length;
    out += value;
    return out;
}

// Fails only when the field structure is broken. An absent tag leaves its member empty, so
// readIdentity has to check the national number itself.
std::optional<IdentityHolder> parseIdentity(const QByteArray& identityFile, const QByteArray& addressFile)
{
    const auto id = fields(identityFile);
    const auto address = fields(addressFile);
    if (!id || !address)
        return std::nullopt;
    IdentityHolder h;
    h.cardNumber = field(*id, kIdCardNumber);
    h.nationalIdNumber = field(*id, kIdNationalNumber);
    h.lastName = field(*id, kIdLastName);
    h.firstName = field(*id, kIdFirstNames);
    h.address.streetAndNumber = field(*address, kAddressStreet);
    h.address.postcode = field(*address, kAddressPostcode);
    h.address.city = field(*address, kAddressCity);
    return h;
}

// The status follows how far the reading gets: NoReader, NoCard, NoHolder, Ok. The first card that
// connects decides the result even when it cannot be read, and later readers are then not tried.
// The holder is filled only together with Ok.
IdentityRead readIdentity(CardReaders& readers)
{
    IdentityRead r;
    const auto all = readers.readers();
    if (all.empty())
        return r;
    r.status = IdentityRead::Status::NoCard;
    for (const auto& reader : all) {
        std::unique_ptr<SmartCard> card = reader->connect();
        if (!card)
            continue;
        r.status = IdentityRead::Status::NoHolder;
        try {
            const auto id = readFile(*card, identityFilePath);
            const auto address = readFile(*card, addressFilePath);
            if (!id || !address)
                return r;
            auto holder = parseIdentity(*id, *address);
            // A card without a national number identifies nobody.
            if (!holder || holder->nationalIdNumber.isEmpty())
                return r;
            r.holder = std::move(*holder);
            r.status = IdentityRead::Status::Ok;
        } catch (const Error&) {
            r.status = IdentityRead::Status::NoHolder;
        }
        return r;
    }
    return r;
}

std::unique_ptr<CardReaders> smartCardReaders()
{
#ifdef ORV_HAVE_PCSC
    SCARDCONTEXT context = 0;
    if (SCardEstablishContext(SCARD_SCOPE_USER, nullptr, nullptr, &context) != SCARD_S_SUCCESS)
        return nullptr;
    return std::make_unique<PcscReaders>(context);
#else
    return nullptr;
#endif
}

QByteArray SimulatedCard::transmit(const QByteArray& command)
{
    if (command.size() < 4)
        return status(0x67, 0x00);
    const auto ins = static_cast<unsigned char>(command[1]);
    if (ins == 0xA4) {
        const int lc = command.size() > 4 ? static_cast<unsigned char>(command[4]) : 0;
        const QByteArray path = identityFilePath.left(2) + command.mid(5, lc);
        // After a failed SELECT no file is selected, so a following read is refused instead of
        // being answered from the previous file.
        selected_ = nullptr;
        for (const File& f : files_)
            if (f.path == path)
                selected_ = &f;
        return selected_ ? status(0x90, 0x00) : status(0x6A, 0x82);
    }
    if (ins == 0xB0) {
        if (!selected_)
            return status(0x69, 0x86);
        const qsizetype offset = (static_cast<unsigned char>(command[2]) << 8) | static_cast<unsigned char>(command[3]);
        const int le = command.size() > 4 ? static_cast<unsigned char>(command[4]) : 0;
        const qsizetype left = selected_->contents.size() - offset;
        if (left <= 0)
            return status(0x6B, 0x00);
        // A length byte of 0 asks for 256. With 44 bytes left the answer is then 6C 2C without
        // data; the count fits one byte because it is below the number wanted.
        const qsizetype wanted = le == 0 ? 256 : le;
        if (wanted > left)
            return status(0x6C, static_cast<unsigned char>(left));
        return selected_->contents.mid(offset, wanted) + status(0x90, 0x00);
    }
    return status(0x6D, 0x00);
}

} // namespace orv::os
