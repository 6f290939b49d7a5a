/*
 * Keeps each registered text of a window in the recovery store while it is unsaved, and offers the
 * texts an earlier run left behind. keep wraps every text in a Kept entry whose TextKeeper gets a
 * function that returns the text with its field, its source and the window's about, or nothing
 * once the text is no longer unsaved; changed and sync pass on to every keeper. offer matches each
 * left-behind text to a kept entry by field, asks the user, restores on Yes, and then forgets that
 * old file whether or not it was put back.
 */
#include "windowRecovery.h"

#include <QPlainTextEdit>
#include <QSet>

namespace {
const QString kField = QStringLiteral("field");
const QString kSource = QStringLiteral("source");
}

struct WindowRecovery::Kept {
    Text text;
    TextKeeper* keeper = nullptr;
};

WindowRecovery::WindowRecovery(QObject* parent, const QString& kind, About about)
    : QObject(parent), kind_(kind), about_(std::move(about))
{
}

WindowRecovery::~WindowRecovery() = default;

void WindowRecovery::keep(const Text& t)
{
    auto k = std::make_shared<Kept>();
    k->text = t;
    // The lambda holds a copy of t and reads about_ through this, so the text's functions are
    // called each time the keeper asks, not once here.
    k->keeper = new TextKeeper(this, kind_, [this, t]() -> std::optional<KeptText> {
        if (!t.unsaved())
            return std::nullopt;
        KeptText kept;
        kept.about = about_();
        // field and source are inserted after about_() has run, so they replace any entries of the
        // same names that about_ returns.
        kept.about.insert(kField, t.field);
        if (t.source)
            kept.about.insert(kSource, t.source());
        kept.text = t.text();
        return kept;
    });
    kept_ << k;
}

void WindowRecovery::keep(QPlainTextEdit* edit, const QString& label)
{
    // restore marks the document modified, so a recovered text counts as unsaved and is kept again
    // by this run.
    keep(Text{edit->objectName(), label, [edit] { return edit->document()->isModified(); },
              [edit] { return edit->toPlainText(); },
              [edit](const QString& s, const QString&) {
                  edit->setPlainText(s);
                  edit->document()->setModified(true);
              }});
    // This is the entry that keep just appended; its keeper receives the editor's signals.
    TextKeeper* keeper = kept_.last()->keeper;
    connect(edit, &QPlainTextEdit::textChanged, keeper, &TextKeeper::changed);
    connect(edit->document(), &QTextDocument::modificationChanged, keeper, [keeper](bool modified) {
        if (!modified)
            keeper->sync();
    });
}

void WindowRecovery::changed()
{
    for (const auto& k : kept_)
        k->keeper->changed();
}

void WindowRecovery::sync()
{
    for (const auto& k : kept_)
        k->keeper->sync();
}

int WindowRecovery::offerOnce()
{
    // The flag is set before offer runs, so every later call returns 0 even when the first offer
    // restored nothing.
    if (offered_)
        return 0;
    offered_ = true;
    return offer();
}

int WindowRecovery::offer()
{
    int restored = 0;
    // Once a field has been restored, a second left-behind text for the same field matches no
    // entry, so it is never asked about and its file is not forgotten.
    QSet<QString> done;
    for (const KeptText& t : recovery::leftBehind(kind_, about_())) {
        const QString field = t.about.value(kField);
        for (const auto& k : kept_) {
            if (k->text.field != field || done.contains(field))
                continue;
            const QString source = t.about.value(kSource);
            // Example: the label "the page \"Header\"" with source "a.xml" is asked as "the page
            // \"Header\" (a.xml)"; with an empty source the label is used alone.
            if (recovery::ask(t, source.isEmpty() ? k->text.label : k->text.label + QStringLiteral(" (") + source + QLatin1Char(')'))) {
                k->text.restore(t.text, source);
                k->keeper->sync(); // kept by this run before the old file goes
                done.insert(field);
                ++restored;
            }
            // Only the first kept entry with the matching field is used; after a Yes or a No the
            // left-behind file is forgotten.
            recovery::forget(t);
            break;
        }
    }
    return restored;
}
