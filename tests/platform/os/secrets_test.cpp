/*
 * Exercises stored secrets, password hashes and file signatures through round trips and deliberate
 * damage. Encryption and decryption take their key from the folder last given to
 * setSecretKeyFolder, so the order of those calls decides which installation the test is acting
 * as. Password hashes and signatures are checked without setting that folder: a hash is verified
 * against a password, and a signature against a file and a public key.
 */
#include "platform/base/error.h"
#include "platform/os/secrets.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace orv;
using namespace orv::os;

namespace {

// A file that cannot be opened reads as empty, so the size check on the key fails for a missing
// file as well as for a short one.
QByteArray readAll(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

} // namespace

TEST(Secrets, EncryptedUnderTheInstallationKeyMadeOnFirstUse)
{
    QTemporaryDir install;
    setSecretKeyFolder(install.path());
    const QString keyFile = install.filePath(QStringLiteral("orvanda.key"));
    ASSERT_FALSE(QFile::exists(keyFile));

    const QString secret = QStringLiteral("wáchtwoord €1");
    const QString stored = encryptSecret(secret);
    EXPECT_TRUE(QFile::exists(keyFile));
    EXPECT_EQ(readAll(keyFile).size(), 32);
    EXPECT_TRUE(isEncrypted(stored));
    EXPECT_FALSE(stored.contains(QStringLiteral("chtwoord")));
    EXPECT_NE(encryptSecret(secret), stored); // a fresh nonce each time
    EXPECT_EQ(decryptSecret(stored), secret);
    EXPECT_EQ(encryptSecret(QString()), QString());
    // Text that is not in the encrypted form comes back unchanged instead of raising an error.
    EXPECT_EQ(decryptSecret(QStringLiteral("oud wachtwoord")), QStringLiteral("oud wachtwoord"));

    // Another workstation of the same installation reads the same key file.
    const QByteArray key = readAll(keyFile);
    // Only the key file is carried over, so decryption must depend on its bytes and not on the
    // folder it lies in.
    QTemporaryDir copy;
    QFile::copy(keyFile, copy.filePath(QStringLiteral("orvanda.key")));
    setSecretKeyFolder(copy.path());
    EXPECT_EQ(decryptSecret(stored), secret);

    // Another installation cannot; nor can anybody once the text is damaged.
    QTemporaryDir other;
    setSecretKeyFolder(other.path());
    EXPECT_THROW(decryptSecret(stored), Error);
    setSecretKeyFolder(install.path());
    QString damaged = stored;
    // The character becomes A, or B where it already was A, so the text is certain to differ from
    // the stored one.
    damaged[damaged.size() - 3]
        = damaged.at(damaged.size() - 3) == QLatin1Char('A') ? QLatin1Char('B') : QLatin1Char('A');
    for (const QString& bad : {damaged, QStringLiteral("orv1:"), QStringLiteral("orv1:!!!")}) {
        try {
            decryptSecret(bad);
            // Reached only when decryption returns normally, which counts as a failure for each of
            // these texts.
            ADD_FAILURE() << bad.toStdString();
        } catch (const Error& e) {
            EXPECT_EQ(e.kind(), ErrorKind::Corrupt);
        }
    }
    EXPECT_EQ(readAll(keyFile), key); // never replaced
}

TEST(Secrets, PasswordHashesVerifyOnlyTheirPassword)
{
    const QString hash = hashPassword(QStringLiteral("geheim"));
    EXPECT_TRUE(hash.startsWith(QStringLiteral("$argon2id$")));
    EXPECT_NE(hashPassword(QStringLiteral("geheim")), hash); // salted
    EXPECT_TRUE(verifyPassword(hash, QStringLiteral("geheim")));
    EXPECT_FALSE(verifyPassword(hash, QStringLiteral("Geheim")));
    // A password stored as plain text does not verify, not even against itself.
    EXPECT_FALSE(verifyPassword(QStringLiteral("geheim"), QStringLiteral("geheim")));
    EXPECT_FALSE(verifyPassword(QString(), QString()));
    EXPECT_FALSE(passwordHashIsOutdated(hash));
}

TEST(Secrets, FileSignaturesVerifyAgainstThePublicKey)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("meta.exe"));
    {
        // The inner scope closes the file, so its buffered bytes are on disk before it is signed.
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(QByteArray(100000, 'x'));
    }
    const SigningKeys keys = makeSigningKeys();
    const QString signature = signFile(path, keys.secretKey);
    // The signature and the key are accepted in a second form too: raw bytes for the one, hex
    // digits for the other.
    const QByteArray raw = QByteArray::fromBase64(signature.toLatin1());
    const QByteArray hexKey = QByteArray::fromBase64(keys.publicKey.toLatin1()).toHex();

    EXPECT_TRUE(verifyFileSignature(path, signature.toLatin1(), keys.publicKey));
    EXPECT_TRUE(verifyFileSignature(path, raw, QString::fromLatin1(hexKey)));
    EXPECT_TRUE(verifyFileSignature(path, signature.toLatin1() + "\n", keys.publicKey + QLatin1Char('\n')));
    EXPECT_FALSE(verifyFileSignature(path, signature.toLatin1(), makeSigningKeys().publicKey));
    EXPECT_FALSE(verifyFileSignature(path, "rommel", keys.publicKey));
    EXPECT_FALSE(verifyFileSignature(path, signature.toLatin1(), QStringLiteral("rommel")));
    EXPECT_FALSE(verifyFileSignature(dir.filePath(QStringLiteral("missing")), signature.toLatin1(), keys.publicKey));

    // One changed byte breaks it.
    {
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::ReadWrite));
        // ReadWrite does not truncate, so the file keeps its 100000 bytes and only the one at
        // offset 5000 turns from x to y.
        f.seek(5000);
        f.write("y");
    }
    EXPECT_FALSE(verifyFileSignature(path, signature.toLatin1(), keys.publicKey));
}
