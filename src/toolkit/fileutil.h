#pragma once
// Files and paths. Program files are addressed below the program folder with mkps; paths use the
// native separator "/" ("\" in stored paths is turned into "/").
#include <QString>
#include <QStringList>

class QLineEdit;

// The program folder with a trailing separator: the executable's folder, or VARNEL_HOME when set.
QString startDir();
// A path below the program folder: mkps({"data", "entry", ".xml"}) -> <startDir>data/entry.xml.
QString mkps(const QStringList& parts);
// Joins the parts (buildNewPath); a part starting with "." (not "./" or "..") is an extension
// glued to the part before it; "\" becomes "/" and doubled separators collapse.
QString mkPath(const QStringList& parts);
// Concatenates the parts with one separator between two parts unless the left one ends in or
// the right one starts with "/" or "\"; empty parts are skipped.
QString buildNewPath(const QStringList& parts);
// The file name: for "http:"/"https:" the part after the last "/", ":" or "\"; otherwise the
// last path component.
QString efn_(const QString& fn);
// The folder part of a path without trailing separator ("" when there is none; "/" for a file
// in the root).
QString efd_(const QString& fn);
// The extension with its dot, ignoring anything from "?" on: "a/b.jpg?x=1" -> ".jpg".
QString efe_(const QString& fn);
// fn with its extension replaced by ext (given with or without dot); a name without extension
// gets "." + ext; an empty ext removes the extension.
QString replExt(const QString& fn, const QString& ext);
// The extension of fn is "." + one of exts, ignoring case: hasExt("x.XML", {"xml"}).
bool hasExt(const QString& fn, const QStringList& exts);
// fn is an absolute path naming an existing file.
bool fe_(const QString& fn);
// The folder exists.
bool de_(const QString& dir);
// Creates the folder of fn (or fn itself when options contains "isDir", any case) with every
// missing parent; a blank fn does nothing. True when the folder exists afterwards.
bool ensureDirectories(const QString& fn, const QString& options = QString());
// The whole file as UTF-8 text, as it is (no line-end changes); empty when it cannot be read
// (*ok false then).
QString readTextFile(const QString& fn, bool* ok = nullptr);
// Writes text as UTF-8, as it is, creating the folder; false when the file cannot be written.
bool writeTextFile(const QString& fn, const QString& text);
// Copies the bytes, creating the target folder and overwriting the target; false on failure.
bool copyFile(const QString& from, const QString& to);
// Full names of the files below path (subfolders included) whose extension, compared ignoring
// case, equals ext (given with dot: ".xml"); count receives the number of files visited.
// Pending window events are processed while walking.
QStringList fns2sl(const QString& path, const QString& ext, int& count);
// A file-open dialog (in dir when not blank); the chosen name or empty.
QString openDialog2Str(const QString& dir, const QString& filter);
// The same; the name goes into edit when the file exists.
QString OpenDialog2Edit(QLineEdit* edit, const QString& dir, const QString& filter);
// A file-open dialog in the folder of the current value; the chosen name is written back.
// False when cancelled, or when the chosen file does not exist (*error = "File does not exist.").
bool od_(const QString& filter, QLineEdit* edit, QString* error = nullptr);
bool od_(const QString& filter, QString& value, QString* error = nullptr);
