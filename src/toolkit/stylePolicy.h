#pragma once
// What an XSLT style may touch while it is compiled and applied. Styles come with profiles that
// are shared through the server, so they are data: no external entities or DTDs from outside the
// program folder, no network, reads (document(), xsl:include, xsl:import) of files inside the
// program folder only, and no writes at all. Every transform of the program runs under it.
#include <QString>

#include <libxml/parser.h>
#include <libxslt/security.h>

class StylePolicy {
public:
    // Parser options for styles and the documents they read: internal entities are replaced,
    // nothing is fetched from the network, no external DTD is loaded.
    static constexpr int kParseOptions = XML_PARSE_NOENT | XML_PARSE_NONET | XML_PARSE_NOCDATA | XML_PARSE_BIG_LINES;

    // Installs the policy for the lifetime of the object (one transform); the previous loader of
    // external resources is restored afterwards. Transforms do not run at the same time: a
    // second policy waits for the first.
    StylePolicy();
    ~StylePolicy();
    StylePolicy(const StylePolicy&) = delete;
    StylePolicy& operator=(const StylePolicy&) = delete;

    // The rights to hand to a transform context (owned by the policy).
    xsltSecurityPrefsPtr prefs() const { return prefs_; }

    // True when a style may read the resource at url (a path or a file: address): an existing
    // file whose real location lies inside the program folder.
    static bool mayRead(const QString& url);

private:
    xsltSecurityPrefsPtr prefs_ = nullptr;
    xsltSecurityPrefsPtr previousDefault_ = nullptr;
    xmlExternalEntityLoader previousLoader_ = nullptr;
};
