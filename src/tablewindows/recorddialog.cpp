#include "tablewindows/recorddialog.h"

#include <QEvent>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QHideEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QShowEvent>
#include <QStringList>
#include <QWindow>
#include <algorithm>
#include <memory>

#include "engine/names.h"
#include "platform/application.h"
#include "platform/designcolours.h"
#include "platform/form.h"
#include "platform/statusbar.h"
#include "platform/widgets.h"

namespace vorbex {

namespace {

// The status bar starts at 146 - 19 = 127, ten pixels below the buttons, which end at 92 + 25 =
// 117.
constexpr int kClientHeight = 146;
constexpr int kStatusHeight = 19;
constexpr int kStatusMargins = 16;  // the status bar's own margins around its text

// One coordinate of the placement rule, measured from the area's start.
int PlaceAlong(int ownerStart, int dialogLength, int areaStart, int areaLength) {
    const int start = ownerStart - areaStart;
    if (areaLength / 2 < start)
        return areaStart + (start - 20 + dialogLength < areaLength ? start - 20 : areaLength - dialogLength);
    return areaStart + (start + 20 > 0 ? start + 20 : 0);
}

// Where windows may go on the owner's screen: without its panels, or the whole screen where
// that is not known.
QRect PlacingArea(const QRect& owner) {
    const QRect area = platform::AvailableArea(owner);
    return area.isEmpty() ? QRect(QPoint(0, 0), platform::ScreenSize()) : area;
}

// The labels' column: the design's 64 pixels, or wider where the desktop font is,
// the same for all three so the fields start at one left edge.
int LabelWidth(const QStringList& labels) {
    const QFontMetrics metrics(platform::DesignFont(true));
    int width = 64;
    // Measured in the font that NewField gives the captions, with 4 pixels to spare: a label 70
    // pixels wide makes the column 74.
    for (const QString& label : labels) width = std::max(width, metrics.horizontalAdvance(label) + 4);
    return width;
}

// The parent owns both widgets, so nothing has to delete them.
QLineEdit* NewField(QWidget* parent, const QString& label, int labelWidth, int top, int width, int maxLength,
                    const QString& text, int helpContext) {
    auto* caption = new QLabel(label, parent);
    caption->setFont(platform::DesignFont(true));
    caption->setGeometry(8, top + 2, labelWidth, 17);
    auto* field = new QLineEdit(text, parent);
    // The label names its field, for screen readers and its mnemonic.
    caption->setBuddy(field);
    // Counts UTF-16 units, not bytes, so text outside ASCII may still be cut when CopyField stores
    // it.
    field->setMaxLength(maxLength);
    // Leaves 8 pixels on the right: in a dialog 321 wide with 64-pixel labels, the field starts at
    // 72, is 241 wide and ends at 313.
    field->setGeometry(8 + labelWidth, top, width - 16 - labelWidth, 21);
    platform::SetHelpContext(field, helpContext);
    return field;
}

QPushButton* NewButton(QWidget* parent, const QString& caption, int left, int helpContext) {
    auto* button = new QPushButton(caption, parent);
    button->setFont(platform::DesignFont(true));
    // Push buttons inside a QDialog are auto-default unless told otherwise, and Enter in a field
    // would then press one.
    button->setAutoDefault(false);
    button->setDefault(false);
    button->setGeometry(left, 92, 75, 25);
    platform::SetHelpContext(button, helpContext);
    return button;
}

}  // namespace

QPoint PlaceDialog(const QRect& owner, const QSize& dialog, const QRect& area) {
    return {PlaceAlong(owner.left(), dialog.width(), area.left(), area.width()),
            PlaceAlong(owner.top(), dialog.height(), area.top(), area.height())};
}

RecordDialog::RecordDialog(QWidget* owner, const QString& caption, int clientWidth, const QString& valueLabel,
                           int valueLength, int helpContext)
    : QDialog(owner, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                         Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint) {
    setWindowTitle(caption);
    setFixedSize(clientWidth, kClientHeight);
    setFont(platform::DesignFont());
    platform::SetHelpContext(this, helpContext);
    // Created in tab order.
    const int labels = LabelWidth({QStringLiteral("Name:"), valueLabel, QStringLiteral("Comment:")});
    w_.nam = NewField(this, QStringLiteral("Name:"), labels, 8, clientWidth, kNameLimit, QString(), helpContext);
    w_.val = NewField(this, valueLabel, labels, 36, clientWidth, valueLength, QStringLiteral("0"), helpContext);
    w_.comm = NewField(this, QStringLiteral("Comment:"), labels, 64, clientWidth, kCommentLimit,
                       QStringLiteral("  no comments"), helpContext);
    w_.button1 = NewButton(this, QStringLiteral("&OK"), clientWidth / 2 - 85, helpContext);
    w_.button2 = NewButton(this, QStringLiteral("&Cancel"), clientWidth / 2 + 10, helpContext);
    w_.statusBar1 = new platform::SimpleStatusBar(this);
    w_.statusBar1->setSizeGripEnabled(false);
    w_.statusBar1->setFont(platform::DesignFont(true));
    // On the background a style sheet gives, where there is one.
    w_.statusBar1->ensurePolished();
    platform::SetTextColour(w_.statusBar1, platform::WarningColour(w_.statusBar1->palette()));
    w_.statusBar1->setGeometry(0, kClientHeight - kStatusHeight, clientWidth, kStatusHeight);
    // Button1Click is virtual; the slot reaches the derived dialog's checks.
    connect(w_.button1, &QPushButton::clicked, this, platform::Command(this, &RecordDialog::Button1Click));
    connect(w_.button2, &QPushButton::clicked, this, &QDialog::reject);
}

void RecordDialog::PlaceDialog(const QRect& ownerBounds) {
    ownerBounds_ = ownerBounds;
    move(vorbex::PlaceDialog(ownerBounds, frameGeometry().size(), PlacingArea(ownerBounds)));
}

void RecordDialog::showEvent(QShowEvent* e) {
    QDialog::showEvent(e);
    if (ownerBounds_) move(vorbex::PlaceDialog(*ownerBounds_, frameGeometry().size(), PlacingArea(*ownerBounds_)));
}

void RecordDialog::hideEvent(QHideEvent* e) {
    QDialog::hideEvent(e);
    QWidget* owner = parentWidget();
    if (!owner || !owner->isVisible() || e->spontaneous()) return;
    // Asked while the dialog still has the focus, Qt would give the owner the focus
    // itself, which the window manager then moves on; once the focus has left the
    // dialog, the window manager is asked.
    if (QGuiApplication::focusWindow() != windowHandle()) return owner->activateWindow();
    auto once = std::make_shared<QMetaObject::Connection>();
    *once = connect(qApp, &QGuiApplication::focusWindowChanged, owner, [owner, once] {
        disconnect(*once);
        owner->activateWindow();
    });
}

bool RecordDialog::CheckName() {
    ShowMessage(QString());
    // Letters beyond ASCII are bytes of 0x80 and above in UTF-8, and fail the same check.
    const QByteArray name = w_.nam->text().toUtf8();
    const std::string_view fault = NameFault({name.constData(), static_cast<std::size_t>(name.size())});
    if (!fault.empty()) {
        ShowMessage(QString::fromUtf8(fault.data(), static_cast<qsizetype>(fault.size())));
        return false;
    }
    CopyField(name_, kNameSize, name.constData());
    return true;
}

bool RecordDialog::CheckComment() {
    // Success leaves the status bar alone; clearing it is CheckName's part, so that check goes
    // first.
    if (!w_.comm->text().contains(u'"')) return true;
    ShowMessage(QStringLiteral("comment must not contain '\"'"));
    return false;
}

void RecordDialog::ShowMessage(const QString& text) {
    w_.statusBar1->SetSimpleText(text);
    // The desktop font may be wider than the design's: the dialog grows until the
    // whole message shows, and never shrinks while it is open.
    const int needed = w_.statusBar1->fontMetrics().horizontalAdvance(text) + kStatusMargins;
    // A message 350 pixels wide needs 366, so a dialog of 321 grows to 366, while a short one
    // changes nothing.
    if (needed <= width()) return;
    setFixedSize(needed, height());
    // The bar has to be widened by hand along with the dialog, or the end of the message would
    // still be cut off.
    w_.statusBar1->setGeometry(0, kClientHeight - kStatusHeight, needed, kStatusHeight);
}

bool RecordDialog::event(QEvent* e) {
    const bool handled = QDialog::event(e);
    // Happens on each activation, so coming back from another window also puts the focus in the
    // name field.
    if (e->type() == QEvent::WindowActivate) platform::RunCommand([this] { FormActivate(); });
    return handled;
}

void RecordDialog::keyPressEvent(QKeyEvent* e) {
    if (e->key() == Qt::Key_Escape) {
        // QDialog's own handler would reject the dialog on Escape. Accepting the event also stops
        // it from travelling on to the parent.
        e->accept();
        return;
    }
    QDialog::keyPressEvent(e);
}

void RecordDialog::FormActivate() { w_.nam->setFocus(Qt::ActiveWindowFocusReason); }

}  // namespace vorbex
