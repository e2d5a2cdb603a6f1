#include "platform/statusbar.h"

#include <QLabel>

namespace vorbex::platform {

SimpleStatusBar::SimpleStatusBar(QWidget* parent) : QStatusBar(parent), label_(new QLabel(this)) {
    label_->setTextFormat(Qt::PlainText);
    // A long text must not widen the window.
    label_->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    // Permanent widgets stay visible while a temporary message (a menu's status tip) is shown,
    // and this one leaves the message no room to be drawn.
    addPermanentWidget(label_, 1);
}

void StatusBarLine::SetText(std::string_view text) {
    if (bar_) bar_->SetSimpleText(QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size())));
}

QString SimpleStatusBar::SimpleText() const { return label_->text(); }

QFont SimpleStatusBar::ShownFont() const { return label_->font(); }

QColor SimpleStatusBar::ShownColour() const { return label_->palette().color(label_->foregroundRole()); }

void SimpleStatusBar::SetSimpleText(const QString& text) {
    if (textFont_ && !text.isEmpty()) {
        label_->setFont(*textFont_);
        textFont_.reset();
    }
    label_->setText(text);
}

void SimpleStatusBar::SetTextFont(const QFont& font) {
    textFont_ = font;
    if (!label_->text().isEmpty()) SetSimpleText(label_->text());
}

}  // namespace vorbex::platform
