// The one-text status bar, and the engine's status lines shown in one.
#pragma once

#include <QFont>
#include <QStatusBar>
#include <optional>
#include <string_view>

#include "base/errors.h"

class QLabel;

namespace vorbex::platform {

// A status bar that shows one simple text over its whole width.
class SimpleStatusBar : public QStatusBar {
    Q_OBJECT

public:
    explicit SimpleStatusBar(QWidget* parent = nullptr);
    QString SimpleText() const;
    void SetSimpleText(const QString& text);
    // The font of the text, given to it with its first text: a bar that shows
    // nothing loads no font beyond its window's.
    void SetTextFont(const QFont& font);
    // What the text is drawn in now.
    QFont ShownFont() const;
    QColor ShownColour() const;

private:
    QLabel* label_;
    std::optional<QFont> textFont_;
};

// A status line of the engine's shown in a status bar: the main window's and the
// function dialog's.
class StatusBarLine : public StatusLine {
public:
    explicit StatusBarLine(SimpleStatusBar* bar = nullptr) : bar_(bar) {}
    void SetText(std::string_view text) override;

private:
    SimpleStatusBar* bar_;
};

}  // namespace vorbex::platform
