// Stored secrets, password hashes and signatures.
//
// Secrets (mail and FTP passwords in the settings) are encrypted under a key of the installation: a file of
// random bytes in the program folder, made on first use, that every workstation of the installation reads. No
// key is built into the program.
#pragma once

#include <QByteArray>
#include <QString>

namespace orv::os {

// The folder that holds the installation's key file (the program folder). Set once at start-up; until then
// the folder of the running program is used.
void setSecretKeyFolder(const QString& folder);
// The key file in use.
QString secretKeyFile();

// An encrypted form of `text` that can be stored as text: a recognisable prefix, then the nonce and the
// ciphertext in base64. An empty text stays empty. Throws Error Io when the key file cannot be made or read.
QString encryptSecret(const QString& text);
// The text back. A text that is not encrypted (an older setting in the clear) comes back unchanged.
// Throws Error Corrupt when it was encrypted under another key or damaged.
QString decryptSecret(const QString& stored);
bool isEncrypted(const QString& stored);

// A salted, slow Argon2id hash of the password, as one text with its parameters.
QString hashPassword(const QString& password);
// Whether the password matches a hash of hashPassword (false for any other text).
bool verifyPassword(const QString& hash, const QString& password);
// Whether a hash was made with weaker parameters than today's and should be made again at the next login.
bool passwordHashIsOutdated(const QString& hash);

// Ed25519 keys and detached signatures, as base64 texts.
struct SigningKeys {
    QString publicKey;
    QString secretKey;
};
SigningKeys makeSigningKeys();
QString signData(const QByteArray& data, const QString& secretKey);
// Signs a file's content. Throws Error Io when it cannot be read.
QString signFile(const QString& path, const QString& secretKey);
// Whether `signature` (64 bytes, or their base64 text as signFile gives) is the signature of the data under
// `publicKey` (base64 or hexadecimal text of 32 bytes). A malformed key or signature is simply not valid.
bool verifySignature(const QByteArray& data, const QByteArray& signature, const QString& publicKey);
bool verifyFileSignature(const QString& path, const QByteArray& signature, const QString& publicKey);

} // namespace orv::os
