/*
 * Keeps word lists that map a script word, case-folded as key, to its romanisations, and fills
 * them from saved dictionary entries. ConcordList holds one list and turns it into file text, a
 * display text or a Concordance. Concordances holds up to six lists read from the data folder in
 * slots shared by files_, names_ and lists_, plus a separate Arabic list. entryWordPairs pulls the
 * romanised and script texts out of an entry, and the add methods feed them through the pairing
 * rules into a list, which saveAll or saveArabic writes back. A list must be loaded first: adding
 * to a name that is not loaded, or to an Arabic list that is not loaded, does nothing.
 */
#include "concordances.h"

#include "fileutil.h"
#include "xmltext.h"

#include <QFileInfo>

namespace {

const QString kCrLf = QStringLiteral("\r\n");
const QString kArticle = QStringLiteral("\u0627\u0644");   // ال

// Quotes are turned back into plain characters, since the text only goes into element content,
// where quotes need no escape.
QString escaped(const QString& s) { return s.toHtmlEscaped().replace(QStringLiteral("&quot;"), QStringLiteral("\"")); }

// The lines of a concordance file: the text of its root. A file that does not parse is not
// taken: writing the list back later would replace what it holds.
bool fileLines(const QString& fn, QString& lines)
{
    // A missing file gives false without parsing, so lines stays untouched.
    if (!QFileInfo(fn).isFile())
        return false;
    const XmlDocument doc = cxdFile(fn);
    if (doc.hasParseError())
        return false;
    lines = doc.documentElement().text();
    return true;
}

// The text of the first child named name (TEI namespace or none) whose xml:lang is lang.
QString childInLang(const XmlNode& parent, const QString& name, const QString& lang)
{
    // The union finds the child whether it carries the tei prefix or no namespace.
    for (const XmlNode& n : sns(parent, QStringLiteral("./tei:") + name + QStringLiteral("[@xml:lang] | ./")
                                            + name + QStringLiteral("[@xml:lang]")))
        if (nt_(n, QStringLiteral("@xml:lang")) == lang)
            return n.text();
    return QString();
}

QStringList words(const QString& s) { return s.split(QLatin1Char(' '), Qt::SkipEmptyParts); }

} // namespace

// ---- one list ----

void ConcordList::addRomanisation(const QString& w1, const QString& w2)
{
    if (w1.trimmed().isEmpty() || w2.trimmed().isEmpty() || w1.contains(QLatin1Char('('))
        || w2.contains(QLatin1Char('(')))
        return;
    // The key is the case-folded script word, and the first spelling seen is kept for display.
    // Adding "ab" and then "aab" for one word gives "ab|aab"; a value already present is not added
    // again.
    const QString key = w2.toCaseFolded();
    auto it = items_.find(key);
    if (it == items_.end()) {
        items_.insert(key, {w2, w1});
        return;
    }
    if (!it->second.split(QLatin1Char('|')).contains(w1))
        it->second += QLatin1Char('|') + w1;
}

void ConcordList::add2ArabicConcordancer(const QString& s1, const QString& s2)
{
    auto clean = [](QString s) {
        // Each listed punctuation character is removed from both texts before they are split.
        for (const QChar c : QStringLiteral("!.?\u061F,*"))
            s.remove(c);
        return s;
    };
    const QStringList a = words(clean(s1));
    const QStringList b = words(clean(s2));
    // Different word counts mean the words cannot be paired one by one, so nothing is added.
    if (a.size() != b.size())
        return;
    for (int i = 0; i < a.size(); ++i) {
        QString w1 = a.at(i), w2 = b.at(i);
        // The article is matched at the start regardless of case, and everything up to its end is
        // cut off; the romanisation then loses its text up to the first "-" ("al-ab" becomes
        // "ab"), or is kept whole without a dash.
        if (w2.startsWith(kArticle, Qt::CaseInsensitive)) {
            w2 = w2.mid(w2.indexOf(kArticle) + kArticle.size());
            const qsizetype dash = w1.indexOf(QLatin1Char('-'));
            if (dash >= 0)
                w1 = w1.mid(dash + 1);
        }
        addRomanisation(w1, w2);
    }
}

void ConcordList::addLines(const QString& text)
{
    for (QString line : text.split(QLatin1Char('\n'))) {
        // Lines may end in CR LF or in LF alone.
        if (line.endsWith(QLatin1Char('\r')))
            line.chop(1);
        // Only the first TAB divides the line; later TABs stay in the value.
        const qsizetype tab = line.indexOf(QLatin1Char('\t'));
        if (tab < 0)
            continue;
        const QString key = line.left(tab), value = line.mid(tab + 1);
        if (key.isEmpty() || value.isEmpty())
            continue;
        // A word read twice keeps its first values, as a list that ignores duplicates does.
        if (!items_.contains(key.toCaseFolded()))
            items_.insert(key.toCaseFolded(), {key, value});
    }
}

QString ConcordList::value(const QString& word) const
{
    const auto it = items_.constFind(word.toCaseFolded());
    return it == items_.constEnd() ? QString() : it->second;
}

QString ConcordList::lines() const
{
    QString out;
    // Each item starts with CR LF, so the text begins with a line break; the order is that of the
    // folded keys.
    for (const auto& [word, values] : items_)
        out += kCrLf + word + QLatin1Char('\t') + values;
    return out;
}

QString ConcordList::fileText() const
{
    QString out = QStringLiteral("<r>") + kCrLf;
    for (const auto& [word, values] : items_)
        out += kCrLf + escaped(word) + QLatin1Char('\t') + escaped(values);
    return out + kCrLf + QStringLiteral("</r>");
}

Concordance ConcordList::toConcordance() const
{
    Concordance c;
    for (const auto& [word, values] : items_)
        c.add(word, values);
    return c;
}

// ---- the window's set ----

bool Concordances::loadConcord(const QString& name)
{
    const QString fn = dataDir_ + name;
    QString lines;
    // These checks come before the counter, so a bad or repeated name uses no slot.
    if (name.trimmed().isEmpty() || files_.contains(fn) || !fileLines(fn, lines))
        return false;
    // concordsCnt_ starts at -1 and rises with every load that passed the checks: the first load
    // makes it 0, the sixth 5, and the seventh reaches 6 and is refused. It never goes down.
    if (++concordsCnt_ >= maxSlots)
        return false;
    // files_, names_ and lists_ grow together, so a slot index is valid in all three.
    files_ << fn;
    names_ << name;
    lists_.append(ConcordList());
    lists_.last().addLines(lines);
    return true;
}

// The full path is compared, so a name always maps to the slot it was loaded into.
int Concordances::findConcord(const QString& name) const { return int(files_.indexOf(dataDir_ + name)); }

const ConcordList* Concordances::concord(int slot) const
{
    // Out-of-range slots, including -1 from findConcord, give a null pointer.
    return slot >= 0 && slot < lists_.size() ? &lists_.at(slot) : nullptr;
}

QList<std::pair<QString, QString>> entryWordPairs(const QString& entry, const QString& r, const QString& s)
{
    QList<std::pair<QString, QString>> pairs;
    const XmlDocument doc = cxd(entry);
    // An entry that does not parse gives no pairs.
    if (doc.hasParseError())
        return pairs;
    // The tei prefix must be registered before the XPath below uses it.
    registerNS(doc, QStringLiteral("tei"), teiNamespaceUri());
    for (const XmlNode& n : sns(doc, QStringLiteral("//tei:form | //tei:cit[@type=\"example\"]"))) {
        QString a = childInLang(n, QStringLiteral("orth"), r);
        QString b = childInLang(n, QStringLiteral("orth"), s);
        // The quote children are used only when no orth child in language r has text; both sides
        // then come from quote.
        if (a.trimmed().isEmpty()) {
            a = childInLang(n, QStringLiteral("quote"), r);
            b = childInLang(n, QStringLiteral("quote"), s);
        }
        // Both sides must have text, so a form written in only one script adds nothing.
        if (!a.trimmed().isEmpty() && !b.trimmed().isEmpty())
            pairs.append({a, b});
    }
    return pairs;
}

void Concordances::addConcordItemsToconcord(const QString& entry, const QString& r, const QString& s, const QString& name)
{
    const int slot = findConcord(name);
    if (slot < 0)
        return;
    ConcordList& list = lists_[slot];
    // Each pair goes through both rules: the Arabic one, then a plain split at single blanks, with
    // "-e" removed from words ending in it ("ab-e" gives "ab"). addRomanisation skips a value
    // already present, so a value that both rules give is stored once.
    for (const auto& [a, b] : entryWordPairs(entry, r, s)) {
        list.add2ArabicConcordancer(a, b);
        // The split keeps empty pieces, so doubled blanks count as words on both sides.
        const QStringList wa = a.split(QLatin1Char(' ')), wb = b.split(QLatin1Char(' '));
        if (wa.size() != wb.size())
            continue;
        for (int i = 0; i < wa.size(); ++i) {
            QString w1 = wa.at(i);
            if (w1.endsWith(QStringLiteral("-e")))
                w1.remove(QStringLiteral("-e"));
            list.addRomanisation(w1, wb.at(i));
        }
    }
}

bool Concordances::saveAll() const
{
    bool ok = true;
    for (int i = 0; i < files_.size(); ++i)
        ok = sxd(lists_.at(i).fileText(), files_.at(i)) && ok;
    return ok;
}

bool Concordances::loadArabic()
{
    // The list is emptied first, so loading twice does not merge old items into new ones.
    arabic_ = ConcordList();
    QString lines;
    // When the file is missing or does not parse, the flag stays false and the empty lines add
    // nothing.
    arabicLoaded_ = fileLines(arabicFile(), lines);
    arabic_.addLines(lines);
    return arabicLoaded_;
}

void Concordances::addArabicConcordItems(const QString& entry)
{
    // Items are not collected for a list that saveArabic would refuse to write.
    if (!arabicLoaded_)
        return;
    for (const auto& [a, b] : entryWordPairs(entry, QStringLiteral("ar-x-DMG"), QStringLiteral("ar")))
        arabic_.add2ArabicConcordancer(a, b);
}

// Only a loaded list is saved, so a missing or unparsable file is never replaced.
bool Concordances::saveArabic() const { return arabicLoaded_ && sxd(arabic_.fileText(), arabicFile()); }
