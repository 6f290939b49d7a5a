#pragma once
// The image viewer: shows one scanned page at a chosen width and walks the file list it was
// last given.
#include <QListWidget>
#include <QPointer>
#include <QWidget>

class QLabel;
class QLineEdit;
class QPushButton;
class QWebEngineView;

class TfrImage : public QWidget {
    Q_OBJECT
public:
    explicit TfrImage(QWidget* parent = nullptr);

    // The list that "<-- Prev" and "Next -->" walk; none at start.
    void setList(QListWidget* list) { list_ = list; }
    QListWidget* list() const { return list_; }

    // Shows the image of the list's selected item; false when there is none.
    bool showSelected();
    // Shows the image fullName.
    void showImage(const QString& fullName);
    // Moves the list's selection one item and shows its image; false at the ends or without a list.
    bool goPrev();
    bool goNext();

    // Shows and raises the viewer; the first time, without a stored place, beside opener and
    // clear of avoid rather than over them.
    void showBeside(const QWidget* opener, const QList<const QWidget*>& avoid = {});

    QString html() const { return html_; }
    QString shownFile() const { return shown_; }

    // The full file name a list item stands for.
    static QString itemFileName(QListWidget* list, int row);

    QWebEngineView* wbImage = nullptr;
    QLabel* laFile = nullptr;
    QPushButton* btPrev = nullptr;
    QPushButton* btNext = nullptr;
    QLineEdit* edPerc = nullptr;

signals:
    // An image was shown; the document window selects its line.
    void imageShown(const QString& fullName);

private:
    QPointer<QListWidget> list_;
    QString html_;
    QString shown_;
    bool placed_ = false;  // a stored place was restored, or the first placement is done
};

extern TfrImage* frImage;
