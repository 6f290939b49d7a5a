#pragma once
// A combo box of file-type filters written as "Description|mask|Description|mask…", for
// example "JPEGs (*.jpg)|*.jpg|XML (*.xml)|*.xml". It shows the descriptions and gives the mask
// of the chosen one; file lists filter by it.
#include <QComboBox>

class FilterComboBox : public QComboBox {
    Q_OBJECT
public:
    explicit FilterComboBox(QWidget* parent = nullptr);

    void setFilter(const QString& filter);
    QString filter() const { return filter_; }
    // The mask of the chosen item ("*.jpg"); "*" when nothing is chosen.
    QString mask() const;
    // The masks of the chosen item split at ";" ("*.jpg;*.jpeg" gives two).
    QStringList masks() const;

signals:
    void maskChanged(const QString& mask);

private:
    QString filter_;
};
