// What the Add/Edit Variable and Function dialogs share: the name, value (or
// formula) and comment fields, the status bar, the placement and the name checks.
#pragma once

#include <QDialog>
#include <QPoint>
#include <QRect>
#include <QSize>
#include <QString>
#include <optional>

#include "tables/tables.h"

class QLineEdit;
class QPushButton;

namespace vorbex {

namespace platform {
class SimpleStatusBar;
}

enum class DialogMode { Add, Edit };

// The dialog's top-left: 20 pixels from the owner's top-left toward the centre
// of `area` (the screen without its panels), pushed back inside its right and
// bottom edges, never left of or above it.
QPoint PlaceDialog(const QRect& owner, const QSize& dialog, const QRect& area);

// Name, value (or formula) and comment fields over OK, Cancel and a status bar.
// Made fresh for each opening; neither button is the default or cancel button.
class RecordDialog : public QDialog {
    Q_OBJECT

public:
    struct Widgets {
        QLineEdit* nam;
        QLineEdit* val;
        QLineEdit* comm;
        QPushButton* button1;
        QPushButton* button2;
        platform::SimpleStatusBar* statusBar1;
    };

    const Widgets& Controls() const { return w_; }
    // The name once OK has succeeded, zero-padded.
    const char (&NameBuffer() const)[kNameSize] { return name_; }
    // Places the dialog beside its owner on the real screen.
    void PlaceDialog(const QRect& ownerBounds);

protected:
    RecordDialog(QWidget* owner, const QString& caption, int clientWidth, const QString& valueLabel, int valueLength,
                 int helpContext);

    virtual void Button1Click() = 0;
    // Steps 0 to 3 of OK and the name buffer; false after showing a message.
    bool CheckName();
    // A double quote would cut the record when the data file is read back.
    bool CheckComment();
    void ShowMessage(const QString& text);

    bool event(QEvent* e) override;
    // Placed again once shown, when the frame's size is known.
    void showEvent(QShowEvent* e) override;
    // Gives the activation back to the window that opened it, where a window
    // manager would hand it to the main window, so a keyboard user can go on there.
    void hideEvent(QHideEvent* e) override;
    // Escape must not close the dialog: Cancel is not its cancel button.
    void keyPressEvent(QKeyEvent* e) override;

    Widgets w_{};
    char name_[kNameSize] = {};

private:
    void FormActivate();
    std::optional<QRect> ownerBounds_;
};

}  // namespace vorbex
