#pragma once
// Records sound into a WAV file (RIFF, 16-bit PCM) from a stream of samples: the sound input of
// the system, or any device that delivers samples the same way. The file is written while the
// recording runs and takes its place only when the recording is stopped; a recording that fails
// leaves the file that was there before.
#include <QObject>
#include <QString>
#include <memory>

class QAudioSource;
class QIODevice;
class QSaveFile;

class WavRecorder : public QObject {
    Q_OBJECT
public:
    static constexpr int sampleRate = 44100;
    static constexpr int channels = 1;
    static constexpr int bitsPerSample = 16;

    explicit WavRecorder(QObject* parent = nullptr);
    ~WavRecorder() override;

    // Starts recording the default sound input into path (folders are created). False, with
    // errorString(), when there is no input, it cannot take mono 16-bit 44.1 kHz samples, or the
    // file cannot be written.
    bool start(const QString& path);
    // The same from a device that delivers mono 16-bit 44.1 kHz little-endian samples and
    // announces them with readyRead. The device stays the caller's.
    bool start(const QString& path, QIODevice* source);
    // Takes what the source still holds, writes the sizes into the header and puts the file in
    // place. False, with errorString(), when that fails.
    bool stop();

    bool isRecording() const { return file_ != nullptr; }
    // The bytes of samples written so far.
    qint64 dataBytes() const { return dataBytes_; }
    QString errorString() const { return error_; }

signals:
    // The recording broke off (the input went away, the disk is full); the file is not written.
    void failed(const QString& why);

private:
    bool open(const QString& path);
    void takeSamples();
    void fail(const QString& why);
    void closeSource();

    std::unique_ptr<QSaveFile> file_;
    QAudioSource* audio_ = nullptr;
    QIODevice* source_ = nullptr;
    qint64 dataBytes_ = 0;
    QString error_;
};

// The 44-byte header of a WAV file of dataBytes bytes of PCM samples.
QByteArray wavHeader(qint64 dataBytes, int sampleRate, int channels, int bitsPerSample);
