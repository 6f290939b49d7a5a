/*
 * Builds two word lists from a TEI dictionary entry: lemma pairs of a form and a bracketed
 * description, and verb forms generated from the lemma's infinitive and its present stems. Each
 * builder parses the entry with parseEntry, reads orth texts by XPath and appends to a list the
 * caller owns; the sort and file functions then turn that list into CRLF-separated XML or plain
 * lines. The verb paradigms share presentForms and the prefix constants, and createVerbForms calls
 * them in a fixed order: past and present-perfect forms first, then the present-stem sets and
 * imperatives, then the two infinitives.
 */
#include "persianLists.h"

#include "scriptConversion.h"
#include "xmltext.h"

#include <algorithm>

namespace persian {

namespace {

const QString kCrlf = QStringLiteral("\r\n");

// The entry parsed with the TEI prefix bound; null when it does not parse.
XmlDocument parseEntry(const QString& text)
{
    // A document that is null or has a parse error is returned as a default XmlDocument, so
    // callers test only isNull.
    XmlDocument doc = cxd(text);
    if (doc.isNull() || doc.hasParseError())
        return XmlDocument();
    registerNS(doc, QStringLiteral("tei"), teiNamespaceUri());
    return doc;
}

QString firstText(const XmlDocument& doc, const QString& xpath, bool* found = nullptr)
{
    // Gives the text of the first match or an empty string; found, when given, tells a missing
    // node apart from an empty one.
    const XmlNode n = selectFirst(doc, xpath);
    if (found)
        *found = !n.isNull();
    return n.isNull() ? QString() : n.text();
}

bool startsWithAny(const QString& s, std::initializer_list<const char16_t*> heads)
{
    for (const char16_t* h : heads)
        if (s.startsWith(QString::fromUtf16(h)))
            return true;
    return false;
}

bool endsWithAny(const QString& s, std::initializer_list<const char16_t*> tails)
{
    for (const char16_t* t : tails)
        if (s.endsWith(QString::fromUtf16(t)))
            return true;
    return false;
}

// A romanised stem ending in a vowel takes the endings with a glide.
bool vowelFinal(const QString& tr) { return endsWithAny(tr, {u"ā", u"a", u"u"}); }

// Tests the Persian spelling for U+0622 or U+0627 at its start.
bool startsWithAlef(const QString& ar) { return startsWithAny(ar, {u"\u0622", u"\u0627"}); }

// Every generated form gets the part of speech "VB".
void add(QList<VerbForm>& out, const QString& persian, const QString& romanised, const QString& tag, const QString& lexeme)
{
    out.append(VerbForm{persian, romanised, QStringLiteral("VB"), tag, lexeme});
}

struct Ending {
    const char* tag;
    const char16_t* persian;
    const char* romanised;
};

// Present endings after a consonant- and after a vowel-final stem; the extra third person forms
// are made by the paradigms themselves.
struct PresentEnding {
    // The C fields apply after a consonant-final romanised stem and the V fields after a
    // vowel-final one; vowelFinal picks between them.
    const char* tag;
    const char16_t* persianC;
    const char* romanisedC;
    const char16_t* persianV;
    const char* romanisedV;
};
const PresentEnding kSg[] = {
    {"vb_praes_sg_1p", u"\u0645", "am", u"\u064A\u0645", "yam"},
    {"vb_praes_sg_2p", u"\u064A", "i", u"\u064A\u064A", "yi"},
    {"vb_praes_sg_3p", u"\u062F", "ad", u"\u064A\u062F", "yad"},
};
const PresentEnding kPl[] = {
    {"vb_praes_pl_1p", u"\u064A\u0645", "im", u"\u064A\u064A\u0645", "yim"},
    {"vb_praes_pl_2p", u"\u064A\u062F", "id", u"\u064A\u064A\u062F", "yid"},
    {"vb_praes_pl_3p", u"\u0646\u062F", "and", u"\u064A\u0646\u062F", "yand"},
};

// The present-stem forms shared by the present and the subjunctive.
void presentForms(QList<VerbForm>& out, const QString& arPre, const QString& trPre, const QString& ar, const QString& tr,
                  const QString& tagSuffix, const QString& lexeme, bool subjunctive)
{
    // Example with prefix "mi" and stem "kon": mikonam, mikoni, mikonad, the extra mikone, then
    // mikonim, mikonid, mikonand. With stem "gu" the vowel endings give miguyam ... miguyand plus
    // both migue and miguye.
    const bool v = vowelFinal(tr);
    auto form = [&](const char* tag, const QString& pe, const QString& re) {
        add(out, arPre + ar + pe, trPre + tr + re, QString::fromLatin1(tag) + tagSuffix, lexeme);
    };
    for (const PresentEnding& e : kSg) {
        // In the subjunctive a vowel-final stem takes this pair for the first singular (romanised
        // "im") instead of the glide ending.
        if (subjunctive && v && QByteArrayView(e.tag) == "vb_praes_sg_1p")
            form(e.tag, QString::fromUtf16(u"\u064A\u0645"), QStringLiteral("im"));
        else
            form(e.tag, QString::fromUtf16(v ? e.persianV : e.persianC), QString::fromLatin1(v ? e.romanisedV : e.romanisedC));
    }
    // The subjunctive decides on the Persian stem's last letter and the other sets on the
    // romanised stem, so the third singular can appear up to three times.
    const bool extraE = subjunctive ? !ar.endsWith(QChar(0x0627)) : !endsWithAny(tr, {u"ā", u"a"});
    if (extraE)
        form("vb_praes_sg_3p", QString(QChar(0x0647)), QStringLiteral("e"));
    if (v)
        form("vb_praes_sg_3p", QString::fromUtf16(u"\u064A\u0647"), QStringLiteral("ye"));
    for (const PresentEnding& e : kPl)
        form(e.tag, QString::fromUtf16(v ? e.persianV : e.persianC), QString::fromLatin1(v ? e.romanisedV : e.romanisedC));
}

// These constants are also compared by value in the paradigms to recognise the negative prefix.
const QString kNa = QString(QChar(0x0646));
const QString kMi = QString::fromUtf16(u"\u0645\u06CC");
const QString kNemi = QString::fromUtf16(u"\u0646\u0645\u06CC");

QList<Prefix> pastPrefixes()
{
    // The first prefix is empty and adds no tag suffix, giving the plain forms.
    return {{QString(), QString(), QString()},
            {kNa, QStringLiteral("na"), QStringLiteral("::neg")},
            {kMi, QStringLiteral("mi"), QStringLiteral("::dur")},
            {kNemi, QStringLiteral("nemi"), QStringLiteral("::dur_neg")}};
}

// The subjunctive and the four present sets of one present stem.
void presentSets(QList<VerbForm>& out, const QString& ar, const QString& tr, const QString& reg, const QString& lexeme)
{
    // The unprefixed present set is tagged "::sub" like the subjunctive, while the "mi" sets carry
    // "::ind"; reg is appended to every tag.
    subjunctiveParadigm(out, ar, tr, QStringLiteral("::sub") + reg, lexeme);
    presentParadigm(out, ar, tr, {QString(), QString(), QStringLiteral("::sub") + reg}, lexeme);
    presentParadigm(out, ar, tr, {kNa, QStringLiteral("na"), QStringLiteral("::sub_neg") + reg}, lexeme);
    presentParadigm(out, ar, tr, {kMi, QStringLiteral("mi"), QStringLiteral("::ind") + reg}, lexeme);
    presentParadigm(out, ar, tr, {kNemi, QStringLiteral("nemi"), QStringLiteral("::ind_neg") + reg}, lexeme);
}

// Looks at the node's serialised XML, so any descendant whose whole text is "informal" marks it.
bool informal(const XmlNode& n) { return n.xml().contains(QStringLiteral(">informal<")); }

// toHtmlEscaped also escapes double quotes, which keeps the ana attribute in verbFormFile intact.
QString escaped(const QString& s) { return s.toHtmlEscaped(); }

} // namespace

// ---- lemma list ----------------------------------------------------------------------------

QString normalizeKafYaWhiteSpace(const QString& s)
{
    // Copies code unit by code unit: the five listed code points are dropped, 0x0622 becomes
    // 0x0627, 0x0643 becomes 0x06A9, and both 0x0649 and 0x06CC become 0x064A.
    QString out;
    out.reserve(s.size());
    for (QChar c : s) {
        switch (c.unicode()) {
        case 0x00A0:
        case 0x2009:
        case 0x200C:
        case 0x202E:
        case 0xFEFF:
            break;
        case 0x0622:
            out += QChar(0x0627);
            break;
        case 0x0643:
            out += QChar(0x06A9);
            break;
        case 0x0649:
        case 0x06CC:
            out += QChar(0x064A);
            break;
        default:
            out += c;
        }
    }
    return out;
}

void createLemmaListItems(QList<LemmaPair>& list, const QString& entryText, bool normalise)
{
    QString text = entryText;
    // Both strings are removed wherever they occur in the text, not only in tag names, before the
    // trimmed text is parsed.
    text.remove(QStringLiteral("xmlns:"));
    text.remove(QStringLiteral("wkp:"));
    const XmlDocument doc = parseEntry(text.trimmed());
    if (doc.isNull())
        return;
    const QString lemmaForms = QStringLiteral("//tei:form[@type=\"lemma\" or @type=\"multiWordUnit\"]");
    const QString lemma = firstText(doc, lemmaForms + QStringLiteral("/tei:orth[@xml:lang=\"fa-Arab\"]"));
    bool hasRom = false, hasPos = false;
    const QString rom = firstText(doc, lemmaForms + QStringLiteral("/tei:orth[@xml:lang=\"fa-x-modDMG\"]"), &hasRom);
    // Falls back to tei:pos when no gram of type pos exists.
    QString pos = firstText(doc, QStringLiteral("//tei:gramGrp/tei:gram[@type=\"pos\"]"), &hasPos);
    if (!hasPos)
        pos = firstText(doc, QStringLiteral("//tei:gramGrp/tei:pos"), &hasPos);
    // Missing parts become "-", so d is e.g. "xāne noun" or "- -".
    const QString d = (hasRom ? rom : QStringLiteral("-")) + QLatin1Char(' ') + (hasPos ? pos : QStringLiteral("-"));
    // A blank Arabic-script lemma adds nothing, even when variants exist.
    if (lemma.trimmed().isEmpty())
        return;
    // Only the form is normalised; the description is kept as read, with any "{pos}" turned into
    // "-".
    auto addPair = [&](QString form, QString description) {
        if (normalise)
            form = normalizeKafYaWhiteSpace(form);
        description.replace(QStringLiteral("{pos}"), QStringLiteral("-"));
        list.append({form, description});
    };
    // A single-word lemma adds itself and its inflected forms (marked "pl"); a multi-word lemma
    // adds only the variants below.
    if (!lemma.contains(QLatin1Char(' '))) {
        addPair(lemma, QStringLiteral("(") + d + QStringLiteral(" -)"));
        for (const XmlNode& n : sns(doc, QStringLiteral("//tei:form[@type=\"inflected\"]/tei:orth[@xml:lang=\"fa-Arab\"]")))
            addPair(n.text(), QStringLiteral("(") + d + QStringLiteral(" pl)"));
    }
    for (const XmlNode& n : sns(doc, lemmaForms + QStringLiteral("/tei:form[@type=\"variant\"]/tei:orth[@xml:lang=\"fa-Arab\"]")))
        addPair(n.text(), QStringLiteral("(") + d + QStringLiteral(" -)"));
}

QList<LemmaPair> sortedLemmas(QList<LemmaPair> list, bool keepDuplicates)
{
    // The stable sort compares UTF-16 code units; unique then drops adjacent equal forms, keeping
    // the first added one and its description.
    std::stable_sort(list.begin(), list.end(), [](const LemmaPair& a, const LemmaPair& b) { return a.first < b.first; });
    if (!keepDuplicates)
        list.erase(std::unique(list.begin(), list.end(), [](const LemmaPair& a, const LemmaPair& b) { return a.first == b.first; }),
                   list.end());
    return list;
}

QString lemmaItemLines(const QList<LemmaPair>& list)
{
    QString out;
    // Escaped, so that a form with "&" or "<" still gives a list that parses.
    for (const LemmaPair& p : list)
        out += QStringLiteral("<item><wf>") + escaped(p.first) + QStringLiteral("</wf><dt>") + escaped(p.second)
               + QStringLiteral("</dt></item>") + kCrlf;
    return out;
}

QString lemmaListFile(const QList<LemmaPair>& list)
{
    // The extra CRLF after the item lines leaves a blank line before </root>.
    return QStringLiteral("<root>") + kCrlf + lemmaItemLines(list) + kCrlf + QStringLiteral("</root>");
}

// ---- verb forms ----------------------------------------------------------------------------

QString delShortVowels(const QString& s)
{
    // The first character is always kept; after it a, e and o are dropped, i becomes y and u
    // becomes w, so "kard" gives "krd".
    if (s.isEmpty())
        return s;
    QString out(s.at(0));
    for (qsizetype i = 1; i < s.size(); ++i) {
        const QChar c = s.at(i);
        if (c == u'a' || c == u'e' || c == u'o')
            continue;
        out += c == u'i' ? QChar(u'y') : c == u'u' ? QChar(u'w') : c;
    }
    return out;
}

void pastParadigm(QList<VerbForm>& out, const QString& ar, const QString& tr, Prefix p, const QString& lexeme)
{
    // Only the negative prefix changes: its Persian spelling before a stem starting with U+0622 or
    // U+0627, and its romanised "na" to "nay" before ā.
    if (p.persian == kNa && startsWithAlef(ar))
        p.persian = QString::fromUtf16(u"\u0646\u064A");
    if (p.romanised == QLatin1String("na") && tr.startsWith(u'ā'))
        p.romanised = QStringLiteral("nay");
    static const Ending endings[] = {
        {"vb_past_sg_1p", u"\u0645", "am"},       {"vb_past_sg_2p", u"\u0649", "i"},       {"vb_past_sg_3p", u"", ""},
        {"vb_past_pl_1p", u"\u064A\u0645", "im"}, {"vb_past_pl_2p", u"\u064A\u062F", "id"}, {"vb_past_pl_3p", u"\u0646\u062F", "and"},
        {"PP::sg", u"\u0647", "e"},
    };
    // Seven forms per prefix, the third singular with no ending and the participle tagged
    // "PP::sg"; prefix "mi" with "kard" gives mikardam, mikardi, mikard, ... mikarde, tagged e.g.
    // "vb_past_sg_1p::dur".
    for (const Ending& e : endings)
        add(out, p.persian + ar + QString::fromUtf16(e.persian), p.romanised + tr + QString::fromLatin1(e.romanised),
            QString::fromLatin1(e.tag) + p.tagSuffix, lexeme);
}

void presPerfParadigm(QList<VerbForm>& out, const QString& ar, const QString& tr, const Prefix& p, const QString& lexeme)
{
    static const Ending endings[] = {
        {"vb_presPerf_sg_1p", u"\u0647\u0627\u0645", "e-am"},         {"vb_presPerf_sg_2p", u"\u0647\u0627\u0649", "e-i"},
        {"vb_presPerf_sg_3p", u"\u0647\u0627\u0633\u062A", "e ast"}, {"vb_presPerf_pl_1p", u"\u0647\u0627\u064A\u0645", "e-im"},
        {"vb_presPerf_pl_2p", u"\u0647\u0627\u064A\u062F", "e-id"},  {"vb_presPerf_pl_3p", u"\u0647\u0627\u0646\u062F", "e-and"},
    };
    // Six forms per prefix, with no change to the negative prefix; romanised endings carry a
    // hyphen or a blank, e.g. "karde-am" and "karde ast".
    for (const Ending& e : endings)
        add(out, p.persian + ar + QString::fromUtf16(e.persian), p.romanised + tr + QString::fromLatin1(e.romanised),
            QString::fromLatin1(e.tag) + p.tagSuffix, lexeme);
}

void presentParadigm(QList<VerbForm>& out, const QString& ar, const QString& tr, Prefix p, const QString& lexeme)
{
    // Unlike the past, a romanised stem starting with ā, a, o or u changes both the Persian and
    // the romanised negative prefix.
    const bool vowelStart = startsWithAny(tr, {u"ā", u"a", u"o", u"u"});
    if (p.persian == kNa && vowelStart)
        p.persian = QString::fromUtf16(u"\u0646\u064A");
    if (p.romanised == QLatin1String("na") && vowelStart)
        p.romanised = QStringLiteral("nay");
    presentForms(out, p.persian, p.romanised, ar, tr, p.tagSuffix, lexeme, false);
}

void subjunctiveParadigm(QList<VerbForm>& out, const QString& ar, const QString& tr, const QString& tagSuffix, const QString& lexeme)
{
    // The romanised prefix is "bi" before ā, o or a and "be" otherwise.
    const QString trPre = startsWithAny(tr, {u"ā", u"o", u"a"}) ? QStringLiteral("bi") : QStringLiteral("be");
    const QStringList arPres = startsWithAlef(ar) ? QStringList{QString::fromUtf16(u"\u0628\u064A"), QString::fromUtf16(u"\u0628\u064A\u064A")}
                                                  : QStringList{QString(QChar(0x0628))};
    // A Persian stem starting with U+0622 or U+0627 has two prefix spellings, so the whole set is
    // produced twice with the same romanised forms.
    for (const QString& arPre : arPres)
        presentForms(out, arPre, trPre, ar, tr, tagSuffix, lexeme, true);
}

void imperativeParadigm(QList<VerbForm>& out, QString ar, QString tr, const QString& reg, const QString& lexeme)
{
    const QString sg = QStringLiteral("imp::sg") + reg;
    const QString pl = QStringLiteral("imp::pl") + reg;
    const bool v = vowelFinal(tr);
    const QString bi = QString::fromUtf16(u"\u0628\u064A");
    const QString be = QString(QChar(0x0628));
    // Stems starting with ā or o take "biy" in both numbers and skip the special stems.
    if (startsWithAny(tr, {u"ā", u"o"})) {
        add(out, bi + ar, QStringLiteral("biy") + tr, sg, lexeme);
        add(out, bi + ar + QString::fromUtf16(v ? u"\u064A\u064A\u062F" : u"\u064A\u062F"), QStringLiteral("biy") + tr + (v ? "yid" : "id"),
            pl, lexeme);
        return;
    }
    // The plural is built from the stem as read, before the special stems are substituted.
    add(out, be + ar + QString::fromUtf16(v ? u"\u064A\u064A\u062F" : u"\u064A\u062F"), QStringLiteral("be") + tr + (v ? "yid" : "id"), pl,
        lexeme);
    // A few short stems take "bo" and a fuller written stem.
    QString trPre = QStringLiteral("be");
    struct Special {
        const char16_t* tr;
        const char16_t* ar;
        const char16_t* trNew;
    };
    static const Special specials[] = {
        {u"raw", u"\u0631\u0648", u"row"}, {u"šaw", u"\u0634\u0648", u"šow"}, {u"š", u"\u0634\u0648", u"šow"},
        {u"g", u"\u06AF\u0648", u"gu"},    {u"r", u"\u0631\u0648", u"row"},
    };
    // Matches the whole romanised stem: "š" gives the plural "bešid" above but the singular
    // "bošow" with the Persian stem replaced.
    for (const Special& s : specials) {
        if (tr == QString::fromUtf16(s.tr)) {
            ar = QString::fromUtf16(s.ar);
            tr = QString::fromUtf16(s.trNew);
            trPre = QStringLiteral("bo");
        }
    }
    add(out, be + ar, trPre + tr, sg, lexeme);
}

void nominalForms(QList<VerbForm>& out, const QString& arPast, const QString& trPast, const QString& lexeme)
{
    // The infinitive is the past stem plus the same letter as the negative prefix; romanised
    // "kard" gives "kardan" and "nakardan".
    add(out, arPast + kNa, trPast + QStringLiteral("an"), QStringLiteral("inf"), lexeme);
    add(out, kNa + arPast + kNa, QStringLiteral("na") + trPast + QStringLiteral("an"), QStringLiteral("inf_neg"), lexeme);
}

QList<VerbForm> createVerbForms(const QString& entryText, bool ignoreInformal)
{
    QList<VerbForm> out;
    const XmlDocument doc = parseEntry(entryText);
    if (doc.isNull())
        return out;
    const XmlNode lemma = selectFirst(doc, QStringLiteral("//tei:entry/tei:form[@type=\"lemma\"]"));
    if (lemma.isNull())
        return out;
    const QString fa = QStringLiteral("tei:orth[@xml:lang=\"fa-Arab\"]");
    const QString dmg = QStringLiteral("tei:orth[@xml:lang=\"fa-x-modDMG\"]");
    const QString arInf = nt_(lemma, fa);
    const QString trInf = nt_(lemma, dmg);
    // The Arabic-script infinitive loses its last character before delShortVowels, and the
    // romanised one loses two, "kardan" giving "kard"; qMin keeps chopped within the string's
    // length.
    QString arPast = persian::delShortVowels(arInf.chopped(qMin<qsizetype>(1, arInf.size())));
    const QString trPast = trInf.chopped(qMin<qsizetype>(2, trInf.size()));
    // All past and present-perfect forms use the romanised infinitive as their lexeme.
    for (const Prefix& p : pastPrefixes())
        pastParadigm(out, arPast, trPast, p, trInf);
    for (const Prefix& p : pastPrefixes())
        presPerfParadigm(out, arPast, trPast, p, trInf);

    // Past variants reuse the lemma's romanised past stem; only the Arabic-script stem changes.
    for (const XmlNode& variant : sns(doc, QStringLiteral("//tei:entry/tei:form[@type=\"lemma\"]/tei:form[@type=\"variant\"]"))) {
        const QString ar = nt_(variant, fa);
        // arPast is reassigned here on every pass, before the informal test.
        arPast = ar.chopped(qMin<qsizetype>(1, ar.size()));
        if (ignoreInformal && informal(variant))
            continue;
        arPast = persian::delShortVowels(arPast);
        for (const Prefix& p : pastPrefixes())
            pastParadigm(out, arPast, trPast, p, trInf);
    }

    for (const XmlNode& stem : sns(doc, QStringLiteral("//tei:entry/tei:form[@type=\"presStem\"]"))) {
        const bool inf = informal(stem);
        if (inf && ignoreInformal)
            continue;
        // Informal stems are tagged "::coll" when they are not skipped.
        const QString reg = inf ? QStringLiteral("::coll") : QString();
        QString ar = nt_(stem, fa);
        const QString tr = nt_(stem, dmg);
        presentSets(out, ar, tr, reg, trInf);
        imperativeParadigm(out, ar, tr, reg, trInf);
        // A stem ending in U+0627 also gets the present sets with U+064A added; the romanised stem
        // stays the same.
        if (ar.endsWith(QChar(0x0627)))
            presentSets(out, ar + QChar(0x064A), tr, reg, trInf);
    }

    // Variant stems get no register tag and no imperatives.
    for (const XmlNode& variant : sns(doc, QStringLiteral("//tei:entry/tei:form[@type=\"presStem\"]/tei:form[@type=\"variant\"]"))) {
        if (ignoreInformal && informal(variant))
            continue;
        // The Persian spelling of the variant; a variant written without orth elements is its text.
        const XmlNode faNode = selectFirst(variant, fa);
        const QString ar = faNode.isNull() ? variant.text() : faNode.text();
        const QString tr = nt_(variant, dmg);
        presentSets(out, ar, tr, QString(), trInf);
        if (ar.endsWith(QChar(0x0627)))
            presentSets(out, ar + QChar(0x064A), tr, QString(), trInf);
    }

    // The infinitives use arPast as the past-variant loop left it, which is the lemma's stem only
    // when there are no variants.
    nominalForms(out, arPast, trPast, trInf);
    return out;
}

QList<VerbForm> sortedVerbForms(QList<VerbForm> forms)
{
    // Stable by the Persian string; duplicates are kept.
    std::stable_sort(forms.begin(), forms.end(), [](const VerbForm& a, const VerbForm& b) { return a.persian < b.persian; });
    return forms;
}

QString verbFormFile(const QList<VerbForm>& forms)
{
    QStringList lines;
    for (const VerbForm& f : forms) {
        // Example ana: "(kardan VB vb_past_sg_1p::dur)"; the trimming matters only when the lexeme
        // is empty.
        const QString ana = (QStringLiteral("(") + f.lexeme + QLatin1Char(' ') + f.pos + QLatin1Char(' ') + f.tag + QLatin1Char(')')).trimmed();
        lines << QStringLiteral("<form ana=\"") + escaped(ana) + QStringLiteral("\"><orth xml:lang=\"fa-Arab\">")
                     + escaped(normalizeKafYa(f.persian).trimmed()) + QStringLiteral("</orth><orth xml:lang=\"fa-x-modDMG\">")
                     + escaped(f.romanised.trimmed()) + QStringLiteral("</orth></form>");
    }
    // The last form line runs straight into </superEntry> with no CRLF between.
    const QString super = QStringLiteral("<superEntry>") + kCrlf + lines.join(kCrlf) + QStringLiteral("</superEntry>");
    return QStringLiteral("<TEI xmlns=\"") + teiNamespaceUri() + QStringLiteral("\">") + kCrlf + QStringLiteral("<text><body>") + super
           + QStringLiteral("</body></text>") + kCrlf + QStringLiteral("</TEI>");
}

QString verbFormLines(const QList<VerbForm>& forms)
{
    QStringList lines;
    for (const VerbForm& f : forms)
        lines << f.persian;
    // Only the Persian strings, not normalised, joined by CRLF with no trailing ending.
    return lines.join(kCrlf);
}

} // namespace persian
