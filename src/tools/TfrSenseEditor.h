#pragma once
// The sense editor: the senses of one entry editor's entry as coloured cards (senses.h), to add,
// remove, drag, regroup by colour and prepare translations, then written back into the same
// editor window.
// The window exists from start-up to the end of the program and is shown on demand.
#include "senses.h"

#include <QList>
#include <QPointer>
#include <QWidget>

class QLineEdit;
class QListWidget;
class QPushButton;
class QScrollArea;
class SenseCardPanel;
class TfrEditor;
class TfrSenseEditor;
extern TfrSenseEditor* frSenseEditor;

class TfrSenseEditor : public QWidget {
    Q_OBJECT
public:
    explicit TfrSenseEditor(QWidget* parent = nullptr);
    ~TfrSenseEditor() override;

    // Replaces the cards by the senses of the editor window captioned editorCaption (or the one
    // of the last load when blank); s is not used: the editor's whole text is read. Cards with
    // changes not returned yet go only when the user agrees.
    void loadSenses(const QString& s, const QString& editorCaption);
    // Writes the cards back into the editor window and the entry they came from, changing only
    // what the cards changed. Refused, with a message, when that editor shows another entry or
    // other senses now, or when writing would lose what the cards do not show.
    void returnSenses();
    // The cards differ from the senses they were read from.
    bool cardsEdited() const;
    void createItem(const QString& text, const QString& lang, const QString& hint, const QColor& colour, int left, CardKind kind);
    // A card for c, remembering the item it came from.
    void createItem(const SenseCard& c);
    void insertCitQuote();
    void addTranslationsFor();
    void autoTranslate();
    // The cards in their order on screen.
    const QList<SenseCardPanel*>& cards() const { return cards_; }
    QString lastEditorCaption() const { return lastEditorCaption_; }
    // Removes the card numbered rn.
    void removeCard(int rn);
    // A double-click at pos (card coordinates) on card i: the colour of the card above or below,
    // or a random palette colour on the symbol strip.
    void recolour(SenseCardPanel* card, const QPoint& pos);
    // Orders the cards by their top and stacks them under each other.
    void restack();

    QLineEdit* edLangPoss = nullptr;
    QLineEdit* edComboBoxLangs = nullptr;
    QLineEdit* edAddTranslationLang = nullptr;
    QListWidget* lbItemSelector = nullptr;
    QWidget* pnButtons = nullptr;

protected:
    bool eventFilter(QObject* o, QEvent* e) override;

private:
    void clearCards();
    void dealWithSenses(const QString& s);
    // Makes the cards of the senses span of ed's entry and remembers where they came from.
    void takeSensesOf(TfrEditor* ed);
    QList<SenseCard> items() const;
    TfrEditor* targetEditor() const;
    void showItemSelector(QLineEdit* field);
    bool cardKey(QObject* field, class QKeyEvent* e);
    int scaled(int v) const;

    QScrollArea* scroll_ = nullptr;
    QWidget* board_ = nullptr;
    QList<SenseCardPanel*> cards_;
    QString lastEditorCaption_;
    // Where the cards came from: the editor window, its entry and the senses as they were read.
    QPointer<TfrEditor> source_;
    QString sourceId_;
    QString loadedSpan_;
    QList<SenseCard> loaded_;
    QStringList slLangPoss_;
    QLineEdit* edMemory_ = nullptr;
    int nextRn_ = 0;
};
