/*
 * Tests the path and file helpers: joining and splitting names, creating folders, copying files
 * and walking a folder tree. It also covers reading and writing text files, the file dialogs and
 * the file stream helpers. Dialogs never open a window: each call takes its answer from the
 * file-name queue of scriptedUi. startDir is expected to be the test program folder, so names
 * built from it land there.
 */
#include "fileutil.h"
#include "testEnv.h"

#include <QDir>
#include <gtest/gtest.h>

TEST(StartDir, FollowsVarnelHomeWithTrailingSeparator)
{
    // startDir must end with a separator, so callers can append a file name to it directly.
    const QString dir = startDir();
    EXPECT_TRUE(dir.endsWith(QDir::separator()));
    EXPECT_EQ(QDir::cleanPath(dir), QDir::cleanPath(testProgramDir()));
}

#include "streamutil.h"
#include "scriptedUi.h"

#include <QFile>
#include <QLineEdit>

namespace {
// ASSERT_TRUE inside a helper returns only from the helper, so a failed open is reported but the
// calling test keeps running.
void writeFile(const QString& fn, const QByteArray& bytes)
{
    QFile f(fn);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(bytes);
}
} // namespace

TEST(Paths, JoiningAndNormalising)
{
    struct C { QStringList parts; const char* want; };
    const C cases[] = {
        {{"data", "entry", ".xml"}, "data/entry.xml"},
        {{"data/", "/entry.xml"}, "data/entry.xml"},
        {{"data\\", "\\sub\\x.xml"}, "data/sub/x.xml"},
        {{"", "data", "", "x"}, "data/x"},
        {{"/home/u/.config", "a", ".b"}, "/home/u/.config/a.b"},
        {{"../up", "x"}, "../up/x"},
        {{"http://host", "p"}, "http://host/p"},
    };
    for (const C& c : cases)
        EXPECT_EQ(mkPath(c.parts), QString::fromUtf8(c.want)) << c.parts.join('|').toStdString();
    EXPECT_EQ(buildNewPath({QStringLiteral("a"), QStringLiteral("b")}), QStringLiteral("a/b"));
    // buildNewPath keeps the backslash style of its parts instead of turning it into slashes.
    EXPECT_EQ(buildNewPath({QStringLiteral("a\\"), QStringLiteral("\\b")}), QStringLiteral("a\\b"));
    // mkps is expected to prefix the result with startDir.
    EXPECT_EQ(mkps({QStringLiteral("profiles"), QStringLiteral("p"), QStringLiteral(".xml")}),
              startDir() + QStringLiteral("profiles/p.xml"));
}

TEST(Paths, NamesFoldersAndExtensions)
{
    EXPECT_EQ(efn_(QStringLiteral("/a/b/c.xml")), QStringLiteral("c.xml"));
    EXPECT_EQ(efn_(QStringLiteral("a\\b\\c.xml")), QStringLiteral("c.xml"));
    // The upper-case scheme shows that a URL is split like a path.
    EXPECT_EQ(efn_(QStringLiteral("HTTP://host/x/img.jpg")), QStringLiteral("img.jpg"));
    EXPECT_EQ(efd_(QStringLiteral("/a/b/c.xml")), QStringLiteral("/a/b"));
    // A file in the root folder gives "/", and a bare name gives an empty folder.
    EXPECT_EQ(efd_(QStringLiteral("/c.xml")), QStringLiteral("/"));
    EXPECT_EQ(efd_(QStringLiteral("c.xml")), QString());
    // Dots in folder names are passed over, and the query text after "?" is not part of the
    // extension.
    EXPECT_EQ(efe_(QStringLiteral("/a.d/b.JPG?x=1.2")), QStringLiteral(".JPG"));
    EXPECT_EQ(efe_(QStringLiteral("/a.d/b")), QString());
    EXPECT_EQ(replExt(QStringLiteral("/a/x.css"), QStringLiteral("csstempl")), QStringLiteral("/a/x.csstempl"));
    // A new extension gets a dot when it has none. An empty one removes the old extension, dot
    // included.
    EXPECT_EQ(replExt(QStringLiteral("/a/x.css"), QStringLiteral(".bak")), QStringLiteral("/a/x.bak"));
    EXPECT_EQ(replExt(QStringLiteral("/a.d/x"), QStringLiteral("xml")), QStringLiteral("/a.d/x.xml"));
    EXPECT_EQ(replExt(QStringLiteral("x.y"), QString()), QStringLiteral("x"));
    // Matching ignores case and needs no leading dot, but it must cover the whole extension, so
    // "xmlx" does not match.
    EXPECT_TRUE(hasExt(QStringLiteral("x.XML"), {QStringLiteral("txt"), QStringLiteral("xml")}));
    EXPECT_FALSE(hasExt(QStringLiteral("x.xmlx"), {QStringLiteral("xml")}));
}

TEST(Files, ExistenceFoldersCopyAndWalk)
{
    const QString dir = makeTempDir();
    const QString fn = dir + QStringLiteral("/deep/er/a.xml");
    EXPECT_FALSE(fe_(fn));
    // Given a file name, only its parent folders are created. With "ISDIR" the path itself is made
    // a folder.
    EXPECT_TRUE(ensureDirectories(fn));
    EXPECT_TRUE(de_(dir + QStringLiteral("/deep/er")));
    EXPECT_TRUE(ensureDirectories(dir + QStringLiteral("/made"), QStringLiteral("ISDIR")));
    EXPECT_TRUE(de_(dir + QStringLiteral("/made")));
    EXPECT_FALSE(ensureDirectories(QStringLiteral("  ")));
    writeFile(fn, "<a/>");
    EXPECT_TRUE(fe_(fn));
    EXPECT_FALSE(fe_(dir));                                  // a folder is not a file
    EXPECT_FALSE(fe_(QStringLiteral("deep/er/a.xml")));      // relative names do not count
    // copyFile creates the missing target folder and overwrites an existing target.
    EXPECT_TRUE(copyFile(fn, dir + QStringLiteral("/new/b.XML")));
    EXPECT_TRUE(copyFile(fn, dir + QStringLiteral("/new/b.XML")));   // overwrites
    EXPECT_FALSE(copyFile(dir + QStringLiteral("/none"), dir + QStringLiteral("/c")));
    writeFile(dir + QStringLiteral("/new/c.txt"), "x");
    int count = 0;
    QStringList found = fns2sl(dir, QStringLiteral(".xml"), count);
    found.sort();
    // count is 3 because it counts every file visited, c.txt included. The returned list holds
    // only the two names matching ".xml", ignoring case.
    EXPECT_EQ(count, 3);
    EXPECT_EQ(found, (QStringList{fn, dir + QStringLiteral("/new/b.XML")}));
    EXPECT_TRUE(fns2sl(dir + QStringLiteral("/none"), QStringLiteral(".xml"), count).isEmpty());
    // A missing folder gives an empty list and resets count to 0.
    EXPECT_EQ(count, 0);
}

TEST(Files, TextFilesKeepEveryCharacter)
{
    const QString fn = makeTempDir() + QStringLiteral("/new/folder/t.txt");
    // The text mixes CRLF and LF breaks, has no final break and contains non-Latin letters. All of
    // it must come back unchanged.
    const QString text = QString::fromUtf8("line 1\r\nāb \u0622\nno final break");
    ASSERT_TRUE(writeTextFile(fn, text));
    bool ok = false;
    EXPECT_EQ(readTextFile(fn, &ok), text);
    EXPECT_TRUE(ok);
    ASSERT_TRUE(writeTextFile(fn, QStringLiteral("short")));  // replaced, not appended
    EXPECT_EQ(readTextFile(fn), QStringLiteral("short"));
    // A missing file gives an empty string, and ok reports the failure.
    EXPECT_EQ(readTextFile(fn + QStringLiteral(".missing"), &ok), QString());
    EXPECT_FALSE(ok);
    EXPECT_FALSE(writeTextFile(makeTempDir(), QStringLiteral("a folder is no file")));
}

TEST(Files, DialogsGoThroughTheSeam)
{
    scriptedUi().reset();
    const QString dir = makeTempDir();
    const QString fn = dir + QStringLiteral("/pick.xml");
    writeFile(fn, "x");
    QLineEdit edit;
    // Each dialog call takes the next queued name. An empty queue acts as a cancelled dialog, as
    // at the second od_ on value.
    scriptedUi().fileNames.enqueue(fn);
    EXPECT_EQ(OpenDialog2Edit(&edit, dir, QStringLiteral("*.xml")), fn);
    EXPECT_EQ(edit.text(), fn);

    QString err;
    scriptedUi().fileNames.enqueue(dir + QStringLiteral("/missing.xml"));
    // A picked name that does not exist gives false and an error text, and the edit keeps its
    // earlier text.
    EXPECT_FALSE(od_(QStringLiteral("*.xml"), &edit, &err));
    EXPECT_EQ(err, QStringLiteral("File does not exist."));
    EXPECT_EQ(edit.text(), fn);
    QString value;
    scriptedUi().fileNames.enqueue(fn);
    EXPECT_TRUE(od_(QStringLiteral("*.xml"), value));
    EXPECT_EQ(value, fn);
    EXPECT_FALSE(od_(QStringLiteral("*.xml"), value));   // cancelled
    EXPECT_EQ(value, fn);
    scriptedUi().reset();
}

TEST(Streams, WriteAndRead)
{
    const QString fn = makeTempDir() + QStringLiteral("/s.xml");
    auto out = cfs(fn);
    ASSERT_NE(out, nullptr);
    // The expected file content shows that the XML declaration is not written, only the element,
    // UTF-8 encoded.
    EXPECT_TRUE(utf8toFS_(QStringLiteral("<?xml version=\"1.0\"?><a>ä</a>"), out.get()));
    EXPECT_TRUE(u2fs(QByteArray("!"), out.get()));
    // dfs closes the stream and resets the pointer to null.
    dfs(out);
    EXPECT_EQ(out, nullptr);
    auto in = cfsr(fn);
    ASSERT_NE(in, nullptr);
    EXPECT_EQ(in->readAll(), QByteArray("<a>\xC3\xA4</a>!"));
    EXPECT_EQ(cfsr(fn + QStringLiteral(".none")), nullptr);
    QBuffer buf;
    buf.setData(QByteArray("d\xC3\xA4r"));
    // ss2s decodes the buffer as UTF-8.
    EXPECT_EQ(ss2s(&buf), QStringLiteral("där"));
}
