#pragma once
// The check a request body passes before the database server parses it as XML. BaseX's parser
// resolves entities declared in a document type declaration (server files, URLs) and processes
// XInclude, so neither may reach it.
#include <QByteArray>
#include <QString>

// Empty when the body may be parsed; otherwise the reason it is refused.
QString refusedXmlBody(const QByteArray& body);
