/*
 * Shows the senses of one entry as cards on a scrollable board and writes edited cards back into
 * the editor they came from. takeSensesOf reads the senses span of the target editor, turns it
 * into cards and keeps a snapshot in source_, sourceId_, loadedSpan_ and loaded_. returnSenses
 * checks the editor, its entry id and its senses span against that snapshot before it writes
 * anything. Key presses and clicks in card fields reach cardKey and the item selector through
 * eventFilter. The target editor is looked up each time by the caption last given to loadSenses.
 */
#include "TfrSenseEditor.h"

#include "TfrEditor.h"
#include "TfrQuickQuery.h"
#include "actions/actionDispatcher.h"
#include "apputil.h"
#include "editorCommands.h"
#include "namedwidget.h"
#include "protocol.h"
#include "senseCardPanel.h"
#include "senseReturn.h"
#include "toolWindows.h"
#include "uiseam.h"
#include "winutil.h"
#include "xmlTextEdit.h"
#include "xmlformat.h"

#include <QApplication>
#include <QComboBox>
#include <QFormLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRandomGenerator>
#include <QScrollArea>
#include <QScrollBar>
#include <QTabWidget>
#include <QVBoxLayout>
#include <algorithm>

TfrSenseEditor* frSenseEditor = nullptr;

TfrSenseEditor::TfrSenseEditor(QWidget* parent) : QWidget(parent, Qt::Window)
{
    setObjectName(QStringLiteral("frSenseEditor"));
    setWindowTitle(QStringLiteral("Sense Editor"));
    // Only the first instance becomes the global; the destructor clears the global only when it
    // still points here.
    if (!frSenseEditor)
        frSenseEditor = this;
    installToolWindows();

    scroll_ = named<QScrollArea>(QStringLiteral("sbCards"));
    board_ = new QWidget;
    board_->setObjectName(QStringLiteral("board"));
    scroll_->setWidget(board_);
    // The board keeps its own size, which createItem grows and clearCards shrinks, so the scroll
    // bars follow where the cards stand.
    scroll_->setWidgetResizable(false);

    pnButtons = named<QWidget>(QStringLiteral("pnButtons"));
    pnButtons->setAutoFillBackground(true);
    pnButtons->setFixedWidth(250);
    auto* col = new QVBoxLayout(pnButtons);
    // Makes a named button, connects its click to fn in this window's context and adds it to the
    // button column.
    auto button = [this, col](const QString& name, const QString& text, auto fn) {
        auto* b = named<QPushButton>(name, text);
        connect(b, &QPushButton::clicked, this, fn);
        col->addWidget(b);
    };
    // The new card's text is the current card count, so with two cards the next one reads "2";
    // left -1 is passed on to cardLeft.
    auto added = [this](CardKind kind) {
        createItem(QString::number(cards_.size()), QString(), QString(), QColor(0xFF, 0, 0), -1, kind);
    };
    button(QStringLiteral("btAddCit"), QStringLiteral("Add cit/quote (Ctrl + Insert)"), &TfrSenseEditor::insertCitQuote);
    button(QStringLiteral("btAddArgs"), QStringLiteral("Add argument(s)"), &TfrSenseEditor::insertCitQuote);
    button(QStringLiteral("btAddDomain"), QStringLiteral("Add domain label"), [added] { added(CardKind::Domain); });
    button(QStringLiteral("btAddDef"), QStringLiteral("Add definition"), [added] { added(CardKind::Definition); });
    button(QStringLiteral("btReturn"), QStringLiteral("Return (F5)"), &TfrSenseEditor::returnSenses);
    auto* f = new QFormLayout;
    edLangPoss = named<QLineEdit>(QStringLiteral("edLangPoss"));
    edLangPoss->setToolTip(QStringLiteral("language=left, …: where the cards of a language stand"));
    edComboBoxLangs = named<QLineEdit>(QStringLiteral("edComboBoxLangs"), QStringLiteral("en,de,fa"));
    edAddTranslationLang = named<QLineEdit>(QStringLiteral("edAddTranslationLang"), QStringLiteral("en"));
    f->addRow(QStringLiteral("Lang. pos. "), edLangPoss);
    f->addRow(QStringLiteral("CB Lang.s "), edComboBoxLangs);
    f->addRow(QStringLiteral("Add lang."), edAddTranslationLang);
    col->addSpacing(8);
    col->addLayout(f);
    button(QStringLiteral("btAddTranslations"), QStringLiteral("Add translations for"), &TfrSenseEditor::addTranslationsFor);
    button(QStringLiteral("btAutoTranslate"), QStringLiteral("Auto-translate"), &TfrSenseEditor::autoTranslate);
    lbItemSelector = named<QListWidget>(QStringLiteral("lbItemSelector"));
    lbItemSelector->hide();
    col->addWidget(lbItemSelector, 1);
    col->addStretch();
    connect(lbItemSelector, &QListWidget::itemDoubleClicked, this, [this](QListWidgetItem* i) {
        if (edMemory_)
            edMemory_->setText(i->text());
        lbItemSelector->hide();
    });

    auto* h = new QHBoxLayout(this);
    h->setContentsMargins(2, 2, 2, 2);
    h->addWidget(scroll_, 1);
    h->addWidget(pnButtons);

    // The three fields are restored first, so the split at the end of the constructor uses the
    // restored language positions.
    for (QWidget* w : {edLangPoss, edComboBoxLangs, edAddTranslationLang})
        getRegKey(w);
    loadFormDim(this, 220, 60, 1120, 720);
    // slLangPoss_ is split here from the restored text; createItem uses this list, not the field's
    // current text.
    slLangPoss_ = edLangPoss->text().split(QLatin1Char(','), Qt::SkipEmptyParts);
}

TfrSenseEditor::~TfrSenseEditor()
{
    // Saves the window geometry and the three fields for the next start.
    saveFormDim(this);
    for (QWidget* w : {edLangPoss, edComboBoxLangs, edAddTranslationLang})
        setRegKey(w);
    if (frSenseEditor == this)
        frSenseEditor = nullptr;
}

// Converts a size at 96 dpi to the screen's dpi, rounded: at 144 dpi, 48 gives 48 * 1.5 + 0.5 =
// 72.5, so 72.
int TfrSenseEditor::scaled(int v) const { return int(v * logicalDpiX() / 96.0 + 0.5); }

// Looked up on each call, so returnSenses must cope with a null result when that editor has gone.
TfrEditor* TfrSenseEditor::targetEditor() const { return editorFromCaption(lastEditorCaption_); }

// ---------------------------------------------------------------------------------------------
// Cards

void TfrSenseEditor::createItem(const QString& text, const QString& lang, const QString& hint, const QColor& colour, int left,
                                CardKind kind)
{
    createItem(SenseCard{kind, text, lang, hint, colour, left});
}

void TfrSenseEditor::createItem(const SenseCard& c)
{
    // n is the new card's index and sets its top at n * scaled(48) - 2: at 96 dpi the third card
    // stands at y = 94.
    const int n = int(cards_.size());
    const CardKind kind = c.kind;
    const QString& lang = c.lang;
    const int left = c.left;
    QStringList langs;
    // Split without SkipEmptyParts, so an empty entry between commas stays in the list as an empty
    // language.
    for (const QString& l : edComboBoxLangs->text().split(QLatin1Char(',')))
        langs << l.trimmed();
    // nextRn_ grows with each card and is not reset by clearCards, so a card's rn still identifies
    // it for removeCard after others are gone.
    auto* card = new SenseCardPanel(c, nextRn_++, langs, logicalDpiX() / 96.0, board_);
    // The language counts for placement only for kinds that hasLanguage accepts; others are placed
    // as if they had none.
    card->move(cardLeft(left, n, hasLanguage(kind) ? lang : QString(), slLangPoss_), n * scaled(48) - 2);
    // Routes key presses and clicks in the card's fields to eventFilter; a card may lack some of
    // these fields.
    for (QWidget* w : {static_cast<QWidget*>(card->edCit), static_cast<QWidget*>(card->edHint), static_cast<QWidget*>(card->cbLang)})
        if (w)
            w->installEventFilter(this);
    connect(card, &SenseCardPanel::closeClicked, this, &TfrSenseEditor::removeCard);
    connect(card, &SenseCardPanel::dragEnded, this, &TfrSenseEditor::restack);
    connect(card, &SenseCardPanel::doubleClicked, this, [this](SenseCardPanel* p) { recolour(p, p->pressedAt()); });
    card->show();
    cards_.append(card);
    // The board never narrows here; its height follows the newest card's bottom plus 20.
    board_->resize(std::max(board_->width(), card->geometry().right() + 20), card->geometry().bottom() + 20);
    card->edCit->setFocus();
    card->edCit->setCursorPosition(0);
}

void TfrSenseEditor::clearCards()
{
    // A key in a card may have started this (F5 returns and makes the cards anew): the cards go
    // once that event is over.
    for (SenseCardPanel* c : cards_) {
        c->hide();
        c->deleteLater();
    }
    cards_.clear();
    // Shrinks the board back to the viewport width and a small height so the scroll bars reset.
    board_->resize(scroll_->viewport()->width(), 10);
}

void TfrSenseEditor::removeCard(int rn)
{
    const auto it = std::find_if(cards_.begin(), cards_.end(), [rn](SenseCardPanel* c) { return c->rn() == rn; });
    if (it == cards_.end())
        return;
    // The click came from the card itself: it goes once that event is over.
    (*it)->hide();
    (*it)->deleteLater();
    cards_.erase(it);
}

void TfrSenseEditor::insertCitQuote()
{
    const SenseCardPanel* last = cards_.isEmpty() ? nullptr : cards_.last();
    // No cards gives an empty language, a last card without a language box gives "-", otherwise
    // its chosen language.
    const QString lang = !last ? QString() : last->cbLang ? last->cbLang->currentText() : QStringLiteral("-");
    // The new card also takes the last card's colour, or senseColour(0) when the board is empty.
    createItem(QStringLiteral("-"), lang, QString(), last ? last->colour() : senseColour(0), -1, CardKind::Translation);
}

void TfrSenseEditor::restack()
{
    const int offset = scroll_->verticalScrollBar()->value() + 5;
    // Orders the list by the cards' current heights; cards at the same height keep their old
    // order.
    std::stable_sort(cards_.begin(), cards_.end(),
                     [offset](SenseCardPanel* a, SenseCardPanel* b) { return a->y() + offset < b->y() + offset; });
    // Repacks the column: the first card keeps its place and each later card goes 2 px below the
    // one before, keeping its own x.
    for (int i = 1; i < cards_.size(); ++i)
        cards_.at(i)->move(cards_.at(i)->x(), cards_.at(i - 1)->y() + cards_.at(i - 1)->height() + 2);
}

void TfrSenseEditor::recolour(SenseCardPanel* card, const QPoint& pos)
{
    const int i = int(cards_.indexOf(card));
    // The first card, or a card not in the list, is never recoloured since it has no card above
    // it.
    if (i <= 0)
        return;
    // Where the double-click fell picks the colour: the left 20 px pick one of 8 at random, the
    // upper half copies the card above, the lower half the card below if any; for a 40 px card, a
    // click at (50, 10) copies the card above.
    if (pos.x() <= 20)
        card->setColour(senseColour(QRandomGenerator::global()->bounded(8)));
    else if (pos.y() < card->height() / 2)
        card->setColour(cards_.at(i - 1)->colour());
    else if (i + 1 < cards_.size())
        card->setColour(cards_.at(i + 1)->colour());
}

QList<SenseCard> TfrSenseEditor::items() const
{
    QList<SenseCard> l;
    for (const SenseCardPanel* c : cards_)
        l << c->card();
    return l;
}

// ---------------------------------------------------------------------------------------------
// Loading and returning

void TfrSenseEditor::dealWithSenses(const QString& s)
{
    for (const SenseCard& c : cardsFromSenses(s))
        createItem(c);
}

namespace {
QString entryIdOf(const TfrEditor* ed) { return ed->sbID->text().trimmed(); }
} // namespace

// True when the cards differ from the snapshot taken when they were loaded.
bool TfrSenseEditor::cardsEdited() const { return cardsChanged(loaded_, items()); }

void TfrSenseEditor::takeSensesOf(TfrEditor* ed)
{
    clearCards();
    source_ = ed;
    sourceId_ = entryIdOf(ed);
    loadedSpan_ = sensesSpan(ed->getActText());
    dealWithSenses(loadedSpan_);
    // The snapshot is taken from the cards just made, so cardsEdited is false right after loading.
    loaded_ = items();
}

void TfrSenseEditor::loadSenses(const QString&, const QString& editorCaption)
{
    // Declining the question leaves cards, snapshot and caption as they were.
    if (cardsEdited()
        && !ui::seam().question(QStringLiteral("The sense cards of %1 hold changes that were not returned to the entry. Discard them?")
                                    .arg(sourceId_)))
        return;
    clearCards();
    loaded_.clear();
    loadedSpan_.clear();
    source_ = nullptr;
    // A blank caption keeps the last one, so the senses are loaded again from the same editor.
    if (!editorCaption.trimmed().isEmpty())
        lastEditorCaption_ = editorCaption;
    if (TfrEditor* ed = targetEditor())
        takeSensesOf(ed);
}

void TfrSenseEditor::returnSenses()
{
    TfrEditor* ed = targetEditor();
    if (!ed)
        return;
    // Compares against the editor object the cards came from, so a new editor under the same
    // caption is refused.
    if (ed != source_) {
        ui::seam().message(QStringLiteral("The editor window the senses came from is closed: nothing was returned."));
        return;
    }
    const QString now = ed->getActText();
    if (entryIdOf(ed) != sourceId_) {
        ui::seam().message(QStringLiteral("The cards hold the senses of %1, but the editor shows %2 now: nothing was returned. "
                                          "Open %1 in that editor again to return them.")
                               .arg(sourceId_, entryIdOf(ed)));
        return;
    }
    // Refuses when the entry's senses differ from the span the cards were made from, so edits made
    // in the editor are not lost.
    if (sensesSpan(now) != loadedSpan_) {
        ui::seam().message(QStringLiteral("The senses of %1 were changed in the editor after the cards were made: returning "
                                          "the cards would overwrite those changes, so nothing was returned.")
                               .arg(sourceId_));
        return;
    }
    const ReturnedSenses back = returnCards(loadedSpan_, items());
    if (!back.refusal.isEmpty()) {
        ui::seam().message(back.refusal + QStringLiteral(" Nothing was returned."));
        return;
    }
    const QString text = replaceSenses(now, back.senses);
    // An empty result stops silently, with the window still shown.
    if (text.isEmpty())
        return;
    hide();
    // The entry is rewritten only when returnCards reports a change; either way the window hides
    // and the editor is shown.
    if (back.changed) {
        ed->setActText(formatXMLText(text));
        ed->commands()->entryRewritten();
        // The cards now stand for the senses as they are in the entry.
        takeSensesOf(ed);
    }
    showWindow(ed);
    // Focuses the XML view only for editors of type 0.
    if (ed->editorType() == 0)
        ed->smXML->setFocus();
}

void TfrSenseEditor::addTranslationsFor()
{
    // The board is rebuilt from the new list, so every card gets a fresh rn and a fresh position.
    const QList<SenseCard> cards = withTranslationsFor(items(), edAddTranslationLang->text().trimmed());
    clearCards();
    for (const SenseCard& c : cards)
        createItem(c);
}

void TfrSenseEditor::autoTranslate()
{
    const QString before = pnButtons->styleSheet();
    // The button panel stays red while the cards are translated and gets its old style sheet back
    // afterwards.
    pnButtons->setStyleSheet(QStringLiteral("#pnButtons { background: #FF0000; }"));
    pm_();
    auto lookup = [](const QString& w) {
        // Queries the quick query window's dictionary; without that window each lookup gives an
        // empty string.
        return frQuickQuery ? frQuickQuery->doDictQuery(w, QStringLiteral("#"), 2, 1, 3) : QString();
    };
    for (SenseCardPanel* c : cards_)
        c->edCit->setText(autoTranslated(c->edCit->text(), lookup));
    pnButtons->setStyleSheet(before);
}

// ---------------------------------------------------------------------------------------------
// Item selector and keys

void TfrSenseEditor::showItemSelector(QLineEdit* field)
{
    // edMemory_ is the field that a double-clicked selector line is written into.
    edMemory_ = field;
    lbItemSelector->clear();
    lbItemSelector->addItems(itemSelectorLines(field->text()));
    lbItemSelector->show();
}

bool TfrSenseEditor::cardKey(QObject* field, QKeyEvent* e)
{
    prot().addLogString(QStringLiteral("okd"), false);
    if (TfrEditor* ed = targetEditor()) {
        // Runs the target editor's key bindings for this key; only the window switches are acted
        // on here, e.g. goToEditor3 opens editor 3.
        const auto calls = getFunctions(createKeyString(e), ed->commands()->dispatcher().keyLines());
        for (const QString& call : calls ? calls->strings() : QStringList()) {
            const Action a = getAction_(call).action;
            if (a >= Action::goToEditor1 && a <= Action::goToEditor6)
                showEditor(int(a) - int(Action::goToEditor1) + 1, qobject_cast<QLineEdit*>(field));
            else if (a == Action::goToQuickQuery)
                showWindow(frQuickQuery);
            else if (a == Action::goToTextEditor)
                for (QWidget* w : QApplication::topLevelWidgets())
                    if (w->objectName() == QLatin1String("frText"))
                        showWindow(w);
        }
    }
    // Ctrl counts only when it is the sole modifier, so Ctrl+Shift+Insert adds no card.
    const bool ctrl = e->modifiers() == Qt::ControlModifier;
    if (ctrl && e->key() == Qt::Key_Insert) {
        insertCitQuote();
    } else if (e->key() == Qt::Key_F3) {
        if (auto* le = qobject_cast<QLineEdit*>(field)) {
            showItemSelector(le);
            lbItemSelector->setFocus();
        }
    } else if (e->key() == Qt::Key_F5) {
        returnSenses();
        // Only F5 is consumed; the other keys still reach the card field after being handled here.
        return true;
    } else if (e->key() == Qt::Key_F6 && cards_.size() >= 2) {
        // F6 gives the last card the colour of the card before it.
        cards_.last()->setColour(cards_.at(cards_.size() - 2)->colour());
    }
    return false;
}

bool TfrSenseEditor::eventFilter(QObject* o, QEvent* e)
{
    if (e->type() == QEvent::KeyPress)
        return cardKey(o, static_cast<QKeyEvent*>(e));
    if (e->type() == QEvent::MouseButtonPress) {
        auto* le = qobject_cast<QLineEdit*>(o);
        // A click in a citation field opens the selector when its text starts with '[', hides it
        // when the text is not blank, and leaves it alone otherwise.
        if (le && le->objectName() == QLatin1String("edCit")) {
            if (le->text().startsWith(QLatin1Char('[')))
                showItemSelector(le);
            else if (!le->text().trimmed().isEmpty())
                lbItemSelector->hide();
        }
    }
    return QWidget::eventFilter(o, e);
}
