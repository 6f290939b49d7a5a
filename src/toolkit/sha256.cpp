/*
 * Hashes the Windows-1252 bytes of s with SHA-256 and returns the digest in upper-case hex.
 */
#include "sha256.h"

#include "apputil.h"

#include <QCryptographicHash>

QString sha256Encrypt(const QString& s)
{
    return QString::fromLatin1(QCryptographicHash::hash(toCp1252(s), QCryptographicHash::Sha256).toHex().toUpper());
}
