/*
 * Routes editor actions for one window. A key press is looked up in the key lines, and each
 * resulting call passes the entry gate in dealWithActions before run's switch handles it. run
 * either calls the host, rewrites the entry text through text helpers, or puts a result on the
 * clipboard. While a macro runs, macroText_ points at a local copy of the entry, so current() and
 * rewrite() in run read and write that copy, and flushMacroText hands it to the editor.
 * clipboardTemp_ is passed to extractTextBetween; execMacro clears it first and copies it to the
 * clipboard afterwards when it is not blank.
 */
#include "actionDispatcher.h"

#include "apputil.h"
#include "bookCitation.h"
#include "strlist.h"

#include "editorTools.h"
#include "strutil.h"
#include "entryTextActions.h"
#include "fileutil.h"
#include "identifiers.h"
#include "keyLines.h"
#include "localFile.h"
#include "persianLists.h"
#include "profile.h"
#include "scriptConversion.h"
#include "templates.h"
#include "transformStyle.h"
#include "uiseam.h"
#include "xmlformat.h"
#include "xmlnav.h"
#include "xmltext.h"

#include <QFile>
#include <QFileInfo>

// dealWithActions lets the actions in this list skip the keyInputIsAllowed gate. An action that
// changes the entry text must not be added here, or it would run on an entry the gate holds
// closed.
bool leavesEntryAlone(Action a)
{
    switch (a) {
    case Action::nextEntry:
    case Action::prevEntry:
    case Action::newEntry:
    case Action::browseEntry:
    case Action::transformActEntry2Clipboard:
    case Action::checkWellformedness:
    case Action::createDateTime:
    case Action::createExamplePointer:
    case Action::showTextTemplates:
    case Action::selectElement:
    case Action::selectText:
    case Action::copySel2Disambiguator:
    case Action::doSpecialAction:
    case Action::idToCB:
    case Action::getXPath:
    case Action::xPath2cp:
    case Action::copyActLineToCB:
    case Action::convertDMG2Arabic:
    case Action::convertPers2DMG:
    case Action::convertPersian2DMG:
    case Action::convertArabic2DMG:
    case Action::transDictLookUp:
    case Action::createLemmaListItem:
    case Action::navigToBook:
    case Action::navigWithID2Editor:
    case Action::navigateLocFile:
    case Action::goToQuery:
    case Action::switchToNoTagsTabsheet:
    case Action::goToQuickQuery:
    case Action::goToEditor1:
    case Action::goToEditor2:
    case Action::goToEditor3:
    case Action::goToEditor4:
    case Action::goToEditor5:
    case Action::goToEditor6:
    case Action::goToTextEditor:
    case Action::goToTokenEditor:
    case Action::goToSenseEditor:
    case Action::showRecorder:
    case Action::playSound:
    case Action::playSoundFromLine:
    case Action::switchGraphicEditor2:
    case Action::goToNextEditor:
    case Action::goToTransQuery:
    case Action::toggleKeepData:
    case Action::target2cb:
        return true;
    default:
        return false;
    }
}

void ActionDispatcher::setKeyLines(const QString& lines)
{
    // Removing every '\r' before splitting makes CRLF and LF key lists give the same lines. An
    // empty string gives one empty line.
    keyLines_ = QString(lines).remove(QLatin1Char('\r')).split(QLatin1Char('\n'));
}

int ActionDispatcher::genericKeydown(KeySource source, int qtKey, Qt::KeyboardModifiers modifiers)
{
    // When no key line matches the key string, calls holds nothing and the press runs no action,
    // returning 0.
    const auto calls = getFunctions(createKeyString(qtKey, modifiers), keyLines_);
    if (!calls)
        return 0;
    int ran = 0;
    for (const QString& call : calls->strings()) {
        const ActionCall c = getAction_(call);
        // Unknown calls and calls that are not key actions are logged and skipped; the remaining
        // calls of the line still run.
        if (c.action == Action::None || !isKeyAction(c.action)) {
            host_.log(QStringLiteral("funcCnt = 0 "));
            continue;
        }
        // The transcriber line never starts the entry preview.
        if (source == KeySource::Transcriber && c.action == Action::browseEntry)
            continue;
        // Only calls that dealWithActions reports as run are counted. For example, three calls
        // where one is stopped by the gate return 2.
        if (dealWithActions(source, modifiers, c.args, c.action))
            ++ran;
    }
    return ran;
}

bool ActionDispatcher::dealWithActions(KeySource source, Qt::KeyboardModifiers modifiers, const QString& args, Action action)
{
    // Actions that isInertName reports never run, whatever their source.
    if (action == Action::None || isInertName(action))
        return false;
    // Saving while an older version is shown is allowed past the gate, because that save is how
    // the version gets restored.
    const bool restoring = action == Action::saveEntry && host_.showsVersion();
    // For example, replaceStringInEntry on a read-only entry stops here, while nextEntry passes
    // because it is listed in leavesEntryAlone.
    if (!leavesEntryAlone(action) && !restoring && !host_.keyInputIsAllowed())
        return false;
    // The log line reads, for example, "Action: deleteElement(note)"; without arguments the
    // parentheses are left off.
    host_.log(QStringLiteral("Action: ") + actionName(action) + (args.isEmpty() ? QString() : QLatin1Char('(') + args + QLatin1Char(')')));
    return run(source, modifiers, args, action);
}

namespace {

// The entry transformed with a style file, laid out; empty (and said why) when that did not work.
QString transformedWith(ActionHost& h, const QString& entry, const QString& fn)
{
    // An unreadable style file returns an empty string with no message, so callers do nothing.
    QFile f(fn);
    if (!f.open(QIODevice::ReadOnly))
        return QString();
    const QString style = QString::fromUtf8(f.readAll());
    // The style is shown on the Transform Style page before transforming, so it appears even when
    // the transform fails.
    h.showTransformStyle(fn, style);
    const StyleResult r = transformEntryWithStyle(entry, style);
    // On failure the error is shown and r.text is returned as it is; callers only use the result
    // when it is not empty.
    if (!r.ok())
        ui::seam().message(r.error);
    return r.text;
}

// missing is the message shown when no style name was given.
QString transformed(ActionHost& h, const QString& entry, const QString& args, const char* missing)
{
    if (args.trimmed().isEmpty()) {
        ui::seam().message(QLatin1String(missing));
        return QString();
    }
    // styleFilePath turns the argument into the path checked below.
    const QString fn = styleFilePath(args);
    if (!QFileInfo(fn).isFile()) {
        // The full path on the clipboard shows where the style was looked for.
        ui::seam().message(args.trimmed() + QStringLiteral(" not found"));
        ui::seam().setClipboardText(fn);
        return QString();
    }
    return transformedWith(h, entry, fn);
}

// Sources whose key press came from a one-line field rather than the XML editor.
bool isLineField(KeySource s) { return s == KeySource::QueryField || s == KeySource::Transcriber; }

} // namespace

// Returns true when the action was handled; false only where a tool or window was missing, a local
// file was not found, or besideAction says so.
bool ActionDispatcher::run(KeySource source, Qt::KeyboardModifiers modifiers, const QString& args, Action action)
{
    ActionHost& h = host_;
    const bool shift = modifiers & Qt::ShiftModifier;
    // Inside a macro the steps read and write the macro's copy of the entry.
    auto current = [&] { return macroText_ ? *macroText_ : h.entryText(); };
    auto rewrite = [&](const QString& t) {
        if (macroText_) {
            *macroText_ = t;
            return;
        }
        // Equal text is not set again, so a step that changes nothing does not mark the entry
        // unsaved or rebuild the form page.
        if (t != h.entryText()) {
            h.setEntryText(t);
            h.entryRewritten();
        }
    };
    switch (action) {
    case Action::browseEntry:
        // The macro copy is written to the editor first, so the preview shows the steps run so
        // far.
        flushMacroText();
        h.browseEntry();
        break;
    case Action::formatEntry:
        // Inside a macro the copy is formatted here, because h.formatEntry would work on the
        // editor's text.
        if (macroText_)
            rewrite(formatXMLText(*macroText_).trimmed());
        else
            h.formatEntry();
        break;
    case Action::transformActEntry2Editor: {
        const QString t = transformed(h, current(), args, "Missing argument in transformActEntry2Editor");
        if (!t.isEmpty())
            rewrite(t);
        break;
    }
    case Action::transformActEntry2Clipboard: {
        const QString t = transformed(h, current(), args, "Missing argument in transformActEntry2Clipboard");
        if (!t.isEmpty())
            ui::seam().setClipboardText(t);
        break;
    }
    case Action::applyStyle: {
        // The argument is used as the style path when it names an existing file; otherwise the
        // Transform Style page's file is used.
        const QString fn = QFileInfo(args.trimmed()).isFile() ? args.trimmed() : h.transformStyleFile();
        if (!QFileInfo(fn).isFile()) {
            // With no file named anywhere, the message says "The transform style not found".
            ui::seam().message((fn.isEmpty() ? QStringLiteral("The transform style") : fn) + QStringLiteral(" not found"));
            break;
        }
        const QString t = transformedWith(h, current(), fn);
        if (!t.isEmpty())
            rewrite(t);
        break;
    }
    case Action::replaceStringInEntry:
        rewrite(replaceStringInEntry(current(), args));
        break;
    case Action::replaceStringInLine:
    case Action::replaceElementInLine: {
        // These two actions change the editor's caret line directly, not the macro copy.
        const int l = h.caretLine();
        const QString line = h.lineText(l);
        const QString t = action == Action::replaceStringInLine ? replaceStringInLine(line, args) : replaceElement(line, args);
        if (t != line)
            h.setLineText(l, t);
        break;
    }
    case Action::replaceElementInEntry:
        rewrite(replaceElement(current(), args));
        break;
    case Action::deleteLineWith:
        rewrite(deleteLineWith(current(), args));
        break;
    case Action::deleteElement:
        rewrite(delElement(current(), args.trimmed()));
        break;
    case Action::unfoldEmptyTags:
        rewrite(unfoldEmptyTags(current(), args));
        break;
    case Action::extractTextBetween:
        // clipboardTemp_ is handed to extractTextBetween; after a macro, execMacro puts what it
        // holds on the clipboard.
        rewrite(extractTextBetween(current(), args, clipboardTemp_));
        break;
    case Action::execMacro:
        execMacro(args);
        break;
    case Action::saveEntry:
        h.saveEntry();
        break;
    case Action::nextEntry:
        h.nextEntry(shift);
        break;
    case Action::prevEntry:
        h.prevEntry(shift);
        break;
    case Action::newEntry:
        h.newEntry();
        break;
    case Action::deleteCurrRecord:
        h.deleteCurrRecord();
        break;
    case Action::validateEntry:
        h.validateEntry();
        break;
    case Action::checkWellformedness:
        // Checks the editor's text, not a macro copy.
        ui::seam().message(wf__(h.entryText()) ? QStringLiteral("Wellformed") : QStringLiteral("Not wellformed"));
        break;
    case Action::toggleReleased:
        // "released" becomes "(no status)"; any other status, including an empty one, becomes
        // "released".
        h.setStatus(h.status() == QStringLiteral("released") ? QStringLiteral("(no status)") : QStringLiteral("released"));
        break;
    case Action::createID:
        createID();
        break;
    case Action::increaseID: {
        // increaseID and createElementIDs read the editor's text, and an empty result leaves the
        // entry as it is.
        const QString t = increaseID(h.entryText());
        if (!t.isEmpty())
            rewrite(t);
        break;
    }
    case Action::createElementIDs: {
        const QString t = createElementIDs(h.entryText(), args.trimmed());
        if (!t.isEmpty())
            rewrite(t);
        break;
    }
    case Action::createDateTime:
        // The stamp is for pasting wherever the user needs it.
        ui::seam().setClipboardText(createDateTime());
        break;
    case Action::createExamplePointer: {
        const QString p = createExamplePtr_(h.entryText(), h.settings().tableName, h.pointerTemplate());
        if (!p.isEmpty())
            ui::seam().setClipboardText(p);
        break;
    }
    case Action::insertTemplateString:
        insertTemplateString();
        break;
    case Action::showTextTemplates:
        h.showTextTemplates();
        break;
    case Action::insertEndTag: {
        // The end tag found for the caret offset is inserted at the caret, or replaces the
        // selection.
        const QString tag = openEndTagBefore(h.entryText(), h.caretOffset());
        if (!tag.isEmpty())
            h.setSelText(tag);
        break;
    }
    case Action::selectElement: {
        int start = 0, length = 0;
        // An element is only selected while the XML editor has focus; selectText has no such
        // condition.
        if (h.xmlEditorHasFocus() && elementRangeAt(h.entryText(), h.caretOffset(), start, length))
            h.selectRange(start, length);
        break;
    }
    case Action::selectText: {
        int start = 0, length = 0;
        if (textRangeAt(h.entryText(), h.caretOffset(), start, length))
            h.selectRange(start, length);
        break;
    }
    case Action::deleteActLine: {
        QString t = h.entryText();
        QStringList l = t.split(QLatin1Char('\n'));
        const int i = h.caretLine();
        if (i >= 0 && i < l.size()) {
            l.removeAt(i);
            rewrite(l.join(QLatin1Char('\n')));
        }
        break;
    }
    case Action::invertLinesIf:
        rewrite(invertLinesIf(h.entryText(), args));
        break;
    case Action::deleteNamespace:
        rewrite(deleteNamespace(h.entryText(), args));
        break;
    case Action::insertCBInNextEle: {
        // A key from a form field fills the next form field and never touches the entry text.
        if (source == KeySource::FormField) {
            h.insertInNextFormField(args, ui::seam().clipboardText());
            break;
        }
        QStringList l = h.entryText().split(QLatin1Char('\n'));
        // Trailing '\r' is removed so insertCBInNextLine sees bare lines, and the join puts CRLF
        // back when the entry contained any. For example, "x\r\ny" is rejoined with "\r\n".
        for (QString& s : l)
            if (s.endsWith(QLatin1Char('\r')))
                s.chop(1);
        if (insertCBInNextLine(l, h.caretLine(), args, ui::seam().clipboardText()))
            rewrite(l.join(h.entryText().contains(QStringLiteral("\r\n")) ? QStringLiteral("\r\n") : QStringLiteral("\n")));
        break;
    }
    case Action::copyFromTo: {
        bool ok = true;
        // When copyFromTo clears ok, only the message is shown and the entry is kept.
        const QString t = copyFromTo(h.entryText(), args, &ok);
        if (!ok)
            ui::seam().message(QStringLiteral("Not wellformed"));
        else
            rewrite(t);
        break;
    }
    case Action::copySenseFronEditor2Editor: {
        // Arguments such as "1,3" copy every sense element of editor 1 into editor 3. A missing
        // window, a non-number, or a target without "<sense" ends the action silently.
        const QStringList nm = args.split(QLatin1Char(','));
        QString from, to;
        if (nm.size() < 2 || !h.editorText(nm.at(0).trimmed().toInt(), from) || !h.editorText(nm.at(1).trimmed().toInt(), to))
            break;
        const int at = to.indexOf(QStringLiteral("<sense"));
        if (at < 0)
            break;
        QStringList senses;
        for (const XmlNode& n : sns(from, QStringLiteral("//*[local-name()='sense']")))
            senses << n.xml();
        if (!senses.isEmpty())
            h.setEditorText(nm.at(1).trimmed().toInt(), to.left(at) + senses.join(QStringLiteral("\r\n")) + QStringLiteral("\r\n") + to.mid(at));
        break;
    }
    case Action::splitSelectedCitQuote:
        if (!h.selectedText().isEmpty())
            h.setSelText(splitSelectedCitQuote(h.selectedText(), args));
        break;
    case Action::doSpecialAction:
        ui::seam().setClipboardText(doSpecialAction(h.selectedText()));
        break;
    case Action::p2Entry:
    case Action::p22Entry:
        if (h.selectedText().isEmpty())
            ui::seam().message(QStringLiteral("You did not select anything."));
        else
            h.setSelText(action == Action::p2Entry ? p2Entry(h.selectedText()) : p22Entry(h.selectedText()));
        break;
    case Action::exampleFromLine:
        if (!h.selectedText().isEmpty())
            h.setSelText(exampleFromLine(h.selectedText()));
        break;
    case Action::idToCB:
        ui::seam().setClipboardText(nt_(h.entryText(), QStringLiteral("//@xml:id"), 0));
        break;
    case Action::getXPath:
        ui::seam().setClipboardText(getXPath_(h.entryText(), h.caretColumn() + 1, h.caretLine()));
        break;
    case Action::xPath2cp: {
        const QString v = xPathValue(h.entryText(), args.trimmed());
        if (!v.isEmpty())
            ui::seam().setClipboardText(v);
        break;
    }
    case Action::copyActLineToCB:
        ui::seam().setClipboardText(lineWithoutTags(h.lineText(h.caretLine())));
        break;
    case Action::convertDMG2Pers:
    case Action::convertDMG2Arabic:
    case Action::convertPers2DMG:
    case Action::convertPersian2DMG:
    case Action::convertArabic2DMG:
        convert(source, action);
        break;
    case Action::navigWithID2Editor: {
        // The attribute defaults to "target". Every '#' is removed, so target="#e12" runs a query
        // for "e12" with prefix "ft_sid" in editor 2.
        const QString attr = args.trimmed().isEmpty() ? QStringLiteral("target") : args.trimmed();
        const QString id = attributeInLine(h.lineText(h.caretLine()), attr);
        if (id.trimmed().isEmpty())
            ui::seam().message(QStringLiteral("Could not extract id"));
        else if (!h.queryInEditor(2, QStringLiteral("ft_sid"), QString(id).remove(QLatin1Char('#'))))
            ui::seam().message(QStringLiteral("Could not find sec. editor"));
        break;
    }
    case Action::navigToBook: {
        const QStringList a = args.split(QLatin1Char(','));
        // Arguments "name,n": the first tells pageInLine what to look for in the caret line, the
        // second is passed to showPage as an integer, 0 when absent or not a number.
        const QString page = pageInLine(h.lineText(h.caretLine()), a.value(0).trimmed());
        if (bookViewerLink().showPage && !page.isEmpty())
            bookViewerLink().showPage(page, a.value(1).trimmed().toInt());
        break;
    }
    case Action::insertBiblOnLemmaFromImg: {
        const QString bibl = bookViewerLink().quote ? bookViewerLink().quote() : QString();
        // Without a quote function the text is empty and fails this check too.
        if (!bibl.contains(QStringLiteral("<bibl"))) {
            ui::seam().message(QStringLiteral("Could not retrieve data from image viewer"));
            break;
        }
        const QString text = biblOnLemma(h.entryText(), bibl);
        // The editor text is set directly, without rewrite or entryRewritten, even inside a macro.
        if (!text.isEmpty())
            h.setEntryText(text);
        break;
    }
    case Action::openTranscriber:
        h.openTranscriber();
        break;
    case Action::switchToNoTagsTabsheet:
        h.switchFormPage(source == KeySource::FormField);
        break;
    case Action::execLineTransformer:
        h.openLineTransformer();
        break;
    case Action::goToQuery:
        h.goToQuery();
        break;
    case Action::goToEditor1:
    case Action::goToEditor2:
    case Action::goToEditor3:
    case Action::goToEditor4:
    case Action::goToEditor5:
    case Action::goToEditor6:
        // The editor number is the action's offset from goToEditor1 plus one. A key from the query
        // field or the transcriber asks for the focus to go to that editor's query field.
        h.goToEditor(int(action) - int(Action::goToEditor1) + 1, isLineField(source));
        break;
    case Action::createLemmaListItem: {
        QList<persian::LemmaPair> pairs;
        persian::createLemmaListItems(pairs, h.entryText(), true);
        ui::seam().setClipboardText(persian::lemmaItemLines(persian::sortedLemmas(pairs, false)));
        break;
    }
    case Action::goToQuickQuery:
    case Action::transDictLookUp:
    case Action::insertTransDictData:
    case Action::goToSenseEditor:
    case Action::openSenseEditor:
    case Action::copySel2Disambiguator:
        // A missing tool or editor window is reported, and the action counts as not run.
        if (!toolAction(action)) {
            h.notAvailable(actionName(action));
            return false;
        }
        break;
    case Action::navigateLocFile: {
        const QString line = h.lineText(h.caretLine());
        // When localFileTarget gives no path, the status bar gets localDocumentPath of the line
        // instead, the target's message is shown, and nothing opens.
        const LocalFileTarget t = localFileTarget(line, h.localNavReplace(), h.localNavBy());
        h.showLocalPath(t.path.isEmpty() ? localDocumentPath(line) : t.path);
        if (t.path.isEmpty()) {
            ui::seam().message(t.message);
            return false;
        }
        h.showLocalFile(t.path);
        break;
    }
    case Action::recordSound:
    case Action::stopRecording:
    case Action::playSound:
    case Action::playSoundFromLine:
        h.soundAction(actionName(action));
        break;
    case Action::insertURL:
    case Action::copyFromBrowser:
    case Action::insertWordForms:
    case Action::goToTransQuery:
    case Action::goToNextEditor:
    case Action::switchGraphicEditor2:
    case Action::toggleKeepData:
    case Action::target2cb:
    case Action::insertMediaElement:
    case Action::insertSoundDurationInLine:
        // The result of besideAction becomes the result of run.
        return besideAction(source, action);
    default:
        // Any other action runs the opener registered under its name, if there is one.
        if (const auto open = toolWindowOpeners().value(actionName(action))) {
            open();
            break;
        }
        // The windows these actions open or read come with their own parts of the program.
        h.notAvailable(actionName(action));
        return false;
    }
    return true;
}

void ActionDispatcher::convert(KeySource source, Action action)
{
    ActionHost& h = host_;
    const QString clip = QStringLiteral("clipboard");
    // From a one-line field only the DMG conversions act. The Persian result replaces the field's
    // text; the Arabic one is called with the "clipboard" target and leaves the field unchanged.
    if (isLineField(source) && (action == Action::convertDMG2Pers || action == Action::convertDMG2Arabic)) {
        const QString field = h.lineFieldText(source);
        if (action == Action::convertDMG2Pers)
            h.setLineFieldText(source, convertDMG2Pers(field, h.kafReference(), h.yaReference(), QString()));
        else
            convertDMG2Arab(field, h.kafReference(), h.yaReference(), clip);
        return;
    }
    // Every other conversion needs a selection in the entry; with none, nothing happens.
    const QString sel = h.selectedText();
    if (sel.isEmpty())
        return;
    switch (action) {
    case Action::convertDMG2Pers:
        convertDMG2Pers(sel, h.kafReference(), h.yaReference(), clip);
        break;
    case Action::convertDMG2Arabic:
        convertDMG2Arab(sel, h.kafReference(), h.yaReference(), clip);
        break;
    case Action::convertPers2DMG:
    case Action::convertPersian2DMG: {
        // The words of the dictionary's own concordance keep the romanisation they were saved with.
        const Concordance c = editorTools() ? editorTools()->concordance(h.settings().concordPath) : Concordance();
        if (action == Action::convertPers2DMG)
            convertPers2DMG(sel, clip, &c);
        else
            convertPersian2DMG(sel, clip, &c);
        break;
    }
    default: {
        const Concordance c = editorTools() ? editorTools()->arabicConcordance() : Concordance();
        // With no Arabic concordance the plain conversion runs; otherwise the concordance is
        // passed in.
        if (c.isEmpty())
            convertArabic2DMG(sel, clip);
        else
            convertArabic2DMG_(&c, sel, clip);
        break;
    }
    }
}

bool ActionDispatcher::toolAction(Action action)
{
    ActionHost& h = host_;
    EditorTools* tools = editorTools();
    TfrEditor* ed = h.editorWindow();
    // Both the tools and the editor window must exist; run then reports the action as not
    // available.
    if (!tools || !ed)
        return false;
    switch (action) {
    case Action::goToQuickQuery:
        tools->goToQuickQuery(ed);
        break;
    case Action::transDictLookUp: {
        const QString sel = h.selectedText();
        // A selection of at least three characters is looked up as it is. A shorter one, "ab" for
        // example, falls back to the token at the caret, whose column is passed 1-based.
        tools->transDictLookUp(sel.size() >= 3 ? sel : tokenFromX(h.lineText(h.caretLine()), h.caretColumn() + 1));
        break;
    }
    case Action::insertTransDictData:
        h.setSelText(tools->transDictInsertion());
        break;
    case Action::goToSenseEditor:
    case Action::openSenseEditor:
        tools->showSenseEditor(ed, action == Action::openSenseEditor);
        break;
    default:
        // copySel2Disambiguator is the one action left for this branch.
        tools->copySel2Disambiguator(ed, h.selectedText());
        break;
    }
    return true;
}

void ActionDispatcher::createID()
{
    ActionHost& h = host_;
    const QString text = h.entryText();
    const Profile& p = h.settings();
    // The ID counter is stored back only when createNewID changed it. Its message is shown even
    // when no new text comes back.
    const NewId r = createNewID(text, p.IDXPath, h.idCount(), p.maxUnderscoresInID.toInt(), h.isNewEntry());
    if (r.idCount != h.idCount())
        h.setIdCount(r.idCount);
    if (!r.message.isEmpty())
        ui::seam().message(r.message);
    if (r.text.isEmpty())
        return;
    // The old id is read before the text is replaced, so refreshListItem can find the list item
    // that still shows it.
    const QString oldId = nt_(text, QStringLiteral("//@xml:id"), 0);
    h.setEntryText(r.text);
    h.refreshListItem(oldId, r.text);
    h.entryRewritten();
}

void ActionDispatcher::insertTemplateString()
{
    ActionHost& h = host_;
    bool fromSelection = false;
    const QString chosen = h.chosenTextTemplate(&fromSelection);
    const QString t = textTemplateFromLine(chosen, h.entryText());
    if (t.isEmpty())
        return;
    const QString sel = h.selectedText();
    // The selection is wrapped only when the template came from the caret line. For example, the
    // template "<hi>{insert}</hi>" with "word" selected inserts "<hi>word</hi>". Otherwise the
    // template is inserted untrimmed.
    if (!fromSelection && !sel.isEmpty())
        h.setSelText(QString(t.trimmed()).replace(QStringLiteral("{insert}"), sel));
    else
        h.setSelText(t);
}

void ActionDispatcher::execMacro(const QString& name)
{
    clipboardTemp_.clear();
    // Every ')' is removed, so "fix.txt)" becomes "fix.txt". A name that does not exist as given
    // is looked for in the "macros" folder.
    QString fn = QString(name).remove(QLatin1Char(')')).trimmed();
    if (!QFileInfo::exists(fn))
        fn = mkps({QStringLiteral("macros"), fn});
    QFile f(fn);
    if (fn.trimmed().isEmpty() || !QFileInfo(fn).isFile() || !f.open(QIODevice::ReadOnly)) {
        ui::seam().message(QString(name).remove(QLatin1Char(')')).trimmed() + QStringLiteral(" does not exist."));
    } else {
        // The steps work on one copy of the entry; the editor gets the result once.
        QString entry = host_.entryText();
        // macroText_ points at this local string only until it is reset below, inside the same
        // block.
        macroText_ = &entry;
        const QString text = QString::fromUtf8(f.readAll());
        // Each line of the file is one call; a trailing '\r' is removed so CRLF files parse like
        // LF files.
        for (QString line : text.split(QLatin1Char('\n'))) {
            if (line.endsWith(QLatin1Char('\r')))
                line.chop(1);
            runMacroLine(line);
        }
        // The editor receives the copy once here, and only if it differs from the editor's text.
        flushMacroText();
        macroText_ = nullptr;
    }
    if (!clipboardTemp_.trimmed().isEmpty())
        ui::seam().setClipboardText(clipboardTemp_);
    // entryRewritten is called even when the macro file was not found.
    host_.entryRewritten();
}

bool ActionDispatcher::runMacroLine(const QString& line)
{
    // Blank lines and actions that are not macro actions are skipped. The rest run as source Other
    // with no modifiers, so shift variants never apply, and they still pass the entry gate.
    if (line.trimmed().isEmpty())
        return false;
    const ActionCall c = getAction_(line);
    if (!isMacroAction(c.action))
        return false;
    return dealWithActions(KeySource::Other, Qt::NoModifier, c.args, c.action);
}

void ActionDispatcher::flushMacroText()
{
    // Does nothing outside a macro; inside one, the editor's text is set only when the copy
    // differs.
    if (macroText_ && *macroText_ != host_.entryText())
        host_.setEntryText(*macroText_);
}
