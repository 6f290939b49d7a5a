/*
 * Fills the box from a pipe-separated filter, keeping each mask as item data, and reports the
 * chosen mask through maskChanged whenever the item or the filter changes.
 */
#include "filtercombobox.h"

FilterComboBox::FilterComboBox(QWidget* parent)
    : QComboBox(parent)
{
    connect(this, &QComboBox::currentIndexChanged, this, [this] { emit maskChanged(mask()); });
}

void FilterComboBox::setFilter(const QString& filter)
{
    filter_ = filter;
    const QStringList parts = filter.split(QLatin1Char('|'));
    // Blocked while refilling so that only one signal follows.
    QSignalBlocker block(this);
    clear();
    for (int i = 0; i + 1 < parts.size(); i += 2)
        addItem(parts[i], parts[i + 1].trimmed());
    // A trailing description without a mask gets "*": "All|*.txt|Other" adds Other with the mask
    // "*".
    if (parts.size() % 2 == 1 && !parts.last().trimmed().isEmpty())
        addItem(parts.last(), QStringLiteral("*"));
    if (count() > 0)
        setCurrentIndex(0);
    block.unblock();
    emit maskChanged(mask());
}

QString FilterComboBox::mask() const
{
    const QString m = currentData().toString().trimmed();
    return m.isEmpty() ? QStringLiteral("*") : m;
}

QStringList FilterComboBox::masks() const
{
    QStringList out;
    for (const QString& m : mask().split(QLatin1Char(';'), Qt::SkipEmptyParts))
        out << m.trimmed();
    return out;
}
