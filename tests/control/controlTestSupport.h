/*
 * Builds a fresh TfrForms and TfrControl for each test and drops them in reverse order, clearing
 * the scripted answers and questions on both sides; helpers fill the login fields, place fixture
 * profiles and count open editors.
 */
#pragma once
// Shared set-up of the control window tests: a fresh switcher and control window per test.
#include "TfrControl.h"
#include "TfrEditor.h"
#include "TfrForms.h"
#include "scriptedUi.h"
#include "testEnv.h"

#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <gtest/gtest.h>
#include <memory>

class ControlWindow : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Cleared first so queued answers or recorded questions of an earlier test do not reach
        // this one.
        scriptedUi().reset();
        forms = std::make_unique<TfrForms>();
        control = std::make_unique<TfrControl>();
    }
    void TearDown() override
    {
        control.reset();
        forms.reset();
        scriptedUi().reset();
    }
    void login(const QString& user = QStringLiteral("anna"), const QString& pw = QStringLiteral("secret"))
    {
        control->edUser->setText(user);
        control->edPassword->setText(pw);
    }
    // A copy of a fixture profile in the program's profiles folder.
    static QString profileCopy(const QString& fixture, const QString& name)
    {
        const QString path = testProgramDir() + QStringLiteral("/profiles/") + name;
        // QFile::copy refuses to overwrite an existing file, so an older copy is removed first.
        QFile::remove(path);
        QFile::copy(fixturePath(fixture), path);
        return path;
    }
    int openEditors() const
    {
        int n = 0;
        // Counts every slot that holds an editor.
        for (int i = 0; i < TfrControl::kEditorSlots; ++i)
            n += control->getEditor(i) ? 1 : 0;
        return n;
    }

    std::unique_ptr<TfrForms> forms;
    std::unique_ptr<TfrControl> control;
};
