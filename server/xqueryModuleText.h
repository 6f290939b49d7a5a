#pragma once
// The text of an XQuery library module cut into its prolog declarations, and the small main
// module that holds only what one of its functions needs. BaseX parses a module anew for every
// query that imports it; a route whose query carries just its own functions costs a fraction.
#include <QList>
#include <QString>

struct XqDeclaration {
    enum Kind { Setup, Variable, Function, Option };
    Kind kind = Setup;      // Setup: namespace, import, default and other first-part declarations
    QString name;           // prefix:local of a variable or function
    QString text;           // the declaration with its closing ";"
};

struct XqModuleText {
    QString prefix;         // of the module's own namespace
    QString uri;
    QList<XqDeclaration> declarations;
};

// Cuts a library module into declarations (comments dropped). False when the text is not a
// library module this cutter understands; the caller then imports the module as a whole.
bool splitModule(const QString& source, XqModuleText* out);

// The prolog of a main module with the module's namespace declared under its own prefix, the
// base URI of the module file (so file:base-dir() and relative imports behave as in the module)
// and the declarations the function reaches, in their order. Empty when the function is missing.
QString prologFor(const XqModuleText& module, const QString& localName, const QString& baseUri);
