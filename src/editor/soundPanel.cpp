/*
 * Builds the sound strip: a checkbox that shows or hides the controls, a file name field, the
 * Record, Stop and Play buttons, and a bar that both shows the playing position and sets where the
 * next play starts. The WavRecorder and the QMediaPlayer are made on first use and owned by the
 * panel. recording_ tells Stop and the destructor whether the recorder needs stopping.
 * enableRecording switches between two button states: Record and Play on with Stop off, or the
 * reverse.
 */
#include "soundPanel.h"

#include "fileutil.h"
#include "namedwidget.h"
#include "uiseam.h"
#include "wavRecorder.h"

#include <QAudioOutput>
#include <QCheckBox>
#include <QDir>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMediaPlayer>
#include <QMouseEvent>
#include <QProgressBar>
#include <QPushButton>
#include <QUrl>

SoundPanel::SoundPanel(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("pnSound"));
    auto* h = new QHBoxLayout(this);
    h->setContentsMargins(0, 0, 0, 0);
    cbShowRecordingPanel = named<QCheckBox>(QStringLiteral("cbShowRecordingPanel"), QStringLiteral("Show Recording Panel"));
    h->addWidget(cbShowRecordingPanel);
    controls_ = new QWidget(this);
    auto* c = new QHBoxLayout(controls_);
    c->setContentsMargins(0, 0, 0, 0);
    edSoundFile = named<QLineEdit>(QStringLiteral("edSoundFile"));
    edSoundFile->setPlaceholderText(QStringLiteral("file in \"sounds\" (double-click: choose)"));
    btRecord = named<QPushButton>(QStringLiteral("btRecord"), QStringLiteral("Record"));
    btStop = named<QPushButton>(QStringLiteral("btStop"), QStringLiteral("Stop"));
    btPlay = named<QPushButton>(QStringLiteral("btPlay"), QStringLiteral("Play"));
    pbSound = named<QProgressBar>(QStringLiteral("pbSound"));
    pbSound->setTextVisible(false);
    // The bar starts at 0..1 until a file's length is known.
    pbSound->setRange(0, 1);
    pbSound->setValue(0);
    btStop->setEnabled(false);
    c->addWidget(edSoundFile, 2);
    c->addWidget(btRecord);
    c->addWidget(btStop);
    c->addWidget(btPlay);
    c->addWidget(pbSound, 1);
    h->addWidget(controls_, 1);
    h->addStretch(0);
    // The controls start hidden, before the toggle is connected.
    showControls(false);
    connect(cbShowRecordingPanel, &QCheckBox::toggled, this, &SoundPanel::showControls);
    connect(btRecord, &QPushButton::clicked, this, &SoundPanel::recordSound);
    connect(btStop, &QPushButton::clicked, this, &SoundPanel::stopRecording);
    connect(btPlay, &QPushButton::clicked, this, &SoundPanel::playSound);
    // A double-click on the name and a press on the bar are handled in eventFilter.
    edSoundFile->installEventFilter(this);
    pbSound->installEventFilter(this);
}

SoundPanel::~SoundPanel()
{
    // A recording still running when the window goes is kept, not dropped.
    if (recording_)
        recorder_->stop();
    if (player_)
        player_->stop();
}

void SoundPanel::showControls(bool on) { controls_->setVisible(on); }

QString SoundPanel::soundPath() const
{
    const QString name = edSoundFile->text().trimmed();
    if (name.isEmpty())
        return QString();
    // An absolute name is used as it stands; a relative one such as "a.wav" is joined to "sounds"
    // by mkps.
    return QFileInfo(name).isAbsolute() ? name : mkps({QStringLiteral("sounds"), name});
}

void SoundPanel::recordSound()
{
    const QString path = soundPath();
    if (path.isEmpty()) {
        ui::seam().message(QStringLiteral("Enter a file name first"));
        return;
    }
    // Playback stops so recording and playing do not run together.
    if (player_)
        player_->stop();
    // The recorder and its failure handler are made once. The handler resets the buttons when a
    // recording breaks after it started.
    if (!recorder_) {
        recorder_ = new WavRecorder(this);
        connect(recorder_, &WavRecorder::failed, this, [this](const QString& why) {
            recording_ = false;
            enableRecording(true);
            ui::seam().message(QStringLiteral("Could not record: ") + why);
        });
    }
    // A device given through setSoundSource is recorded from; otherwise the recorder picks its own
    // input.
    const bool started = source_ ? recorder_->start(path, source_) : recorder_->start(path);
    // On a failed start recording_ stays false and the buttons stay idle.
    if (!started) {
        ui::seam().message(QStringLiteral("Could not record: ") + recorder_->errorString());
        return;
    }
    recording_ = true;
    enableRecording(false);
}

void SoundPanel::stopRecording()
{
    // The buttons return to idle even when nothing was recording.
    enableRecording(true);
    if (player_)
        player_->stop();
    if (!recording_)
        return;
    // recording_ is cleared before stop, so a failed save is reported once and leaves the panel
    // idle.
    recording_ = false;
    if (!recorder_->stop())
        ui::seam().message(QStringLiteral("Could not save the recording: ") + recorder_->errorString());
}

void SoundPanel::enableRecording(bool idle)
{
    btRecord->setEnabled(idle);
    btPlay->setEnabled(idle);
    btStop->setEnabled(!idle);
}

// The panel does not own the device; it is used at the next Record.
void SoundPanel::setSoundSource(QIODevice* source) { source_ = source; }

void SoundPanel::ensurePlayer()
{
    if (player_)
        return;
    player_ = new QMediaPlayer(this);
    output_ = new QAudioOutput(this);
    player_->setAudioOutput(output_);
    // The bar follows the position; its maximum is the length once it is known.
    connect(player_, &QMediaPlayer::durationChanged, this, [this](qint64 ms) { pbSound->setRange(0, int(qMax<qint64>(1, ms))); });
    connect(player_, &QMediaPlayer::positionChanged, this, [this](qint64 ms) { pbSound->setValue(int(ms)); });
}

void SoundPanel::playSound()
{
    const QString path = soundPath();
    if (path.isEmpty()) {
        ui::seam().message(QStringLiteral("Enter a file name first"));
        return;
    }
    ensurePlayer();
    // Play resumes at the bar's value in milliseconds, so a bar at 1500 starts 1.5 s in, either
    // where the last play stopped or where the bar was clicked.
    const qint64 from = qMax(0, pbSound->value());
    // The source is set on every play, so an edited file name takes effect at once.
    player_->setSource(QUrl::fromLocalFile(path));
    player_->setPosition(from);
    player_->play();
}

void SoundPanel::playSoundFromLine()
{
    const QString path = soundPath();
    if (path.isEmpty()) {
        ui::seam().message(QStringLiteral("Enter a file name first"));
        return;
    }
    // Unlike playSound, this checks that the file exists before trying to play it.
    if (!QFileInfo::exists(path)) {
        ui::seam().message(QStringLiteral("Could not find ") + path + QStringLiteral("."));
        return;
    }
    playSound();
}

bool SoundPanel::eventFilter(QObject* o, QEvent* e)
{
    if (o == edSoundFile && e->type() == QEvent::MouseButtonDblClick) {
        // Only the chosen file's name is kept, and soundPath joins it to "sounds" again. The
        // double-click is consumed even when the dialog is cancelled.
        const QString fn = ui::seam().openFileName(mkps({QStringLiteral("sounds")}), QStringLiteral("*.wav"));
        if (!fn.isEmpty())
            edSoundFile->setText(QFileInfo(fn).fileName());
        return true;
    }
    if (o == pbSound && e->type() == QEvent::MouseButtonPress) {
        // The next play starts at the clicked fraction of the bar.
        const auto* m = static_cast<QMouseEvent*>(e);
        // qMax keeps a zero width from dividing by zero. On a 200-pixel bar with range 0..4000, a
        // click at x 50 gives f 0.25 and the value 1000, and an existing player seeks there at
        // once.
        const double f = qBound(0.0, m->position().x() / qMax(1, pbSound->width()), 1.0);
        pbSound->setValue(pbSound->minimum() + int(f * (pbSound->maximum() - pbSound->minimum())));
        if (player_)
            player_->setPosition(pbSound->value());
        return true;
    }
    return QWidget::eventFilter(o, e);
}
