/*
 * Builds a column of exclusive radio buttons whose ids are their positions in the item list, so
 * the button group itself holds the selection and no separate index is kept. The group box filters
 * its buttons' events to steer keyboard focus to the checked one.
 */
#include "platform/radiogroup.h"

#include <QButtonGroup>
#include <QFocusEvent>
#include <QRadioButton>
#include <QVBoxLayout>

namespace vorbex::platform {

RadioGroup::RadioGroup(const QString& caption, const QStringList& items, QWidget* parent)
    : QGroupBox(caption, parent), buttons_(new QButtonGroup(this)) {
    auto* layout = new QVBoxLayout(this);
    // Tight, so three items fit the small design bounds at the design font.
    layout->setContentsMargins(6, 2, 2, 2);
    layout->setSpacing(0);
    for (int index = 0; index < items.size(); ++index) {
        auto* button = new QRadioButton(items.at(index), this);
        buttons_->addButton(button, index);
        button->installEventFilter(this);
        layout->addWidget(button);
    }
    buttons_->setExclusive(true);
    connect(buttons_, &QButtonGroup::idClicked, this, &RadioGroup::Clicked);
}

bool RadioGroup::eventFilter(QObject* watched, QEvent* e) {
    if (e->type() == QEvent::FocusIn) {
        const Qt::FocusReason reason = static_cast<QFocusEvent*>(e)->reason();
        QAbstractButton* checked = buttons_->checkedButton();
        // Only focus arriving by Tab or Backtab is redirected. The checked button then gets its
        // own FocusIn, where it equals watched, so the redirection does not repeat.
        if ((reason == Qt::TabFocusReason || reason == Qt::BacktabFocusReason) && checked && checked != watched) {
            checked->setFocus(reason);
        }
    }
    return QGroupBox::eventFilter(watched, e);
}

// Gives -1 when no button is checked.
int RadioGroup::ItemIndex() const { return buttons_->checkedId(); }

void RadioGroup::SetItemIndex(int index) {
    // An index without a button, such as -1, falls through and clears the selection.
    if (QAbstractButton* button = buttons_->button(index)) {
        button->setChecked(true);
        return;
    }
    // An exclusive group cannot uncheck its checked button.
    if (QAbstractButton* checked = buttons_->checkedButton()) {
        buttons_->setExclusive(false);
        checked->setChecked(false);
        buttons_->setExclusive(true);
    }
}

}  // namespace vorbex::platform
