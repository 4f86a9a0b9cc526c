/*
 * Encrypts stored secrets, hashes passwords, and makes and checks signatures with libsodium.
 * encryptSecret and decryptSecret get their key from installationKey, which reads or makes the key
 * file once and keeps the key in a cache shared by all threads. Password hashes and signatures do
 * not use that key. The library must be initialised before its other functions are called, so the
 * paths into it go through initSodium, directly or by way of installationKey.
 */
#include "platform/os/secrets.h"

#include "platform/base/error.h"
#include "platform/os/files.h"
#include "platform/os/ioerror.h"
#include "platform/os/libsodium.h"
#include "platform/os/paths.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QMutex>
#include <QMutexLocker>
#include <QTemporaryFile>

namespace orv::os {

namespace {

constexpr QLatin1StringView prefix("orv1:");
constexpr QLatin1StringView keyFileName("orvanda.key");

void initSodium()
{
    // sodium_init gives 0 the first time, 1 when it was already done and -1 on failure. The static
    // runs it once, even when threads arrive together, and keeps a failure, so later calls throw
    // as well.
    static const bool ok = sodium_init() >= 0;
    if (!ok)
        throw Error(ErrorKind::Internal, "Cryptografische bibliotheek kan niet starten");
}

// The mutex guards all the other fields. `folder` is what was set, `loadedFrom` the path that
// `key` was read from; comparing paths shows when the key no longer fits the folder.
struct KeyCache {
    QMutex mutex;
    QString folder;
    QString loadedFrom;
    QByteArray key;
};

KeyCache& cache()
{
    static KeyCache c;
    return c;
}

// The caller holds c.mutex. Throws when no folder is set and there is no application object to
// take one from.
QString keyPathLocked(const KeyCache& c)
{
    QString folder = c.folder;
    if (folder.isEmpty() && QCoreApplication::instance())
        folder = QCoreApplication::applicationDirPath();
    if (folder.isEmpty())
        throw Error(ErrorKind::Internal, "Geen programmamap voor de sleutel van de installatie");
    return joinPath(folder, keyFileName);
}

QByteArray readKey(const QString& path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        throw fileError(f, QStringLiteral("lezen"));
    const QByteArray key = f.readAll();
    // The encryption reads exactly this many bytes from the key, so a shorter file must not get
    // through.
    if (key.size() != crypto_secretbox_KEYBYTES)
        throw Error(ErrorKind::Corrupt,
                    QStringLiteral("Sleutelbestand %1 is beschadigd").arg(QDir::toNativeSeparators(path)));
    return key;
}

// Makes the key file when it is missing. Two workstations starting at once both write a key under a temporary
// name, and only the first rename wins: the other reads the winner's key.
QByteArray loadOrCreateKey(const QString& path)
{
    if (QFile::exists(path))
        return readKey(path);
    // The temporary file lies beside the final one, so that the rename stays within one file
    // system.
    QTemporaryFile temp(path + QStringLiteral(".XXXXXX"));
    temp.setAutoRemove(true);
    if (!temp.open())
        throw Error(ErrorKind::Io,
                    QStringLiteral("Kan het sleutelbestand %1 niet aanmaken: %2")
                        .arg(QDir::toNativeSeparators(path), temp.errorString()));
    QByteArray key(crypto_secretbox_KEYBYTES, Qt::Uninitialized);
    randombytes_buf(key.data(), static_cast<size_t>(key.size()));
    // The bytes must be in the file before the rename, since another workstation may read the key
    // as soon as it has its final name.
    if (temp.write(key) != key.size() || !temp.flush())
        throw fileError(temp, QStringLiteral("schrijven"));
    temp.close();
    // QFile::rename does not replace an existing file. Replacing a key would leave the secrets
    // already encrypted under it unreadable.
    if (QFile::rename(temp.fileName(), path)) {
        // The file now carries its final name, so there is no temporary file left to remove.
        temp.setAutoRemove(false);
        return key;
    }
    // If the rename failed for another reason than a key already there, there is no file to read
    // and readKey throws.
    return readKey(path);
}

QByteArray installationKey()
{
    initSodium();
    KeyCache& c = cache();
    // Held while the file is read or made, so that two threads of this program do not both make a
    // key.
    QMutexLocker lock(&c.mutex);
    const QString path = keyPathLocked(c);
    // A new folder shows up as a different path, so setSecretKeyFolder need not clear the key.
    // loadedFrom is set after loading: when that throws, the next call tries again.
    if (c.loadedFrom != path || c.key.isEmpty()) {
        c.key = loadOrCreateKey(path);
        c.loadedFrom = path;
    }
    return c.key;
}

// Strict base64: anything malformed gives an empty result.
QByteArray decode64(const QByteArray& text)
{
    // An empty text also gives an empty result, so callers check the size they need.
    auto result = QByteArray::fromBase64Encoding(text, QByteArray::AbortOnBase64DecodingErrors);
    return result ? result.decoded : QByteArray();
}

// Gives exactly `size` bytes or nothing. The lengths tell the forms apart: a key of 32 bytes is 64
// characters in hexadecimal and 44 in base64.
QByteArray fromKeyText(const QString& text, int size)
{
    const QByteArray raw = text.trimmed().toLatin1();
    if (raw.size() == size * 2) {
        const QByteArray hex = QByteArray::fromHex(raw);
        // fromHex skips characters that are not hexadecimal, so a text of the right length with
        // others in it comes out too short and is tried as base64.
        if (hex.size() == size)
            return hex;
    }
    const QByteArray decoded = decode64(raw);
    return decoded.size() == size ? decoded : QByteArray();
}

} // namespace

void setSecretKeyFolder(const QString& folder)
{
    KeyCache& c = cache();
    QMutexLocker lock(&c.mutex);
    c.folder = folder;
}

QString secretKeyFile()
{
    KeyCache& c = cache();
    QMutexLocker lock(&c.mutex);
    return keyPathLocked(c);
}

// Looks at the prefix only; whether the rest can be decrypted shows in decryptSecret.
bool isEncrypted(const QString& stored)
{
    return stored.startsWith(prefix);
}

QString encryptSecret(const QString& text)
{
    if (text.isEmpty())
        return QString();
    const QByteArray key = installationKey();
    const QByteArray plain = text.toUtf8();
    // Nonce (24 bytes), authentication code (16), then the ciphertext, as long as the text. A text
    // of 5 bytes gives 45 bytes, 60 characters in base64.
    QByteArray out(crypto_secretbox_NONCEBYTES + crypto_secretbox_MACBYTES + plain.size(), Qt::Uninitialized);
    auto* nonce = reinterpret_cast<unsigned char*>(out.data());
    // A nonce must not be used twice under one key. A new random one each time also makes the same
    // text look different each time it is stored.
    randombytes_buf(nonce, crypto_secretbox_NONCEBYTES);
    crypto_secretbox_easy(nonce + crypto_secretbox_NONCEBYTES, reinterpret_cast<const unsigned char*>(plain.data()),
                          static_cast<unsigned long long>(plain.size()), nonce,
                          reinterpret_cast<const unsigned char*>(key.data()));
    return prefix + QString::fromLatin1(out.toBase64());
}

QString decryptSecret(const QString& stored)
{
    if (!isEncrypted(stored))
        return stored;
    const QByteArray box = decode64(stored.mid(prefix.size()).toLatin1());
    const int overhead = crypto_secretbox_NONCEBYTES + crypto_secretbox_MACBYTES;
    const QByteArray key = installationKey();
    // With fewer than 40 bytes the size of `plain` would be negative.
    if (box.size() >= overhead) {
        const auto* nonce = reinterpret_cast<const unsigned char*>(box.constData());
        QByteArray plain(box.size() - overhead, Qt::Uninitialized);
        // Checks the authentication code first; a wrong key or a changed byte gives a value other
        // than 0 and leads to the error below.
        if (crypto_secretbox_open_easy(reinterpret_cast<unsigned char*>(plain.data()),
                                       nonce + crypto_secretbox_NONCEBYTES,
                                       static_cast<unsigned long long>(box.size() - crypto_secretbox_NONCEBYTES), nonce,
                                       reinterpret_cast<const unsigned char*>(key.data()))
            == 0)
            return QString::fromUtf8(plain);
    }
    throw Error(ErrorKind::Corrupt,
                "Versleuteld gegeven kan niet gelezen worden: beschadigd of van een andere installatie");
}

QString hashPassword(const QString& password)
{
    initSodium();
    const QByteArray pw = password.toUtf8();
    // Room for the longest hash text with its closing zero, which is where fromLatin1 stops
    // reading.
    char out[crypto_pwhash_STRBYTES];
    // Draws a new salt on each call, so two hashes of one password differ and must be compared
    // through verifyPassword. It fails when the memory for the hash cannot be had.
    if (crypto_pwhash_str(out, pw.constData(), static_cast<unsigned long long>(pw.size()),
                          crypto_pwhash_OPSLIMIT_INTERACTIVE, crypto_pwhash_MEMLIMIT_INTERACTIVE)
        != 0)
        throw Error(ErrorKind::Internal, "Onvoldoende geheugen om het wachtwoord te beveiligen");
    return QString::fromLatin1(out);
}

bool verifyPassword(const QString& hash, const QString& password)
{
    initSodium();
    const QByteArray h = hash.toLatin1();
    // A hash text with its closing zero fits in STRBYTES, so a longer one cannot come from
    // hashPassword. An empty hash matches no password.
    if (h.isEmpty() || h.size() >= crypto_pwhash_STRBYTES)
        return false;
    const QByteArray pw = password.toUtf8();
    return crypto_pwhash_str_verify(h.constData(), pw.constData(), static_cast<unsigned long long>(pw.size())) == 0;
}

bool passwordHashIsOutdated(const QString& hash)
{
    initSodium();
    const QByteArray h = hash.toLatin1();
    // Gives 0 when the parameters match, 1 when they differ and -1 for a text that is no hash; the
    // last two both count as outdated.
    return crypto_pwhash_str_needs_rehash(h.constData(), crypto_pwhash_OPSLIMIT_INTERACTIVE,
                                          crypto_pwhash_MEMLIMIT_INTERACTIVE)
        != 0;
}

SigningKeys makeSigningKeys()
{
    initSodium();
    unsigned char pk[crypto_sign_PUBLICKEYBYTES];
    unsigned char sk[crypto_sign_SECRETKEYBYTES];
    crypto_sign_keypair(pk, sk);
    SigningKeys keys {QString::fromLatin1(QByteArray(reinterpret_cast<char*>(pk), sizeof pk).toBase64()),
                      QString::fromLatin1(QByteArray(reinterpret_cast<char*>(sk), sizeof sk).toBase64())};
    // Comes after the base64 text is made, since it overwrites the key with zeros.
    sodium_memzero(sk, sizeof sk);
    return keys;
}

QString signData(const QByteArray& data, const QString& secretKey)
{
    initSodium();
    const QByteArray sk = fromKeyText(secretKey, crypto_sign_SECRETKEYBYTES);
    if (sk.isEmpty())
        throw Error(ErrorKind::Invalid, "Ongeldige ondertekeningssleutel");
    unsigned char sig[crypto_sign_BYTES];
    // The length of the signature is fixed, so it is not asked for (nullptr).
    crypto_sign_detached(sig, nullptr, reinterpret_cast<const unsigned char*>(data.constData()),
                         static_cast<unsigned long long>(data.size()),
                         reinterpret_cast<const unsigned char*>(sk.constData()));
    return QString::fromLatin1(QByteArray(reinterpret_cast<char*>(sig), sizeof sig).toBase64());
}

QString signFile(const QString& path, const QString& secretKey)
{
    return signData(readFile(path), secretKey);
}

bool verifySignature(const QByteArray& data, const QByteArray& signature, const QString& publicKey)
{
    initSodium();
    const QByteArray pk = fromKeyText(publicKey, crypto_sign_PUBLICKEYBYTES);
    QByteArray sig = signature;
    // A raw signature has 64 bytes and its base64 text 88, so the size tells which one was given.
    // Trimming takes off the line end of a signature read from a text file.
    if (sig.size() != crypto_sign_BYTES) {
        sig = decode64(signature.trimmed());
    }
    if (pk.isEmpty() || sig.size() != crypto_sign_BYTES)
        return false;
    return crypto_sign_verify_detached(reinterpret_cast<const unsigned char*>(sig.constData()),
                                       reinterpret_cast<const unsigned char*>(data.constData()),
                                       static_cast<unsigned long long>(data.size()),
                                       reinterpret_cast<const unsigned char*>(pk.constData()))
        == 0;
}

bool verifyFileSignature(const QString& path, const QByteArray& signature, const QString& publicKey)
{
    QFile f(path);
    // Unlike signFile, a file that cannot be opened gives false and no error.
    if (!f.open(QIODevice::ReadOnly))
        return false;
    // Mapped rather than read: an update archive can be large.
    if (f.size() > 0) {
        if (uchar* mapped = f.map(0, f.size())) {
            // fromRawData does not copy: the check must be finished before unmap takes the bytes
            // away.
            const bool ok = verifySignature(
                QByteArray::fromRawData(reinterpret_cast<const char*>(mapped), static_cast<qsizetype>(f.size())),
                signature, publicKey);
            f.unmap(mapped);
            return ok;
        }
    }
    // For an empty file, which cannot be mapped, and for when mapping fails.
    return verifySignature(f.readAll(), signature, publicKey);
}

} // namespace orv::os
