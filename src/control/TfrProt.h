#pragma once
// The log window: shows the program-wide log (ProtocolLog), its progress and its options.
#include "protocol.h"

#include <QWidget>

class QCheckBox;
class QLabel;
class QListWidget;
class QPlainTextEdit;
class QProgressBar;
class QTabWidget;

class TfrProt : public QWidget, public ProtocolLog {
    Q_OBJECT
public:
    explicit TfrProt(QWidget* parent = nullptr);
    // Keeps "Debug" and the geometry and writes the log file (program end).
    ~TfrProt() override;

    QListWidget* lbLog = nullptr;
    QPlainTextEdit* smDetails = nullptr;
    QProgressBar* pb1 = nullptr;
    QLabel* Label1 = nullptr;
    QCheckBox* cbShowUrl = nullptr;
    QCheckBox* cbDebug = nullptr;
    QCheckBox* cbNoProt = nullptr;
    QCheckBox* cbSave = nullptr;
    QCheckBox* cbDecodeURL = nullptr;
    QTabWidget* pages = nullptr;

    // Double-click on a line: its text without stamp into the details box.
    void lbLogDblClick(int row);
    void decodeDetails();
    void logToClipboard();

protected:
    void lineInserted(int row) override;
    void lineSelected(int row) override;
    void linesReset() override;
    void counterLabelChanged() override;
    void progressChanged() override;
    void showWindow() override;
};

// The one log window of the program.
extern TfrProt* frProt;
