// The one-text status bar, and the engine's status lines shown in one.
#pragma once

#include <QStatusBar>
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

private:
    QLabel* label_;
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
