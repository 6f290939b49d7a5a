/*
 * Builds the Analysis page as a widget held by a QObject and connects its parts. Enter in the
 * XPath field runs extract, which fills the big text box. The box's context menu copies a
 * character inventory of its whole text to the clipboard. A double-click on the file name field
 * opens a file chooser through eventFilter.
 */
#include "analysisPage.h"

#include "analysis.h"
#include "namedwidget.h"
#include "uiseam.h"

#include <QCheckBox>
#include <QEvent>
#include <QFileInfo>
#include <QFormLayout>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QVBoxLayout>

AnalysisPage::AnalysisPage(QObject* parent) : QObject(parent)
{
    page_ = new QWidget;
    edAnalysisFN = named<QLineEdit>(QStringLiteral("edAnalysisFN"));
    edAnalysisFN->setToolTip(QStringLiteral("Double-click: choose a file"));
    edExtract = named<QLineEdit>(QStringLiteral("edExtract"));
    edExtract->setToolTip(QStringLiteral("Enter: list the text of every node selected (prefix tei: bound)"));
    cbNoDuplicates = named<QCheckBox>(QStringLiteral("cbNoDuplicates"), QStringLiteral("No duplicates"));
    smAnalysis = named<QPlainTextEdit>(QStringLiteral("smAnalysis"));
    smAnalysis->setContextMenuPolicy(Qt::CustomContextMenu);
    auto* f = new QFormLayout;
    f->addRow(QStringLiteral("File name "), edAnalysisFN);
    f->addRow(QStringLiteral("Extract xPath"), edExtract);
    f->addRow(QString(), cbNoDuplicates);
    auto* l = new QVBoxLayout(page_);
    l->addLayout(f);
    l->addWidget(smAnalysis, 1);
    // Each Enter runs extract with the fields' current contents and the current checkbox state.
    connect(edExtract, &QLineEdit::returnPressed, this, &AnalysisPage::extract);
    connect(smAnalysis, &QWidget::customContextMenuRequested, this, [this](const QPoint& p) {
        QMenu* m = smAnalysis->createStandardContextMenu();
        m->addSeparator();
        m->addAction(QStringLiteral("Extract all characters"), this, [this] { extractAllCharacters(false); });
        m->addAction(QStringLiteral("Extract all characters (with comma)"), this, [this] { extractAllCharacters(true); });
        m->exec(smAnalysis->mapToGlobal(p));
        // The caller owns the menu returned by createStandardContextMenu, hence the delete once
        // exec returns.
        delete m;
    });
    // The filter catches double-clicks on the file name field (see eventFilter).
    edAnalysisFN->installEventFilter(this);
}

void AnalysisPage::extract()
{
    const Extraction x = extractXPath(edAnalysisFN->text().trimmed(), edExtract->text().trimmed(),
                                      cbNoDuplicates->isChecked());
    // When the file cannot be read or parsed, the box keeps its old contents.
    if (x.loaded)
        smAnalysis->setPlainText(x.text);
}

void AnalysisPage::extractAllCharacters(bool withComma)
{
    // The inventory covers the whole box, not only a selection.
    ui::seam().setClipboardText(characterInventory(smAnalysis->toPlainText(), withComma));
    ui::seam().message(QStringLiteral("Output is in clipboard"));
}

bool AnalysisPage::eventFilter(QObject* o, QEvent* e)
{
    if (o == edAnalysisFN && e->type() == QEvent::MouseButtonDblClick) {
        // The chooser starts in the folder of the current file name; a cancelled chooser returns
        // an empty name, which leaves the field unchanged.
        const QString fn = ui::seam().openFileName(QFileInfo(edAnalysisFN->text().trimmed()).absolutePath(),
                                                   QStringLiteral("XML (*.xml *.tei);;All files (*)"));
        if (!fn.isEmpty() && QFileInfo::exists(fn))
            edAnalysisFN->setText(fn);
        // The double-click is consumed, so the line edit does not also select a word.
        return true;
    }
    // All other events follow the default path.
    return QObject::eventFilter(o, e);
}
