#pragma once
// A sound input for recording tests: delivers mono 16-bit 44.1 kHz samples of a 440 Hz tone when
// asked to, and announces them with readyRead as a sound input does.
#include <QByteArray>
#include <QIODevice>
#include <QtEndian>
#include <cmath>
#include <cstring>

class ToneSource : public QIODevice {
public:
    ToneSource() { open(QIODevice::ReadOnly); }
    bool isSequential() const override { return true; }
    qint64 bytesAvailable() const override { return pending_.size() + QIODevice::bytesAvailable(); }

    // ms milliseconds more of the tone; returns the bytes delivered.
    qint64 deliver(int ms)
    {
        const int frames = 44100 * ms / 1000;
        QByteArray b(frames * 2, Qt::Uninitialized);
        for (int i = 0; i < frames; ++i, ++frame_)
            qToLittleEndian(qint16(8000 * std::sin(frame_ * 440.0 * 2 * M_PI / 44100)), b.data() + 2 * i);
        pending_ += b;
        all_ += b;
        emit readyRead();
        return b.size();
    }
    // Every sample delivered so far.
    QByteArray delivered() const { return all_; }

protected:
    qint64 readData(char* data, qint64 max) override
    {
        const qint64 n = qMin<qint64>(max, pending_.size());
        memcpy(data, pending_.constData(), size_t(n));
        pending_.remove(0, n);
        return n;
    }
    qint64 writeData(const char*, qint64) override { return -1; }

private:
    QByteArray pending_, all_;
    qint64 frame_ = 0;
};
