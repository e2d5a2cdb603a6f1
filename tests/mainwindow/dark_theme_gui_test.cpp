// Every window drawn under a dark Fusion theme: each text must stand out from
// what it is drawn on. With VORBEX_SCREENSHOTS set to a folder, the pictures
// are also kept there, to be looked at.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QHeaderView>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QPalette>
#include <QPushButton>
#include <QRadioButton>
#include <QStyle>
#include <QStyleFactory>
#include <QStyleOptionButton>
#include <QTabBar>
#include <QTabWidget>
#include <QTest>
#include <algorithm>
#include <map>
#include <memory>
#include <optional>

#include "mainwindow/aboutbox.h"
#include "mainwindow/mainwindow.h"
#include "options/optionform.h"
#include "platform/designcolours.h"
#include "support/dark_theme.h"
#include "support/folder_fixture.h"
#include "support/scripted_seam.h"
#include "tables/tables.h"
#include "tablewindows/funcform.h"
#include "tablewindows/sysvarform.h"
#include "tablewindows/varform.h"
#include "tablewindows/variabledialog.h"

namespace vorbex::testing {
namespace {

// How far the drawing in `area` stands out: the contrast of its most distant
// pixel against its commonest colour, which is what the text is drawn on.
double TextContrast(const QImage& image, const QRect& area) {
    std::map<QRgb, int> counts;
    const QRect inside = area & image.rect();
    for (int y = inside.top(); y <= inside.bottom(); ++y)
        for (int x = inside.left(); x <= inside.right(); ++x) ++counts[image.pixel(x, y) | 0xff000000u];
    if (counts.empty()) return 0;
    QRgb background = counts.begin()->first;
    for (const auto& [colour, count] : counts)
        if (count > counts[background]) background = colour;
    double best = 1;
    for (const auto& entry : counts) best = std::max(best, Contrast(QColor(entry.first), QColor(background)));
    return best;
}

// Where `widget` draws its text, in the coordinates of `window`; empty when it shows none.
QRect TextArea(QWidget* widget, QWidget* window) {
    QRect area;
    if (auto* label = qobject_cast<QLabel*>(widget)) {
        // A picture counts too: the About box's banner is its text drawn.
        if (!label->text().trimmed().isEmpty() || !label->pixmap().isNull()) area = label->contentsRect();
    } else if (auto* button = qobject_cast<QAbstractButton*>(widget)) {
        if (button->text().isEmpty()) return {};
        QStyleOptionButton option;
        option.initFrom(button);
        option.text = button->text();
        // The caption only: an indicator or a bevel has colours of its own.
        if (qobject_cast<QRadioButton*>(button))
            area = button->style()->subElementRect(QStyle::SE_RadioButtonContents, &option, button);
        else if (qobject_cast<QCheckBox*>(button))
            area = button->style()->subElementRect(QStyle::SE_CheckBoxContents, &option, button);
        else
            area = button->rect().adjusted(5, 5, -5, -5);
    } else if (auto* edit = qobject_cast<QLineEdit*>(widget)) {
        if (!edit->text().isEmpty()) area = edit->rect().adjusted(3, 3, -3, -3);
    } else if (qobject_cast<QHeaderView*>(widget)) {
        area = widget->rect();
    } else if (auto* view = qobject_cast<QAbstractItemView*>(widget)) {
        // A row away from the selection, whose highlight is the theme's own pair of colours.
        const QAbstractItemModel* model = view->model();
        for (int row = 0; model && row < model->rowCount() && area.isEmpty(); ++row) {
            const QModelIndex first = model->index(row, 0);
            if (view->selectionModel() && view->selectionModel()->isRowSelected(row, {})) continue;
            const QRect cell = view->visualRect(first);
            area = QRect(view->viewport()->mapTo(widget, cell.topLeft()), cell.size());
        }
    } else if (qobject_cast<QMenuBar*>(widget) || qobject_cast<QTabBar*>(widget)) {
        area = widget->rect();
    } else if (auto* group = qobject_cast<QGroupBox*>(widget)) {
        if (!group->title().isEmpty()) area = QRect(0, 0, group->width(), group->fontMetrics().height() + 2);
    }
    if (area.isEmpty()) return {};
    return QRect(widget->mapTo(window, area.topLeft()), area.size());
}

// The colours of `area`: the commonest, what a text is drawn on, and the one
// farthest from it, the text's.
std::pair<QColor, QColor> BackgroundAndText(const QImage& image, const QRect& area) {
    std::map<QRgb, int> counts;
    const QRect inside = area & image.rect();
    for (int y = inside.top(); y <= inside.bottom(); ++y)
        for (int x = inside.left(); x <= inside.right(); ++x) ++counts[image.pixel(x, y) | 0xff000000u];
    if (counts.empty()) return {};
    QRgb background = counts.begin()->first, text = background;
    for (const auto& [colour, count] : counts)
        if (count > counts[background]) background = colour;
    for (const auto& entry : counts)
        if (Contrast(QColor(entry.first), QColor(background)) > Contrast(QColor(text), QColor(background)))
            text = entry.first;
    return {QColor(background), QColor(text)};
}

// Each visible widget of `window` that shows a text, and how far that text stands out.
std::vector<std::pair<QString, double>> TextsOf(QWidget* window, const QString& shotName) {
    const QImage image = window->grab().toImage();
    if (const char* folder = std::getenv("VORBEX_SCREENSHOTS"))
        image.save(QString::fromLocal8Bit(folder) + "/" + shotName + ".png");
    std::vector<std::pair<QString, double>> texts;
    for (QWidget* widget : window->findChildren<QWidget*>()) {
        if (!widget->isVisible() || widget->window() != window) continue;
        const QRect area = TextArea(widget, window);
        if (area.isEmpty()) continue;
        const QString what = QString::fromLatin1(widget->metaObject()->className()) + " " +
                             (widget->accessibleName().isEmpty() ? widget->objectName() : widget->accessibleName());
        texts.emplace_back(what, TextContrast(image, area));
    }
    return texts;
}

class DarkThemeTest : public FolderTest {
protected:
    void SetUp() override {
        FolderTest::SetUp();
        previousStyle = QApplication::style()->name();
        QApplication::setStyle(QStyleFactory::create("Fusion"));
        dark.emplace();
        platform::SetDialogSeam(&seam);
        StartUp();
    }
    void TearDown() override {
        Form1->CurrentSettings().autoSaveHistory = 0;
        Form1->CurrentSettings().autoSaveData = 0;
        ShutDown();
        platform::SetDialogSeam(nullptr);
        dark.reset();
        QApplication::setStyle(QStyleFactory::create(previousStyle));
        FolderTest::TearDown();
    }

    // The picture is named after the window's caption, or `part` when given.
    static void ExpectReadable(QWidget* window, QString part = {}) {
        SCOPED_TRACE(window->windowTitle().toStdString());
        window->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(window));
        if (part.isEmpty()) part = window->windowTitle().simplified();
        const auto texts = TextsOf(window, "dark-" + part.replace(' ', '-'));
        EXPECT_FALSE(texts.empty());
        for (const auto& [what, contrast] : texts) {
            SCOPED_TRACE(what.toStdString());
            EXPECT_GE(contrast, 4.5) << what.toStdString();
        }
    }

    std::optional<DarkPaletteInstalled> dark;
    QString previousStyle;
    ScriptedSeam seam;
};

TEST_F(DarkThemeTest, EveryTextOfEveryWindowReads) {
    QLineEdit* edit = Form1->Widgets().CBox1->lineEdit();
    for (const char* typed : {"r=2*(3+4)", "v=3*3", "1/0"}) {
        edit->setText(typed);
        QTest::keyClick(edit, Qt::Key_Return);
    }
    SetFunction("sq", "x^2", "a square");
    SetFunction("cube", "x^3", "a cube");
    funcform->RefreshGrid();
    edit->setText("2+2");
    for (QWidget* window : std::initializer_list<QWidget*>{Form1, varform, funcform, sysvarform})
        ExpectReadable(window);

    OptionForm options(Form1->CurrentSettings());
    ExpectReadable(&options, "Options General");
    options.Widgets().pages->setCurrentIndex(OptionForm::kHistoryPage);
    ExpectReadable(&options, "Options History");

    // A refusal shows in the dialog's warning colour.
    VariableDialog variable;
    variable.Controls().nam->setText("X");
    variable.Controls().val->setText("1");
    variable.show();
    QTest::mouseClick(variable.Controls().button1, Qt::LeftButton);
    ASSERT_FALSE(variable.Controls().statusBar1->SimpleText().isEmpty());
    ExpectReadable(&variable);

    AboutBox about;
    ExpectReadable(&about);
}

// A dark style sheet, as a desktop theme may come: it paints over the palettes.
class DarkStyleSheetTest : public DarkThemeTest {
protected:
    void SetUp() override {
        qApp->setStyleSheet(
            QStringLiteral("QWidget { background-color: #2b2b2b; color: #d0d0d0; }"
                           "QLineEdit, QAbstractItemView { background-color: #1e1e1e; }"
                           "QPushButton { background-color: #3c3c3c; border: 1px solid #555; }"));
        DarkThemeTest::SetUp();
    }
    void TearDown() override {
        DarkThemeTest::TearDown();
        qApp->setStyleSheet(QString());
    }
};

// The About box keeps its fixed colours, and a refusal in a dialog is still red.
TEST_F(DarkStyleSheetTest, TheFixedColoursAndTheWarningsHold) {
    AboutBox about;
    ExpectReadable(&about, "About-style-sheet");
    const QImage box = about.grab().toImage();
    for (const QLabel* label : about.findChildren<QLabel*>()) {
        const QRect area(label->mapTo(&about, QPoint()), label->size());
        SCOPED_TRACE(label->text().toStdString());
        EXPECT_EQ(BackgroundAndText(box, area).first, platform::kDesignPanel);
    }

    VariableDialog variable;
    variable.Controls().nam->setText("X");
    variable.show();
    QTest::mouseClick(variable.Controls().button1, Qt::LeftButton);
    ASSERT_FALSE(variable.Controls().statusBar1->SimpleText().isEmpty());
    ExpectReadable(&variable, "Add-Variable-style-sheet");
    const QWidget* bar = variable.Controls().statusBar1;
    const QColor text =
        BackgroundAndText(variable.grab().toImage(), QRect(bar->mapTo(&variable, QPoint()), bar->size())).second;
    EXPECT_GT(text.red() - std::max(text.green(), text.blue()), 60) << text.name().toStdString();
}

}  // namespace
}  // namespace vorbex::testing
