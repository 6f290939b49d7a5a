#pragma once
// Record requests to the dictionary server. Each function builds the address (and body), sends
// it through the caller's HttpClient and returns the answer text. Parts of an address are joined
// with "/" as given; ids and types are not escaped (callers escape queries before calling).
//
// Credentials travel in the "autho" header (user id ":" password hash). Functions documented as
// "sets autho" first clear the client's custom headers and add it; all others send whatever
// headers the client already carries, i.e. those of the last authenticated request.
//
// Errors: every HTTP error status and failed connection raises HttpError; the caller shows its
// reason() and keeps its state, so a refused create or delete never looks like success.
#include "httpClient.h"

#include <QString>
#include <functional>

// Receives log lines (the editor forwards them to the log window).
using RequestLog = std::function<void(const QString&)>;

// Record type of a record text from its first element: teiHeader -> "header", cit -> "example",
// any other element name as it is.
QString recordType(const QString& xml);

// Clears the client's custom headers and sets "autho" to user ":" pw.
void setAutho(HttpClient& http, const QString& user, const QString& pw);

// GET {url}/{path}/{dict}/{index}/{id}; carries headers. sURL receives the address.
QString getVRNRecord(HttpClient& http, const QString& url, const QString& path, const QString& dict,
                     const QString& index, const QString& id, QString* sURL = nullptr);
// The same; the address is written to log first when a log is given.
QString getVRNRecord(HttpClient& http, const QString& url, const QString& path, const QString& dict,
                     const QString& index, const QString& id, const RequestLog& log);

// POST {url}/{path}/{dict}/{index}, content type "text/*"; carries headers. Blank data sends
// nothing and returns "Empty string".
QString createVRNRecord(HttpClient& http, const QString& url, const QString& path, const QString& dict,
                        const QString& index, const QString& data, const QString& user, const QString& pw);

// PUT {url}/{path}/{dict}/{index}/{id}; sets autho; the client's content type. An empty answer
// means success, any text is the server's error report. A non-empty version (the digest of the
// record as it was loaded) is sent as "?version=": the server answers 409 when the record has
// changed since.
QString updateVRNRecord(HttpClient& http, const QString& url, const QString& path, const QString& dict,
                        const QString& index, const QString& id, const QString& data, const QString& user,
                        const QString& pw, QString* uri = nullptr, const QString& version = QString());

// DELETE {url}/{path}/{dict}/{index}/{id}; sets autho.
QString deleteVRNRecord(HttpClient& http, const QString& url, const QString& path, const QString& dict,
                        const QString& index, const QString& id, const QString& user, const QString& pw);

// GET {url}/{path}/{dict}/{index}/{id}/{dt}: one older version (dict is the history collection).
QString getVRNHistRecord(HttpClient& http, const QString& url, const QString& path, const QString& dict,
                         const QString& index, const QString& id, const QString& dt, QString* uri = nullptr);

// GET {url}/{path}/{dict}/{id}, the address percent-encoded: the version list.
QString getVRNHistoryStrings(HttpClient& http, const QString& url, const QString& path, const QString& dict,
                             const QString& id);

// GET {url}/{path}/{dict}?q={query}&resSel={resSel}&langid={langid}; sets autho with the user id
// as given (not trimmed). query and resSel come encoded.
QString getVRNRecords(HttpClient& http, const QString& url, const QString& path, const QString& dict,
                      const QString& query, const QString& langid, const QString& resSel, const QString& user,
                      const QString& pw, QString* sHTTP = nullptr);

// GET {url}/{path}/{dict}?q={query}; sets autho.
QString getFullVRNRecords(HttpClient& http, const QString& url, const QString& path, const QString& dict,
                          const QString& query, const QString& user, const QString& pw, QString* sHTTP = nullptr);

// GET {url}/vrn/{dict}/header/dictHeader; sets autho (password hash not trimmed).
QString getTEIHeader(HttpClient& http, const QString& url, const QString& dict, const QString& user,
                     const QString& pw, QString* sHTTP = nullptr);

// PUT {url}/vrn/{dict}/header/dictHeader, content type "application/xml"; sets autho. Empty on
// success; on an HTTP error status the server's error text (the status line when it sent none).
QString putTEIHeader(HttpClient& http, const QString& url, const QString& dict, const QString& data,
                     const QString& user, const QString& pw, QString* sHTTP = nullptr);

// GET {url}/{path}/{dict}/{id}: true when the answer's //result holds an integer above 0.
bool isExistingBasexID(HttpClient& http, const QString& url, const QString& path, const QString& id,
                       const QString& dict);

// POST {url}/{path} with the text; the validation report, empty when valid.
QString validateSnippet(HttpClient& http, const QString& url, const QString& path, const QString& s);

// GET {url}/vrn_stats/{dict}: statistics lines for the TEI header.
QString getHeaderStatistics(HttpClient& http, const QString& url, const QString& dict);
