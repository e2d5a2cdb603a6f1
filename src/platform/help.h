// F1 help: the help context of what F1 was pressed in, and a help window of the
// program's own that shows the help file (HTML) at a context's topic.
#pragma once

#include <QObject>
#include <QString>
#include <QStringList>
#include <QWidget>

#include <functional>

class QTextBrowser;

namespace vorbex::platform {

// The context F1 opens the help at when the key goes to `receiver` (the focused
// widget, or an open menu): on a menu or the menu bar, the highlighted item's
// context, else its menu's; otherwise the context of the receiver or of the
// nearest enclosing widget that has a nonzero one. 0 when none has.
int HelpContextFor(QObject* receiver);

// The help file is looked for under `name` in each folder in turn.
void SetHelpFile(const QString& name, const QStringList& folders);

// Opens the help window at `context`'s topic (at the top for 0). False when the
// help file is nowhere to be found.
bool ShowHelp(int context);

// From now on F1 anywhere in the program opens the help; `missing` is called
// instead when there is no help file.
void InstallHelpKey(QWidget* owner, std::function<void()> missing);

// The help window. It belongs to the owner given above, or, while a modal dialog
// runs, to that dialog, so it can be read and scrolled without closing it; it
// goes back to the owner, still open, when the dialog closes.
class HelpWindow : public QWidget {
    Q_OBJECT

public:
    explicit HelpWindow(QWidget* parent = nullptr);
    void ShowTopic(const QString& file, int context);
    // The anchor of the topic shown ("context-10"), empty for the top.
    QString Anchor() const;
    QTextBrowser* Browser() const { return browser_; }
    // Changes owner, staying where it is and as shown or hidden as it was.
    void MoveTo(QWidget* owner);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    // Escape closes the help, as it closes a dialog.
    void keyPressEvent(QKeyEvent* e) override;

private:
    QTextBrowser* browser_;
};

// The help window now open, or nullptr.
HelpWindow* OpenHelpWindow();

}  // namespace vorbex::platform
