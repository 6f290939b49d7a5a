#pragma once
// Writes WAV files as a recorder would, for the tests of what the editor reads from recordings.
#include <QByteArray>
#include <QFile>
#include <QString>
#include <QtEndian>
#include <cmath>

struct WavSpec {
    int sampleRate = 44100;
    int channels = 1;
    int bits = 16;
    int frames = 44100;
    quint16 format = 1;           // 1 PCM, 3 float
    bool listChunk = false;       // an odd-sized LIST chunk before the data
    bool openDataSize = false;    // the data size left 0, as a recorder stopped hard leaves it
};

inline bool writeWav(const QString& path, const WavSpec& s)
{
    auto le32 = [](QByteArray& b, quint32 v) { char c[4]; qToLittleEndian(v, c); b.append(c, 4); };
    auto le16 = [](QByteArray& b, quint16 v) { char c[2]; qToLittleEndian(v, c); b.append(c, 2); };
    const int blockAlign = s.channels * s.bits / 8;
    QByteArray data;
    for (int i = 0; i < s.frames; ++i)
        for (int c = 0; c < s.channels; ++c)
            le16(data, quint16(qint16(8000 * std::sin(i * 440.0 * 2 * M_PI / s.sampleRate))));
    QByteArray body("WAVE");
    body += "fmt ";
    le32(body, 16);
    le16(body, s.format);
    le16(body, quint16(s.channels));
    le32(body, quint32(s.sampleRate));
    le32(body, quint32(s.sampleRate * blockAlign));
    le16(body, quint16(blockAlign));
    le16(body, quint16(s.bits));
    if (s.listChunk) {
        body += "LIST";
        le32(body, 3);
        body += QByteArray("abc\0", 4);
    }
    body += "data";
    le32(body, s.openDataSize ? 0 : quint32(data.size()));
    body += data;
    QByteArray file("RIFF");
    le32(file, quint32(body.size()));
    file += body;
    QFile f(path);
    return f.open(QIODevice::WriteOnly) && f.write(file) == file.size();
}
