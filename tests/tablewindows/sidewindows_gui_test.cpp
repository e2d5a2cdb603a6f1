// The three side windows driven through their grids, popup items, keys and mouse.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QHeaderView>
#include <QLocale>
#include <QMenu>
#include <QSignalSpy>
#include <QTest>
#include <clocale>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/dialogs.h"
#include "platform/widgets.h"
#include "support/comma_locale.h"
#include "support/engine_fixture.h"
#include "support/scripted_seam.h"
#include "tablewindows/funcform.h"
#include "tablewindows/sysvarform.h"
#include "tablewindows/varform.h"

namespace vorbex {
namespace {

using vorbex::testing::ScriptedSeam;

using Factory = std::function<std::unique_ptr<SideWindow>(const Settings&)>;

// Erases the window type, so that one case table can hold all three windows. Each call of the
// returned factory builds a fresh window that the caller owns. Window must derive from SideWindow
// and be constructible from a Settings.
template <class Window>
Factory Make() {
    return [](const Settings& settings) { return std::make_unique<Window>(settings); };
}

struct WindowCase {
    const char* name;
    Factory make;
};

// The order is relied on: DeactivationRecordsWindowLayout and the Shift+F10 test pick entries by
// index, 0 for VarForm, 1 for SysVarForm and 2 for FuncForm.
const std::vector<WindowCase> kAllWindows = {
    {"Variables", Make<VarForm>()},
    {"SystemVariables", Make<SysVarForm>()},
    {"Functions", Make<FuncForm>()},
};

// Rows 1.. of one column.
QStringList Column(const platform::StringGrid& grid, int column) {
    QStringList cells;
    // Row 0 holds the headers, so a grid with nothing listed gives an empty list.
    for (int row = 1; row < grid.RowCount(); ++row) cells << grid.Cell(column, row);
    return cells;
}

QStringList Row(const platform::StringGrid& grid, int row) {
    return {grid.Cell(0, row), grid.Cell(1, row), grid.Cell(2, row)};
}

// One flag per action, in menu order. The menu is dereferenced unchecked, so the window must have
// one.
std::vector<bool> EnabledItems(const SideWindow& window) {
    std::vector<bool> enabled;
    for (const QAction* item : window.PopupMenu()->actions()) enabled.push_back(item->isEnabled());
    return enabled;
}

std::array<int, 3> ColumnWidths(const platform::StringGrid& grid) {
    return {grid.ColumnWidth(0), grid.ColumnWidth(1), grid.ColumnWidth(2)};
}

// Key presses and deactivation need a window that really is active. The wait can time out and
// return false, which is why callers wrap this in ASSERT_TRUE.
bool Activate(QWidget& window) {
    window.show();
    window.activateWindow();
    return QTest::qWaitForWindowActive(&window);
}

// The row counts the header as 0. The point is in viewport coordinates, so mouse events using it
// must go to grid.viewport(), not to the grid.
QPoint CellCenter(const platform::StringGrid& grid, int tableRow) {
    return grid.visualRect(grid.model()->index(tableRow, 0)).center();
}

// Windows are built from the fixture's settings, and a test may change a field afterwards and
// refresh. Tests hold their windows as locals, so settings and seam outlive them.
class SideWindowTest : public testing::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        platform::SetDialogSeam(&seam);
    }
    void TearDown() override {
        // The seam is a member of this fixture, so the global pointer to it is cleared before the
        // fixture is destroyed.
        platform::SetDialogSeam(nullptr);
        EngineTest::TearDown();
    }

    // A record of kind "1" among the user's, as a data file may carry one.
    void DefineSystemVariable(const char* name) {
        DefineVariable(name, 0);
        // The record must already be defined here, because FindVariable supplies the index into
        // the table and a missing name would give no usable one.
        varTable.records[FindVariable(name)].kind = '1';
    }
    void DefineSystemFunction(const char* name) {
        DefineFunction(name, "x");
        funcTable.records[FindFunction(name)].kind = '1';
    }

    Settings settings;
    ScriptedSeam seam;
};

TEST_F(SideWindowTest, BuiltAsDesigned) {
    // The lists items, shortcuts and itemHelp run in parallel: entry i of each describes menu
    // action i, so they must have equal lengths.
    struct Case {
        const char* name;
        Factory make;
        QString caption;
        QRect bounds;
        std::array<int, 3> widths;
        QStringList headers;
        int helpContext;
        QStringList items;
        std::vector<QKeySequence> shortcuts;
        std::vector<int> itemHelp;
    };
    const std::vector<Case> cases = {
        {"Variables",
         Make<VarForm>(),
         "Variables",
         {565, 189, 207, 161},
         {64, 64, 106},
         {"Names:", "Values:", "Comments:"},
         10,
         {"Add New Var", "Edit Var", "Delete Var", "Copy Value"},
         {QKeySequence(Qt::Key_Insert), QKeySequence(Qt::CTRL | Qt::Key_E), QKeySequence(Qt::Key_Delete),
          QKeySequence(QKeySequence::Copy)},
         {50, 10, 10, 10}},
        {"SystemVariables",
         Make<SysVarForm>(),
         "System Variables",
         {589, 418, 207, 151},
         {64, 64, 106},
         {"Names:", "Values:", "Comments:"},
         80,
         {"Copy Value"},
         {QKeySequence(QKeySequence::Copy)},
         {10}},
        {"Functions",
         Make<FuncForm>(),
         "Functions",
         {476, 9, 311, 152},
         {64, 150, 171},
         {"Names:", "Formulas:", "Comments:"},
         10,
         {"Add New Func.", "Edit Function", "Dublicate Func.", "Delete Func.", "&Plot"},
         {QKeySequence(Qt::Key_Insert), QKeySequence(Qt::CTRL | Qt::Key_E), QKeySequence(Qt::CTRL | Qt::Key_D),
          QKeySequence(Qt::Key_Delete), QKeySequence(Qt::CTRL | Qt::Key_P)},
         {10, 10, 10, 10, 90}},
    };
    // Set before the loop builds any window, since the bold font is checked on windows that get no
    // later refresh.
    settings.boldFont = 1;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const auto window = c.make(settings);
        platform::StringGrid& grid = *window->Grid();
        EXPECT_EQ(window->windowTitle(), c.caption);
        EXPECT_EQ(window->OuterBounds(), c.bounds);
        // These are the widths before any fitting to the window. For Variables they add up to 64 +
        // 64 + 106 = 234, more than the outer width of 207.
        EXPECT_EQ(ColumnWidths(grid), c.widths);
        EXPECT_EQ(Row(grid, 0), c.headers);
        EXPECT_EQ(platform::HelpContext(window.get()), c.helpContext);
        EXPECT_EQ(platform::HelpContext(&grid), c.helpContext);
        EXPECT_TRUE(window->font().bold());
        // A tool window of the program's: no taskbar entry of its own.
        EXPECT_EQ(window->windowType(), Qt::Tool);
        const Qt::WindowFlags flags = window->windowFlags();
        EXPECT_TRUE(flags.testFlag(Qt::WindowCloseButtonHint));
        EXPECT_FALSE(flags.testFlag(Qt::WindowMinimizeButtonHint));
        EXPECT_FALSE(flags.testFlag(Qt::WindowMaximizeButtonHint));
        if (c.items.isEmpty()) {
            EXPECT_EQ(window->PopupMenu(), nullptr);
            continue;
        }
        ASSERT_NE(window->PopupMenu(), nullptr);
        // The menu's own help context is 10 for all three windows, even for System Variables,
        // whose window and grid have 80.
        EXPECT_EQ(platform::HelpContext(window->PopupMenu()), 10);
        const QList<QAction*> items = window->PopupMenu()->actions();
        // A fatal check, because the loop below indexes the expected lists by the actual number of
        // actions.
        ASSERT_EQ(items.size(), c.items.size());
        for (int i = 0; i < items.size(); ++i) {
            EXPECT_EQ(items[i]->text(), c.items[i]);
            EXPECT_EQ(items[i]->shortcut(), c.shortcuts[static_cast<std::size_t>(i)]);
            EXPECT_EQ(platform::HelpContext(items[i]), c.itemHelp[static_cast<std::size_t>(i)]);
        }
    }
}

TEST_F(SideWindowTest, HeaderRowAloneWhileNothingIsListed) {
    struct Case {
        const char* name;
        Factory make;
        std::function<void()> addRecord;
        std::function<int()> count;
    };
    const std::vector<Case> cases = {
        {"Variables", Make<VarForm>(), [this] { DefineVariable("a", 1); }, VariableCount},
        {"Functions", Make<FuncForm>(), [this] { DefineFunction("f", "x+1"); }, FunctionCount},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ResetTables();
        const auto window = c.make(settings);
        platform::StringGrid& grid = *window->Grid();
        const QStringList headers = Row(grid, 0);
        const std::size_t items = window->PopupMenu()->actions().size();
        // The add item comes first in both menus, so with nothing listed the Variables menu is
        // expected to read true, false, false, false.
        std::vector<bool> onlyAdd(items, false);
        onlyAdd[0] = true;
        EXPECT_EQ(grid.RowCount(), 1);
        EXPECT_EQ(EnabledItems(*window), onlyAdd);

        // Double-click and Enter on the lone header row open nothing and change nothing.
        ASSERT_TRUE(Activate(*window));
        // The spies prove that the double-click and the key reached the grid. Without them, the
        // checks for no dialog and no change would also pass if the events had been lost.
        QSignalSpy doubleClicks(&grid, &platform::StringGrid::DoubleClicked);
        QSignalSpy enters(&grid, &platform::StringGrid::EnterPressed);
        grid.SelectRow(0);
        QTest::mouseDClick(grid.viewport(), Qt::LeftButton, {}, CellCenter(grid, 0));
        QTest::keyClick(&grid, Qt::Key_Return);
        EXPECT_EQ(doubleClicks.count(), 1);
        EXPECT_EQ(enters.count(), 1);
        EXPECT_EQ(seam.AllRequests(), 0);
        EXPECT_EQ(grid.RowCount(), 1);
        EXPECT_EQ(Row(grid, 0), headers);

        // A baseline is needed because VariableCount includes the built-in variables and is not
        // zero after a reset.
        const int before = c.count();
        c.addRecord();
        // The record was put straight into the table, bypassing the window, so the grid is told to
        // read the table again.
        window->RefreshGrid();
        EXPECT_EQ(grid.RowCount(), 2);
        EXPECT_EQ(EnabledItems(*window), std::vector<bool>(items, true));

        // Deleting the only record brings the lone header row back.
        grid.SelectRow(1);
        QTest::keyClick(&grid, Qt::Key_Delete);
        EXPECT_EQ(c.count(), before);
        EXPECT_EQ(grid.RowCount(), 1);
        EXPECT_EQ(Row(grid, 0), headers);
        EXPECT_EQ(EnabledItems(*window), onlyAdd);
    }
}

TEST_F(SideWindowTest, SystemVariablesListedOnlyInTheirOwnWindow) {
    DefineVariable("a", 2);
    DefineSystemVariable("k");
    DefineVariable("b", 3);
    VarForm variables(settings);
    SysVarForm systemVariables(settings);

    EXPECT_EQ(Column(*variables.Grid(), 0), QStringList({"a", "b"}));
    // The built-in variables come first, in table order, followed by the added record of kind "1".
    EXPECT_EQ(Column(*systemVariables.Grid(), 0), QStringList({"FParam1", "VParam1", "X", "Y", "Z", "k"}));
    EXPECT_EQ(Column(*systemVariables.Grid(), 2).mid(0, 5),
              QStringList({"parametr of users' function", "given value", "last result", "previous X", "previous Y"}));
}

TEST_F(SideWindowTest, ValuesShownWithDecimalPlaces) {
    // The digits are significant digits, not places after the point: 3.14159265358979 with 6 gives
    // 3.14159, which has five decimals. Small and large values switch to exponent form, as 0.00001
    // does to 1e-05.
    struct Case {
        int digits;
        long double value;
        QString text;
    };
    // The 1e400 cases lie beyond the range of a double, which ends near 1.8e308. They hold only
    // where long double is wider and the value stays a long double all the way to its text.
    const std::vector<Case> cases = {
        {6, 3.14159265358979L, "3.14159"},
        {6, 0.00001L, "1e-05"},
        {16, 0.1L, "0.1"},
        {10, -2.5L, "-2.5"},
        {16, 1e400L, "1e+400"},
        {16, -1e400L, "-1e+400"},
        {16, 73.4L, "73.4"},
    };
    // Numbers never follow the locale.
    vorbex::testing::CommaLocale comma;
    ASSERT_TRUE(comma.Enter());
    const QLocale previousLocale;
    // The C locale and Qt's default locale are separate settings, so both are switched to a
    // decimal comma to catch formatting through either one.
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));

    DefineVariable("v", 0);
    VarForm variables(settings);
    SysVarForm systemVariables(settings);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text.toStdString());
        // Changed after the windows were built, so the refresh below must pick up the current
        // setting rather than one remembered from construction.
        settings.decimalPlaces = c.digits;
        varTable.records[FindVariable("v")].value = c.value;
        varTable.records[kX].value = c.value;
        variables.RefreshGrid();
        systemVariables.RefreshGrid();
        EXPECT_EQ(variables.Grid()->Cell(1, 1), c.text);
        // The built-in records head the table, so a table index becomes a grid row by adding 1 for
        // the header. X is listed third, which puts it on row 3.
        EXPECT_EQ(systemVariables.Grid()->Cell(1, 1 + kX), c.text);
    }
    // The default locale is process-wide and would otherwise carry over into later tests.
    QLocale::setDefault(previousLocale);
    comma.Leave();
}

TEST_F(SideWindowTest, DeleteRemovesTheRecordOfTheSelectedRow) {
    // The record of kind "1" between c and the others makes grid rows and table indexes differ.
    struct Case {
        int row;
        QStringList remaining;
    };
    // The table holds a, b, k, c, d after the built-in variables, while the grid shows a, b, c, d.
    // Row 3 must therefore delete c; plain counting through the table would hit k, and row 4 would
    // hit c instead of d.
    const std::vector<Case> cases = {
        {1, {"b", "c", "d"}},
        {3, {"a", "b", "d"}},
        {4, {"a", "b", "c"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.row);
        ResetTables();
        DefineVariable("a", 1);
        DefineVariable("b", 2);
        DefineSystemVariable("k");
        DefineVariable("c", 3);
        DefineVariable("d", 4);
        VarForm window(settings);
        ASSERT_TRUE(Activate(window));
        window.Grid()->SelectRow(c.row);
        QTest::keyClick(window.Grid(), Qt::Key_Delete);
        EXPECT_EQ(Column(*window.Grid(), 0), c.remaining);
        EXPECT_GE(FindVariable("k"), 0);
        // Five records were added and one deleted, which leaves four beyond the built-in ones, k
        // included.
        EXPECT_EQ(VariableCount(), kSystemVariables + 4);
    }
}

TEST_F(SideWindowTest, FunctionDeleteGoesThroughRowMap) {
    DefineFunction("f", "x+1");
    DefineSystemFunction("hid");
    DefineFunction("g", "x*2");
    FuncForm window(settings);
    // Row 2 shows g, although hid is the second record in the table. Deleting by position alone
    // would remove hid.
    window.Grid()->SelectRow(2);
    window.Items().del->trigger();
    EXPECT_EQ(Column(*window.Grid(), 0), QStringList({"f"}));
    EXPECT_EQ(FindFunction("g"), -1);
    EXPECT_GE(FindFunction("hid"), 0);
}

TEST_F(SideWindowTest, DuplicateAddsTheRenamedCopyRightBelow) {
    // The record of kind "1" after sq makes grid rows and table indexes differ.
    DefineFunction("sq", "x^2");
    // Gives the source a comment, so that the check on row 3 can tell whether duplicating carries
    // it along.
    CopyField(funcTable.records[FindFunction("sq")].comment, kCommentSize, "square");
    DefineSystemFunction("hid");
    DefineFunction("abcdefghi", "x+1");
    FuncForm window(settings);
    ASSERT_TRUE(Activate(window));
    // The steps build on each other in one window, so each row refers to the grid as the previous
    // step left it.
    struct Step {
        int row;
        QStringList names;
    };
    // Copying sq gives sq1, and copying sq1 gives sq2 rather than sq11. The nine-character name
    // comes out unchanged, so the table may hold two functions of the same name. In that step row
    // 4 is table index 4, because hid sits at index 3.
    const std::vector<Step> steps = {
        {1, {"sq", "sq1", "abcdefghi"}},
        {2, {"sq", "sq1", "sq2", "abcdefghi"}},
        {4, {"sq", "sq1", "sq2", "abcdefghi", "abcdefghi"}},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.row);
        window.Grid()->SelectRow(step.row);
        QTest::keyClick(window.Grid(), Qt::Key_D, Qt::ControlModifier);
        EXPECT_EQ(Column(*window.Grid(), 0), step.names);
    }
    // A copy of a copy still has the formula and comment of the first source.
    EXPECT_EQ(Row(*window.Grid(), 3), QStringList({"sq2", "x^2", "square"}));
    // Table indexes start at 0, so sq, sq1 and sq2 fill 0 to 2. The copies were inserted directly
    // behind their source, ahead of the unlisted record, and not appended at the end.
    EXPECT_STREQ(FunctionName(3), "hid");
}

TEST_F(SideWindowTest, LastColumnFitsAfterResize) {
    for (const WindowCase& c : kAllWindows) {
        SCOPED_TRACE(c.name);
        const auto window = c.make(settings);
        window->show();
        // The widths go up and then down, so column 2 has to shrink as well as grow.
        for (const int width : {300, 420, 250}) {
            window->SetOuterBounds(100, 100, width, 200);
            // Lets pending resize events reach the window before the column widths are read.
            QCoreApplication::processEvents();
            const platform::StringGrid& grid = *window->Grid();
            // The fit is measured against the outer window width, not the grid's. With the
            // designed columns of 64 and 64, an outer width of 300 leaves 172 for column 2.
            EXPECT_EQ(grid.ColumnWidth(2), window->OuterBounds().width() - grid.ColumnWidth(0) - grid.ColumnWidth(1));
        }
    }
}

TEST_F(SideWindowTest, LastColumnFitsAfterMouseRelease) {
    DefineVariable("a", 1);
    VarForm window(settings);
    ASSERT_TRUE(Activate(window));
    platform::StringGrid& grid = *window.Grid();
    // Computed anew on each call, so it follows the changes to column 0 made below.
    const auto fitted = [&] { return window.OuterBounds().width() - grid.ColumnWidth(0) - grid.ColumnWidth(1); };

    grid.SetColumnWidth(0, 90);
    // Setting a width from code does not refit the last column. This shows that the release below
    // is what does it.
    EXPECT_NE(grid.ColumnWidth(2), fitted());
    QTest::mouseRelease(grid.viewport(), Qt::LeftButton, {}, CellCenter(grid, 0));
    EXPECT_EQ(grid.ColumnWidth(2), fitted());

    // Dragging the border between columns 0 and 1 on the header row.
    QWidget* header = grid.horizontalHeader()->viewport();
    // The last pixel of column 0, close enough to the border for the header to start a resize.
    // Column 0 is 90 wide by now, so dragging 30 to the left leaves 60.
    const int border = grid.horizontalHeader()->sectionViewportPosition(0) + grid.ColumnWidth(0) - 1;
    const int y = header->height() / 2;
    QTest::mousePress(header, Qt::LeftButton, {}, QPoint(border, y));
    QTest::mouseMove(header, QPoint(border - 30, y));
    QTest::mouseRelease(header, Qt::LeftButton, {}, QPoint(border - 30, y));
    EXPECT_EQ(grid.ColumnWidth(0), 60);
    EXPECT_EQ(grid.ColumnWidth(2), fitted());
}

TEST_F(SideWindowTest, HidingEmitsHidden) {
    const std::vector<std::pair<const char*, std::function<void(QWidget&)>>> ways = {
        {"close box", [](QWidget& w) { w.close(); }},
        {"View menu", [](QWidget& w) { w.hide(); }},
    };
    for (const WindowCase& c : kAllWindows) {
        for (const auto& [way, hide] : ways) {
            SCOPED_TRACE(std::string(c.name) + " " + way);
            const auto window = c.make(settings);
            window->show();
            // Attached after show(), so it counts just what the hiding emits. Closing a widget
            // also hides it, yet the signal must come once.
            QSignalSpy hidden(window.get(), &SideWindow::Hidden);
            hide(*window);
            EXPECT_EQ(hidden.count(), 1);
            EXPECT_FALSE(window->isVisible());
        }
    }
}

// The flag tells whether deactivation also records the window's position and size. That holds for
// Variables alone; the other two keep their earlier bounds and record just the grid and column
// widths.
TEST_F(SideWindowTest, DeactivationRecordsWindowLayout) {
    const std::vector<std::pair<WindowCase, bool>> cases = {
        {kAllWindows[0], true},
        {kAllWindows[1], false},
        {kAllWindows[2], false},
    };
    for (const auto& [c, recordsBounds] : cases) {
        SCOPED_TRACE(c.name);
        const auto window = c.make(settings);
        // A copy, not a reference, since the window's own layout changes later and is compared
        // with this one.
        const SideWindowLayout before = window->WindowLayout();
        QWidget other;
        ASSERT_TRUE(Activate(*window));
        window->SetOuterBounds(120, 140, 330, 210);
        QCoreApplication::processEvents();
        window->Grid()->SetColumnWidth(0, 70);
        window->Grid()->SetColumnWidth(1, 80);
        // Moving, resizing and changing columns while the window is active leaves the recorded
        // layout alone.
        EXPECT_EQ(window->WindowLayout(), before);

        // Activating another window is what deactivates this one and triggers the recording.
        ASSERT_TRUE(Activate(other));
        const SideWindowLayout& after = window->WindowLayout();
        EXPECT_EQ(after.gridWidth, window->Grid()->width());
        EXPECT_EQ(after.columnWidths, ColumnWidths(*window->Grid()));
        const QRect outer = window->OuterBounds();
        const WindowBounds live{outer.x(), outer.y(), outer.width(), outer.height()};
        EXPECT_EQ(after.bounds, recordsBounds ? live : before.bounds);
    }
}

TEST_F(SideWindowTest, ApplyLayoutPutsBoundsAndWidthsBack) {
    // Column 2 as a fitted window leaves it: the outer width less the other two.
    const SideWindowLayout layout{{40, 50, 260, 170}, {70, 80, 110}, 256};
    for (const WindowCase& c : kAllWindows) {
        SCOPED_TRACE(c.name);
        const auto window = c.make(settings);
        window->show();
        QCoreApplication::processEvents();
        window->ApplyLayout(layout);
        QCoreApplication::processEvents();
        EXPECT_EQ(window->OuterBounds(), QRect(40, 50, 260, 170));
        EXPECT_EQ(ColumnWidths(*window->Grid()), layout.columnWidths);
        // The applied layout also becomes the recorded one in full, including the bounds in
        // windows that do not record them on deactivation.
        EXPECT_EQ(window->WindowLayout(), layout);
    }
}

}  // namespace
}  // namespace vorbex

namespace vorbex {
namespace {

// Shift+F10 opens the popup menu where the Menu key would, at the current row;
// other F10 chords do not.
TEST_F(SideWindowTest, ShiftF10OpensThePopupMenuAtTheCurrentRow) {
    // Two records in each table, so that row 2 exists in both windows under test.
    DefineVariable("a", 1);
    DefineVariable("b", 2);
    DefineFunction("f", "x");
    DefineFunction("g", "x+1");
    for (const WindowCase& w : {kAllWindows[0], kAllWindows[2]}) {
        SCOPED_TRACE(w.name);
        const std::unique_ptr<SideWindow> window = w.make(settings);
        window->RefreshGrid();
        ASSERT_TRUE(Activate(*window));
        platform::StringGrid* grid = window->Grid();
        grid->setFocus();
        grid->SelectRow(2);
        // Plain F10 and Ctrl+Shift+F10 are tried first, while the menu is still closed, so a
        // visible menu can only come from them.
        for (const Qt::KeyboardModifiers other : {Qt::KeyboardModifiers(), Qt::ControlModifier | Qt::ShiftModifier}) {
            QTest::keyClick(grid, Qt::Key_F10, other);
            EXPECT_FALSE(window->PopupMenu()->isVisible());
        }
        QTest::keyClick(grid, Qt::Key_F10, Qt::ShiftModifier);
        // The menu must be open once keyClick has returned, so it has to be shown without blocking
        // until it is dismissed.
        ASSERT_TRUE(window->PopupMenu()->isVisible());
        const QRect row = grid->visualRect(grid->currentIndex());
        ASSERT_EQ(grid->TopSelectedRow(), 2);
        // visualRect is in viewport coordinates while a popup's position is global, hence the
        // mapping through the viewport.
        EXPECT_EQ(window->PopupMenu()->pos(), grid->viewport()->mapToGlobal(row.center()));
        // An open popup takes the keyboard and mouse input, so it is closed before the next window
        // is tested.
        window->PopupMenu()->close();
    }
}

}  // namespace
}  // namespace vorbex
