#pragma once
// The editor window tests' stand-in for the control window and their fixture: windows on the
// sample dictionary of the private test server, logged in as its demo user.
#include "TfrEditor.h"
#include "editorHost.h"
#include "resultListBox.h"
#include "sampleDictionary.h"
#include "scriptedUi.h"
#include "xmlTextEdit.h"

#include <QLineEdit>
#include <QTest>
#include <gtest/gtest.h>
#include <algorithm>
#include <memory>
#include <vector>

// Stands in for the control window: the login and the six slots.
class Host : public EditorHost {
public:
    QString user, pw;
    TfrEditor* editorSlots[6] = {};
    QStringList killed;
    QString userId() const override { return user; }
    QString password() const override { return pw; }
    TfrEditor* getEditor(int i) const override { return i >= 0 && i < 6 ? editorSlots[i] : nullptr; }
    void killEditor(const QString& caption) override { killed << caption; }
};

class EditorWindow : public ::testing::Test {
protected:
    void SetUp() override
    {
        const QString err = sample::ensure();
        ASSERT_TRUE(err.isEmpty()) << err.toStdString();
        host.user = sample::demo.name;
        host.pw = sample::demo.password;
        setEditorHost(&host);
        scriptedUi().reset();
    }
    void TearDown() override
    {
        editors.clear();
        setEditorHost(nullptr);
    }
    TfrEditor* open(int slot, const QString& tieTo = QString())
    {
        auto ed = std::make_unique<TfrEditor>();
        QString text = sample::profileText();
        if (!tieTo.isEmpty())
            text.replace("<tieTo></tieTo>", "<tieTo>" + tieTo + "</tieTo>");
        EXPECT_TRUE(ed->dealWithProfileText(text, makeTempDir() + "/p.xml", QString::number(slot + 1), false));
        host.editorSlots[slot] = ed.get();
        editors.push_back(std::move(ed));
        return editors.back().get();
    }
    static void query(TfrEditor* ed, const QString& q)
    {
        ed->edQuery->setText(q);
        QTest::keyClick(ed->edQuery, Qt::Key_Return);
    }
    static QColor paper(TfrEditor* ed) { return ed->smXML->paper(); }
    // Destroys an editor as the control window would (its destructor releases its lock).
    void close(TfrEditor* ed)
    {
        for (auto& slot : host.editorSlots)
            if (slot == ed)
                slot = nullptr;
        std::erase_if(editors, [ed](const auto& p) { return p.get() == ed; });
    }
    // Adds a note with marker at the end of the entry, as typing would.
    static void edit(TfrEditor* ed, const QString& marker)
    {
        QString t = ed->getActText();
        t.insert(t.lastIndexOf("</"), "<note>" + marker + "</note>");
        ed->smXML->setText(t);
        ASSERT_TRUE(ed->hasUnsavedChanges());
    }
    // Puts the caret just after the first occurrence of s in the entry (selecting s with select).
    static void caretAfter(TfrEditor* ed, const QString& s, bool select = false)
    {
        const QString doc = ed->smXML->toPlainText();
        const int at = doc.indexOf(s);
        ASSERT_GE(at, 0) << s.toStdString();
        QTextCursor c = ed->smXML->textCursor();
        c.setPosition(select ? at : at + int(s.size()));
        if (select)
            c.setPosition(at + int(s.size()), QTextCursor::KeepAnchor);
        ed->smXML->setTextCursor(c);
    }
    // With VARNEL_SCREENSHOTS set to a folder, the window is saved there as name.png to look at.
    static void shot(QWidget* w, const QString& name)
    {
        const QString dir = qEnvironmentVariable("VARNEL_SCREENSHOTS");
        if (dir.isEmpty())
            return;
        if (qobject_cast<TfrEditor*>(w))
            w->resize(1150, 680);
        w->show();
        QTest::qWait(50);
        w->grab().save(dir + "/" + name + ".png");
    }
    Host host;
    std::vector<std::unique_ptr<TfrEditor>> editors;
};

