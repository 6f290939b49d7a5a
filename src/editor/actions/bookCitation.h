#pragma once
// How an entry meets the image viewer of printed sources: the page named in an entry line, the
// citation put into the entry's lemma form, and the link through which the viewer (which sits
// above the editor) plugs in.
#include <QHash>
#include <QString>
#include <functional>

// navigToBook: the content of the first attribute-less element name in line, after its first
// ",", without "p" and ".", trimmed ("<bibl>Wb., p. 12</bibl>" gives "12").
QString pageInLine(const QString& line, const QString& element);
// The entry with bibl put before the end tag of its lemma (or multi-word unit) form, laid out;
// empty when there is no such form or it is written on one line.
QString biblOnLemma(const QString& entry, const QString& bibl);

struct BookViewerLink {
    std::function<void(const QString& page, int tab)> showPage;  // showImageInBook
    std::function<QString()> quote;                              // the current page's citation
};
// The viewer's link; empty functions while there is no viewer.
BookViewerLink& bookViewerLink();

// Actions that only bring a tool window up ("goToTextEditor"), by action name; the tool
// windows sit above the editor and register themselves here.
QHash<QString, std::function<void()>>& toolWindowOpeners();
