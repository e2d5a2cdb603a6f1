// The Add/Edit Variable dialog, and what it shares with the Add/Edit Function
// dialog: fields, status bar, placement and the name checks.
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
class VarForm;

enum class DialogMode { Add, Edit };

// The dialog's top-left: 20 pixels from the owner's top-left toward the
// screen's centre, pushed back inside the right and bottom edges, never below
// 0.
QPoint PlaceDialog(const QRect& owner, const QSize& dialog, const QSize& screen);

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
    // Escape must not close the dialog: Cancel is not its cancel button.
    void keyPressEvent(QKeyEvent* e) override;

    Widgets w_{};
    char name_[kNameSize] = {};

private:
    void FormActivate();
    std::optional<QRect> ownerBounds_;
};

class VariableDialog : public RecordDialog {
    Q_OBJECT

public:
    explicit VariableDialog(QWidget* owner = nullptr);
    // The value read from the value text once OK has succeeded.
    long double Value() const { return value_; }
    // Edit mode: the field shows `exact` rounded to the display digits; while that
    // text is left as it is, OK keeps `exact` rather than the rounded number.
    void ShowValue(const QString& shown, long double exact);

private:
    void Button1Click() override;
    long double value_ = 0;
    std::optional<QString> shownValue_;
    long double exactValue_ = 0;
};

// The stored-number reader applied to the whole text; nothing when it reports
// damage.
std::optional<long double> ReadNumberText(const QString& text);

// Runs the dialog from creation to storing; Edit opens only on a listed row.
void OpenVariableDialog(VarForm& varform, DialogMode mode);

}  // namespace vorbex
