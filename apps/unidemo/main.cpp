// A small window that shows the Unicode input component with the kinds of lines a
// lexicographer edits: XML with transliteration and stacked diacritics, Persian and Arabic
// script, right-to-left lines. Typing works with the demo key table (a: -> ā, d. -> ḍ, …).
#include "uniEditor.h"

#include <QApplication>
#include <QLabel>
#include <QVBoxLayout>
#include <QWidget>

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    QWidget window;
    window.setWindowTitle(QStringLiteral("TUniEditor"));
    auto* layout = new QVBoxLayout(&window);
    auto* caption = new QLabel(QStringLiteral("Key table: a: → ā   d. → ḍ   h. → ḥ   s^ → š   ´ then e → é"));
    layout->addWidget(caption);

    auto* editor = new TUniEditor(&window);
    editor->setObjectName(QStringLiteral("cmDemo"));
    // "--font NAME" tries another text font (marks it cannot place are drawn by hand).
    const QStringList args = app.arguments();
    const qsizetype fontArg = args.indexOf(QStringLiteral("--font"));
    if (fontArg > 0 && fontArg + 1 < args.size()) {
        QFont f(args.at(fontArg + 1));
        f.setPointSize(11);
        editor->setFont(f);
    }
    editor->setWithNumbers(true);
    editor->setWantTabs(true);
    editor->loadFromString_(QStringLiteral(
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
        "<entry xml:id=\"kitab_001\" type=\"lemma\">\n"
        "\t<form type=\"lemma\">\n"
        "\t\t<orth xml:lang=\"ar\">\u0643\u0650\u062A\u064E\u0627\u0628</orth>\n"
        "\t\t<orth xml:lang=\"ar-x-DMG\">kit\u0101b</orth>\n"
        "\t</form>\n"
        "\t<sense n=\"1\"><cit type=\"translation\" xml:lang=\"de\"><quote>Buch</quote></cit></sense>\n"
        "</entry>\n"
        "\n"
        "\u06A9\u062A\u0627\u0628\u0647\u0627\u06CC \u0645\u0646 \u0631\u0648\u06CC \u0645\u06CC\u0632 \u0627\u0633\u062A\n"
        "\u0628\u0650\u0633\u0652\u0645\u0650 \u0671\u0644\u0644\u064E\u0651\u0670\u0647\u0650 \u0671\u0644\u0631\u064E\u0651\u062D\u0652\u0645\u064E\u0670\u0646\u0650\n"
        "a\u0301\u0323 e\u0304\u0306 s\u0320 h\u032E d\u0323\u0304 \u1E25a\u1E0Fr\u0101 \u0161a\u1E93\u0101 q\u0304\u0331\n"
        "mixed: <w xml:lang=\"fa\">\u062F\u0627\u0646\u0634\u06AF\u0627\u0647</w> = d\u0101ne\u0161g\u0101h"));
    editor->setTranslateTable_(QStringLiteral("a:=&#x101;\nd.=&#x1E0D;\nh.=&#x1E25;\ns^=&#x161;"), 1);
    editor->SetActPos(13, 4);
    editor->setSelection({8, 12}, {15, 12});
    layout->addWidget(editor);
    window.resize(900, 520);
    window.show();
    editor->setFocus();
    return app.exec();
}
