#pragma once
// Small text files for the tool window tests: written and read back as UTF-8.
#include <QFile>
#include <QString>
#include <gtest/gtest.h>

inline void write(const QString& fn, const QString& text)
{
    QFile f(fn);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(text.toUtf8());
}

inline QString read(const QString& fn)
{
    QFile f(fn);
    return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
}
