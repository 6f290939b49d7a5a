/*
 * Reads the length of a recorded WAV file and writes it into an entry. wavDurationMs walks the
 * RIFF chunks for the byte rate and the audio size. w3cDuration turns milliseconds into a W3C
 * duration string. durationInLine and mediaElement place that string into the caret line or into a
 * new media element.
 */
#include "soundActions.h"

#include <QFile>
#include <QFileInfo>
#include <QtEndian>

namespace {
// qFromLittleEndian reads from unaligned bytes, so pointers into the char buffers can be passed
// directly.
quint32 le32(const char* p) { return qFromLittleEndian<quint32>(p); }
quint16 le16(const char* p) { return qFromLittleEndian<quint16>(p); }
} // namespace

qint64 wavDurationMs(const QString& path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return -1;
    char head[12];
    // The 12-byte RIFF header is "RIFF", a 4-byte size, then "WAVE".
    if (f.read(head, 12) != 12 || qstrncmp(head, "RIFF", 4) != 0 || qstrncmp(head + 8, "WAVE", 4) != 0)
        return -1;
    quint32 byteRate = 0;
    quint16 format = 0;
    // Chunks follow each other, each padded to an even length; other chunks (LIST, fact) are skipped.
    char chunk[8];
    while (f.read(chunk, 8) == 8) {
        const quint32 size = le32(chunk + 4);
        if (qstrncmp(chunk, "fmt ", 4) == 0) {
            char fmt[16];
            // The format tag is at byte 0 of the fmt body and the byte rate at byte 8; the rest of
            // the 16 bytes is not needed.
            if (size < 16 || f.read(fmt, 16) != 16)
                return -1;
            format = le16(fmt);
            byteRate = le32(fmt + 8);
            // Skips any fmt extension plus the pad byte: size 18 skips 2 bytes, size 17 skips 1
            // and the pad.
            if (!f.seek(f.pos() + size - 16 + (size & 1)))
                return -1;
        } else if (qstrncmp(chunk, "data", 4) == 0) {
            // PCM (1) or the extensible header that PCM recorders also write.
            if (byteRate == 0 || (format != 1 && format != 0xFFFE))
                return -1;
            // A recorder that was stopped hard leaves the size open; the file says how much is there.
            const qint64 there = f.size() - f.pos();
            const qint64 bytes = size == 0 || size == 0xFFFFFFFF || size > there ? there : qint64(size);
            // For 44100 Hz, 16-bit mono, byteRate is 88200, so 207270 bytes give 2350 ms.
            return bytes * 1000 / byteRate;
        } else if (!f.seek(f.pos() + size + (size & 1))) {
            return -1;
        }
    }
    // End of file without a data chunk means no length.
    return -1;
}

QString w3cDuration(qint64 ms)
{
    // Trailing zeros of the fraction go: 5007 ms gives "PT5.007S", 2500 gives "PT2.5S", and 3000
    // gives "PT3S" with no point.
    QString s = QString::number(ms / 1000);
    if (const qint64 frac = ms % 1000) {
        QString f = QStringLiteral("%1").arg(frac, 3, 10, QLatin1Char('0'));
        while (f.endsWith(QLatin1Char('0')))
            f.chop(1);
        s += QLatin1Char('.') + f;
    }
    return QStringLiteral("PT") + s + QLatin1Char('S');
}

QString durationInLine(const QString& line, int column, const QString& dur)
{
    const QString empty = QStringLiteral("dur=\"\"");
    const int at = line.indexOf(empty);
    if (at >= 0)
        return QString(line).insert(at + 5, dur);
    return QString(line).insert(qBound(0, column, int(line.size())), dur);
}

QString mediaElement(const QString& fileName, const QString& dur)
{
    const QString name = fileName.trimmed();
    // Relative names are put below "sounds/", and toHtmlEscaped keeps quotes and ampersands of the
    // name from breaking the url attribute.
    const QString url = QFileInfo(name).isAbsolute() ? name : QStringLiteral("sounds/") + name;
    QString e = QStringLiteral("<media mimeType=\"audio/wav\" url=\"") + url.toHtmlEscaped() + QLatin1Char('"');
    if (!dur.isEmpty())
        e += QStringLiteral(" dur=\"") + dur + QLatin1Char('"');
    return e + QStringLiteral("/>");
}
