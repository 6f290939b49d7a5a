#pragma once
// Stands in for the control window in the tool window tests: editors in their slots, no login.
#include "editorHost.h"

class SlotHost : public EditorHost {
public:
    TfrEditor* editorSlots[6] = {};
    QString userId() const override { return QString(); }
    QString password() const override { return QString(); }
    TfrEditor* getEditor(int i) const override { return i >= 0 && i < 6 ? editorSlots[i] : nullptr; }
    void killEditor(const QString&) override {}
};
