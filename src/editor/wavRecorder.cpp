/*
 * Writes mono 16-bit PCM WAV files through a QSaveFile. open writes a header with zero sizes,
 * takeSamples appends whatever the source delivers on readyRead and counts the bytes, and stop
 * writes the real sizes into the header and commits. The source is either a QAudioSource on the
 * default input, which is created and deleted here, or a caller's device, which is only connected
 * and disconnected. fail and the destructor cancel the QSaveFile, so a broken-off recording does
 * not replace the file at path. A set file_ marks a running recording.
 */
#include "wavRecorder.h"

#include <QAudioDevice>
#include <QAudioFormat>
#include <QAudioSource>
#include <QDir>
#include <QFileInfo>
#include <QMediaDevices>
#include <QSaveFile>
#include <QtEndian>

namespace {
// 12 bytes of RIFF chunk, 8 of fmt chunk header, 16 of fmt body and 8 of data chunk header.
constexpr qint64 headerBytes = 44;

void le32(QByteArray& b, quint32 v)
{
    char c[4];
    qToLittleEndian(v, c);
    b.append(c, 4);
}

void le16(QByteArray& b, quint16 v)
{
    char c[2];
    qToLittleEndian(v, c);
    b.append(c, 2);
}
} // namespace

QByteArray wavHeader(qint64 dataBytes, int sampleRate, int channels, int bitsPerSample)
{
    // For mono 16-bit, blockAlign is 1 × 16 / 8 = 2 bytes, and the byte rate is 44100 × 2 = 88200.
    const int blockAlign = channels * bitsPerSample / 8;
    QByteArray h("RIFF");
    // The RIFF size counts everything after its own first 8 bytes: 36 + dataBytes.
    le32(h, quint32(headerBytes - 8 + dataBytes));
    h += "WAVEfmt ";
    le32(h, 16);
    le16(h, 1); // PCM
    le16(h, quint16(channels));
    le32(h, quint32(sampleRate));
    le32(h, quint32(sampleRate * blockAlign));
    le16(h, quint16(blockAlign));
    le16(h, quint16(bitsPerSample));
    h += "data";
    le32(h, quint32(dataBytes));
    return h;
}

WavRecorder::WavRecorder(QObject* parent) : QObject(parent) {}

WavRecorder::~WavRecorder()
{
    // Never left half written: an unfinished recording is dropped.
    closeSource();
    if (file_)
        file_->cancelWriting();
}

bool WavRecorder::open(const QString& path)
{
    error_.clear();
    dataBytes_ = 0;
    if (file_) {
        error_ = QStringLiteral("A recording is already running.");
        return false;
    }
    if (!QDir().mkpath(QFileInfo(path).absolutePath())) {
        error_ = QStringLiteral("Could not create the folder of ") + path + QLatin1Char('.');
        return false;
    }
    auto f = std::make_unique<QSaveFile>(path);
    // The header is written again with the sizes at the end.
    const QByteArray header = wavHeader(0, sampleRate, channels, bitsPerSample);
    // On failure the QSaveFile is cancelled, so a file already at path stays as it was.
    if (!f->open(QIODevice::WriteOnly) || f->write(header) != header.size()) {
        error_ = QStringLiteral("Could not write ") + path + QStringLiteral(": ") + f->errorString();
        f->cancelWriting();
        return false;
    }
    file_ = std::move(f);
    return true;
}

bool WavRecorder::start(const QString& path)
{
    const QAudioDevice device = QMediaDevices::defaultAudioInput();
    if (device.isNull()) {
        error_ = QStringLiteral("No sound input (microphone) was found.");
        return false;
    }
    QAudioFormat format;
    format.setSampleRate(sampleRate);
    format.setChannelCount(channels);
    format.setSampleFormat(QAudioFormat::Int16);
    // Checked before open, so an input that does not fit creates no file.
    if (!device.isFormatSupported(format)) {
        error_ = QStringLiteral("The sound input \"") + device.description() + QStringLiteral("\" cannot record mono 16-bit 44.1 kHz.");
        return false;
    }
    if (!open(path))
        return false;
    audio_ = new QAudioSource(device, format, this);
    // An underrun does not count as an error; any other error of the input ends the recording
    // through fail.
    connect(audio_, &QAudioSource::stateChanged, this, [this](QAudio::State) {
        if (audio_ && audio_->error() != QAudio::NoError && audio_->error() != QAudio::UnderrunError)
            fail(QStringLiteral("The sound input stopped (error %1).").arg(int(audio_->error())));
    });
    QIODevice* source = audio_->start();
    // When the input cannot start, the source and the half-written file are dropped, and failed is
    // not emitted.
    if (!source) {
        delete audio_;
        audio_ = nullptr;
        file_->cancelWriting();
        file_.reset();
        error_ = QStringLiteral("The sound input could not be opened.");
        return false;
    }
    source_ = source;
    connect(source_, &QIODevice::readyRead, this, &WavRecorder::takeSamples);
    return true;
}

bool WavRecorder::start(const QString& path, QIODevice* source)
{
    if (!source || !source->isReadable()) {
        error_ = QStringLiteral("The sound source is not open.");
        return false;
    }
    if (!open(path))
        return false;
    source_ = source;
    connect(source_, &QIODevice::readyRead, this, &WavRecorder::takeSamples);
    // Reads at once what the device already holds, because readyRead announces only data that
    // arrives later.
    takeSamples();
    return true;
}

void WavRecorder::takeSamples()
{
    if (!file_ || !source_)
        return;
    const QByteArray samples = source_->readAll();
    if (samples.isEmpty())
        return;
    // A short write ends the whole recording, so the samples never have a gap.
    if (file_->write(samples) != samples.size()) {
        fail(QStringLiteral("Could not write the recording: ") + file_->errorString());
        return;
    }
    dataBytes_ += samples.size();
}

void WavRecorder::closeSource()
{
    if (source_)
        disconnect(source_, nullptr, this, nullptr);
    if (audio_) {
        // Disconnected before stop, so the state change caused by stopping no longer reaches the
        // error handler.
        audio_->disconnect(this);
        audio_->stop();
        // deleteLater, because this can run inside the audio source's own stateChanged signal
        // through fail.
        audio_->deleteLater();
        audio_ = nullptr;
    }
    source_ = nullptr;
}

void WavRecorder::fail(const QString& why)
{
    // After the first failure file_ is null, so failed is emitted at most once per recording.
    if (!file_)
        return;
    closeSource();
    file_->cancelWriting();
    file_.reset();
    error_ = why;
    emit failed(why);
}

bool WavRecorder::stop()
{
    if (!file_) {
        error_ = QStringLiteral("No recording is running.");
        return false;
    }
    // Takes in what arrived since the last readyRead; that write can itself fail and reset file_.
    takeSamples();
    if (!file_)
        return false; // failed while taking the rest
    closeSource();
    // A sample is never split: an odd byte at the end is dropped.
    const qint64 blockAlign = channels * bitsPerSample / 8;
    // With 1001 bytes and blockAlign 2, whole is 1000; resize also cuts the odd byte from the
    // file.
    const qint64 whole = dataBytes_ - dataBytes_ % blockAlign;
    const QByteArray header = wavHeader(whole, sampleRate, channels, bitsPerSample);
    // Each step runs only when the one before it worked; commit puts the file in place.
    const bool ok = file_->resize(headerBytes + whole) && file_->seek(0) && file_->write(header) == header.size() && file_->commit();
    if (!ok) {
        error_ = QStringLiteral("Could not write the recording: ") + file_->errorString();
        file_->cancelWriting();
    }
    dataBytes_ = whole;
    file_.reset();
    return ok;
}
