/*
 * Builds a modal dialog whose controls work on a copy of the settings until the user confirms it.
 * The constructor lays out two tab pages once. At each showing, showEvent runs FormActivate, which
 * fills the controls from the settings record that the dialog holds by reference. Button2Click
 * copies the controls back into that record and then accepts, while Cancel goes straight to reject
 * and leaves the record untouched. The decimal places pass through a working copy, which UpDown
 * changes through its signal, and SpinEdit keeps typed history lengths within their range.
 */
#include "options/optionform.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStyleOptionFocusRect>
#include <QStylePainter>
#include <QTabWidget>
#include <QToolButton>
#include <QVBoxLayout>
#include <algorithm>

#include "platform/application.h"
#include "platform/dialogs.h"
#include "platform/radiogroup.h"
#include "platform/widgets.h"

namespace vorbex {

namespace {

// The range the arrows can reach. A stored value outside it is still shown as it is until an arrow
// is used.
constexpr int kFewestPlaces = 6;
constexpr int kMostPlaces = 16;
// Counts characters, not just digits: a typed sign takes one of the three.
constexpr int kHistoryDigits = 3;

// A group box holding the given widgets one under the other.
QGroupBox* Group(const QString& caption, std::initializer_list<QWidget*> widgets, QWidget* parent) {
    // The layout belongs to the group box, and reparenting hands the widgets over too, so callers
    // may pass widgets made without a parent.
    auto* group = new QGroupBox(caption, parent);
    auto* layout = new QVBoxLayout(group);
    for (QWidget* widget : widgets) {
        widget->setParent(group);
        layout->addWidget(widget, 0, Qt::AlignLeft);
    }
    return group;
}

// A field other than 0 or 1 leaves the box as it was.
void SetChecked(QCheckBox* box, std::int32_t field) {
    // After a skipped field the box still shows its last state, and OK then stores that state as a
    // proper 0 or 1.
    if (field == 0 || field == 1) box->setChecked(field == 1);
}

std::int32_t CheckedValue(const QCheckBox* box) { return box->isChecked() ? 1 : 0; }

}  // namespace

UpDown::UpDown(int minimum, int maximum, QWidget* parent)
    : QWidget(parent),
      minimum_(minimum),
      maximum_(maximum),
      position_(minimum),
      up_(new QToolButton(this)),
      down_(new QToolButton(this)) {
    // The pair is a single Tab stop. The arrows themselves refuse the focus, so the Up and Down
    // keys arrive in keyPressEvent here.
    setFocusPolicy(Qt::StrongFocus);
    auto* layout = new QVBoxLayout(this);
    // Room for the focus frame around the arrows.
    layout->setContentsMargins(2, 2, 2, 2);
    layout->setSpacing(0);
    for (QToolButton* button : {up_, down_}) {
        // An arrow held down repeats its clicked signal, and each repeat is one Step.
        button->setAutoRepeat(true);
        button->setFocusPolicy(Qt::NoFocus);
        button->setFixedSize(17, 11);
        layout->addWidget(button);
    }
    up_->setArrowType(Qt::UpArrow);
    down_->setArrowType(Qt::DownArrow);
    connect(up_, &QToolButton::clicked, this, [this] { Step(1); });
    connect(down_, &QToolButton::clicked, this, [this] { Step(-1); });
}

void UpDown::Step(int step) {
    // No wrap-around: an end stops the arrow that points past it.
    if ((step > 0 && position_ >= maximum_) || (step < 0 && position_ <= minimum_)) return;
    // The clamp matters when SetPosition gave a place outside the range. With 6 to 16 and a
    // position of 20, up is refused, while down computes 19 and lands on 16; from 3, up computes 4
    // and lands on 6.
    position_ = std::clamp(position_ + step, minimum_, maximum_);
    // Sent after the position has changed, and not by SetPosition, so code that sets the position
    // must update its own display.
    emit Changing(position_);
}

void UpDown::paintEvent(QPaintEvent* e) {
    QWidget::paintEvent(e);
    if (!hasFocus()) return;
    QStylePainter painter(this);
    QStyleOptionFocusRect frame;
    frame.initFrom(this);
    frame.rect = rect();
    painter.drawPrimitive(QStyle::PE_FrameFocusRect, frame);
}

void UpDown::focusInEvent(QFocusEvent* e) {
    QWidget::focusInEvent(e);
    // The frame depends on hasFocus, so a change of focus needs a repaint to draw it or remove it.
    update();
}

void UpDown::focusOutEvent(QFocusEvent* e) {
    QWidget::focusOutEvent(e);
    update();
}

void UpDown::keyPressEvent(QKeyEvent* e) {
    if (e->key() == Qt::Key_Up || e->key() == Qt::Key_Down) {
        Step(e->key() == Qt::Key_Up ? 1 : -1);
        e->accept();
        return;
    }
    // The base class ignores keys it does not use, so they travel on to the dialog and Escape
    // still closes it.
    QWidget::keyPressEvent(e);
}

SpinEdit::SpinEdit(int minimum, int maximum, int maxLength, QWidget* parent) : QSpinBox(parent), maxLength_(maxLength) {
    setRange(minimum, maximum);
    setWrapping(false);
    lineEdit()->setMaxLength(maxLength);
    // Three digits need no more than the edit's own width.
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
}

// Any short number may be typed, also one out of range: leaving the field brings it back.
QValidator::State SpinEdit::validate(QString& input, int&) const {
    // An empty text and a lone sign pass as well, so the field can be cleared and retyped;
    // valueFromText settles what they mean.
    if (input.size() > maxLength_) return QValidator::Invalid;
    for (int i = 0; i < input.size(); ++i) {
        const QChar ch = input.at(i);
        if (!ch.isDigit() && !(i == 0 && (ch == u'-' || ch == u'+'))) return QValidator::Invalid;
    }
    return QValidator::Acceptable;
}

int SpinEdit::valueFromText(const QString& text) const {
    bool isNumber = false;
    const int value = text.toInt(&isNumber);
    // "+12" reads as 12 before clamping, while an empty text or a lone "-" fails to convert and
    // gives the minimum.
    return isNumber ? std::clamp(value, minimum(), maximum()) : minimum();
}

// The settings are kept by reference, so the record must outlive the dialog. The controls get no
// stored values here; that waits for the first showing.
OptionForm::OptionForm(Settings& settings, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                          Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint),
      settings_(settings) {
    setWindowTitle(QStringLiteral("Options"));
    setFont(platform::DesignFont());

    c_.pages = new QTabWidget(this);
    auto* general = new QWidget;
    auto* history = new QWidget;
    // The order of the tabs must match the Page enum, because ShowOptions uses the page number as
    // the tab index.
    c_.pages->addTab(general, QStringLiteral("General"));
    c_.pages->addTab(history, QStringLiteral("History"));

    // A placeholder of two digits, replaced at each showing. The label and the arrows get their
    // parent when they join the group box's layout.
    c_.Label1 = new QLabel(QStringLiteral("00"));
    c_.UpDown1 = new UpDown(kFewestPlaces, kMostPlaces);
    auto* places = new QGroupBox(QStringLiteral("Decimal Places "), general);
    auto* placesLayout = new QHBoxLayout(places);
    placesLayout->addWidget(c_.Label1);
    placesLayout->addWidget(c_.UpDown1);
    placesLayout->addStretch();

    // Made in reading order, the left column first, which is the order Tab takes.
    c_.fbold = new QCheckBox(QStringLiteral("Bold"));
    c_.autosavedat = new QCheckBox(QStringLiteral("autosave"));
    QGroupBox* font = Group(QStringLiteral("Font"), {c_.fbold}, general);
    QGroupBox* files = Group(QStringLiteral("Vars and Func."), {c_.autosavedat}, general);
    // The index of the chosen item is what the settings store, so reordering these captions would
    // change the meaning of saved values. The same holds for the next group.
    c_.onenter = new platform::RadioGroup(
        QStringLiteral("On Enter Expression"),
        {QStringLiteral("Select command line"), QStringLiteral("Clear command line"), QStringLiteral("Without change")},
        general);
    c_.click =
        new platform::RadioGroup(QStringLiteral("Click on result"),
                                 {QStringLiteral("Copy result to com. line"), QStringLiteral("Add result to com. line"),
                                  QStringLiteral("Copy expr. to com.line"), QStringLiteral("Add expr. to com. line")},
                                 general);

    auto* generalLayout = new QGridLayout(general);
    generalLayout->addWidget(places, 0, 0);
    generalLayout->addWidget(font, 1, 0);
    generalLayout->addWidget(files, 2, 0);
    generalLayout->addWidget(c_.onenter, 0, 1);
    // Spans two rows, to stand beside both the Font and the file group.
    generalLayout->addWidget(c_.click, 1, 1, 2, 1);

    c_.SpinEdit1 = new SpinEdit(kShortestHistoryLength, kLongestHistoryLength, kHistoryDigits);
    c_.SpinEdit2 = new SpinEdit(kShortestHistoryLength, kLongestHistoryLength, kHistoryDigits);
    c_.autoload = new QCheckBox(QStringLiteral("AutoLoad"));
    c_.autosave = new QCheckBox(QStringLiteral("AutoSave"));
    auto* historyLayout = new QVBoxLayout(history);
    historyLayout->addWidget(Group(QStringLiteral("Command line listory lenth"), {c_.SpinEdit1}, history));
    historyLayout->addWidget(Group(QStringLiteral("Results history lenth"), {c_.SpinEdit2}, history));
    historyLayout->addWidget(Group(QStringLiteral("Load/Save history"), {c_.autoload, c_.autosave}, history));
    historyLayout->addStretch();

    c_.Button2 = new QPushButton(platform::OkCaption(), this);
    c_.Button3 = new QPushButton(QStringLiteral("Cancel"), this);
    // Neither button is the default one: Enter in a field must not close the dialog.
    for (QPushButton* button : {c_.Button2, c_.Button3}) button->setAutoDefault(false);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(c_.Button2);
    buttons->addWidget(c_.Button3);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(c_.pages);
    layout->addLayout(buttons);
    // Ties the dialog to the size its layout asks for, so the user cannot resize it.
    layout->setSizeConstraint(QLayout::SetFixedSize);

    connect(c_.UpDown1, &UpDown::Changing, this, platform::Command(this, &OptionForm::UpDown1Changing));
    connect(c_.Button2, &QPushButton::clicked, this, platform::Command(this, &OptionForm::Button2Click));
    connect(c_.Button3, &QPushButton::clicked, this, &QDialog::reject);

    // The size has to be settled first, since centring depends on it.
    adjustSize();
    platform::CentreOnScreen(*this);
}

bool OptionForm::ShowOptions(int page) {
    // Chosen before the dialog is shown, because FormActivate looks at the current page to decide
    // which control gets the focus.
    c_.pages->setCurrentIndex(page);
    return platform::ShowModal(*this) == QDialog::Accepted;
}

void OptionForm::showEvent(QShowEvent* e) {
    // Show events from the window system, such as a restore after minimising, are passed over
    // below: refilling the controls then would discard edits in progress. RunCommand reports an
    // exception in an error box instead of letting it escape into Qt's event handling.
    QDialog::showEvent(e);
    // Every showing starts from the current settings, so abandoned changes do not return.
    if (!e->spontaneous()) platform::RunCommand([this] { FormActivate(); });
}

void OptionForm::FormActivate() {
    // The working copy takes the stored number unchecked, so an out-of-range value survives OK if
    // the arrows are not touched.
    dialogDecimalPlaces_ = settings_.decimalPlaces;
    c_.Label1->setText(QString::number(dialogDecimalPlaces_));
    c_.UpDown1->SetPosition(dialogDecimalPlaces_);
    SetChecked(c_.fbold, settings_.boldFont);
    c_.onenter->SetItemIndex(settings_.onEnterMode);
    c_.click->SetItemIndex(settings_.clickOnResultMode);
    SetChecked(c_.autosavedat, settings_.autoSaveData);
    // The spin boxes, unlike the decimal places, clamp at once: a stored length out of range shows
    // as the nearest limit, and OK writes that limit back.
    c_.SpinEdit1->setValue(settings_.commandHistoryLength);
    c_.SpinEdit2->setValue(settings_.resultsHistoryLength);
    SetChecked(c_.autoload, settings_.autoLoadHistory);
    SetChecked(c_.autosave, settings_.autoSaveHistory);
    // Each showing starts on the page's first control, not where the last one ended.
    QWidget* first = c_.pages->currentIndex() == kHistoryPage ? static_cast<QWidget*>(c_.SpinEdit1) : c_.UpDown1;
    first->setFocus(Qt::OtherFocusReason);
    // Styles frame the focus once the keyboard has moved it; the dialog is for the keyboard from the start.
    setAttribute(Qt::WA_KeyboardFocusChange);
}

void OptionForm::UpDown1Changing(int position) {
    dialogDecimalPlaces_ = position;
    c_.Label1->setText(QString::number(dialogDecimalPlaces_));
}

// Changes the record in memory and writes no file. Accepting comes last, so the settings are
// complete by the time ShowOptions returns true.
void OptionForm::Button2Click() {
    settings_.boldFont = CheckedValue(c_.fbold);
    settings_.decimalPlaces = dialogDecimalPlaces_;
    settings_.onEnterMode = c_.onenter->ItemIndex();
    settings_.clickOnResultMode = c_.click->ItemIndex();
    settings_.autoSaveData = CheckedValue(c_.autosavedat);
    settings_.commandHistoryLength = c_.SpinEdit1->value();
    settings_.resultsHistoryLength = c_.SpinEdit2->value();
    settings_.autoLoadHistory = CheckedValue(c_.autoload);
    settings_.autoSaveHistory = CheckedValue(c_.autosave);
    accept();
}

}  // namespace vorbex
