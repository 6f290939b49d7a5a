#pragma once
// The control window's "Analysis" page: XPath extraction from an XML file and the character
// inventory of the result (logic in analysis.h).
#include <QObject>

class QCheckBox;
class QLineEdit;
class QPlainTextEdit;
class QWidget;

class AnalysisPage : public QObject {
    Q_OBJECT
public:
    explicit AnalysisPage(QObject* parent);
    QWidget* widget() const { return page_; }
    void extract();                          // Enter in "Extract xPath"
    void extractAllCharacters(bool withComma);

    QLineEdit* edAnalysisFN = nullptr;
    QLineEdit* edExtract = nullptr;
    QCheckBox* cbNoDuplicates = nullptr;
    QPlainTextEdit* smAnalysis = nullptr;

protected:
    bool eventFilter(QObject* o, QEvent* e) override;

private:
    QWidget* page_ = nullptr;
};
