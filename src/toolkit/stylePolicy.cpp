/*
 * Confines XSLT styles while a StylePolicy object lives. The constructor takes a process-wide
 * mutex and builds rights that send file reads through mayRead and forbid network access, writes
 * and directory creation. It installs them as the default rights, and installs an entity loader so
 * libxml's own fetches pass the same check. The destructor undoes all of this.
 */
#include "stylePolicy.h"

#include "fileutil.h"

#include <QDir>
#include <QFileInfo>
#include <QMutex>
#include <QUrl>

#include <libxml/xmlIO.h>

namespace {

// Held for a policy's whole life, because the loader and the default rights it installs are
// process-wide.
QMutex g_policyMutex;

QString programFolderReal()
{
    const QString dir = QFileInfo(QDir::fromNativeSeparators(startDir())).canonicalFilePath();
    // The trailing slash keeps a sibling such as /opt/app2 from passing the prefix test for
    // /opt/app/. An unresolvable folder gives empty here, and mayRead then refuses everything.
    return dir.isEmpty() ? QString() : dir + QLatin1Char('/');
}

xmlParserInputPtr policyLoader(const char* url, const char* id, xmlParserCtxtPtr ctxt)
{
    const QString target = QString::fromUtf8(url ? url : "");
    if (!StylePolicy::mayRead(target))
        return nullptr;
    return xmlNoNetExternalEntityLoader(url, id, ctxt);
}

int mayReadFile(xsltSecurityPrefsPtr, xsltTransformContextPtr, const char* value)
{
    return StylePolicy::mayRead(QString::fromUtf8(value ? value : "")) ? 1 : 0;
}

} // namespace

bool StylePolicy::mayRead(const QString& url)
{
    if (url.isEmpty())
        return false;
    QString path = url;
    const qsizetype colon = url.indexOf(QLatin1Char(':'));
    const qsizetype slash = url.indexOf(QLatin1Char('/'));
    if (colon > 0 && (slash < 0 || colon < slash)) {
        // An address: only file: addresses of this machine name local files.
        const QUrl u(url);
        if (!u.isValid() || !u.isLocalFile() || (!u.host().isEmpty() && u.host() != QLatin1String("localhost")))
            return false;
        path = u.toLocalFile();
    }
    // canonicalFilePath resolves .. and symbolic links and is empty for a missing file, so a link
    // is judged by where it really points.
    const QString real = QFileInfo(QDir::current().absoluteFilePath(path)).canonicalFilePath();
    const QString folder = programFolderReal();
    return !real.isEmpty() && !folder.isEmpty() && QFileInfo(real).isFile() && real.startsWith(folder);
}

StylePolicy::StylePolicy()
{
    g_policyMutex.lock();
    prefs_ = xsltNewSecurityPrefs();
    xsltSetSecurityPrefs(prefs_, XSLT_SECPREF_READ_FILE, mayReadFile);
    xsltSetSecurityPrefs(prefs_, XSLT_SECPREF_READ_NETWORK, xsltSecurityForbid);
    xsltSetSecurityPrefs(prefs_, XSLT_SECPREF_WRITE_FILE, xsltSecurityForbid);
    xsltSetSecurityPrefs(prefs_, XSLT_SECPREF_CREATE_DIRECTORY, xsltSecurityForbid);
    xsltSetSecurityPrefs(prefs_, XSLT_SECPREF_WRITE_NETWORK, xsltSecurityForbid);
    // Includes and imports are read while the style is compiled, before any transform context
    // exists: they are checked against the default rights.
    previousDefault_ = xsltGetDefaultSecurityPrefs();
    xsltSetDefaultSecurityPrefs(prefs_);
    previousLoader_ = xmlGetExternalEntityLoader();
    xmlSetExternalEntityLoader(policyLoader);
}

StylePolicy::~StylePolicy()
{
    // Undone in reverse order of installation. The default rights are reset before prefs_ is
    // freed, so they never point at freed rights.
    xmlSetExternalEntityLoader(previousLoader_);
    xsltSetDefaultSecurityPrefs(previousDefault_);
    xsltFreeSecurityPrefs(prefs_);
    g_policyMutex.unlock();
}
