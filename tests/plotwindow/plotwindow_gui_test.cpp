// The Plot window opened from the main window and the Functions window, its
// curves, and its keys and mouse, each test in a fresh folder.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QDialog>
#include <QImage>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QPushButton>
#include <QTableView>
#include <QTest>
#include <QWheelEvent>
#include <QWindow>
#include <cmath>
#include <filesystem>
#include <set>

#include "base/numberformat.h"
#include "engine/engine.h"
#include "functiontools/integral.h"
#include "functiontools/plot.h"
#include "functiontools/roots.h"
#include "mainwindow/mainwindow.h"
#include "platform/dialogs.h"
#include "platform/help.h"
#include "platform/helptopics.h"
#include "platform/widgets.h"
#include "plotwindow/plotform.h"
#include "settings/plotplace.h"
#include "support/accessible_names.h"
#include "support/dark_theme.h"
#include "support/folder_fixture.h"
#include "support/scripted_seam.h"
#include "tables/tables.h"
#include "tablewindows/funcform.h"
#include "tablewindows/recorddialog.h"

namespace vorbex::testing {
namespace {

// A fixture that runs the whole program for each test: Form1, funcform and plotform are the
// program's own global windows, set up by StartUp and ended by ShutDown. The helpers read the
// windows through their public accessors, so a test works on the same state a user would.
class PlotWindowTest : public FolderTest {
protected:
    void SetUp() override {
        FolderTest::SetUp();
        // The seam goes in before StartUp, so a dialog asked for while the program starts already
        // meets the scripted answers.
        platform::SetDialogSeam(&seam);
        StartUp();
        // qWaitFor runs the event loop until the condition holds or its time is up; a failed
        // ASSERT ends SetUp here and the test body is not run.
        ASSERT_TRUE(QTest::qWaitFor([] { return funcform->isVisible(); }));
        // The main window takes the activation back once the side windows are shown.
        ASSERT_TRUE(QTest::qWaitFor([] { return QApplication::activeWindow() == Form1; }));
    }
    void TearDown() override {
        // Form1 is null if the program is not running, and then there is nothing to shut down.
        if (Form1) {
            Form1->CurrentSettings().autoSaveHistory = 0;
            Form1->CurrentSettings().autoSaveData = 0;
            ShutDown();
        }
        // Comes after ShutDown, which would otherwise leave the settings file behind again.
        std::filesystem::remove(kSettingsFile);
        platform::SetDialogSeam(nullptr);
        FolderTest::TearDown();
    }

    // Defines functions as the Functions window lists them.
    static void Define(const char* name, const char* formula) {
        // SetFunction changes the table, and the RefreshGrid after it brings the windows up to
        // date. An open plot is redrawn by this pair alone, so the tests make no call to the plot
        // after Define.
        SetFunction(name, formula);
        funcform->RefreshGrid();
    }
    // Not qWaitForWindowActive: a tool window and the window it serves count as active together.
    static bool Activate(QWidget* window) {
        window->activateWindow();
        return QTest::qWaitFor([window] { return QApplication::activeWindow() == window; });
    }
    // plotform is null until the plot is first opened, so this and the helpers built on it may be
    // called after an opening, not before.
    static PlotView* Plot() { return plotform->Widgets().plot; }
    // Refers to the live range, which changes with the next key or drag. A test that compares
    // before and after has to copy it into a PlotRange first.
    static const PlotRange& Range() { return Plot()->Range(); }
    static void Key(int key, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
        // The key goes straight to the plot, whichever control has the focus.
        QTest::keyClick(Plot(), static_cast<Qt::Key>(key), modifiers);
    }
    // One line per row, top to bottom. The tests index Curves() by the same positions.
    static QStringList Listed() {
        QStringList lines;
        const QListWidget* list = plotform->Widgets().functions;
        for (int i = 0; i < list->count(); ++i) lines << list->item(i)->text();
        return lines;
    }
    // The x of every sampled point of a curve, with its pieces' ends.
    static std::vector<std::pair<double, double>> PieceSpans(const ShownCurve& curve) {
        std::vector<std::pair<double, double>> spans;
        // Takes the first and last x of each piece. front() and back() need at least one point, so
        // an empty piece among them would be undefined behaviour.
        for (const auto& piece : curve.pieces)
            spans.emplace_back(static_cast<double>(piece.front().x), static_cast<double>(piece.back().x));
        return spans;
    }
    // Whether pixel column `column` of the drawn plot holds the curve's colour.
    static bool ColumnDrawn(const QImage& image, int column, const QColor& colour) {
        for (int row = 0; row < image.height(); ++row) {
            const QColor pixel = image.pixelColor(column, row);
            // Adds up the differences of the three channels, so that a line blended with its
            // background at the edges still counts. A pixel 40 off in each channel gives 120 and
            // matches; one 50 off in each gives 150 and does not.
            if (std::abs(pixel.red() - colour.red()) + std::abs(pixel.green() - colour.green()) +
                    std::abs(pixel.blue() - colour.blue()) <
                150)
                return true;
        }
        return false;
    }

    ScriptedSeam seam;
};

// plotform has to stay null through start-up and through a change of the functions, so code that
// passes such changes on to the plot must cope with there being none.
TEST_F(PlotWindowTest, NothingOfItIsBuiltBeforeItFirstOpens) {
    EXPECT_EQ(plotform, nullptr);
    Define("f", "x^2");
    EXPECT_EQ(plotform, nullptr);  // a change of the functions builds nothing either
}

TEST_F(PlotWindowTest, TheViewMenuOpensItAfterTheSideWindowsOnTheCurrentFunction) {
    const QList<QAction*> items = Form1->Menu().View1->actions();
    const auto at = items.indexOf(Form1->Menu().Plot1);
    // indexOf gives -1 for an absent item and 0 for the first one; both must stop the test here,
    // as the next line reads the item before it.
    ASSERT_GT(at, 0);
    EXPECT_EQ(items[at - 1], Form1->Menu().SystemVars1);
    EXPECT_EQ(Form1->Menu().Plot1->text(), "&Plot");
    EXPECT_EQ(platform::HelpContext(Form1->Menu().Plot1), platform::kPlotTopic);

    Define("f", "x^2");
    Define("g", "x+1");
    // g is the second function defined, so the single line listed below shows that the selected
    // row was plotted and not simply the first.
    funcform->SelectRecord(FindFunction("g"));
    Form1->Menu().Plot1->trigger();
    ASSERT_NE(plotform, nullptr);
    EXPECT_TRUE(plotform->isVisible());
    EXPECT_EQ(plotform->windowTitle(), "Plot");
    EXPECT_EQ(plotform->windowType(), Qt::Tool);
    EXPECT_EQ(Listed(), QStringList{"g(x) = x+1"});
    // Transient for the main window, as the side windows are.
    ASSERT_TRUE(QTest::qWaitFor([] { return plotform->windowHandle()->transientParent() == Form1->windowHandle(); }));

    // Opening again adds the current function beside the first, in a colour of its own.
    funcform->SelectRecord(FindFunction("f"));
    // The list keeps the order of opening, g before f, and not the order in which the functions
    // were defined.
    Form1->Menu().Plot1->trigger();
    EXPECT_EQ(Listed(), (QStringList{"g(x) = x+1", "f(x) = x^2"}));
    EXPECT_NE(plotform->Curves()[0].colour, plotform->Curves()[1].colour);
    // and a function already there is only made current.
    funcform->SelectRecord(FindFunction("g"));
    // Two lines before and two after: the window looks for the function among its curves before
    // adding one. Row 0 becomes current because g was opened first.
    Form1->Menu().Plot1->trigger();
    EXPECT_EQ(Listed().size(), 2);
    EXPECT_EQ(plotform->Widgets().functions->currentRow(), 0);
}

TEST_F(PlotWindowTest, WithoutAFunctionItOpensAtItsFormulaField) {
    Form1->Menu().Plot1->trigger();
    ASSERT_NE(plotform, nullptr);
    QLineEdit* formula = plotform->Widgets().formula;
    // The focus arrives through the event loop once the window is shown, so it is waited for and
    // not read at once.
    ASSERT_TRUE(QTest::qWaitFor([formula] { return formula->hasFocus(); }));
    EXPECT_TRUE(Listed().isEmpty());
    // A formula that fails the Add Function dialog's check stays in the field, with its message.
    QTest::keyClicks(formula, "x+*2");
    QTest::keyClick(formula, Qt::Key_Return);
    EXPECT_TRUE(Listed().isEmpty());
    EXPECT_EQ(formula->text(), "x+*2");
    EXPECT_FALSE(plotform->StatusText().isEmpty());
    // keyClicks types into what the field holds, and the refused text is still there, so it has to
    // be cleared first.
    formula->clear();
    QTest::keyClicks(formula, "x^3-x");
    QTest::keyClick(formula, Qt::Key_Return);
    // A typed formula has no name, so its line is the bare text, without the "g(x) = " that a
    // defined function gets.
    EXPECT_EQ(Listed(), QStringList{"x^3-x"});
    EXPECT_TRUE(formula->text().isEmpty());
    EXPECT_FALSE(plotform->Curves()[0].pieces.empty());
}

TEST_F(PlotWindowTest, TheFunctionsWindowPlotsItsCurrentRowByItemAndKey) {
    Define("f", "sin(x)");
    Define("h", "1/x");
    QAction* item = funcform->Items().plot;
    EXPECT_EQ(item->text(), "&Plot");
    EXPECT_EQ(item->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_P));
    EXPECT_TRUE(funcform->PopupMenu()->actions().contains(item));
    funcform->SelectRecord(FindFunction("h"));
    // The key is a shortcut of the item, and Qt gives a window's shortcuts effect while that
    // window is active, so the Functions window is activated first.
    ASSERT_TRUE(Activate(funcform));
    QTest::keyClick(funcform->Grid(), Qt::Key_P, Qt::ControlModifier);
    ASSERT_NE(plotform, nullptr);
    EXPECT_EQ(Listed(), QStringList{"h(x) = 1/x"});
    // With nothing listed the item is off.
    DeleteFunction(FindFunction("f"));
    // The record is looked up again by name, since a deletion can move the records behind it. The
    // item's state is read after RefreshGrid, once both are gone.
    DeleteFunction(FindFunction("h"));
    funcform->RefreshGrid();
    EXPECT_FALSE(item->isEnabled());
}

TEST_F(PlotWindowTest, NoPieceCrossesAPoleOrAGap) {
    // OpenPlot takes a function's name as well as a formula: "tan" alone is plotted as a function
    // of x.
    Form1->OpenPlot("tan");
    Form1->OpenPlot("sqrt(x)");
    ASSERT_EQ(plotform->Curves().size(), 2u);
    for (const auto& [from, to] : PieceSpans(plotform->Curves()[0])) {
        // Between two poles of tan: (k - 1/2)pi < from <= to < (k + 1/2)pi.
        const double k = std::floor(from / M_PI + 0.5);
        EXPECT_LT(to, (k + 0.5) * M_PI) << from;
    }
    EXPECT_GT(plotform->Curves()[0].pieces.size(), 5u);  // -10 to 10 holds six poles
    for (const auto& piece : plotform->Curves()[1].pieces)
        for (const PlotPoint& p : piece) EXPECT_GE(p.x, 0);
    // From 0 to 10 the root is one unbroken curve. The undefined left half must add no piece of
    // its own, not even an empty one.
    EXPECT_EQ(plotform->Curves()[1].pieces.size(), 1u);
}

TEST_F(PlotWindowTest, TheCurveIsDrawnAcrossTheWholeWidthAfterAResize) {
    Form1->OpenPlot("x");
    ASSERT_TRUE(QTest::qWaitForWindowExposed(plotform));
    const QColor colour = plotform->Curves()[0].colour;
    // The second width is the larger, so a curve still sampled for the old width would stop short
    // of the right edge and be caught.
    for (const int width : {700, 1000}) {
        plotform->resize(width, plotform->height());
        // Lets the resize reach the plot before the picture is taken.
        QApplication::processEvents();
        const QImage image = Plot()->grab().toImage();
        SCOPED_TRACE(width);
        // Columns 2 and width - 3 lie equally far in from the two edges: in an image 500 wide they
        // are 2 and 497, with two columns outside each.
        EXPECT_TRUE(ColumnDrawn(image, 2, colour));
        EXPECT_TRUE(ColumnDrawn(image, image.width() - 3, colour));
    }
}

TEST_F(PlotWindowTest, EditingOrDeletingTheFunctionRedrawsIt) {
    Define("f", "x");
    Form1->OpenPlot("f");
    // Between the sampled points on each side of 0: the curves here are straight lines.
    const auto valueAtZero = [] {
        for (const auto& piece : plotform->Curves()[0].pieces) {
            for (std::size_t i = 1; i < piece.size(); ++i) {
                const PlotPoint a = piece[i - 1], b = piece[i];
                // Interpolates between the two points around 0. For x+3, points at (-0.01, 2.99)
                // and (0.01, 3.01) give 2.99 + 0.02 * 0.01 / 0.02 = 3. The test b.x > a.x keeps
                // two points at the same x from dividing by zero.
                if (a.x <= 0 && b.x >= 0 && b.x > a.x)
                    return static_cast<double>(a.y + (b.y - a.y) * (0 - a.x) / (b.x - a.x));
            }
        }
        // No pair of points spans 0. NaN is near no number, so the EXPECT_NEAR that uses it fails
        // instead of passing by accident.
        return std::nan("");
    };
    EXPECT_NEAR(valueAtZero(), 0, 1e-12);
    Define("f", "x+3");
    EXPECT_NEAR(valueAtZero(), 3, 1e-12);
    EXPECT_EQ(Listed(), QStringList{"f(x) = x+3"});
    // A hidden window samples nothing until it shows again.
    plotform->hide();
    Define("f", "x+5");
    // Still the value from before the window was hidden, although the function is now x+5.
    EXPECT_NEAR(valueAtZero(), 3, 1e-12);
    plotform->show();
    // No events are run between show() and this line, so the curve has to be sampled again within
    // show() itself.
    EXPECT_NEAR(valueAtZero(), 5, 1e-12);
    DeleteFunction(FindFunction("f"));
    funcform->RefreshGrid();
    // Deleting the function does not remove its curve: the line stays in the list with a message
    // after the name, and the curve has no pieces to draw.
    EXPECT_TRUE(plotform->Curves()[0].pieces.empty());
    ASSERT_EQ(Listed().size(), 1);
    EXPECT_TRUE(Listed()[0].startsWith("f: ")) << Listed()[0].toStdString();
}

TEST_F(PlotWindowTest, AnAssignmentRedrawsAFormulaThatUsesTheVariable) {
    Define("f", "a*x");
    // Assigns through the command line, as a user does; Button2Click runs what is typed there.
    Form1->Widgets().CBox1->lineEdit()->setText("a=1");
    Form1->Button2Click();
    Form1->OpenPlot("f");
    EXPECT_EQ(plotform->focusWidget(), Plot());  // the keys move the plot at once
    const auto top = [] {
        // Lies below every y plotted here. A curve without points would leave it as the result,
        // and the comparison would fail.
        double high = -1e300;
        for (const auto& piece : plotform->Curves()[0].pieces)
            for (const PlotPoint& p : piece) high = std::max(high, static_cast<double>(p.y));
        return high;
    };
    // The highest point of a*x is at the right end of the range, x = 10: with a = 1 it is 10, and
    // with a = 0.5 it has to fall to 5.
    EXPECT_NEAR(top(), 10, 1e-9);
    Form1->Widgets().CBox1->lineEdit()->setText("a=0.5");
    Form1->Button2Click();
    EXPECT_NEAR(top(), 5, 1e-9);
    // Every calculation moves X: a formula of X follows it.
    Define("g", "x*0+X");
    funcform->RefreshGrid();
    Form1->OpenPlot("g");
    Form1->Widgets().CBox1->lineEdit()->setText("7");
    Form1->Button2Click();
    const auto highest = [] {
        double high = -1e300;
        // Looks at the last curve, since g was opened after f and f is still in the window.
        for (const auto& piece : plotform->Curves().back().pieces)
            for (const PlotPoint& p : piece) high = std::max(high, static_cast<double>(p.y));
        return high;
    };
    // x*0+X is level at the last result, 7. Were X taken for the plotted x, the top would be 10,
    // so this also shows the two names are kept apart.
    EXPECT_NEAR(highest(), 7, 1e-9);
    Form1->Widgets().CBox1->lineEdit()->setText("3");
    Form1->Button2Click();
    EXPECT_NEAR(highest(), 3, 1e-9);
}

TEST_F(PlotWindowTest, TheAngleUnitRedrawsIt) {
    Form1->OpenPlot("sin");
    const auto maxValue = [] {
        double top = -1e300;
        for (const auto& piece : plotform->Curves()[0].pieces)
            for (const PlotPoint& p : piece) top = std::max(top, static_cast<double>(p.y));
        return top;
    };
    // The peaks fall between sampled points, so the highest sample is slightly below 1, hence the
    // wide tolerance. In degrees the sine still rises at the end of the range, and its highest
    // value is at 10 degrees, about 0.1736.
    EXPECT_NEAR(maxValue(), 1, 1e-3);  // several periods from -10 to 10 rad
    Form1->metrClick(1);               // degrees: -10 to 10 degrees
    EXPECT_NEAR(maxValue(), std::sin(10 * M_PI / 180), 1e-9);
}

TEST_F(PlotWindowTest, ArrowsPanPlusAndMinusZoomAboutTheCentreAndHomeGoesBack) {
    Form1->OpenPlot("x^2");
    // A copy, as Range() refers to the range that the keys are about to change.
    const PlotRange start = Range();
    EXPECT_EQ(start.xFrom, -10);
    EXPECT_EQ(start.xTo, 10);
    // The expected ranges are given as parts of this width and height, so the table holds whatever
    // y range the fit chose.
    const long double w = start.xTo - start.xFrom, h = start.yTo - start.yFrom;
    struct Case {
        const char* name;
        int key;
        Qt::KeyboardModifiers modifiers;
        long double xFrom, xTo, yFrom, yTo;  // the range after, in parts of the start's
    };
    // Worked on x from -10 to 10, where w is 20: Right gives -10 + 0.1 * 20 = -8 to -10 + 1.1 * 20
    // = 12, "+" gives -8 to 8 and "-" gives -12.5 to 12.5. Zooming in keeps 0.8 of the span and
    // zooming out makes it 1.25 times as long, so each undoes the other.
    const Case cases[] = {
        {"Right pans right", Qt::Key_Right, Qt::NoModifier, 0.1, 1.1, 0, 1},
        {"Left pans left", Qt::Key_Left, Qt::NoModifier, -0.1, 0.9, 0, 1},
        {"Up pans up", Qt::Key_Up, Qt::NoModifier, 0, 1, 0.1, 1.1},
        {"Down pans down", Qt::Key_Down, Qt::NoModifier, 0, 1, -0.1, 0.9},
        {"+ zooms in", Qt::Key_Plus, Qt::NoModifier, 0.1, 0.9, 0.1, 0.9},
        {"- zooms out", Qt::Key_Minus, Qt::NoModifier, -0.125, 1.125, -0.125, 1.125},
        {"Shift+Right zooms into x", Qt::Key_Right, Qt::ShiftModifier, 0.1, 0.9, 0, 1},
        {"Shift+Left zooms out of x", Qt::Key_Left, Qt::ShiftModifier, -0.125, 1.125, 0, 1},
        {"Shift+Up zooms into y", Qt::Key_Up, Qt::ShiftModifier, 0, 1, 0.1, 0.9},
        {"Shift+Down zooms out of y", Qt::Key_Down, Qt::ShiftModifier, 0, 1, -0.125, 1.125},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Key(c.key, c.modifiers);
        EXPECT_NEAR(static_cast<double>(Range().xFrom), static_cast<double>(start.xFrom + c.xFrom * w), 1e-9);
        EXPECT_NEAR(static_cast<double>(Range().xTo), static_cast<double>(start.xFrom + c.xTo * w), 1e-9);
        EXPECT_NEAR(static_cast<double>(Range().yFrom), static_cast<double>(start.yFrom + c.yFrom * h), 1e-9);
        EXPECT_NEAR(static_cast<double>(Range().yTo), static_cast<double>(start.yFrom + c.yTo * h), 1e-9);
        // Home brings back the exact starting range, compared without tolerance, so each case
        // starts from the same place and rounding does not build up from case to case.
        Key(Qt::Key_Home);
        EXPECT_EQ(Range(), start);
    }
}

TEST_F(PlotWindowTest, TheTraceCursorShowsXAndTheValueAtTheCalculatorsDigits) {
    Form1->CurrentSettings().decimalPlaces = 6;
    Form1->OpenPlot("x^2");
    Form1->OpenPlot("sqrt(x)");
    // A value planted to be found again at the end. Evaluating a curve for the trace needs an
    // argument, and it must not be left behind in the user's record.
    varTable.records[kFParam1].value = 0.25;
    Key(Qt::Key_T);
    ASSERT_TRUE(Plot()->Tracing());
    EXPECT_EQ(Plot()->TraceCurve(), 1);  // the current function
    Key(Qt::Key_Right);
    const long double x = Plot()->TraceX();
    // The trace starts at the middle column and Right moves it by one: in a plot 600 wide it is
    // now at column 301.
    EXPECT_NEAR(static_cast<double>(Plot()->ColumnOf(x)), Plot()->width() / 2 + 1, 1e-6);
    EXPECT_EQ(plotform->StatusText(), QStringLiteral("x = %1   sqrt(x) = %2")
                                          .arg(QString::fromStdString(FormatNumber(x, 6)),
                                               QString::fromStdString(FormatNumber(std::sqrt(x), 6))));
    Key(Qt::Key_Left);
    // The first Left undoes the step to the right; the second goes one column to the left of the
    // start.
    Key(Qt::Key_Left);
    EXPECT_LT(Plot()->TraceX(), x);
    // Up and Down go from curve to curve at the same x.
    const long double there = Plot()->TraceX();
    Key(Qt::Key_Up);
    EXPECT_EQ(Plot()->TraceCurve(), 0);
    // Compared exactly: changing the curve must keep the x itself and not work it out again from a
    // column.
    EXPECT_EQ(Plot()->TraceX(), there);
    EXPECT_TRUE(plotform->StatusText().contains("x^2 = ")) << plotform->StatusText().toStdString();
    // Left of 0 the square root is a gap, said so.
    Key(Qt::Key_Down);
    // With Ctrl the step is larger, which takes the cursor clearly into negative x, where the root
    // has no value.
    Key(Qt::Key_Left, Qt::ControlModifier);
    EXPECT_TRUE(plotform->StatusText().endsWith(
        "sqrt(x) = " + QString::fromUtf8(MessageOf(kSqrtDomain).View().data(), MessageOf(kSqrtDomain).size)))
        << plotform->StatusText().toStdString();
    // The trace leaves the user's session as it was.
    EXPECT_EQ(varTable.records[kFParam1].value, 0.25L);
    Key(Qt::Key_T);
    EXPECT_FALSE(Plot()->Tracing());
    EXPECT_TRUE(plotform->StatusText().isEmpty());
}

TEST_F(PlotWindowTest, TabReachesEveryControl) {
    Form1->OpenPlot("x");
    ASSERT_TRUE(Activate(plotform));
    std::set<QWidget*> controls;
    for (QWidget* widget : plotform->findChildren<QWidget*>()) {
        // A widget with a focus proxy hands the focus on, so it would never be the focus widget
        // itself and is left out.
        if (widget->isVisible() && widget->focusPolicy() & Qt::TabFocus && !widget->focusProxy())
            controls.insert(widget);
    }
    // With an empty set the check at the end would pass without having tested anything.
    ASSERT_GT(controls.size(), 5u);
    plotform->Widgets().formula->setFocus();
    std::set<QWidget*> reached;
    // Twice as many steps as controls, which leaves room for stops that are not in the set. The
    // widget is recorded before Tab is sent, so the formula field where it starts counts too. A
    // control that used Tab for itself would hold the focus, and those after it would be reported.
    for (std::size_t i = 0; i < 2 * controls.size(); ++i) {
        reached.insert(QApplication::focusWidget());
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    }
    for (QWidget* control : controls) {
        EXPECT_TRUE(reached.count(control))
            << control->metaObject()->className() << " " << control->accessibleName().toStdString();
    }
}

TEST_F(PlotWindowTest, TheMouseDragsWheelsAndPutsTheTraceCursor) {
    Form1->OpenPlot("x");
    ASSERT_TRUE(QTest::qWaitForWindowExposed(plotform));
    PlotView* plot = Plot();
    const PlotRange start = Range();
    const QPoint centre = plot->rect().center();
    // A drag of a tenth of the width to the right shows what lay left.
    const int dx = plot->width() / 10;
    QTest::mousePress(plot, Qt::LeftButton, {}, centre);
    // Two moves, so that a drag which added the whole distance at each move would end too far:
    // dx/2 and then dx must come to dx in total.
    QTest::mouseMove(plot, centre + QPoint(dx / 2, 0));
    QTest::mouseMove(plot, centre + QPoint(dx, 0));
    QTest::mouseRelease(plot, Qt::LeftButton, {}, centre + QPoint(dx, 0));
    // Uses dx and not a flat tenth, because dx was cut to a whole pixel. At a width of 605, dx is
    // 60 and the shift is 20 * 60 / 605, about 1.983.
    const long double shift = (start.xTo - start.xFrom) * dx / plot->width();
    EXPECT_NEAR(static_cast<double>(Range().xFrom), static_cast<double>(start.xFrom - shift), 1e-9);
    // The release that ends a drag must not be taken for a click, which would start the trace.
    EXPECT_FALSE(plot->Tracing());
    // The wheel zooms in about the point under the mouse, which stays there.
    const long double under = plot->XAt(centre.x() - 0.5);
    // An angle delta of 120 is one notch of an ordinary wheel, turned away from the user.
    QWheelEvent wheel(QPointF(centre), plot->mapToGlobal(QPointF(centre)), {}, {0, 120}, Qt::NoButton, {},
                      Qt::NoScrollPhase, false);
    QApplication::sendEvent(plot, &wheel);
    EXPECT_LT(Range().xTo - Range().xFrom, start.xTo - start.xFrom);
    EXPECT_NEAR(static_cast<double>(plot->XAt(centre.x() - 0.5)), static_cast<double>(under), 1e-9);
    // A click puts the trace cursor at its column.
    QTest::mouseClick(plot, Qt::LeftButton, {}, QPoint(40, centre.y()));
    ASSERT_TRUE(plot->Tracing());
    EXPECT_EQ(plot->TraceX(), plot->XAt(40));
}

// ---- Its place across restarts ----

TEST_F(PlotWindowTest, ItsPlaceSizeAndViewComeBackAfterARestartAndOriginalSizePutsThemBack) {
    Form1->OpenPlot("x^2");
    ASSERT_TRUE(QTest::qWaitForWindowExposed(plotform));
    plotform->SetOuterBounds(150, 110, 640, 420);
    // Makes the view differ from the fitted one, so that a fresh fit after the restart cannot pass
    // for the saved view: -10 to 10 becomes -8 to 12, and then -6 to 10.
    Key(Qt::Key_Right);
    Key(Qt::Key_Plus);
    // Copied before ShutDown, because the range itself belongs to the plot window.
    const PlotRange view = Range();
    Form1->CurrentSettings().autoSaveHistory = 0;
    Form1->CurrentSettings().autoSaveData = 0;
    ASSERT_EQ(ShutDown(), 0);
    ASSERT_TRUE(std::filesystem::exists(kPlotPlaceFile));

    StartUp();
    ASSERT_TRUE(QTest::qWaitFor([] { return funcform->isVisible(); }));
    EXPECT_EQ(plotform, nullptr);  // read only when it opens
    Form1->OpenPlot("x^2");
    EXPECT_EQ(plotform->OuterBounds(), QRect(150, 110, 640, 420));
    EXPECT_EQ(Range(), view);
    // A restored view counts as one the user chose, so opening the curve must not fit it again.
    EXPECT_FALSE(Plot()->Fitted());

    Form1->Menu().OriginalSize1->trigger();
    EXPECT_EQ(plotform->OuterBounds(),
              QRect(kPlotWindowDesign.left, kPlotWindowDesign.top, kPlotWindowDesign.width, kPlotWindowDesign.height));
    EXPECT_TRUE(Plot()->Fitted());
    EXPECT_EQ(Range().xFrom, -10);
}

TEST_F(PlotWindowTest, TheSettingsFileStaysAsItWasAndAnUnopenedWindowWritesNothing) {
    Form1->CurrentSettings().autoSaveHistory = 0;
    Form1->CurrentSettings().autoSaveData = 0;
    ASSERT_EQ(ShutDown(), 0);
    // The settings as a run without a plot leaves them; the run with a plot below has to write the
    // same bytes.
    const std::string withoutPlot = ReadRaw(kSettingsFile);
    EXPECT_FALSE(std::filesystem::exists(kPlotPlaceFile));
    StartUp();
    ASSERT_TRUE(QTest::qWaitFor([] { return funcform->isVisible(); }));
    Form1->OpenPlot("x");
    Key(Qt::Key_Left);
    // Set again after the restart, so that both runs save under the same settings and the
    // comparison is a fair one.
    Form1->CurrentSettings().autoSaveHistory = 0;
    Form1->CurrentSettings().autoSaveData = 0;
    ASSERT_EQ(ShutDown(), 0);
    EXPECT_EQ(ReadRaw(kSettingsFile), withoutPlot);
    EXPECT_TRUE(std::filesystem::exists(kPlotPlaceFile));
    StartUp();
}

// ---- The tools pane ----

// The cells of the results, as listed.
QStringList ResultCells(int column) {
    QStringList cells;
    const QAbstractItemModel* model = plotform->Widgets().results->model();
    // Reads the text shown in the cells, in row order. The tests use column 0 for the kind of
    // result, 1 for x and 2 for the value.
    for (int row = 0; row < model->rowCount(); ++row) cells << model->index(row, column).data().toString();
    return cells;
}

TEST_F(PlotWindowTest, TheTableListsTheGridAtTheCalculatorsDigitsWithGapsSaid) {
    Form1->CurrentSettings().decimalPlaces = 6;
    Form1->OpenPlot("1/x");
    const PlotForm::Controls& c = plotform->Widgets();
    c.from->setText("-0.2");
    c.to->setText("0.2");
    c.step->setText("0.1");
    varTable.records[kFParam1].value = 0.25;
    c.table->click();
    // Four steps of 0.1 make five rows. The middle x has to be exactly 0: a tiny remainder would
    // give a huge quotient in the next column instead of the message for division by zero.
    EXPECT_EQ(ResultCells(1), (QStringList{"-0.2", "-0.1", "0", "0.1", "0.2"}));
    const MessageText zero = MessageOf(kDivideByZero);
    EXPECT_EQ(ResultCells(2), (QStringList{"-5", "-10", QString::fromUtf8(zero.data, zero.size), "10", "5"}));
    EXPECT_EQ(plotform->StatusText(), "5 rows");
    EXPECT_EQ(varTable.records[kFParam1].value, 0.25L);
    // An empty bound is the visible range's; a bad one is named with its message.
    c.from->clear();
    c.to->setText("pi/");
    c.table->click();
    EXPECT_TRUE(plotform->StatusText().startsWith("To: ")) << plotform->StatusText().toStdString();
    EXPECT_EQ(ResultCells(1).size(), 5);  // the last listing stays
    c.to->clear();
    c.step->setText("5");
    c.table->click();
    // With both bounds empty the visible range of -10 to 10 is used, and a step of 5 gives five
    // rows again.
    EXPECT_EQ(ResultCells(1), (QStringList{"-10", "-5", "0", "5", "10"}));
    // A step of 0 would never reach the end of the range, so it has to be refused with a message.
    c.step->setText("0");
    c.table->click();
    EXPECT_FALSE(plotform->StatusText().isEmpty());
}

TEST_F(PlotWindowTest, AListedNumberIsCopiedTakenToTheCommandLineOrStored) {
    Form1->CurrentSettings().decimalPlaces = 5;
    Form1->OpenPlot("x/3");
    const PlotForm::Controls& c = plotform->Widgets();
    c.from->setText("1");
    c.to->setText("2");
    c.step->setText("1");
    c.table->click();
    // Row 0, column 2 is the value at x = 1. The copy, the command line and the new variable below
    // all take the cell that is current.
    c.results->setCurrentIndex(c.results->model()->index(0, 2));
    c.results->setFocus();
    QTest::keyClick(c.results, Qt::Key_C, Qt::ControlModifier);
    EXPECT_EQ(QApplication::clipboard()->text(), "0.33333");

    Form1->Widgets().CBox1->lineEdit()->setText("2*");
    c.toCommandLine->click();
    // The number goes in after the text already typed and does not replace it.
    EXPECT_EQ(Form1->Widgets().CBox1->currentText(), "2*0.33333");

    // Stored through the Add Variable dialog: its checks, and the exact value while its text is left.
    QString shown;
    // Called in place of running the dialog: it fills in the fields, presses the button and
    // returns the result. The lambda holds a reference to shown, a local variable, so it must not
    // be called after the test ends.
    seam.modal = [&shown](QDialog& dialog) {
        auto& variable = static_cast<RecordDialog&>(dialog);
        shown = variable.Controls().val->text();
        variable.Controls().nam->setText("third");
        variable.Controls().button1->click();
        return dialog.result();
    };
    c.storeVariable->click();
    EXPECT_EQ(shown, "0.33333");
    ASSERT_GE(FindVariable("third"), 0);
    // The name was filled in and the value left alone, so the variable gets the full 1/3 and not
    // the 0.33333 on show. Compared exactly.
    EXPECT_EQ(VariableValue(FindVariable("third")), 1.0L / 3);
    // A constant's name is refused as the dialog refuses it.
    seam.modal = [](QDialog& dialog) {
        auto& variable = static_cast<RecordDialog&>(dialog);
        variable.Controls().nam->setText("pi");
        variable.Controls().button1->click();
        return dialog.result();
    };
    c.storeVariable->click();
    EXPECT_EQ(FindVariable("pi"), -1);
    // With no number chosen nothing is taken.
    c.results->setCurrentIndex(c.results->model()->index(0, 0));
    c.toCommandLine->click();
    EXPECT_EQ(Form1->Widgets().CBox1->currentText(), "2*0.33333");
    EXPECT_EQ(plotform->StatusText(), "no number chosen in the results");
}

TEST_F(PlotWindowTest, RootsAndExtremaAreTheCoresListedAtTheDigitsAndMarked) {
    Form1->CurrentSettings().decimalPlaces = 18;
    Form1->OpenPlot("x^3-2*x");
    const PlotForm::Controls& c = plotform->Widgets();
    Form1->Widgets().CBox1->lineEdit()->setText("1/0");
    Form1->Button2Click();  // a failed calculation: its code and message stay
    const QString mainStatus = Form1->Widgets().StatusBar1->SimpleText();
    const ErrorCode code = report.errorCode;
    // Were there no error here, the later check that the code is unchanged would prove nothing.
    ASSERT_NE(code, kOk);
    varTable.records[kFParam1].value = 0.25;
    varTable.records[kX].value = 7;
    c.roots->click();
    // The same search over the visible range, done directly. The window has to list exactly these
    // roots, in this order: -sqrt(2), 0 and sqrt(2).
    const RootsResult roots = FindRoots(*plotform->Curves()[0].function, -10, 10);
    ASSERT_EQ(roots.roots.size(), 3u);
    QStringList listed;
    for (const long double root : roots.roots) listed << QString::fromStdString(FormatNumber(root, 18));
    EXPECT_EQ(ResultCells(1), listed);
    EXPECT_EQ(ResultCells(0), (QStringList{"root", "root", "root"}));
    // sqrt(2) to the listed digits (bc -l: 1.41421356237309504880)
    EXPECT_EQ(ResultCells(1)[2], "1.41421356237309505");
    ASSERT_EQ(Plot()->Marks().points.size(), 3u);
    EXPECT_EQ(Plot()->Marks().points[2].x, roots.roots[2]);

    c.extrema->click();
    // In order of x: the maximum is at about -0.816 and the minimum at about 0.816. The new
    // results replace the roots in the list, and the marks go from three to two.
    EXPECT_EQ(ResultCells(0), (QStringList{"max", "min"}));
    // At -+sqrt(2/3), f = +-(4/3)sqrt(2/3) (bc -l: 1.08866210790363471)
    EXPECT_EQ(ResultCells(2)[0], "1.08866210790363471");
    EXPECT_EQ(Plot()->Marks().points.size(), 2u);
    // The user's session is as it was: FParam1, X, the code and the main status line.
    EXPECT_EQ(varTable.records[kFParam1].value, 0.25L);
    EXPECT_EQ(varTable.records[kX].value, 7.0L);
    EXPECT_EQ(report.errorCode, code);
    EXPECT_EQ(Form1->Widgets().StatusBar1->SimpleText(), mainStatus);

    // Nothing found is said in the window's status line, and the marks go.
    Form1->OpenPlot("x^2+1");
    // x^2+1 is at least 1, so it has no real root. The tools work on the current curve, which
    // OpenPlot has just made this one.
    c.roots->click();
    EXPECT_TRUE(ResultCells(1).isEmpty());
    EXPECT_TRUE(Plot()->Marks().points.empty());
    EXPECT_FALSE(plotform->StatusText().isEmpty());
    EXPECT_EQ(Form1->Widgets().StatusBar1->SimpleText(), mainStatus);
    // A typed range narrows the search.
    c.from->setText("0");
    c.to->setText("1");
    Form1->OpenPlot("x^3-2*x");
    c.extrema->click();
    // Between 0 and 1 lies the minimum at about 0.816, while the maximum is left of 0 and outside
    // the range.
    EXPECT_EQ(ResultCells(0), QStringList{"min"});
}

TEST_F(PlotWindowTest, TheIntegralIsTheCoresListedAndShadedOrItsFaultSaid) {
    Form1->CurrentSettings().decimalPlaces = 16;
    Form1->OpenPlot("exp(-(x^2))");  // -x^2 is (-x)^2 here
    const PlotForm::Controls& c = plotform->Widgets();
    c.from->setText("-inf");
    c.to->setText("inf");
    varTable.records[kFParam1].value = 0.25;
    c.integral->click();
    // sqrt(pi) (bc -l: 1.77245385090551602729)
    ASSERT_EQ(ResultCells(0), (QStringList{"integral", "error"}));
    EXPECT_EQ(ResultCells(2)[0], "1.772453850905516");
    const IntegralResult core = Integrate(*plotform->Curves()[0].function, -HUGE_VALL, HUGE_VALL);
    EXPECT_EQ(ResultCells(2)[1], QString::fromStdString(FormatNumber(core.error, 16)));
    ASSERT_TRUE(Plot()->Marks().area);
    // The area keeps the infinite bound as it was given, not cut to the visible range.
    EXPECT_EQ(Plot()->Marks().area->first, -HUGE_VALL);
    // No cell was clicked: after an integral its value is already the chosen number, ready to be
    // copied or stored.
    EXPECT_EQ(plotform->CurrentNumberText(), "1.772453850905516");
    // Only the digits the error bound leaves sure: next to the singular end at 1
    // the bound is near 1e-9 of the value (mpmath: 4.0601569393...).
    c.from->setText("0");
    c.to->setText("1");
    Form1->OpenPlot("exp(x)/sqrt(1-x)");
    c.integral->click();
    const IntegralResult singular = Integrate(*plotform->Curves()[1].function, 0, 1);
    ASSERT_TRUE(singular.ok);
    EXPECT_GT(singular.error, 1e-12L);
    EXPECT_EQ(ResultCells(2)[0], QString::fromStdString(FormatNumber(SureValue(singular.value, singular.error), 16)));
    // The last digit is dropped before comparing, as it may have been rounded up. Cutting 1.23456
    // to 1.2346 gives no prefix of the long form, but 1.234 is one.
    EXPECT_TRUE(QString::fromStdString(FormatNumber(singular.value, 16)).startsWith(ResultCells(2)[0].chopped(1)));
    // All 16 digits with the decimal point take 17 characters, so a shorter text shows that some
    // were left off.
    EXPECT_LT(ResultCells(2)[0].size(), 17);
    EXPECT_EQ(plotform->CurrentNumberText(), ResultCells(2)[0]);
    EXPECT_EQ(varTable.records[kFParam1].value, 0.25L);
    // The shaded area is drawn in the curve's colour, lighter, under the curve.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(plotform));
    const QImage image = Plot()->grab().toImage();
    const QPoint under(Plot()->width() / 2, static_cast<int>(Plot()->RowOf(0.5L)));
    EXPECT_NE(image.pixelColor(under), Plot()->palette().color(QPalette::Base));

    // Divergent: the message, no number, no shade.
    Form1->OpenPlot("1/x");
    c.from->setText("-1");
    c.to->setText("1");
    // The pole at 0 lies inside the range, so no value exists. The results and the shading of the
    // earlier integral must go too, or they would seem to belong to this curve.
    c.integral->click();
    EXPECT_TRUE(ResultCells(2).isEmpty());
    EXPECT_FALSE(plotform->StatusText().isEmpty());
    EXPECT_FALSE(Plot()->Marks().area);
}

// ---- Export ----

TEST_F(PlotWindowTest, ThePictureIsSavedAsPngOrAsTheCoresSvgAndTheTableAsTabSeparatedText) {
    Form1->CurrentSettings().decimalPlaces = 6;
    Form1->OpenPlot("tan");
    ASSERT_TRUE(QTest::qWaitForWindowExposed(plotform));
    const PlotForm::Controls& c = plotform->Widgets();
    // One answer for each press of Save Picture below, taken in this order; the last names a
    // folder that does not exist.
    seam.answers = {QString("plot.svg"), QString("plot.png"), QString("no/such/folder/plot.png")};
    c.savePicture->click();
    // The file has a plot area of its own size, so the curves are sampled for that area and not
    // copied from the points on the screen.
    const PlotSize area = SvgPlotArea(SvgPage({Plot()->width(), Plot()->height()}));
    EXPECT_EQ(ReadRaw("plot.svg"), PlotSvg(Plot()->Sampled(area.width, area.height)));
    EXPECT_NE(ReadRaw("plot.svg").find("<svg"), std::string::npos);
    c.savePicture->click();
    // The format is given outright, so the file has to hold PNG data and not merely carry the
    // ending.
    const QImage png(QStringLiteral("plot.png"), "PNG");
    EXPECT_EQ(png.size(), Plot()->size());
    // The names in a corner, each by its colour.
    int swatch = 0;
    for (int y = 0; y < 30; ++y)
        for (int x = 0; x < 30; ++x) swatch += png.pixelColor(x, y) == plotform->Curves()[0].colour;
    // A true comparison adds 1. The match is exact, so blended pixels at the edge of a line or
    // letter do not count and a solid patch of the colour is needed.
    EXPECT_GE(swatch, 64);
    c.savePicture->click();
    EXPECT_TRUE(plotform->StatusText().contains("no/such/folder/plot.png")) << plotform->StatusText().toStdString();

    c.from->setText("0");
    c.to->setText("1");
    c.step->setText("0.5");
    c.table->click();
    seam.answers = {QString("table.txt")};
    c.saveTable->click();
    // One line per row, x and value with a tab between and a line end after the last row too.
    // tan(0.5) is 0.546302 and tan(1) is 1.55741 at six digits.
    EXPECT_EQ(ReadRaw("table.txt"), "0\t0\n0.5\t0.546302\n1\t1.55741\n");
    // The same lines onto the clipboard.
    c.results->setFocus();
    // Ctrl+Shift+C copies the whole table, where Ctrl+C alone takes the current number.
    QTest::keyClick(c.results, Qt::Key_C, Qt::ControlModifier | Qt::ShiftModifier);
    EXPECT_EQ(QApplication::clipboard()->text(), "0\t0\n0.5\t0.546302\n1\t1.55741\n");
}

// ---- As the rest of the program ----

TEST_F(PlotWindowTest, EveryControlIsNamedAndF1OpensItsOwnTopic) {
    Form1->OpenPlot("x");
    ASSERT_TRUE(Activate(plotform));
    // Compared with an empty list and not by its size, so a failure prints the controls that lack
    // a name.
    EXPECT_EQ(UnnamedControls(plotform), QStringList());
    const PlotForm::Controls& c = plotform->Widgets();
    for (QWidget* control : std::initializer_list<QWidget*>{c.formula, c.functions, c.plot, c.from, c.results}) {
        SCOPED_TRACE(control->accessibleName().toStdString());
        QTest::keyClick(control, Qt::Key_F1);
        const platform::HelpWindow* help = platform::OpenHelpWindow();
        ASSERT_NE(help, nullptr);
        EXPECT_EQ(help->Anchor(), "context-90");
    }
    // The topic is in the help file.
    EXPECT_NE(ReadRaw(VORBEX_DATA_DIR "/help/vorbex-calculator-help.html").find("<a name=\"context-90\"></a>"),
              std::string::npos);
}

TEST_F(PlotWindowTest, ItIsInTheDesignFontAndItsCurvesAndTextReadOnADarkTheme) {
    Form1->CurrentSettings().boldFont = 1;
    // Applied before the plot exists, so the window has to pick up the bold font while it is being
    // built.
    Form1->ApplyFontStyle();
    Form1->OpenPlot("x");
    EXPECT_EQ(plotform->font(), platform::DesignFont(true));
    Form1->OpenPlot("x^2");
    Form1->OpenPlot("x^3");
    Form1->OpenPlot("-x");
    // A named object that lives to the end of the test. The curves were opened before it, so their
    // colours have to follow the change of palette.
    const DarkPaletteInstalled dark;
    QApplication::processEvents();
    const QColor base = Plot()->palette().color(QPalette::Base);
    // Makes sure the dark palette reached the plot; otherwise the contrasts below would be
    // measured against a light background.
    EXPECT_LT(base.lightness(), 128);
    for (const ShownCurve& curve : plotform->Curves()) {
        SCOPED_TRACE(curve.text.toStdString());
        EXPECT_GE(Contrast(curve.colour, base), 4.5);
    }
    EXPECT_GE(Contrast(Plot()->palette().color(QPalette::Text), base), 4.5);
    // and apart from each other.
    for (std::size_t i = 1; i < plotform->Curves().size(); ++i)
        EXPECT_NE(plotform->Curves()[i].colour, plotform->Curves()[i - 1].colour);
}

}  // namespace
}  // namespace vorbex::testing
