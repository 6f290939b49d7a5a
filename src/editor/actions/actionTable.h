/*
 * The action list is an X-macro that is expanded here into the Action enum and in actionTable.cpp
 * into the row table, so one line in the list adds both the enumerator and its name, where letters
 * and hint. The where string holds "K" for key lines, "M" for macros, or "-" for a recognised name
 * without an operation. Callers turn a written call into an ActionCall with getAction_ and then
 * read the argument string themselves. The replacing actions pass it through splitReplace, which
 * in turn uses decodeCharRefs.
 */
#pragma once
// The named editor actions that key lines and macros call: their names, where they may be
// called from, the argument hints of the key assignment page, and how a call is read.
#include <QString>
#include <QStringList>

// One name per action, in the order of the function list (the number logged by the dispatcher
// is the position in this list, counting from 1).
#define VARNEL_ACTIONS(X)                                                                          \
    X(browseEntry, "K M", "")                                                                      \
    X(formatEntry, "K M", "")                                                                      \
    X(transformActEntry2Editor, "K M", "styleFN")                                                  \
    X(transformActEntry2Clipboard, "K", "styleFN")                                                 \
    X(applyStyle, "K", "")                                                                         \
    X(replaceStringInEntry, "K M", "x,y")                                                          \
    X(replaceStringInLine, "K", "x,y")                                                             \
    X(replaceElementInLine, "K", "x,y")                                                            \
    X(replaceElementInEntry, "K", "x,y")                                                           \
    X(deleteLineWith, "M", "s")                                                                    \
    X(deleteElement, "K M", "name")                                                                \
    X(unfoldEmptyTags, "K M", "content")                                                           \
    X(extractTextBetween, "M", "x,y,elementsHead,elementsTail,action")                             \
    X(execMacro, "K", "name")                                                                      \
    X(saveEntry, "K", "")                                                                          \
    X(nextEntry, "K", "")                                                                          \
    X(prevEntry, "K", "")                                                                          \
    X(newEntry, "K", "")                                                                           \
    X(deleteCurrRecord, "K", "")                                                                   \
    X(validateEntry, "K", "")                                                                      \
    X(checkWellformedness, "K", "")                                                                \
    X(toggleReleased, "K", "")                                                                     \
    X(createID, "K", "")                                                                           \
    X(increaseID, "K", "")                                                                         \
    X(createElementIDs, "K", "xPath")                                                              \
    X(createDateTime, "K", "")                                                                     \
    X(createExamplePointer, "K", "")                                                               \
    X(insertTemplateString, "K", "")                                                               \
    X(showTextTemplates, "K", "")                                                                  \
    X(insertEndTag, "K", "")                                                                       \
    X(insertURL, "K", "")                                                                          \
    X(selectElement, "K", "")                                                                      \
    X(selectText, "K", "")                                                                         \
    X(deleteActLine, "K", "")                                                                      \
    X(invertLinesIf, "K", "a,b")                                                                   \
    X(deleteNamespace, "K", "ignoreFirstLine")                                                     \
    X(insertCBInNextEle, "K", "quote|orth")                                                        \
    X(copyFromTo, "K", "xPath1::xPath2")                                                           \
    X(copySenseFronEditor2Editor, "K", "n,m")                                                      \
    X(copySel2Disambiguator, "K", "")                                                              \
    X(splitSelectedCitQuote, "K", "lang")                                                          \
    X(doSpecialAction, "K", "")                                                                    \
    X(p2Entry, "K", "")                                                                            \
    X(p22Entry, "K", "")                                                                           \
    X(exampleFromLine, "K", "")                                                                    \
    X(idToCB, "K", "")                                                                             \
    X(getXPath, "K", "")                                                                           \
    X(xPath2cp, "K", "xPath")                                                                      \
    X(copyActLineToCB, "K", "")                                                                    \
    X(convertDMG2Pers, "K", "")                                                                    \
    X(convertDMG2Arabic, "K", "")                                                                  \
    X(convertPers2DMG, "K", "")                                                                    \
    X(convertPersian2DMG, "K", "")                                                                 \
    X(convertArabic2DMG, "K", "")                                                                  \
    X(transDictLookUp, "K", "")                                                                    \
    X(insertTransDictData, "K", "")                                                                \
    X(createLemmaListItem, "K", "")                                                                \
    X(insertBiblOnLemmaFromImg, "K", "")                                                           \
    X(navigToBook, "K", "element,tab")                                                             \
    X(navigWithID2Editor, "K", "attrName")                                                         \
    X(navigateLocFile, "K", "")                                                                    \
    X(openTranscriber, "K", "")                                                                    \
    X(switchToNoTagsTabsheet, "K", "")                                                             \
    X(goToQuery, "K", "")                                                                          \
    X(goToQuickQuery, "K", "")                                                                     \
    X(goToEditor1, "K", "")                                                                        \
    X(goToEditor2, "K", "")                                                                        \
    X(goToEditor3, "K", "")                                                                        \
    X(goToEditor4, "K", "")                                                                        \
    X(goToEditor5, "K", "")                                                                        \
    X(goToEditor6, "K", "")                                                                        \
    X(goToTextEditor, "K", "")                                                                     \
    X(goToTokenEditor, "K", "")                                                                    \
    X(goToSenseEditor, "K", "")                                                                    \
    X(openSenseEditor, "K", "")                                                                    \
    X(showRecorder, "K", "")                                                                       \
    X(execLineTransformer, "K", "")                                                                \
    X(recordSound, "K", "")                                                                        \
    X(stopRecording, "K", "")                                                                      \
    X(playSound, "K", "")                                                                          \
    X(playSoundFromLine, "K", "")                                                                  \
    X(copyFromBrowser, "K", "")                                                                    \
    X(getFromTransformer, "-", "")                                                                 \
    X(switchGraphicEditor, "-", "")                                                                \
    X(switchGraphicEditor2, "K", "")                                                               \
    X(goToNextEditor, "K", "")                                                                     \
    X(goToTransQuery, "K", "")                                                                     \
    X(insertFromSchema, "-", "")                                                                   \
    X(insertWordForms, "K", "")                                                                    \
    X(loadTranslationKeys, "-", "")                                                                \
    X(navigWebTemplateFromEditor, "-", "")                                                         \
    X(showMorphTemplates, "-", "")                                                                 \
    X(transformEntry, "-", "")                                                                     \
    X(doSpecialAction2, "-", "")                                                                   \
    X(toggleKeepData, "K", "")                                                                     \
    X(target2cb, "K", "")                                                                          \
    X(retrieveHTML, "-", "")                                                                       \
    X(insertMediaElement, "K", "")                                                                 \
    X(insertSoundDurationInLine, "K", "")                                                          \
    X(switchToSwiftEditor, "-", "")                                                                \
    X(insertEntryInEditor1, "-", "")

// Enumerators take their list positions: None is 0, browseEntry 1, formatEntry 2, and so on, and
// actionNumber returns the value unchanged. Inserting or removing a line in the middle of the list
// therefore renumbers every later action and changes the numbers the dispatcher logs. Appending at
// the end keeps the existing numbers.
enum class Action {
    // None has no line in the list, and the table's matching row 0 is all empty strings. Its name
    // is therefore empty, it is neither a key nor a macro action, isInertName rejects it
    // explicitly, and actionByName returns it for any name it does not know.
    None = 0,
// Only the first macro argument is used here; the where and hint strings are read by the table in
// actionTable.cpp. The identifier is stringised there, so actionName returns exactly the
// enumerator's spelling. Renaming an enumerator also renames what key lines must write, though
// they are matched ignoring case.
#define VARNEL_ACTION_ENUM(name, where, hint) name,
    VARNEL_ACTIONS(VARNEL_ACTION_ENUM)
#undef VARNEL_ACTION_ENUM
};

// The action's name as written in key lines ("" for None).
QString actionName(Action a);
// Its number in the function list, from 1 (0 for None).
int actionNumber(Action a);
// Key lines may call it / macros may call it. Recognised names without an operation are neither.
bool isKeyAction(Action a);
// Both tests look for a letter anywhere in the where string: "K M" passes both, "K" or "M" only
// one, and "-" neither. Macro-only actions such as deleteLineWith and extractTextBetween still
// appear in functionList, which keeps every row with either letter.
bool isMacroAction(Action a);
// Recognised, but nothing happens when a key line names it.
bool isInertName(Action a);
// Compared trimmed and ignoring case; None for an unknown name.
Action actionByName(const QString& name);

// One call from a key line or a macro line: the name before the first "(", the argument string
// everything after it with every ")" removed.
struct ActionCall {
    // None when the trimmed name matches no listed name, ignoring case. Names marked "-" do
    // resolve, to an action for which isInertName is true.
    Action action = Action::None;
    // Keeps the case as written, while action is found ignoring case: "  SaveEntry(" gives name
    // "SaveEntry" and action saveEntry. It is filled even when action is None.
    QString name;   // as written, trimmed
    // Not trimmed, and a null string when the call has no "(". Every ")" goes, including ones
    // inside the arguments: "replaceStringInLine(a),b)" gives "a,b", and "saveEntry( )" gives " ".
    QString args;
};
// Splits at the first "(" only, so any later "(" stays in args, and a call without "(" is all
// name. The name is resolved through actionByName, so a call reads the same from key lines and
// macro lines.
ActionCall getAction_(const QString& call);

// The function list of the key assignment page: one line per action that key lines may call,
// those with arguments followed by a hint of them in parentheses.
QStringList functionList();

// The "x,y" arguments of the replacing actions: "\," is a literal comma, "\13" CR and "\10" LF;
// x runs to the first unescaped comma, y is the rest without ")"; a y of "-" is empty; character
// references in both become characters.
struct ReplacePair {
    // Either may be empty: x when the arguments start with a comma, y when there is no unescaped
    // comma or y is "-". The replacing functions leave the text unchanged when x is empty.
    QString x, y;
};
// Escapes are replaced before the split and references decoded after it, so neither can produce a
// split comma. For example, "a\,b,&#44;)" gives x "a,b" (the escaped comma is held as U+E000
// during the split) and y "," (")" removed, then the reference decoded). The "-" test runs before
// the comma is restored and references decoded, so only a literal "-" clears y. Any U+E000 already
// in the arguments also becomes a comma. "\," is replaced first, then "\13", then "\10".
ReplacePair splitReplace(const QString& args);

// "&#x2C;" and "&#44;" style references turned into their characters.
QString decodeCharRefs(const QString& s);
