// What the entry gets from a recording: its length read from the WAV file and the media element.
#include "actions/soundActions.h"
#include "qstringPrinter.h"
#include "testEnv.h"
#include "wavFile.h"

#include <gtest/gtest.h>

TEST(SoundActions, theLengthOfARecordingIsReadFromItsWavChunks)
{
    const QString dir = makeTempDir();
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
        const QString fn = dir + "/" + c.name + ".wav";
        ASSERT_TRUE(writeWav(fn, c.spec));
        EXPECT_EQ(wavDurationMs(fn), c.ms) << c.name;
    }
    QFile text(dir + "/text.wav");
    ASSERT_TRUE(text.open(QIODevice::WriteOnly));
    text.write("RIFF....WAVEnot a chunk");
    text.close();
    EXPECT_EQ(wavDurationMs(text.fileName()), -1);
    EXPECT_EQ(wavDurationMs(dir + "/missing.wav"), -1);
}

TEST(SoundActions, theLengthGoesIntoTheCaretLineAndTheMediaElement)
{
    EXPECT_EQ(w3cDuration(2350), "PT2.35S");
    EXPECT_EQ(w3cDuration(61005), "PT61.005S");
    EXPECT_EQ(w3cDuration(1000), "PT1S");
    EXPECT_EQ(w3cDuration(0), "PT0S");

    EXPECT_EQ(durationInLine("  <media url=\"a.wav\" dur=\"\"/>", 3, "PT1S"), "  <media url=\"a.wav\" dur=\"PT1S\"/>");
    EXPECT_EQ(durationInLine("<note></note>", 6, "PT1S"), "<note>PT1S</note>");
    EXPECT_EQ(durationInLine("<note/>", 99, "PT1S"), "<note/>PT1S");

    EXPECT_EQ(mediaElement(" take 1.wav ", "PT1.5S"), "<media mimeType=\"audio/wav\" url=\"sounds/take 1.wav\" dur=\"PT1.5S\"/>");
    EXPECT_EQ(mediaElement("/rec/a&b.wav", ""), "<media mimeType=\"audio/wav\" url=\"/rec/a&amp;b.wav\"/>");
}
