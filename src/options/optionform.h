// The Options dialog: two pages of controls over the user's settings, built
// once and shown modally on either page; OK copies the controls back.
#pragma once

#include <QDialog>
#include <QSpinBox>
#include <QWidget>

#include "settings/settings.h"

class QCheckBox;
class QLabel;
class QPushButton;
class QShowEvent;
class QTabWidget;
class QToolButton;

namespace vorbex {

namespace platform {
class RadioGroup;
}

// A pair of arrow buttons with a position that stops at both ends.
class UpDown : public QWidget {
    Q_OBJECT

public:
    UpDown(int minimum, int maximum, QWidget* parent = nullptr);
    int Position() const { return position_; }
    // Taken as given, also outside the range; the arrows then move towards it.
    void SetPosition(int position) { position_ = position; }
    QToolButton* UpButton() const { return up_; }
    QToolButton* DownButton() const { return down_; }

signals:
    void Changing(int position);  // the user moved it

protected:
    void keyPressEvent(QKeyEvent* e) override;
    // A focus frame around the arrows, so Tab visibly lands here.
    void paintEvent(QPaintEvent* e) override;
    void focusInEvent(QFocusEvent* e) override;
    void focusOutEvent(QFocusEvent* e) override;

private:
    void Step(int step);

    int minimum_;
    int maximum_;
    int position_;
    QToolButton* up_;
    QToolButton* down_;
};

// An integer edit with arrows that lets any short number be typed, reads a text
// that is not a number as the minimum, and brings the value into range.
class SpinEdit : public QSpinBox {
    Q_OBJECT

public:
    SpinEdit(int minimum, int maximum, int maxLength, QWidget* parent = nullptr);
    QLineEdit* Edit() const { return lineEdit(); }

protected:
    QValidator::State validate(QString& input, int& pos) const override;
    int valueFromText(const QString& text) const override;

private:
    int maxLength_;
};

class OptionForm : public QDialog {
    Q_OBJECT

public:
    enum Page : int { kGeneralPage = 0, kHistoryPage = 1 };

    struct Controls {
        QTabWidget* pages = nullptr;
        QLabel* Label1 = nullptr;
        UpDown* UpDown1 = nullptr;
        QCheckBox* fbold = nullptr;
        platform::RadioGroup* onenter = nullptr;
        platform::RadioGroup* click = nullptr;
        QCheckBox* autosavedat = nullptr;
        SpinEdit* SpinEdit1 = nullptr;
        SpinEdit* SpinEdit2 = nullptr;
        QCheckBox* autoload = nullptr;
        QCheckBox* autosave = nullptr;
        QPushButton* Button2 = nullptr;  // OK
        QPushButton* Button3 = nullptr;  // Cancel
    };

    // `settings` is the main window's record: read at each showing, written by OK.
    explicit OptionForm(Settings& settings, QWidget* parent = nullptr);

    // Opens the dialog modally on the given page; true when it was closed with OK.
    bool ShowOptions(int page);

    const Controls& Widgets() const { return c_; }
    int DialogDecimalPlaces() const { return dialogDecimalPlaces_; }

protected:
    void showEvent(QShowEvent* e) override;

private:
    void FormActivate();
    void UpDown1Changing(int position);
    void Button2Click();

    Settings& settings_;
    Controls c_;
    int dialogDecimalPlaces_ = 0;
};

}  // namespace vorbex
