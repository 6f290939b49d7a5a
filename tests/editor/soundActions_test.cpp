// Recordings written as WAV files, and what the entry gets from one: its length read from the WAV
// file and the media element.
#include "actions/soundActions.h"
#include "qstringPrinter.h"
#include "testEnv.h"
#include "toneSource.h"
#include "wavFile.h"
#include "wavRecorder.h"

#include <QFileInfo>

#include <gtest/gtest.h>

TEST(SoundActions, theLengthOfARecordingIsReadFromItsWavChunks)
{
    const QString dir = makeTempDir();
    // Each case writes a WAV from its spec and expects the reported length. The fourth spec field
    // is a frame count: 66150 frames at 44100 Hz give 1500 ms, and 12000 frames at 48000 Hz give
    // 250 ms. A length of -1 means the file was refused.
    const struct {
        const char* name;
        WavSpec spec;
        qint64 ms;
    } cases[] = {
        {"mono 16 bit 44.1 kHz, as the panel records", {44100, 1, 16, 66150}, 1500},
        {"stereo 48 kHz with an odd LIST chunk first", {48000, 2, 16, 12000, 1, true}, 250},
        {"a data size left open", {44100, 1, 16, 22050, 1, false, true}, 500},
        {"float samples are not read", {44100, 1, 16, 4410, 3}, -1},
    };
    for (const auto& c : cases) {
        // The case name becomes the file name, so each case leaves its own file in the temporary
        // folder.
        const QString fn = dir + "/" + c.name + ".wav";
        ASSERT_TRUE(writeWav(fn, c.spec));
        EXPECT_EQ(wavDurationMs(fn), c.ms) << c.name;
    }
    // A file that starts like a RIFF/WAVE header but has no readable chunk after it gives -1, as
    // does a file that does not exist.
    QFile text(dir + "/text.wav");
    ASSERT_TRUE(text.open(QIODevice::WriteOnly));
    text.write("RIFF....WAVEnot a chunk");
    text.close();
    EXPECT_EQ(wavDurationMs(text.fileName()), -1);
    EXPECT_EQ(wavDurationMs(dir + "/missing.wav"), -1);
}

TEST(SoundActions, theLengthGoesIntoTheCaretLineAndTheMediaElement)
{
    // Milliseconds become seconds with trailing zeros dropped and no minutes, so 2350 gives 2.35
    // and 61005 stays 61.005.
    EXPECT_EQ(w3cDuration(2350), "PT2.35S");
    EXPECT_EQ(w3cDuration(61005), "PT61.005S");
    EXPECT_EQ(w3cDuration(1000), "PT1S");
    EXPECT_EQ(w3cDuration(0), "PT0S");

    // The second argument is a position in the line. Inside a tag it fills that tag's dur
    // attribute, between tags it inserts the text there, and past the end it appends the text.
    EXPECT_EQ(durationInLine("  <media url=\"a.wav\" dur=\"\"/>", 3, "PT1S"), "  <media url=\"a.wav\" dur=\"PT1S\"/>");
    EXPECT_EQ(durationInLine("<note></note>", 6, "PT1S"), "<note>PT1S</note>");
    EXPECT_EQ(durationInLine("<note/>", 99, "PT1S"), "<note/>PT1S");

    // A bare name is trimmed and put under sounds/, while a path starting with a slash is kept.
    // The ampersand is escaped, and an empty duration leaves out the dur attribute.
    EXPECT_EQ(mediaElement(" take 1.wav ", "PT1.5S"), "<media mimeType=\"audio/wav\" url=\"sounds/take 1.wav\" dur=\"PT1.5S\"/>");
    EXPECT_EQ(mediaElement("/rec/a&b.wav", ""), "<media mimeType=\"audio/wav\" url=\"/rec/a&amp;b.wav\"/>");
}

TEST(SoundActions, aRecordingIsAWavFileOfTheSamplesTaken)
{
    const QString dir = makeTempDir() + "/sounds/new";  // the folder is made
    const QString fn = dir + "/take.wav";
    ToneSource tone;
    WavRecorder r;
    ASSERT_TRUE(r.start(fn, &tone)) << r.errorString().toStdString();
    EXPECT_TRUE(r.isRecording());
    // Six deliveries of 250 make 1.5 s; at 44100 mono 16-bit samples that is 44100 × 1.5 × 2 =
    // 132300 bytes.
    for (int i = 0; i < 6; ++i)
        tone.deliver(250);
    ASSERT_TRUE(r.stop()) << r.errorString().toStdString();
    EXPECT_FALSE(r.isRecording());

    QFile f(fn);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QByteArray file = f.readAll();
    const QByteArray samples = tone.delivered();
    ASSERT_EQ(samples.size(), 132300);  // 1.5 s
    // The file holds a 44-byte header followed by the samples, with no other chunk written.
    ASSERT_EQ(file.size(), 44 + samples.size());
    auto u32 = [&](int at) { return qFromLittleEndian<quint32>(file.constData() + at); };
    auto u16 = [&](int at) { return qFromLittleEndian<quint16>(file.constData() + at); };
    EXPECT_EQ(file.left(4), "RIFF");
    // The RIFF size counts everything after its own 8 bytes. The 88200 below is 44100 samples per
    // second times 2 bytes per mono sample.
    EXPECT_EQ(u32(4), quint32(file.size() - 8));
    EXPECT_EQ(file.mid(8, 8), "WAVEfmt ");
    EXPECT_EQ(u32(16), 16u);
    EXPECT_EQ(u16(20), 1);       // PCM
    EXPECT_EQ(u16(22), 1);       // mono
    EXPECT_EQ(u32(24), 44100u);
    EXPECT_EQ(u32(28), 88200u);  // bytes per second
    EXPECT_EQ(u16(32), 2);       // block align
    EXPECT_EQ(u16(34), 16);      // bits per sample
    EXPECT_EQ(file.mid(36, 4), "data");
    EXPECT_EQ(u32(40), quint32(samples.size()));
    EXPECT_TRUE(file.mid(44) == samples);
    EXPECT_EQ(wavDurationMs(fn), 1500);
}

TEST(SoundActions, aRecordingThatDoesNotEndWellKeepsTheFileThatWasThere)
{
    const QString dir = makeTempDir();
    const QString fn = dir + "/take.wav";
    ASSERT_TRUE(writeWav(fn, {44100, 1, 16, 4410}));
    const qint64 before = QFileInfo(fn).size();
    {
        ToneSource tone;
        WavRecorder r;
        ASSERT_TRUE(r.start(fn, &tone));
        tone.deliver(500);
        // the window goes without the recording being stopped
    }
    EXPECT_EQ(QFileInfo(fn).size(), before);
    EXPECT_EQ(wavDurationMs(fn), 100);

    // A file name below a file cannot be written: said, and nothing recorded.
    ToneSource tone;
    WavRecorder r;
    // The first path is an existing file, so a name below it cannot be created. start fails with a
    // message, and stop then fails too because nothing is being recorded.
    EXPECT_FALSE(r.start(fn + "/inner.wav", &tone));
    EXPECT_FALSE(r.errorString().isEmpty());
    EXPECT_FALSE(r.isRecording());
    EXPECT_FALSE(r.stop());
}
