#pragma once
// File streams.
#include <QBuffer>
#include <QFile>
#include <QString>
#include <memory>

// Creates (overwrites) a file for writing at position 0; null when it cannot be created.
std::unique_ptr<QFile> cfs(const QString& fn);
// Opens an existing file (fe_) for reading at position 0; null otherwise.
std::unique_ptr<QFile> cfsr(const QString& fn);
// Closes and frees the stream and sets the reference to none.
void dfs(std::unique_ptr<QFile>& stream);
// Writes the bytes (UTF-8); false on failure or null stream.
bool u2fs(const QByteArray& bytes, QIODevice* stream);
// Removes every <?xml version="1.0"?> from s and writes it as UTF-8 without byte-order mark.
bool utf8toFS_(const QString& s, QIODevice* stream);
// The whole content of a string stream (UTF-8).
QString ss2s(QBuffer* stream);
