#pragma once
// Comparing profile documents element for element: the root's child elements as written (line
// ends aside), by name.
#include "testEnv.h"
#include "xmlDoc.h"

#include <QDir>
#include <QFileInfo>
#include <QList>
#include <QPair>
#include <QRegularExpression>
#include <gtest/gtest.h>
#include <algorithm>

inline QList<QPair<QString, QString>> profileElementsOf(const QString& text)
{
    XmlDoc doc;
    EXPECT_TRUE(doc.parse(text));
    QList<QPair<QString, QString>> out;
    for (auto* n : doc.select(QStringLiteral("/*/*")))
        out << qMakePair(XmlDoc::nameOf(n), XmlDoc::serialise(n).replace(QStringLiteral("\r\n"), QStringLiteral("\n")));
    return out;
}

// The element's markup without the white space just inside its own tags.
inline QString trimmedInside(QString markup)
{
    markup.replace(QRegularExpression(QStringLiteral("^(<[^>]*>)\\s+")), QStringLiteral("\\1"));
    markup.replace(QRegularExpression(QStringLiteral("\\s+(</[^>]*>)$")), QStringLiteral("\\1"));
    return markup;
}

// Every element of original is in written, as it was (line ends and the white space inside its
// own tags aside); the elements named in rewritten only need to be there.
inline void expectEveryElementKept(const QString& original, const QString& written, const QStringList& rewritten = {})
{
    const auto out = profileElementsOf(written);
    for (const auto& [name, markup] : profileElementsOf(original)) {
        const auto it = std::find_if(out.begin(), out.end(), [&](const auto& w) { return w.first == name; });
        ASSERT_NE(it, out.end()) << name.toStdString() << " is not written";
        if (!rewritten.contains(name))
            EXPECT_EQ(trimmedInside(it->second).toStdString(), trimmedInside(markup).toStdString());
    }
}

// The elements a profile file may hold in a form the program writes differently on purpose: an
// empty key list gets the default keys, the server address loses its slashes, a flag reads
// "true" only when it says exactly that, entities of the result selector are read as characters,
// one-line query templates become elements.
inline QStringList deliberatelyRewritten(const QString& file)
{
    if (file.endsWith(QStringLiteral("fa_sample.xml")))
        return {QStringLiteral("keys")};
    if (file.endsWith(QStringLiteral("profile_full.xml")))
        return {QStringLiteral("basexRest"), QStringLiteral("bowseMultipleEntriesInBrowserForm"),
                QStringLiteral("formatXMLData"), QStringLiteral("resultSelector")};
    if (file.endsWith(QStringLiteral("profile_oldtemplates.xml")))
        return {QStringLiteral("queryTemplates")};
    return {};
}

// Every profile the program ships and every profile fixture.
inline QStringList allProfileFiles()
{
    QStringList files;
    const QDir shipped(testProgramDir() + QStringLiteral("/profiles"));
    for (const QString& f : shipped.entryList({QStringLiteral("*.xml")}, QDir::Files))
        files << shipped.filePath(f);
    const QDir fixtures(QFileInfo(fixturePath(QStringLiteral("profile_full.xml"))).absolutePath());
    for (const QString& f : fixtures.entryList({QStringLiteral("profile_*.xml")}, QDir::Files))
        files << fixtures.filePath(f);
    return files;
}
