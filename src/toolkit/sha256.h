#pragma once
#include <QString>

// The password hash the server knows users by: SHA-256 of the text in the Windows-1252 code
// page, as 64 upper-case hexadecimal digits.
QString sha256Encrypt(const QString& s);
