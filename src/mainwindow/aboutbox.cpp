/*
 * Builds a fixed-size dialog from child widgets placed at hard-coded pixel positions, with no
 * layouts. The constructor does all the work: it sets the dialog's font and palette first, which
 * the children inherit, then fills a raised panel with pictures and text and puts the OK button
 * below it. Where a style sheet is in force, the same colours are applied a second time as a
 * sheet. After that only key presses are handled here, and OK closes the box through accept().
 */
#include "mainwindow/aboutbox.h"

#include <QFrame>
#include <QKeyEvent>
#include <QLabel>
#include <QPainter>
#include <QPixmap>
#include <QPushButton>

#include "mainwindow/emblem.h"
#include "platform/designcolours.h"
#include "platform/dialogs.h"
#include "platform/helptopics.h"
#include "platform/widgets.h"

namespace vorbex {

namespace {

// The colours the box is drawn in; the background is fixed, so the text is too.
const QColor& kBackground = platform::kDesignPanel;
const QColor& kMaroon = platform::kDesignMaroon;
const QColor& kText = platform::kDesignInk;

QPixmap Banner() {
    QPixmap banner(263, 26);
    // A new pixmap's contents are undefined until filled; the transparent fill also lets the
    // panel's colour show around the letters.
    banner.fill(Qt::transparent);
    QPainter painter(&banner);
    painter.setRenderHint(QPainter::TextAntialiasing);
    painter.setPen(kMaroon);
    painter.setFont(platform::DesignFont(true, 22));
    painter.drawText(banner.rect(), Qt::AlignCenter, QStringLiteral("Vorbex Calculator"));
    return banner;
}

QLabel* Picture(const QPixmap& pixmap, QPoint at, QWidget* parent) {
    auto* label = new QLabel(parent);
    label->setPixmap(pixmap);
    label->setGeometry(QRect(at, pixmap.size()));  // sized to its picture
    return label;
}

}  // namespace

AboutBox::AboutBox(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                          Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint) {
    setWindowTitle(QStringLiteral("About"));
    setFixedSize(367, 231);
    setFont(platform::DesignFont(false, 14));
    QPalette colours = palette();
    colours.setColor(QPalette::Window, kBackground);
    colours.setColor(QPalette::WindowText, kText);
    setPalette(colours);
    setAutoFillBackground(true);
    platform::SetHelpContext(this, platform::kMainWindowTopic);

    auto* panel = new QFrame(this);
    panel->setObjectName(QStringLiteral("panel"));
    panel->setFrameStyle(QFrame::Panel | QFrame::Raised);
    panel->setLineWidth(2);
    panel->setGeometry(10, 9, 346, 156);
    platform::SetHelpContext(panel, platform::kMainWindowTopic);

    Picture(Banner(), {42, 11}, panel);
    auto* version = new QLabel(QStringLiteral("Version 1.1"), panel);
    version->setObjectName(QStringLiteral("version"));
    version->setFont(platform::DesignFont(true));
    QPalette maroon = version->palette();
    maroon.setColor(QPalette::WindowText, kMaroon);
    version->setPalette(maroon);
    // The desktop font is wider than the one the box was laid out for, so the label is
    // sized to its text and kept centred on its place (132, 43, 78 wide).
    version->adjustSize();
    // Half the difference in width moves the left edge: a label 100 wide goes to 132 + (78 - 100)
    // / 2 = 121, so its centre stays at 171.
    version->move(132 + (78 - version->width()) / 2, 43);
    Picture(QPixmap::fromImage(EmblemImage(65)), {275, 83}, panel);

    const char* credits[] = {
        "An expression calculator with",
        "variables and user functions.",
        "Made by the Vorbex team.",
        "Free to use, copy and share.",
    };
    // The four lines start at 70, 90, 110 and 130, the last ending at 148 inside the panel's 156;
    // a fifth would run past its edge.
    int top = 70;
    for (const char* text : credits) {
        auto* line = new QLabel(QString::fromLatin1(text), panel);
        line->setGeometry(16, top, 255, 18);
        top += 20;
    }

    auto* ok = new QPushButton(platform::OkCaption(), this);
    ok->setGeometry(129, 202, 103, 26);
    ok->setDefault(true);
    ok->setFont(platform::DesignFont(true));
    platform::SetHelpContext(ok, platform::kMainWindowTopic);
    connect(ok, &QPushButton::clicked, this, &QDialog::accept);

    // A style sheet would paint over the palette: the fixed colours then come in one of the box's own.
    if (platform::StyleSheetInForce()) {
        // The #panel and #version selectors match the object names set above, so rename them
        // together. The border colours run top, right, bottom, left: lighter on top and left,
        // darker on the other two, which keeps the raised look.
        setStyleSheet(
            QStringLiteral(
                "QDialog { background-color: %1; } QFrame#panel { border: 2px solid; border-color: %4 %5 %5 %4; } "
                "QFrame, QLabel { background-color: transparent; color: %2; } "
                "QLabel#version { color: %3; }")
                .arg(kBackground.name(), kText.name(), kMaroon.name(), kBackground.lighter(150).name(),
                     kBackground.darker(160).name()));
    }
    platform::CentreOnScreen(*this);
}

// QDialog's own handler would reject the dialog on Esc, so that key is accepted here and goes no
// further. Other keys pass on, so Enter still presses the default button.
void AboutBox::keyPressEvent(QKeyEvent* e) {
    if (e->key() == Qt::Key_Escape) {
        e->accept();
        return;
    }
    QDialog::keyPressEvent(e);
}

}  // namespace vorbex
