/*
 * Loads the files of a file list into one ordered list of tokens and saves them back. Each Token
 * holds an index into m_files; for XML files it also holds a raw pointer to its element inside
 * that File's parsed document. Element texts are read through the TextPath that load compiles, and
 * setElement and itemText reuse it later. Done state lives in list statuses and in the change
 * attribute of elements. save writes either every parsed document or every list with its status
 * file, each through writeFileSafely.
 */
#include "tokenCorpus.h"

#include "xmlentities.h"
#include "xmltext.h"

#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSaveFile>
#include <QSet>

#include <libxml/tree.h>
#include <libxml/xpath.h>
#include <libxml/xpathInternals.h>

// The trimmed text before the first "[" is the path; the rest, with every "]" removed, is the
// abbreviation. Example: "corpus/a.xml [AB]" gives "corpus/a.xml" and "AB".
TokenFileLine TokenFileLine::parse(const QString& line)
{
    TokenFileLine l;
    const int b = line.indexOf(QLatin1Char('['));
    l.path = (b < 0 ? line : line.left(b)).trimmed();
    if (b >= 0)
        l.abbreviation = line.mid(b + 1).remove(QLatin1Char(']'));
    return l;
}

QString TokenCorpus::statusPath(const QString& path)
{
    const QFileInfo fi(path);
    // Only the last suffix is replaced: "lists/a.tks" becomes "lists/a.sts". A path without a
    // suffix gets ".sts" appended.
    const QString base = fi.completeSuffix().isEmpty() ? path : path.left(path.size() - fi.suffix().size() - 1);
    return base + QLatin1String(".sts");
}

bool writeFileSafely(const QString& path, const QByteArray& data, QString* error)
{
    QSaveFile f(path);
    // A short write fails just like a failed open or commit, and error receives the save file's
    // message.
    if (!f.open(QIODevice::WriteOnly) || f.write(data) != data.size() || !f.commit()) {
        if (error)
            *error = f.errorString();
        return false;
    }
    return true;
}

static QString fromXml(const xmlChar* s) { return s ? QString::fromUtf8(reinterpret_cast<const char*>(s)) : QString(); }

// The option "xPath (text)", compiled once and evaluated relative to each token element.
struct TokenCorpus::TextPath {
    QString source;
    xmlXPathCompExprPtr expr = nullptr;
    bool self = true; // "." or blank: the element's own text, without XPath

    // Only a path other than "." or blank is compiled. A path that fails to compile leaves expr
    // null.
    explicit TextPath(const QString& path) : source(path.trimmed())
    {
        self = source.isEmpty() || source == QLatin1String(".");
        if (!self)
            expr = xmlXPathCompile(BAD_CAST source.toUtf8().constData());
    }
    ~TextPath() { if (expr) xmlXPathFreeCompExpr(expr); }

    QString text(xmlNodePtr node) const
    {
        if (!node)
            return QString();
        if (self || !expr) {
            if (!self)
                return QString(); // a path that does not compile selects nothing
            xmlChar* c = xmlNodeGetContent(node);
            QString s = fromXml(c);
            xmlFree(c);
            return s;
        }
        // A fresh context is made for each call, with tei bound, and starts at the token element.
        // Relative paths are therefore read from the token.
        xmlXPathContextPtr ctx = xmlXPathNewContext(node->doc);
        xmlXPathRegisterNs(ctx, BAD_CAST "tei", BAD_CAST teiNamespaceUri().toUtf8().constData());
        ctx->node = node;
        xmlXPathObjectPtr res = xmlXPathCompiledEval(expr, ctx);
        QString s;
        if (res) {
            // A node set yields the content of its first node; an empty set yields an empty
            // string. Other results are cast to a string: "count(*)" on a token with two child
            // elements gives "2".
            if (res->type == XPATH_NODESET) {
                if (res->nodesetval && res->nodesetval->nodeNr > 0) {
                    xmlChar* c = xmlNodeGetContent(res->nodesetval->nodeTab[0]);
                    s = fromXml(c);
                    xmlFree(c);
                }
            } else {
                xmlChar* c = xmlXPathCastToString(res);
                s = fromXml(c);
                xmlFree(c);
            }
            xmlXPathFreeObject(res);
        }
        xmlXPathFreeContext(ctx);
        return s;
    }
};

// m_textPath is never null. The default "." path reads the element's own content until load
// replaces it.
TokenCorpus::TokenCorpus() : m_textPath(new TextPath(QString())) {}
TokenCorpus::~TokenCorpus() { delete m_textPath; }

// clear keeps the current text path; load replaces that path separately.
void TokenCorpus::clear()
{
    m_tokens.clear();
    m_files.clear();
    m_loadType = Nothing;
    m_rightToLeft = false;
    m_modified = false;
}

// The branches of an XPath union: the expression split at "|" outside brackets and quotes.
static QStringList splitXPathUnion(const QString& xpath)
{
    // Example: "//tei:w | //w[@type='a|b']" splits into "//tei:w" and "//w[@type='a|b']", because
    // the second bar is inside quotes and brackets. Empty branches are removed.
    QStringList parts;
    int depth = 0;
    QChar quote;
    QString cur;
    for (QChar c : xpath) {
        if (!quote.isNull()) {
            if (c == quote)
                quote = QChar();
        } else if (c == QLatin1Char('"') || c == QLatin1Char('\'')) {
            quote = c;
        } else if (c == QLatin1Char('[') || c == QLatin1Char('(')) {
            ++depth;
        } else if (c == QLatin1Char(']') || c == QLatin1Char(')')) {
            --depth;
        } else if (c == QLatin1Char('|') && depth == 0) {
            parts << cur.trimmed();
            cur.clear();
            continue;
        }
        cur += c;
    }
    parts << cur.trimmed();
    parts.removeAll(QString());
    return parts;
}

// Covers code points U+0590 to U+077F, which include the Hebrew and Arabic blocks.
static bool isSemitic(QChar c) { return c.unicode() >= 0x0590 && c.unicode() <= 0x077F; }

void TokenCorpus::addToken(Token t)
{
    // Only the first token added after clear decides the direction. An empty first text counts as
    // left-to-right.
    if (m_tokens.isEmpty())
        m_rightToLeft = !t.text.isEmpty() && isSemitic(t.text[0]);
    m_tokens.append(std::move(t));
}

void TokenCorpus::load(const QStringList& fileList, const TokenLoadOptions& options, const Log& log)
{
    clear();
    delete m_textPath;
    // The text path is rebuilt before any file is read, because loadXml reads every token's text
    // through it.
    m_textPath = new TextPath(options.textPath);
    QStringList leftover; // status lines of a status file that covered several token lists
    for (const QString& line : fileList) {
        const TokenFileLine fl = TokenFileLine::parse(line);
        // Blank paths, missing files and files with other extensions are skipped, and no count is
        // logged for them.
        if (fl.path.isEmpty() || !QFileInfo(fl.path).isFile())
            continue;
        if (log)
            log(QStringLiteral("Opening ") + fl.path + QStringLiteral(" (TfrTokenEditor.Button1Click)"));
        const QString ext = QFileInfo(fl.path).suffix().toLower();
        // The extension is compared in lowercase. "tei" files ignore options.tokenPath and select
        // w elements with or without the TEI namespace.
        if (ext == QLatin1String("xml"))
            loadXml(fl.path, fl.abbreviation, options.tokenPath, options);
        else if (ext == QLatin1String("tei"))
            loadXml(fl.path, fl.abbreviation, QStringLiteral("//tei:w | //w"), options);
        else if (ext == QLatin1String("tks") || ext == QLatin1String("txt"))
            loadList(fl.path, fl.abbreviation, leftover);
        else
            continue;
        // The logged count is the total so far across all files.
        if (log)
            log(QStringLiteral("  Tokens: %1 (TfrTokenEditor.Button1Click)").arg(m_tokens.size()));
    }
}

void TokenCorpus::loadXml(const QString& path, const QString& abbreviation, const QString& tokenXPath, const TokenLoadOptions& o)
{
    File f;
    f.path = path;
    f.abbreviation = abbreviation;
    f.isXml = true;
    f.doc = cxdFile(path);
    // A document counts as parsed only with no parse error and a root element. The file is
    // appended either way, so file indices stay stable and saveXml can skip it.
    f.parsed = !f.doc.hasParseError() && !f.doc.documentElement().isNull();
    registerNS(f.doc, QStringLiteral("tei"), teiNamespaceUri());
    const int fileIndex = int(m_files.size());
    m_files.append(f);
    // Each file sets the load type, so a mixed list ends with the type of the last file loaded.
    m_loadType = XmlMode;
    if (!f.parsed)
        return;
    // XPath unions merge their node sets in quadratic time in the parser library, so each
    // branch is selected on its own and the tree is walked once in document order.
    QSet<xmlNodePtr> selected;
    for (const QString& part : splitXPathUnion(tokenXPath))
        for (const XmlNode& n : sns(f.doc, part))
            selected.insert(n.raw());
    // Only the local name is kept: "tei:s" becomes "s", which is compared with each element's
    // local name.
    const QByteArray sentName = o.sentenceElement.trimmed().section(QLatin1Char(':'), -1).toUtf8();
    m_tokens.reserve(m_tokens.size() + selected.size());
    xmlNodePtr n = f.doc.raw()->children;
    while (n) {
        // Tokens are added in document order, not branch order. The set also merges elements
        // picked by several branches, and the walk descends into selected elements too.
        if (n->type == XML_ELEMENT_NODE) {
            if (selected.contains(n)) {
                Token t;
                t.text = char2xmlEntity(m_textPath->text(n));
                t.display = t.text;
                t.file = fileIndex;
                t.node = n;
                addToken(std::move(t));
            } else if (!sentName.isEmpty() && sentName == reinterpret_cast<const char*>(n->name)) {
                // A sentence element marks the token before it, in the same document.
                if (!m_tokens.isEmpty() && m_tokens.last().file == fileIndex)
                    m_tokens.last().sentEnd = true;
            }
        }
        // Next node in document order: the first child, else the next sibling of the node or
        // of its nearest ancestor that has one.
        if (n->children && n->type == XML_ELEMENT_NODE) {
            n = n->children;
            continue;
        }
        // Climbing stops below the document node; reaching it ends the walk.
        while (n && !n->next)
            n = n->parent && n->parent->type != XML_DOCUMENT_NODE ? n->parent : nullptr;
        if (n)
            n = n->next;
    }
}

static QStringList readLines(const QString& path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return {};
    // The text is read as UTF-8, a leading byte-order mark is dropped and CRLF becomes LF. A file
    // that cannot be opened gives no lines.
    QString s = QString::fromUtf8(f.readAll());
    if (s.startsWith(QChar(0xFEFF)))
        s.remove(0, 1);
    s.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    QStringList lines = s.split(QLatin1Char('\n'));
    if (!lines.isEmpty() && lines.last().isEmpty())
        lines.removeLast(); // the line end of the last line
    return lines;
}

void TokenCorpus::loadList(const QString& path, const QString& abbreviation, QStringList& leftover)
{
    File f;
    f.path = path;
    f.abbreviation = abbreviation;
    const int fileIndex = int(m_files.size());
    m_files.append(f);
    m_loadType = TextMode;
    const QStringList lines = readLines(path);
    // Each list has its own status file; a missing one takes what an earlier status file held
    // beyond its own list (status files used to cover all lists loaded together).
    QStringList statuses = QFileInfo::exists(statusPath(path)) ? readLines(statusPath(path)) : leftover;
    m_tokens.reserve(m_tokens.size() + lines.size());
    for (int k = 0; k < lines.size(); ++k) {
        Token t;
        t.text = lines[k];
        t.display = t.text;
        t.file = fileIndex;
        const QString st = k < statuses.size() ? statuses[k].trimmed() : QString();
        // Only "d" after trimming marks a token done. Any other value, or a missing line, gives
        // 'n'.
        t.status = st == QLatin1String("d") ? QLatin1Char('d') : QLatin1Char('n');
        addToken(std::move(t));
    }
    // An existing status file replaces leftover with its own excess; otherwise this list consumes
    // the earlier leftover.
    leftover = statuses.mid(lines.size());
}

// ---- one token ----------------------------------------------------------------------------

QString TokenCorpus::text(int i) const { return i >= 0 && i < count() ? m_tokens[i].text : QString(); }
// For an index out of range, these accessors return an empty text, -1, false or 'n'.
QString TokenCorpus::displayText(int i) const { return i >= 0 && i < count() ? m_tokens[i].display : QString(); }
int TokenCorpus::fileIndex(int i) const { return i >= 0 && i < count() ? m_tokens[i].file : -1; }
bool TokenCorpus::endsSentence(int i) const { return i >= 0 && i < count() && m_tokens[i].sentEnd; }
QChar TokenCorpus::status(int i) const { return i >= 0 && i < count() ? m_tokens[i].status : QLatin1Char('n'); }

QString TokenCorpus::abbreviation(int i) const
{
    const int f = fileIndex(i);
    return f >= 0 && f < m_files.size() ? m_files[f].abbreviation : QString();
}

XmlNode TokenCorpus::element(int i) const
{
    const int f = fileIndex(i);
    // Null for list tokens and for tokens without a valid file, such as one inserted with file -1.
    if (f < 0 || f >= m_files.size() || !m_tokens[i].node)
        return XmlNode();
    return m_files[f].doc.nodeFor(m_tokens[i].node);
}

QString TokenCorpus::tokenXml(int i) const
{
    const XmlNode e = element(i);
    return e.isNull() ? text(i) : e.xml();
}

QString TokenCorpus::itemText(int i) const
{
    if (i < 0 || i >= count())
        return QString();
    const Token& t = m_tokens[i];
    if (!t.node)
        return t.text;
    // Unlike text(i), which is stored after char2xmlEntity, this rereads the element through the
    // text path on each call.
    return m_textPath->text(t.node).remove(QLatin1String("tei:")).trimmed();
}

static bool nodeDone(xmlNodePtr n)
{
    if (!n)
        return false;
    // Only change="done" exactly counts as done.
    xmlChar* v = xmlGetProp(n, BAD_CAST "change");
    const bool done = v && xmlStrEqual(v, BAD_CAST "done");
    xmlFree(v);
    return done;
}

bool TokenCorpus::isDone(int i) const
{
    if (i < 0 || i >= count())
        return false;
    const Token& t = m_tokens[i];
    // Element tokens are judged by their element, list tokens by their status.
    return t.node ? nodeDone(t.node) : t.status == QLatin1Char('d');
}

int TokenCorpus::doneCount() const
{
    int n = 0;
    for (int i = 0; i < count(); ++i)
        n += isDone(i);
    return n;
}

int TokenCorpus::okCount() const
{
    // Unlike doneCount, this ignores the change attribute of element tokens.
    int n = 0;
    for (const Token& t : m_tokens)
        n += t.status == QLatin1Char('d');
    return n;
}

// ---- changes ------------------------------------------------------------------------------

void TokenCorpus::setStatus(int i, QChar status)
{
    if (i < 0 || i >= count())
        return;
    m_tokens[i].status = status;
    m_modified = true;
}

void TokenCorpus::setText(int i, const QString& text)
{
    if (i < 0 || i >= count())
        return;
    m_tokens[i].text = text;
    // Only the first TAB field is shown: "house\tNN" shows "house".
    m_tokens[i].display = text.section(QLatin1Char('\t'), 0, 0);
    m_modified = true;
}

void TokenCorpus::setElement(int i, const XmlNode& element)
{
    if (i < 0 || i >= count())
        return;
    m_tokens[i].node = element.raw();
    // A null element clears the node but leaves the old text in place.
    if (element.raw()) {
        m_tokens[i].text = char2xmlEntity(m_textPath->text(element.raw()));
        m_tokens[i].display = m_tokens[i].text;
    }
    m_modified = true;
}

void TokenCorpus::insertToken(int i, const QString& line)
{
    // The index is clamped to 0..count: a negative index inserts first and a large one appends.
    i = qBound(0, i, count());
    Token t;
    t.text = QString(line).replace(QLatin1String("\\t"), QLatin1String("\t"));
    t.display = t.text;
    // A token of no file would be lost on saving; it belongs where it was put.
    t.file = i < count() ? m_tokens[i].file : (i > 0 ? m_tokens[i - 1].file : -1);
    m_tokens.insert(i, t);
    m_modified = true;
}

void TokenCorpus::removeToken(int i)
{
    if (i < 0 || i >= count())
        return;
    m_tokens.removeAt(i);
    m_modified = true;
}

int TokenCorpus::markSameDone(int i)
{
    if (i < 0 || i >= count())
        return 0;
    const QString s = m_tokens[i].text;
    int n = 0;
    // Only tokens from i onwards are compared, by exact text; identical tokens before i keep their
    // status.
    for (int k = i; k < count(); ++k) {
        if (m_tokens[k].text == s) {
            m_tokens[k].status = QLatin1Char('d');
            ++n;
        }
    }
    m_modified = m_modified || n > 0;
    return n;
}

void TokenCorpus::removeDoneMark(int i)
{
    // A negative i covers every token; otherwise only token i is touched, and an i at or beyond
    // count touches nothing. List statuses are not changed.
    for (int k = i < 0 ? 0 : i; k < (i < 0 ? count() : qMin(i + 1, count())); ++k) {
        if (m_tokens[k].node && xmlHasProp(m_tokens[k].node, BAD_CAST "change")) {
            xmlUnsetProp(m_tokens[k].node, BAD_CAST "change");
            m_modified = true;
        }
    }
}

QString TokenCorpus::context(int i, int frame) const
{
    if (i < 0 || i >= count())
        return QString();
    if (frame < 1)
        frame = 7;
    QString s;
    // Example: i = 3 with frame 2 takes tokens 1 to 5, clipped at both ends of the list.
    for (int k = qMax(0, i - frame); k <= qMin(count() - 1, i + frame); ++k) {
        const Token& t = m_tokens[k];
        bool glued = false;
        if (t.node) {
            xmlChar* r = xmlGetProp(t.node, BAD_CAST "rend");
            // An element with rend="glue" gets no blank before it. Every other token, the first
            // included, does.
            glued = r && xmlStrEqual(r, BAD_CAST "glue");
            xmlFree(r);
        }
        if (!glued)
            s += QLatin1Char(' ');
        // List tokens are plain text; element texts are already written as XML.
        const QString txt = t.node ? t.text : char2xmlEntity(t.text);
        s += k == i ? QStringLiteral("<hi>") + txt + QStringLiteral("</hi>") : txt;
    }
    // Blanks before these four punctuation marks are removed after joining, so "word ." becomes
    // "word.".
    s.replace(QLatin1String(" ."), QLatin1String("."));
    s.replace(QLatin1String(" ,"), QLatin1String(","));
    s.replace(QLatin1String(" !"), QLatin1String("!"));
    s.replace(QLatin1String(" ?"), QLatin1String("?"));
    return s;
}

// ---- saving -------------------------------------------------------------------------------

QStringList TokenCorpus::save(const Log& log)
{
    // With nothing loaded, the list branch runs over no files and succeeds.
    const QStringList failed = m_loadType == XmlMode ? saveXml(log) : saveLists(log);
    if (failed.isEmpty())
        m_modified = false;
    return failed;
}

// The serialised document in UTF-8, with a declaration that says so.
static QByteArray documentBytes(const XmlDocument& doc)
{
    QString s = doc.xml();
    // The bytes are always UTF-8, so the encoding named in the declaration is rewritten to match.
    // A declaration without an encoding is left as it is.
    static const QRegularExpression enc(QStringLiteral("^(<\\?xml[^>]*encoding=[\"'])([^\"']*)([\"'])"));
    s.replace(enc, QStringLiteral("\\1UTF-8\\3"));
    if (!s.endsWith(QLatin1Char('\n')))
        s += QLatin1Char('\n');
    return s.toUtf8();
}

QStringList TokenCorpus::saveXml(const Log& log)
{
    QStringList failed;
    // Every parsed document is written, whether changed or not. An unparsed one is logged but not
    // counted as failed.
    for (const File& f : m_files) {
        if (!f.isXml)
            continue;
        // A document that did not parse holds nothing of the file: writing it would wipe it.
        if (!f.parsed) {
            if (log)
                log(QStringLiteral("Not saved (did not parse): ") + f.path);
            continue;
        }
        QString err;
        if (!writeFileSafely(f.path, documentBytes(f.doc), &err)) {
            failed << f.path;
            if (log)
                log(QStringLiteral("Could not save ") + f.path + QStringLiteral(": ") + err);
        } else if (log) {
            log(QStringLiteral("Saving: ") + f.path);
        }
    }
    return failed;
}

QStringList TokenCorpus::saveLists(const Log& log)
{
    QList<QByteArray> texts(m_files.size());
    QList<QByteArray> statuses(m_files.size());
    // Lines are gathered per file in current corpus order, so inserted, removed and moved tokens
    // are saved as they now stand. Tokens of no file are not written.
    for (const Token& t : m_tokens) {
        if (t.file < 0 || t.file >= m_files.size())
            continue;
        texts[t.file] += t.text.toUtf8() + "\r\n";
        // Each line ends in CRLF. The status is written as its single character, for example "d".
        statuses[t.file] += QByteArray(1, char(t.status.unicode())) + "\r\n";
    }
    QStringList failed;
    for (int f = 0; f < m_files.size(); ++f) {
        if (m_files[f].isXml)
            continue;
        QString err;
        if (log)
            log(QStringLiteral("Saving: ") + QFileInfo(m_files[f].path).fileName() + QStringLiteral(" (TfrTokenEditor.saveTXTFiles)"));
        // The status file is written only if the list was. Either failure counts the list as
        // failed, and a list whose tokens were all removed is written empty.
        if (!writeFileSafely(m_files[f].path, texts[f], &err) || !writeFileSafely(statusPath(m_files[f].path), statuses[f], &err)) {
            failed << m_files[f].path;
            if (log)
                log(QStringLiteral("Could not save ") + m_files[f].path + QStringLiteral(": ") + err);
        }
    }
    return failed;
}
