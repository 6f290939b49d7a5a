/*
 * Implements the image viewer window: a web view shows the HTML that imageHtml builds for one file
 * at the percentage typed in edPerc. Prev and Next move the current row of the list given by
 * setList and show that row's file, and each shown file is announced through imageShown. Pressing
 * Return in the percentage field redraws the current image at the new size.
 */
#include "frImage.h"

#include "scanDocument.h"
#include "windowPlacement.h"
#include "winutil.h"

#include <QFileInfo>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QUrl>
#include <QVBoxLayout>
#include <QWebEngineView>

TfrImage* frImage = nullptr;

TfrImage::TfrImage(QWidget* parent)
    : QWidget(parent, Qt::Window)
{
    setObjectName(QStringLiteral("frImage"));
    setWindowTitle(QStringLiteral("Image Viewer"));

    wbImage = new QWebEngineView(this);
    wbImage->setObjectName(QStringLiteral("wbImage"));
    laFile = new QLabel(this);
    laFile->setObjectName(QStringLiteral("laFile"));
    laFile->setTextInteractionFlags(Qt::TextSelectableByMouse);
    btPrev = new QPushButton(QStringLiteral("<-- Prev"), this);
    btPrev->setObjectName(QStringLiteral("btPrev"));
    btNext = new QPushButton(QStringLiteral("Next -->"), this);
    btNext->setObjectName(QStringLiteral("btNext"));
    edPerc = new QLineEdit(QStringLiteral("100"), this);
    edPerc->setObjectName(QStringLiteral("edPerc"));
    edPerc->setMaximumWidth(60);

    auto* bar = new QHBoxLayout;
    bar->addWidget(btPrev);
    bar->addWidget(btNext);
    bar->addWidget(new QLabel(QStringLiteral("Perc. "), this));
    bar->addWidget(edPerc);
    bar->addWidget(laFile, 1);
    auto* lay = new QVBoxLayout(this);
    lay->setContentsMargins(4, 4, 4, 4);
    lay->addLayout(bar);
    lay->addWidget(wbImage, 1);

    connect(btPrev, &QPushButton::clicked, this, [this] { goPrev(); });
    connect(btNext, &QPushButton::clicked, this, [this] { goNext(); });
    connect(edPerc, &QLineEdit::returnPressed, this, [this] {
        if (!shown_.isEmpty())
            showImage(shown_);
    });

    resize(300, 400);
    move(1, 1);
    // A true result from loadFormDim is kept in placed_, so showBeside leaves a restored window
    // where it was.
    placed_ = loadFormDim(this, 1, 1, 300, 400);
}

void TfrImage::showBeside(const QWidget* opener, const QList<const QWidget*>& avoid)
{
    // Placement beside opener happens once, only for a hidden window with no restored place; later
    // calls just show and raise.
    if (!placed_ && !isVisible()) {
        placeBeside(this, opener, avoid);
        placed_ = true;
    }
    show();
    raise();
}

QString TfrImage::itemFileName(QListWidget* list, int row)
{
    if (!list || row < 0 || row >= list->count())
        return QString();
    const QListWidgetItem* it = list->item(row);
    // Items carry their full name in UserRole; an item without it falls back to its visible text.
    // A null list or a row out of range gives an empty string.
    const QString full = it->data(Qt::UserRole).toString();
    return full.isEmpty() ? it->text() : full;
}

void TfrImage::showImage(const QString& fullName)
{
    shown_ = fullName;
    html_ = imageHtml(fullName, edPerc->text().trimmed());
    // The file's folder, with a trailing slash, is the base URL so references in the generated
    // HTML resolve against it.
    wbImage->setHtml(html_, QUrl::fromLocalFile(QFileInfo(fullName).absolutePath() + QLatin1Char('/')));
    laFile->setText(QFileInfo(fullName).fileName());
    emit imageShown(fullName);
}

bool TfrImage::showSelected()
{
    if (!list_)
        return false;
    const QString fn = itemFileName(list_, list_->currentRow());
    if (fn.isEmpty())
        return false;
    showImage(fn);
    return true;
}

bool TfrImage::goPrev()
{
    // With no selection (row -1) or at the first row nothing changes and false is returned.
    if (!list_ || list_->currentRow() <= 0)
        return false;
    list_->setCurrentRow(list_->currentRow() - 1);
    return showSelected();
}

bool TfrImage::goNext()
{
    // At the last row or in an empty list nothing changes and false is returned.
    if (!list_ || list_->count() == 0 || list_->currentRow() >= list_->count() - 1)
        return false;
    list_->setCurrentRow(list_->currentRow() + 1);
    return showSelected();
}
