// A dark desktop theme for the tests, and the contrast measure they read texts by.
#pragma once

#include <QApplication>
#include <QColor>
#include <QPalette>
#include <cmath>

namespace vorbex::testing {

// WCAG contrast of two colours: 1 for the same, 21 for black on white.
inline double Contrast(const QColor& a, const QColor& b) {
    const auto luminance = [](const QColor& c) {
        const auto linear = [](double v) { return v <= 0.03928 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4); };
        return 0.2126 * linear(c.redF()) + 0.7152 * linear(c.greenF()) + 0.0722 * linear(c.blueF());
    };
    const double x = luminance(a) + 0.05, y = luminance(b) + 0.05;
    return x > y ? x / y : y / x;
}

// The colours of a typical dark Fusion theme.
inline QPalette DarkPalette() {
    QPalette dark;
    dark.setColor(QPalette::Window, QColor(53, 53, 53));
    dark.setColor(QPalette::WindowText, QColor(230, 230, 230));
    dark.setColor(QPalette::Base, QColor(35, 35, 35));
    dark.setColor(QPalette::AlternateBase, QColor(53, 53, 53));
    dark.setColor(QPalette::Text, QColor(230, 230, 230));
    dark.setColor(QPalette::Button, QColor(53, 53, 53));
    dark.setColor(QPalette::ButtonText, QColor(230, 230, 230));
    dark.setColor(QPalette::Highlight, QColor(42, 130, 218));
    dark.setColor(QPalette::HighlightedText, QColor(255, 255, 255));
    dark.setColor(QPalette::ToolTipBase, QColor(53, 53, 53));
    dark.setColor(QPalette::ToolTipText, QColor(230, 230, 230));
    return dark;
}

// The application in the dark palette for a scope, and in its own again after it.
class DarkPaletteInstalled {
public:
    DarkPaletteInstalled() : previous_(QApplication::palette()) { QApplication::setPalette(DarkPalette()); }
    ~DarkPaletteInstalled() { QApplication::setPalette(previous_); }
    DarkPaletteInstalled(const DarkPaletteInstalled&) = delete;
    DarkPaletteInstalled& operator=(const DarkPaletteInstalled&) = delete;

private:
    QPalette previous_;
};

}  // namespace vorbex::testing
