#pragma once
// The editor's "Styles" page: the profile's single-entry style and result-list style, edited
// in place. Like the other configuration pages, edits reach the profile when it is regenerated.
#include <QWidget>
#include <functional>

struct Profile;
class XmlTextEdit;

class ProfileStylesPage : public QWidget {
    Q_OBJECT
public:
    explicit ProfileStylesPage(QWidget* parent = nullptr);

    void loadFrom(const Profile& p);
    void storeInto(Profile& p) const;
    // Ctrl+S in either style editor: regenerate and save the profile.
    std::function<void()> onSaveProfile;
    // The editor window's key lines; of their actions the style editors run goToEditor1 …
    // goToEditor6 (through onGoToEditor) and, in the result list style, insertEndTag.
    std::function<QStringList()> keyLines;
    std::function<void(int n)> onGoToEditor;

    XmlTextEdit* smEntryStyle = nullptr;
    XmlTextEdit* smMultipleEntriesStyle = nullptr;

protected:
    bool eventFilter(QObject* o, QEvent* e) override;

private:
    bool keyLineActions(XmlTextEdit* editor, const class QKeyEvent* k);
};
