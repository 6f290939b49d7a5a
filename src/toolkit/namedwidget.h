#pragma once
// Controls are found by their object names: the settings store keeps their values under them
// and the tests look them up. named<W>(name, args...) makes the widget and names it.
#include <QString>
#include <utility>

template <class W, class... Args>
W* named(const QString& name, Args&&... args)
{
    auto* w = new W(std::forward<Args>(args)...);
    w->setObjectName(name);
    return w;
}
