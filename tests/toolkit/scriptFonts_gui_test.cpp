// Persian beside Latin text: drawn in a font made for the Arabic script, as tall as the Latin
// text, in the XML editor and in fields and lists.
#include "scriptFonts.h"
#include "xmlTextEdit.h"

#include <QFontDatabase>
#include <QGlyphRun>
#include <QLineEdit>
#include <QListView>
#include <QRawFont>
#include <QTest>
#include <QTextBlock>
#include <gtest/gtest.h>

namespace {

// The glyph runs of a text laid out in font with formats.
QList<QGlyphRun> runsOf(const QString& text, const QFont& font, const QList<QTextLayout::FormatRange>& formats = {})
{
    QTextLayout layout(text, font);
    layout.setFormats(formats);
    layout.beginLayout();
    layout.createLine();
    layout.endLayout();
    return layout.glyphRuns();
}

// The font family and ink height of the glyph drawn for an isolated alef.
struct Drawn {
    QString family;
    qreal alefHeight = 0;
};

Drawn alefIn(const QList<QGlyphRun>& runs)
{
    for (const QGlyphRun& r : runs) {
        const QRawFont raw = r.rawFont();
        const QList<quint32> alef = raw.glyphIndexesForString(QString(QChar(0x0627)));
        if (!alef.isEmpty() && alef.first() != 0 && r.glyphIndexes().contains(alef.first()))
            return {raw.familyName(), raw.boundingRect(alef.first()).height()};
    }
    return {};
}

qreal latinL(const QFont& f) { return QFontMetricsF(f).tightBoundingRect(QStringLiteral("l")).height(); }

} // namespace

TEST(ScriptFonts, arabicScriptRunsIncludeJoinersBetweenLetters)
{
    EXPECT_TRUE(isArabicScript(QChar(0x06A9)));   // keheh
    EXPECT_TRUE(isArabicScript(QChar(0xFEFB)));   // lam-alef ligature form
    EXPECT_FALSE(isArabicScript(QChar(u'a')));
    EXPECT_FALSE(isArabicScript(QChar(0x200C)));  // a joiner alone is no letter
    const QString text = QStringLiteral("ab کتاب\u200Cها c \u0627\u200C");
    const auto ranges = arabicScriptRanges(text, QFont(QStringLiteral("DejaVu Sans Mono")));
    ASSERT_EQ(ranges.size(), 2);
    EXPECT_EQ(text.mid(ranges[0].start, ranges[0].length), QStringLiteral("کتاب\u200Cها"));
    EXPECT_EQ(text.mid(ranges[1].start, ranges[1].length), QStringLiteral("\u0627"));  // a trailing joiner stays out
}

TEST(ScriptFonts, theXmlEditorDrawsPersianInANaskhFontAsTallAsTheLatinText)
{
    if (!QFontDatabase::families().contains(QStringLiteral("Noto Naskh Arabic")))
        GTEST_SKIP() << "fonts-noto-core is not installed";
    XmlTextEdit ed;
    QFont f(QStringLiteral("DejaVu Sans Mono"));
    f.setPointSize(12);
    ed.setFont(f);
    ed.resize(700, 200);
    ed.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&ed));
    ed.setText(QStringLiteral("<orth xml:lang=\"fa\">کتاب‌ها ا</orth> ketāb"));
    // the line as the editor lays it out: its text, font and the highlighter's formats
    auto drawnAlef = [&] {
        const QTextBlock block = ed.document()->firstBlock();
        return alefIn(runsOf(block.text(), ed.font(), block.layout()->formats()));
    };
    const Drawn d = drawnAlef();
    EXPECT_EQ(d.family, QStringLiteral("Noto Naskh Arabic"));
    // the same size in pixels as the Latin "l", not two thirds of it
    EXPECT_NEAR(d.alefHeight, latinL(ed.font()), 1.5);

    // a larger text font takes the Arabic-script font with it
    f.setPointSize(24);
    ed.setFont(f);
    EXPECT_NEAR(drawnAlef().alefHeight, latinL(ed.font()), 2.5);
}

TEST(ScriptFonts, fieldsAndListsFallBackToAnArabicFontForPersian)
{
    if (!QFontDatabase::families().contains(QStringLiteral("Noto Sans Arabic")))
        GTEST_SKIP() << "fonts-noto-core is not installed";
    const QFont before = QApplication::font("QLineEdit");
    useMixedScriptFontsForFields();
    QLineEdit query;
    QListView list;
    query.ensurePolished();
    list.ensurePolished();
    for (const QFont& font : {query.font(), list.font()}) {
        QStringList families;
        for (const QGlyphRun& r : runsOf(QStringLiteral("lem: کتاب"), font))
            families << r.rawFont().familyName();
        EXPECT_TRUE(families.contains(QStringLiteral("Noto Sans Arabic"))) << families.join(QStringLiteral(", ")).toStdString();
    }
    QApplication::setFont(before, "QLineEdit");
    QApplication::setFont(before, "QComboBox");
    QApplication::setFont(before, "QListView");
}
