#pragma once
// The program-wide log. Every subsystem reports through IProtocol; the log window of the
// control subsystem is one implementation (it shows the lines), and until it exists a plain
// in-memory ProtocolLog collects them. Reach the current log with prot().
//
// Line format: "<stamp>: <message>" where stamp is yyyy_MM_dd_HH_mm_ss in local time; the
// message "*" becomes a separator of 39 asterisks. Lines from showUrl/addStrings carry the
// running counter instead of the stamp.
#include <QString>
#include <QStringList>

class QStatusBar;

// The logging interface handed to the server client functions and other windows.
class IProtocol {
public:
    virtual ~IProtocol() = default;
    // The log lines.
    virtual QStringList get_Protocol() const = 0;
    QStringList Protocol() const { return get_Protocol(); }
    // Adds one line; bemb also shows s in a message box.
    virtual void addLogString(const QString& s, bool bemb) = 0;
    // Adds every line of s as a numbered line.
    virtual void AddStrings(const QString& s) = 0;
    // Adds a line only in debug mode.
    virtual void DebugProt(const QString& s) = 0;
    virtual bool GetLogLevelDebug() const = 0;
    bool LogLevelDebug() const { return GetLogLevelDebug(); }
    // Adds a numbered address line when URLs are shown.
    virtual void ShowUrl(const QString& s) = 0;
    // Shows the log window.
    virtual void Show() = 0;
    // The log has no status bars of its own: both give nullptr.
    virtual QStatusBar* GetSb2() = 0;
    virtual QStatusBar* GetSb3() = 0;
};

// The 39 asterisks that stand for the message "*".
QString protSeparator();
// The time stamp of a log line for the current local time, e.g. 2019_01_28_09_05_00.
QString protTimeStamp();
// The decoding of the details box: "%20" becomes a blank and "%27" an apostrophe.
QString protDecode(const QString& s);

// The log itself, without a window: lines, counter, progress and options. A window derives from
// it and follows the changes through the protected hooks.
class ProtocolLog : public IProtocol {
public:
    ProtocolLog() = default;
    ~ProtocolLog() override;
    ProtocolLog(const ProtocolLog&) = delete;
    ProtocolLog& operator=(const ProtocolLog&) = delete;

    // Options (the check boxes of the log window's "Config" page).
    bool showUrlOn = false;     // "Show URL"
    bool debugOn = false;       // "Debug"
    bool noProt = false;        // "No Prot."
    bool autoSave = false;      // "Auto Save": write autoSaveProt.txt after every line
    bool decodeUrl = false;     // "Automatic Decode"

    // Adds one line (stamp + ": " + s); bemb also shows s in the message box.
    void addLogString(const QString& s, bool bemb) override;
    // Adds the line prefString ("*" = separator, not counted, not selected), then s.
    void addLogString(const QString& prefString, const QString& s, bool bemb);
    // addLogString(s, bemb); isEnd also resets the progress display.
    void addLogString(const QString& s, bool bemb, bool isEnd);
    // Inserts every line of s at the top as "counter: line"; the last line of s ends up first.
    void addStrings(const QString& s);
    void debugProt(const QString& s);
    void showUrl(const QString& s);
    // Shows the window and lets pending events run.
    void showLog();
    // Progress: position i of ilen.
    void spb(int i, int ilen);
    // Writes the lines to logs/qel_prot_<stamp>.txt below the program folder; returns the file
    // written, or an empty text when the log was blank.
    QString saveProt();
    // Empties the list; the counter stays.
    void clear();

    // IProtocol
    QStringList get_Protocol() const override { return m_lines; }
    void AddStrings(const QString& s) override { addStrings(s); }
    void DebugProt(const QString& s) override { debugProt(s); }
    bool GetLogLevelDebug() const override { return debugOn; }
    void ShowUrl(const QString& s) override { showUrl(s); }
    void Show() override { showLog(); }
    QStatusBar* GetSb2() override { return nullptr; }
    QStatusBar* GetSb3() override { return nullptr; }

    const QStringList& lines() const { return m_lines; }
    int counter() const { return m_cnt; }
    int selectedRow() const { return m_selected; }
    int progressMax() const { return m_pbMax; }
    int progressPos() const { return m_pbPos; }
    QString counterLabel() const { return m_label; }
    // The text of a line after its first blank: without stamp or number and its colon.
    static QString detailsOf(const QString& line);
    // Takes over (and empties) the lines and counter of another log: the window adopts what
    // was logged before it existed.
    void adopt(ProtocolLog& other);

protected:
    // Window hooks; the plain log ignores them.
    virtual void lineInserted(int /*row*/) {}
    virtual void lineSelected(int /*row*/) {}
    virtual void linesReset() {}
    virtual void counterLabelChanged() {}
    virtual void progressChanged() {}
    virtual void showWindow() {}
    virtual void letEventsRun();

private:
    void append(const QString& line);
    void writeAutoSave() const;

    QStringList m_lines;
    int m_cnt = 0;
    int m_selected = -1;
    int m_pbMax = 100;
    int m_pbPos = 0;
    QString m_label = QStringLiteral("-");
};

// The current log: the installed one, or a program-wide in-memory log.
ProtocolLog& prot();
// Installs log as the current one (not owned); nullptr goes back to the in-memory log.
void setProt(ProtocolLog* log);

// The start-up trace: marker texts in the order the windows are created ("1" for the control
// window, "FrDisplay: 1", "ue1: 1", ...). After each marker the whole list replaces
// globProt.txt in the program folder; a failure to write it is ignored.
QStringList& slGlobProt();
void addGlobProt(const QString& marker);
// Starts a new trace with the marker (the control window's "1").
void startGlobProt(const QString& marker);
// Writes the trace again (the control window does so a few times while it is created).
void writeGlobProt();
