#pragma once
// Crash recovery for the editor window's profile pages: the typed text of each page is kept
// while the page is modified and offered back when the same profile is opened again.
class QWidget;
class WindowRecovery;
#include <QString>
#include <functional>

// Keeps the text pages of window (found by their editors' object names) for the profile that
// profilePath names at the time; the recovery object is a child of window.
WindowRecovery* keepProfilePages(QWidget* window, std::function<QString()> profilePath);
