#pragma once
// The recording panel of an entry editor: a file in the program's "sounds" folder recorded from
// the default sound input (mono, 16 bit, 44.1 kHz WAV) and played from the position of the
// progress bar. The key actions recordSound, stopRecording, playSound and playSoundFromLine
// call it.
#include <QWidget>

class QAudioOutput;
class QCheckBox;
class QIODevice;
class QLineEdit;
class QMediaPlayer;
class WavRecorder;
class QProgressBar;
class QPushButton;

class SoundPanel : public QWidget {
    Q_OBJECT
public:
    explicit SoundPanel(QWidget* parent = nullptr);
    ~SoundPanel() override;

    // The full path of the file named in the file field ("sounds" folder of the program).
    QString soundPath() const;
    void recordSound();
    void stopRecording();
    void playSound();
    void playSoundFromLine();
    bool isRecording() const { return recording_; }
    // Records from source (mono 16-bit 44.1 kHz samples) instead of the system's sound input;
    // nullptr goes back to the sound input.
    void setSoundSource(QIODevice* source);

    QLineEdit* edSoundFile = nullptr;
    QPushButton* btRecord = nullptr;
    QPushButton* btStop = nullptr;
    QPushButton* btPlay = nullptr;
    QProgressBar* pbSound = nullptr;
    QCheckBox* cbShowRecordingPanel = nullptr;

protected:
    bool eventFilter(QObject* o, QEvent* e) override;

private:
    void showControls(bool on);
    void ensurePlayer();
    void enableRecording(bool idle);

    QWidget* controls_ = nullptr;
    WavRecorder* recorder_ = nullptr;
    QIODevice* source_ = nullptr;
    QMediaPlayer* player_ = nullptr;
    QAudioOutput* output_ = nullptr;
    bool recording_ = false;
};
