#pragma once
// Where a page of the documentation is read from: the "docu" folder of the program folder, or
// the folder of the configured help address when that is a web address. A web address that has
// no such page ("404 Document", or a 404 status) falls back to the local copy, so the help
// window always shows something.
#include <QString>
#include <functional>

struct HelpSource {
    bool loadLocal = false;  // "Load Local Version"
    QString helpUrl;         // "Help address"; only a web address (http, https) is used
    QString docuDir;         // the program folder's "docu" folder
};

struct DocuAddress {
    QString url;    // what the help window shows
    QString error;  // why the web copy could not be used (empty when nothing went wrong)
};

// The address of the documentation page fn. fetch does an HTTP GET and throws HttpError on an
// error status or when there is no answer; it is called only for web addresses.
DocuAddress docuAddress(const QString& fn, const HelpSource& source,
                        const std::function<QString(const QString& url)>& fetch);

// The manual and the dictionary-encoding document, as named by the help window's buttons.
inline constexpr const char* kManualPage = "qel_docu__v001.html";
inline constexpr const char* kEncodingPage = "rebor_dict_encoding__v003.html";
