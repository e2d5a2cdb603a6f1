// The platform layer driven through real widgets under the offscreen platform.
#include <gtest/gtest.h>

#include <memory>
#include <ostream>

#include <QAbstractItemModelTester>
#include <QAction>
#include <QApplication>
#include <QDialog>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QGroupBox>
#include <QHeaderView>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QPainter>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QScrollBar>
#include <QSignalSpy>
#include <QStyleFactory>
#include <QTest>
#include <QTimer>
#include <functional>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "platform/application.h"
#include "platform/dialogs.h"
#include "platform/fixedheightdelegate.h"
#include "platform/form.h"
#include "platform/leanstyle.h"
#include "platform/lineslist.h"
#include "platform/radiogroup.h"
#include "platform/statusbar.h"
#include "platform/stringgrid.h"
#include "platform/widgets.h"
#include "support/dark_theme.h"
#include "support/scripted_seam.h"

namespace vorbex::platform {
namespace {

using vorbex::testing::ScriptedSeam;
using vorbex::testing::SeamInstalled;

// A grid of two columns with the header "Name", "Value" and rows - 1 data rows.
void Fill(StringGrid& grid, int rows) {
    // The row count is set before any text, so each SetCell below addresses a row the grid already
    // has. With rows = 1 the loop does not run and the grid holds just its header texts.
    grid.SetRowCount(rows);
    grid.SetCell(0, 0, "Name");
    grid.SetCell(1, 0, "Value");
    for (int row = 1; row < rows; ++row) {
        // The value is ten times the row number, so a test can work out what a row must hold: row
        // 3 has "v3" and "30".
        grid.SetCell(0, row, QString("v%1").arg(row));
        grid.SetCell(1, row, QString::number(row * 10));
    }
}

// The row here counts in the underlying table, not in the grid's own numbering. While the header
// is shown the two differ by one: table row 1 is grid row 2. The point is in viewport coordinates,
// so clicks at it must go to grid.viewport().
QPoint CellCenter(const StringGrid& grid, int tableRow, int column = 0) {
    return grid.visualRect(grid.model()->index(tableRow, column)).center();
}

// --- StringGrid ----------------------------------------------------------------

struct HeaderRowCase {
    const char* name;
    // This count includes the header row, while tableRows is what the underlying QTableWidget must
    // report. With 5 grid rows the first sits in the header and 4 remain in the table; with 1 grid
    // row that row stays in the table.
    int rows;
    bool headerShown;
    int tableRows;
};
// GoogleTest finds this overload by the argument's type and prints the case name in its messages
// instead of the bytes of the struct.
void PrintTo(const HeaderRowCase& c, std::ostream* os) { *os << c.name; }

class PlatformGridHeaderRow : public ::testing::TestWithParam<HeaderRowCase> {};

TEST_P(PlatformGridHeaderRow, HeaderIsFixedOnlyWhileASecondRowExists) {
    const HeaderRowCase& c = GetParam();
    StringGrid grid(2);
    grid.resize(300, 200);
    // isVisible() is true only when the parents are shown as well, so the grid must be shown
    // before the header's visibility means anything.
    grid.show();
    Fill(grid, c.rows);

    // Two numberings and two argument orders meet below. RowCount and Cell(column, row) count the
    // header as row 0, whereas rowCount and item(row, column) are the table's own. With the header
    // shown, Cell(1, 1) and item(0, 1) are the same cell and read "10".
    EXPECT_EQ(grid.RowCount(), c.rows);
    EXPECT_EQ(grid.horizontalHeader()->isVisible(), c.headerShown);
    EXPECT_EQ(grid.rowCount(), c.tableRows);
    EXPECT_EQ(grid.Cell(0, 0), "Name");
    EXPECT_EQ(grid.Cell(1, 0), "Value");
    if (c.headerShown) {
        EXPECT_EQ(grid.horizontalHeaderItem(1)->text(), "Value");
        EXPECT_EQ(grid.item(0, 1)->text(), "10");
    } else {
        EXPECT_EQ(grid.item(0, 1)->text(), "Value");
    }
    for (int row = 1; row < c.rows; ++row) EXPECT_EQ(grid.Cell(1, row), QString::number(row * 10)) << "row " << row;

    // Every row the grid shows can be selected, the header row only when it is the only row.
    for (int row = c.headerShown ? 1 : 0; row < c.rows; ++row) {
        grid.SelectRow(row);
        // SelectRow and TopSelectedRow share the grid's numbering, so the number comes back
        // unchanged although the table row is one less while a header is shown. The size check
        // proves that each selection replaces the one before.
        EXPECT_EQ(grid.TopSelectedRow(), row);
        EXPECT_EQ(grid.selectionModel()->selectedRows().size(), 1) << "row " << row;
    }
}

// The generator turns the case name into the test's suffix. GoogleTest accepts only letters,
// digits and underscores there, and the names must differ within the suite.
INSTANTIATE_TEST_SUITE_P(Rows, PlatformGridHeaderRow,
                         ::testing::Values(HeaderRowCase{"OnlyRow", 1, false, 1},
                                           HeaderRowCase{"OneDataRow", 2, true, 1},
                                           HeaderRowCase{"FourDataRows", 5, true, 4}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(PlatformGrid, ChangingRowCountMovesTheHeaderTextsAndLeavesNewRowsEmpty) {
    StringGrid grid(2);
    Fill(grid, 3);

    // Going from three rows to one leaves no second row, so the header is hidden and its texts
    // move down into table row 0, where they can still be read and changed.
    grid.SetRowCount(1);
    // This grid is never shown, so isVisible() would be false in any case. isVisibleTo(&grid) asks
    // whether the header would be visible if the grid were.
    EXPECT_FALSE(grid.horizontalHeader()->isVisibleTo(&grid));
    EXPECT_EQ(grid.item(0, 0)->text(), "Name");
    grid.SetCell(0, 0, "Names");
    EXPECT_EQ(grid.Cell(0, 0), "Names");

    // Growing back to two rows lifts the texts into the header again, with the change to "Names"
    // kept. Row 1 must come back empty, although it held "v1" and "10" before the grid shrank.
    grid.SetRowCount(2);
    EXPECT_TRUE(grid.horizontalHeader()->isVisibleTo(&grid));
    EXPECT_EQ(grid.horizontalHeaderItem(0)->text(), "Names");
    EXPECT_EQ(grid.Cell(0, 1), "");
    EXPECT_EQ(grid.Cell(1, 1), "");

    // A count of zero is raised to one: the grid keeps at least the row that holds the header
    // texts.
    grid.SetRowCount(0);
    EXPECT_EQ(grid.RowCount(), 1);
}

TEST(PlatformGrid, ClickSelectsTheWholeRowAndNothingCanBeEdited) {
    StringGrid grid(2);
    grid.resize(300, 200);
    grid.show();
    Fill(grid, 4);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&grid));

    // The click lands on table row 1, which is grid row 2 because the header is shown. It hits one
    // cell of column 1, yet both cells of the row become selected.
    QTest::mouseClick(grid.viewport(), Qt::LeftButton, {}, CellCenter(grid, 1, 1));
    EXPECT_EQ(grid.TopSelectedRow(), 2);
    EXPECT_EQ(grid.selectedItems().size(), 2);

    // Every way into an editor: double-click, F2, typing.
    QTest::mouseDClick(grid.viewport(), Qt::LeftButton, {}, CellCenter(grid, 1, 1));
    QTest::keyClick(&grid, Qt::Key_F2);
    // An open editor would hold the focus, so the keys go to the focused widget and would reach
    // it. Without a focused widget they go to the grid. Return would then commit the typed text,
    // and the cell would no longer read "20".
    QTest::keyClicks(QApplication::focusWidget() ? QApplication::focusWidget() : &grid, "99");
    QTest::keyClick(QApplication::focusWidget() ? QApplication::focusWidget() : &grid, Qt::Key_Return);
    EXPECT_EQ(grid.Cell(1, 2), "20");
    EXPECT_FALSE(grid.item(1, 1)->flags() & Qt::ItemIsEditable);
}

struct GridSignalCase {
    const char* name;
    // A lambda without captures converts to this plain function pointer, so an action can use only
    // the grid it is given. The three numbers are how often each signal must be raised by that one
    // action.
    void (*act)(StringGrid&);
    int released, doubleClicked, enter;
};
void PrintTo(const GridSignalCase& c, std::ostream* os) { *os << c.name; }

class PlatformGridSignals : public ::testing::TestWithParam<GridSignalCase> {};

TEST_P(PlatformGridSignals, EachUserActionRaisesItsSignal) {
    const GridSignalCase& c = GetParam();
    StringGrid grid(2);
    grid.resize(300, 200);
    grid.show();
    Fill(grid, 4);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&grid));
    grid.setFocus();
    // The spies are made after the grid has been shown, filled and focused, so they count only
    // what the action itself raises.
    QSignalSpy released(&grid, &StringGrid::MouseReleased);
    QSignalSpy doubleClicked(&grid, &StringGrid::DoubleClicked);
    QSignalSpy enter(&grid, &StringGrid::EnterPressed);

    c.act(grid);

    EXPECT_EQ(released.count(), c.released);
    EXPECT_EQ(doubleClicked.count(), c.doubleClicked);
    EXPECT_EQ(enter.count(), c.enter);
}

// Either mouse button counts as a release, and both Return and the keypad's Enter count as
// EnterPressed. The arrow key is the counterexample: it moves within the grid and must raise none
// of the three signals.
INSTANTIATE_TEST_SUITE_P(
    Actions, PlatformGridSignals,
    ::testing::Values(
        GridSignalCase{"LeftClick",
                       [](StringGrid& g) { QTest::mouseClick(g.viewport(), Qt::LeftButton, {}, CellCenter(g, 0)); }, 1,
                       0, 0},
        GridSignalCase{"RightClick",
                       [](StringGrid& g) { QTest::mouseClick(g.viewport(), Qt::RightButton, {}, CellCenter(g, 0)); }, 1,
                       0, 0},
        GridSignalCase{"DoubleClick",
                       [](StringGrid& g) {
                           QTest::mouseDClick(g.viewport(), Qt::LeftButton, {}, CellCenter(g, 0));
                           // The release is sent by hand, and it is the one MouseReleased this
                           // case expects beside its one DoubleClicked.
                           QTest::mouseRelease(g.viewport(), Qt::LeftButton, {}, CellCenter(g, 0));
                       },
                       1, 1, 0},
        GridSignalCase{"Return", [](StringGrid& g) { QTest::keyClick(&g, Qt::Key_Return); }, 0, 0, 1},
        GridSignalCase{"KeypadEnter", [](StringGrid& g) { QTest::keyClick(&g, Qt::Key_Enter, Qt::KeypadModifier); }, 0,
                       0, 1},
        GridSignalCase{"ArrowKey", [](StringGrid& g) { QTest::keyClick(&g, Qt::Key_Down); }, 0, 0, 0}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(PlatformGrid, DraggingAHeaderBorderResizesTheColumnAndCountsAsMouseUp) {
    StringGrid grid(2);
    grid.resize(300, 200);
    grid.show();
    Fill(grid, 3);
    grid.SetColumnWidth(0, 80);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&grid));
    QSignalSpy released(&grid, &StringGrid::MouseReleased);

    QWidget* header = grid.horizontalHeader()->viewport();
    const int y = grid.horizontalHeader()->height() / 2;
    // Column 0 is 80 pixels wide, so offset 79 is its last pixel, inside the strip where the
    // header takes a press as the start of a resize rather than as a click on the section.
    const QPoint border(grid.horizontalHeader()->sectionViewportPosition(0) + 79, y);
    QTest::mousePress(header, Qt::LeftButton, {}, border);
    // The event is built by hand so that it carries the left button as held down. QHeaderView ends
    // a drag when a move arrives with no button pressed. The first button argument is NoButton
    // because a move is not caused by a button.
    QMouseEvent move(QEvent::MouseMove, border + QPoint(30, 0), header->mapToGlobal(border + QPoint(30, 0)),
                     Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(header, &move);
    QTest::mouseRelease(header, Qt::LeftButton, {}, border + QPoint(30, 0));

    // The border was dragged 30 pixels to the right, so the width goes from 80 to 110. The release
    // went to the header's viewport, not the grid's, and must still be reported as MouseReleased
    // exactly once.
    EXPECT_EQ(grid.ColumnWidth(0), 110);
    EXPECT_EQ(released.count(), 1);
}

// --- SimpleStatusBar and RadioGroup ---------------------------------------------

TEST(PlatformStatusBar, MenuStatusTipLeavesTheSimpleTextAlone) {
    QMainWindow window;
    // setStatusBar hands the bar to the window, which deletes it, so the test does not.
    auto* bar = new SimpleStatusBar;
    window.setStatusBar(bar);
    QMenu* menu = window.menuBar()->addMenu("&File");
    QAction* open = menu->addAction("&Open...");
    open->setStatusTip("Opens a data file");
    window.resize(400, 200);
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    bar->SetSimpleText("loading data error!");
    // The picture is taken as well as the text because a status tip could be painted over the bar
    // while SimpleText() still returned the old words. Comparing the pixels before and after
    // catches that.
    const QImage before = bar->grab().toImage();

    // What a highlighted menu item does.
    open->showStatusText(window.menuBar());

    EXPECT_EQ(bar->SimpleText(), "loading data error!");
    EXPECT_EQ(bar->grab().toImage(), before);
}

// Bold font files the process has open (FreeType maps each face's file).
int BoldFontFilesMapped() {
    // Where /proc does not exist the result is -1, not 0. The callers act on exactly 0, so the
    // checks that depend on mapped files are then left out.
    QFile maps(QStringLiteral("/proc/self/maps"));
    if (!maps.open(QIODevice::ReadOnly)) return -1;
    int count = 0;
    // Files under /proc report a size of zero, so the whole text is read at once instead of
    // looping until atEnd().
    for (const QByteArray& line : maps.readAll().split('\n')) {
        // Only the part after the last slash is compared, so a folder with "bold" in its name does
        // not count. A line without a slash gives -1 + 1 = 0 and is taken whole. One file may be
        // mapped in several pieces and counted more than once, so only zero against non-zero is
        // meaningful.
        const QByteArray file = line.mid(line.lastIndexOf('/') + 1).toLower();
        if (file.contains("bold") && (file.endsWith(".ttf") || file.endsWith(".otf"))) ++count;
    }
    return count;
}

TEST(PlatformStatusBar, TheTextFontComesWithTheFirstText) {
    // This has to be read before the test makes any widget. An earlier test in the same process
    // may already have loaded a bold font, and then the file checks below could say nothing about
    // this bar.
    const int boldBefore = BoldFontFilesMapped();
    QMainWindow window;
    window.setFont(DesignFont(false));
    auto* bar = new SimpleStatusBar;
    window.setStatusBar(bar);
    bar->SetTextFont(DesignFont(true));
    window.resize(300, 100);
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    // A text font given while the bar is empty is kept but not yet applied, so the bar still shows
    // the window's regular font. The first non-empty text switches it.
    EXPECT_FALSE(bar->ShownFont().bold());
    if (boldBefore == 0) {
        EXPECT_EQ(BoldFontFilesMapped(), 0);
    }

    bar->SetSimpleText("loading data error!");
    EXPECT_TRUE(bar->ShownFont().bold());
    // Grabbing the bar makes it paint its text, which needs the bold face itself and not just the
    // font's description.
    bar->grab();
    // If painting bold text still maps no bold file, the earlier count of zero proved nothing
    // about when the font is loaded. The test is then marked as skipped, and GTEST_SKIP returns
    // here.
    if (boldBefore == 0 && BoldFontFilesMapped() == 0) GTEST_SKIP() << "the desktop font has no bold file";
    // A later text, or none, keeps it.
    bar->SetSimpleText("");
    EXPECT_TRUE(bar->ShownFont().bold());

    // Given while a text shows, it applies at once.
    SimpleStatusBar other;
    // Here the order is reversed: the text comes first and the font second. With a text already
    // showing there is nothing to wait for, so the font changes without another SetSimpleText.
    other.SetSimpleText("history saving error!");
    other.SetTextFont(DesignFont(true));
    EXPECT_TRUE(other.ShownFont().bold());
}

TEST(PlatformRadioGroup, ClickedReportsOnlyTheUsersChoice) {
    RadioGroup group("Metric", {"Rad", "Deg", "Grad"});
    group.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&group));
    QSignalSpy clicked(&group, &RadioGroup::Clicked);
    // findChildren returns the children in the order they were added, so buttons[i] stands for
    // item i. The check on "Grad" confirms it for the last item before the clicks rely on it.
    const auto buttons = group.findChildren<QRadioButton*>();
    ASSERT_EQ(buttons.size(), 3);
    EXPECT_EQ(buttons[2]->text(), "Grad");

    // An index set by code moves the choice silently, so a caller can load a stored value without
    // its own Clicked handler answering.
    group.SetItemIndex(2);
    EXPECT_EQ(group.ItemIndex(), 2);
    EXPECT_EQ(clicked.count(), 0);

    QTest::mouseClick(buttons[1], Qt::LeftButton);
    EXPECT_EQ(group.ItemIndex(), 1);
    // This is an assertion that ends the test on failure, because the next line reads the first
    // recorded signal and needs it to exist. The signal's argument is the index of the clicked
    // item.
    ASSERT_EQ(clicked.count(), 1);
    EXPECT_EQ(clicked.at(0).at(0).toInt(), 1);

    // An index of -1 means that no item is chosen. It is accepted after a choice has been made,
    // and it is as silent as any other index set by code.
    group.SetItemIndex(-1);
    EXPECT_EQ(group.ItemIndex(), -1);
    EXPECT_EQ(clicked.count(), 1);
}

TEST(PlatformHelpContext, RidesOnWidgetsAndActions) {
    QPushButton button;
    QAction action(nullptr);
    // An object that was never given a number reads as 0, so 0 cannot be told apart from "no help
    // context".
    EXPECT_EQ(HelpContext(&button), 0);
    SetHelpContext(&button, 10);
    SetHelpContext(&action, 30);
    EXPECT_EQ(HelpContext(&button), 10);
    EXPECT_EQ(HelpContext(&action), 30);
}

TEST(PlatformLineEdit, IsMadeInItsParentsFontAndLeavesTheApplicationsFontAlone) {
    // Kept so that the checks below can show that NewLineEdit did not leave the application's font
    // changed, neither for widgets made later nor for an edit under a parent without a font of its
    // own.
    const QFont desktop = QApplication::font();
    QWidget parent;
    parent.setFont(DesignFont(true, 17));
    QLineEdit* edit = NewLineEdit(&parent);
    EXPECT_EQ(edit->parentWidget(), &parent);
    EXPECT_EQ(edit->font(), parent.font());
    EXPECT_EQ(QApplication::font(), desktop);
    // Widgets made afterwards, and those already there, keep the desktop's font.
    QLabel later;
    EXPECT_EQ(later.font(), desktop);
    QWidget plain;
    EXPECT_EQ(NewLineEdit(&plain)->font(), desktop);
}

// --- FixedHeightDelegate ---------------------------------------------------------

// The standard delegate at the same height: what every item must look like.
class StandardAtHeight : public QStyledItemDelegate {
public:
    explicit StandardAtHeight(int height) : height_(height) {}
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override {
        // The width still comes from the standard delegate and just the height is replaced.
        // Painting is not overridden, so this class gives the reference picture that
        // FixedHeightDelegate has to match.
        return {QStyledItemDelegate::sizeHint(option, index).width(), height_};
    }

private:
    int height_;
};

// initViewItemOption is protected in Qt's views. This subclass makes it reachable, so the items
// are painted with the list's real font, palette and alignment instead of hand-made options.
class OptionList : public QListWidget {
public:
    QStyleOptionViewItem Option() const {
        QStyleOptionViewItem option;
        initViewItemOption(&option);
        return option;
    }
};

QImage PaintItem(const QAbstractItemDelegate& delegate, const OptionList& list, int row, QStyle::State state) {
    QStyleOptionViewItem option = list.Option();
    // The height equals the 16 given to both delegates, and the 220-pixel width is what makes the
    // long line elide.
    option.rect = QRect(0, 0, 220, 16);
    // The state replaces whatever the list reported, so the result does not depend on whether the
    // list is shown or focused.
    option.state = state;
    QImage image(option.rect.size(), QImage::Format_ARGB32_Premultiplied);
    // A new QImage has undefined contents. Filling it first gives both delegates the same
    // background, so any difference between two images comes from the painting.
    image.fill(option.palette.color(QPalette::Base));
    QPainter painter(&image);
    delegate.paint(&painter, option, list.model()->index(row, 0));
    return image;
}

TEST(PlatformFixedHeightDelegate, DrawsEveryItemAsTheStandardDelegateDoes) {
    const QStringList lines = {QStringLiteral("12*7 = 84"), QStringLiteral("(1+2)*sin(5)/7-12.5 = -12.9109"),
                               QStringLiteral("a line far too long for the list, so the style elides it at the end"),
                               QString(), QStringLiteral("x=-1.5e-300 = -1.5E-300")};
    const QStyle::State shown = QStyle::State_Enabled | QStyle::State_Active;
    const struct {
        const char* name;
        QStyle::State state;
    } states[] = {{"plain", shown},
                  {"selected", shown | QStyle::State_Selected},
                  {"current", shown | QStyle::State_Selected | QStyle::State_HasFocus},
                  {"inactive", QStyle::State_Enabled | QStyle::State_Selected},
                  {"disabled", QStyle::State_None}};
    // The delegate lives outside the loops, so the layouts it keeps carry over from one font,
    // palette and list to the next. A layout reused where it no longer fits would show as a
    // differing image. In all, 5 states, 5 rows, 2 fonts, 2 palettes and 2 passes make 200
    // comparisons.
    FixedHeightDelegate laid(16, nullptr);
    StandardAtHeight standard(16);
    for (bool dark : {false, true}) {
        OptionList list;
        if (dark) list.setPalette(testing::DarkPalette());
        list.addItems(lines);
        // The same delegate in both fonts: a font change must not draw the old font's lines.
        for (bool bold : {false, true}) {
            list.setFont(DesignFont(bold));
            for (const auto& state : states) {
                for (int row = 0; row < lines.size(); ++row) {
                    SCOPED_TRACE(::testing::Message() << (dark ? "dark " : "light ") << (bold ? "bold " : "regular ")
                                                      << state.name << " row " << row);
                    // Twice: drawn from the kept layout the second time.
                    for (int time = 0; time < 2; ++time)
                        EXPECT_EQ(PaintItem(laid, list, row, state.state), PaintItem(standard, list, row, state.state));
                }
            }
        }
    }
}

// --- LinesModel ------------------------------------------------------------------

struct ModelCase {
    const char* name;
    // For a change that is not a replacement, `after` must equal what Changed makes of `before`,
    // so new lines have to be spelled "f1", "e1" and so on. A replaced list may hold any lines.
    std::vector<std::string> before;
    LinesChange change;
    std::vector<std::string> after;
};
void PrintTo(const ModelCase& c, std::ostream* os) { *os << c.name; }

class PlatformLinesModel : public ::testing::TestWithParam<ModelCase> {};

// Reads the rows through rowCount, index and data, as a view would, and not from the vector behind
// the model.
QStringList Rows(const QAbstractItemModel& model) {
    QStringList rows;
    for (int row = 0; row < model.rowCount(); ++row) rows.append(model.index(row, 0).data().toString());
    return rows;
}

QStringList ToStrings(const std::vector<std::string>& lines) {
    QStringList list;
    for (const std::string& line : lines) list.append(QString::fromStdString(line));
    return list;
}

// The lines after `change`, the new ones named "f1", "f2"... at the front and
// "e1", "e2"... at the end.
std::vector<std::string> Changed(std::vector<std::string> lines, const LinesChange& change) {
    lines.erase(lines.begin(), lines.begin() + change.droppedFromFront);
    // The old lines are cut at both ends before new ones are added, so the cuts never hit a new
    // line. The two counts together must not exceed the number of lines. For example, a b c d with
    // one cut at each end leaves b c, and two added at each end give f1 f2 b c e1 e2.
    lines.erase(lines.end() - change.droppedFromBack, lines.end());
    // This counts down because each insert goes to the very front: f2 is put in first, then f1
    // before it, which leaves f1, f2 in reading order.
    for (int i = change.addedAtFront; i >= 1; --i) lines.insert(lines.begin(), "f" + std::to_string(i));
    for (int i = 1; i <= change.addedAtEnd; ++i) lines.push_back("e" + std::to_string(i));
    return lines;
}

// The model tester checks each signal against the rows before and after it.
TEST_P(PlatformLinesModel, SaysEachChangeAsTheViewsExpectIt) {
    const ModelCase& c = GetParam();
    std::vector<std::string> lines = c.before;
    // The model reads this vector and keeps no list of its own: the test changes `lines` directly,
    // then tells the model by Apply. The vector therefore has to outlive the model.
    LinesModel model(lines);
    // The handler below is passed as a plain function pointer and can capture nothing, so the list
    // it writes to must be static. It then survives from case to case and is cleared before each
    // one.
    static QStringList complaints;
    complaints.clear();
    // The message handler is global to the process. The previous one is put back after the tester
    // is gone, so that later tests report their messages as usual.
    const QtMessageHandler previous = qInstallMessageHandler(
        [](QtMsgType, const QMessageLogContext&, const QString& text) { complaints.append(text); });
    QSignalSpy resets(&model, &QAbstractItemModel::modelReset);
    {
        // In Warning mode the tester reports a broken rule as a Qt message instead of stopping the
        // program. Those messages land in `complaints`, which must be empty in the end.
        QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::Warning);
        // The lines are changed first and the change is told afterwards. This is the order Apply
        // expects: it gets a record of what has already happened to the vector.
        lines = c.change.replaced ? c.after : Changed(lines, c.change);
        model.Apply(c.change);
    }
    qInstallMessageHandler(previous);
    EXPECT_EQ(lines, c.after);
    EXPECT_EQ(Rows(model), ToStrings(c.after));
    EXPECT_TRUE(complaints.isEmpty()) << complaints.join(QLatin1Char('\n')).toStdString();
    // Only a replaced list is told as a reset: a reset forgets the views' current row.
    EXPECT_EQ(resets.count(), c.change.replaced ? 1 : 0);
}

// The changes a calculation makes: a results line at the end, the oldest cut
// from the front; a command at the front, the oldest cut from the back.
INSTANTIATE_TEST_SUITE_P(
    Platform, PlatformLinesModel,
    ::testing::Values(
        ModelCase{"AtEndUncut", {"a", "b"}, {.addedAtEnd = 1}, {"a", "b", "e1"}},
        ModelCase{"AtEndOldestCut", {"a", "b", "c"}, {.droppedFromFront = 2, .addedAtEnd = 1}, {"c", "e1"}},
        ModelCase{"AtEndIntoEmpty", {}, {.addedAtEnd = 1}, {"e1"}},
        ModelCase{"AtEndNothingKept", {"a", "b"}, {.droppedFromFront = 2}, {}},
        ModelCase{"AtFrontUncut", {"b", "a"}, {.addedAtFront = 1}, {"f1", "b", "a"}},
        ModelCase{"AtFrontOldestCut", {"c", "b", "a"}, {.droppedFromBack = 2, .addedAtFront = 1}, {"f1", "c"}},
        ModelCase{"AtFrontNothingKept", {}, {}, {}},
        ModelCase{"EveryKindAtOnce",
                  {"a", "b", "c", "d"},
                  {.droppedFromFront = 1, .droppedFromBack = 1, .addedAtFront = 2, .addedAtEnd = 2},
                  {"f1", "f2", "b", "c", "e1", "e2"}},
        ModelCase{"AllOldGoneNewCome", {"a", "b"}, {.droppedFromFront = 2, .addedAtEnd = 3}, {"e1", "e2", "e3"}},
        ModelCase{"Replaced", {"a", "b"}, LinesChange::Replaced(), {"x", "y", "z"}}),
    [](const ::testing::TestParamInfo<ModelCase>& info) { return info.param.name; });

// A record that does not match the lines it describes is told as a reset, so the
// views never show rows that are not there.
TEST(PlatformLinesModelMismatch, IsToldAsAReset) {
    std::vector<std::string> lines = {"a", "b"};
    LinesModel model(lines);
    QSignalSpy resets(&model, &QAbstractItemModel::modelReset);
    lines = {"x", "y", "z"};
    // The model knew 2 rows, and adding 2 would make 4, but the vector holds 3. The numbers do not
    // agree, so the model must fall back to a reset.
    model.Apply({.addedAtEnd = 2});
    EXPECT_EQ(resets.count(), 1);
    EXPECT_EQ(Rows(model), ToStrings(lines));
    lines = {"x"};
    // Five lines cannot be dropped from the three the model knows. This must end in a second reset
    // and not in a row range that does not exist.
    model.Apply({.droppedFromFront = 5});
    EXPECT_EQ(resets.count(), 2);
    EXPECT_EQ(Rows(model), ToStrings(lines));
}

TEST(PlatformLinesList, TheCurrentLineStaysWithItsTextAsTheOldestGo) {
    std::vector<std::string> lines = {"a", "b", "c"};
    LinesList list(lines);
    list.SetCurrentRow(2);
    lines.erase(lines.begin());
    lines.push_back("d");
    // One line goes and one comes, so the count stays at 3 while "c" moves from row 2 to row 1.
    // The current row has to follow it, which works only because the change is told as a removal
    // and an insertion, not as a reset.
    list.Lines().Apply({.droppedFromFront = 1, .addedAtEnd = 1});
    EXPECT_EQ(list.Count(), 3);
    EXPECT_EQ(list.CurrentRow(), 1);
    EXPECT_EQ(list.Text(list.CurrentRow()), "c");
    // Replaced as a whole, the lists have no current line until one is chosen.
    lines = {"x"};
    list.Lines().Apply(LinesChange::Replaced());
    EXPECT_EQ(list.Count(), 1);
    EXPECT_EQ(list.CurrentRow(), -1);
    EXPECT_EQ(list.Text(0), "x");
    // The spy starts after the replacement, so it counts just the choice made on the next line and
    // not the loss of the current row before it.
    QSignalSpy chosen(&list, &LinesList::CurrentRowChanged);
    list.SetCurrentRow(0);
    ASSERT_EQ(chosen.count(), 1);
    EXPECT_EQ(chosen.at(0).at(0).toInt(), 0);
}

// That the list is not made before (a start-up cost) is checked by bench/window_bench.
TEST(PlatformLinesBox, ThePopUpListShowsItsItemHeightFromTheFirstPopUp) {
    std::vector<std::string> lines = {"1+2", "sin(30)*2", "r=X/4"};
    LinesModel model(lines);
    QWidget window;
    auto* box = new LinesBox(16, &window);
    // setEditable would make the pop-up list at once.
    box->setLineEdit(new QLineEdit(box));
    box->setModel(&model);
    box->setGeometry(0, 0, 200, 22);
    window.resize(220, 200);
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));

    box->showPopup();
    auto* list = qobject_cast<QListView*>(box->view());
    ASSERT_NE(list, nullptr);
    // With uniform sizes QListView measures one item and uses that height for the rest, so the
    // list need not ask for the size of each line.
    EXPECT_TRUE(list->uniformItemSizes());
    for (int row = 0; row < 3; ++row) EXPECT_EQ(list->visualRect(model.index(row)).height(), 16) << row;
    box->hidePopup();
    // Made once: a second pop-up keeps the same delegate.
    QAbstractItemDelegate* delegate = list->itemDelegate();
    box->showPopup();
    EXPECT_EQ(list->itemDelegate(), delegate);
    box->hidePopup();
}

// --- LeanStyle -------------------------------------------------------------------

QImage PaintGroupBox(QStyle& style, const QString& title, bool checkable, bool dark) {
    QGroupBox box(title);
    // setStyle does not take ownership, so the style must outlive the box. Here it belongs to the
    // caller and the box ends with this function.
    box.setStyle(&style);
    box.setCheckable(checkable);
    if (dark) box.setPalette(testing::DarkPalette());
    box.resize(130, 70);
    QImage image(box.size(), QImage::Format_ARGB32_Premultiplied);
    // The transparent fill gives both styles the same starting pixels. A spot that one style
    // paints and the other leaves alone then shows up as a difference.
    image.fill(Qt::transparent);
    box.render(&image);
    return image;
}

TEST(PlatformLeanStyle, DrawsTheGroupBoxFrameAsFusionDoes) {
    // The factory hands over ownership of a new style, hence the unique_ptr. The loops compare 2
    // palettes, 2 titles and 2 checkable states, 8 pictures per style, including the frame without
    // a title.
    std::unique_ptr<QStyle> fusion(QStyleFactory::create(QStringLiteral("fusion")));
    LeanStyle lean(QStringLiteral("fusion"));
    for (bool dark : {false, true}) {
        for (const QString& title : {QStringLiteral("Metric"), QString()}) {
            for (bool checkable : {false, true}) {
                SCOPED_TRACE(::testing::Message() << (dark ? "dark " : "light ") << '"' << title.toStdString() << '"'
                                                  << (checkable ? " checkable" : ""));
                EXPECT_EQ(PaintGroupBox(lean, title, checkable, dark), PaintGroupBox(*fusion, title, checkable, dark));
            }
        }
    }
}

// Mapped image format plugins, read from the process's own memory map.
int ImagePluginsMapped() {
    // Without /proc the result is -1, which is not 0, so the test below skips itself instead of
    // passing without having looked.
    QFile maps(QStringLiteral("/proc/self/maps"));
    if (!maps.open(QIODevice::ReadOnly)) return -1;
    // One plugin may be mapped in several pieces, so this is no count of plugins. What matters is
    // whether it is zero.
    return maps.readAll().count("/imageformats/");
}

TEST(PlatformLeanStyle, AGroupBoxAndAMenuBarAreDrawnWithoutTheImagePlugins) {
    if (ImagePluginsMapped() != 0) GTEST_SKIP() << "image plugins were loaded before this test; run it alone";
    LeanStyle lean(QStringLiteral("fusion"));
    QMainWindow window;
    // A style set on a widget is not passed on to its children, so the window, the menu bar and
    // the box are each given it. A child left out would draw with the application's style and
    // could load the plugins itself.
    window.setStyle(&lean);
    window.menuBar()->setStyle(&lean);
    window.menuBar()->addMenu(QStringLiteral("&File"));
    auto* box = new QGroupBox(QStringLiteral("Metric"));
    box->setStyle(&lean);
    window.setCentralWidget(box);
    window.resize(200, 120);
    QImage image(window.size(), QImage::Format_ARGB32_Premultiplied);
    // render draws the window with its children into the image without showing it. The pixels are
    // not compared here; painting them is what would load a plugin.
    window.render(&image);
    EXPECT_EQ(ImagePluginsMapped(), 0);
    // The check can see plugins: the plain style's frame loads them.
    std::unique_ptr<QStyle> fusion(QStyleFactory::create(QStringLiteral("fusion")));
    PaintGroupBox(*fusion, QStringLiteral("Metric"), false, false);
    // If the plain style loads nothing either, the zero found above says nothing about LeanStyle,
    // and the test is reported as skipped rather than passed.
    if (ImagePluginsMapped() == 0) GTEST_SKIP() << "no image format plugins are installed";
}

// Helper threads of the global pool, by the name the pool gives them.
int PooledThreads() {
    // Each folder under /proc/self/task is one thread of this process, and its comm file holds the
    // thread's name with a line break that trimmed() removes. Linux keeps 15 characters of a name,
    // and "Thread (pooled)" is exactly 15. A thread that ends before its file is opened is not
    // counted.
    int count = 0;
    for (const QFileInfo& task :
         QDir(QStringLiteral("/proc/self/task")).entryInfoList(QDir::Dirs | QDir::NoDotAndDotDot)) {
        QFile name(task.filePath() + QStringLiteral("/comm"));
        if (name.open(QIODevice::ReadOnly) && name.readAll().trimmed() == "Thread (pooled)") ++count;
    }
    return count;
}

TEST(PlatformApplication, TallFillsTakeOneHelperThreadAtMost) {
    // Fusion fills a scroll bar's groove with a gradient, which the painter spreads
    // over the pool by bands of lines.
    std::unique_ptr<QStyle> fusion(QStyleFactory::create(QStringLiteral("fusion")));
    // A taller bar has more lines to spread over helper threads, so the growing heights give the
    // painter several chances to ask for more than one.
    for (int height : {300, 600, 900}) {
        QScrollBar bar(Qt::Vertical);
        bar.setStyle(fusion.get());
        bar.setRange(0, 1000);
        bar.resize(16, height);
        QImage image(bar.size(), QImage::Format_ARGB32_Premultiplied);
        bar.render(&image);
    }
    const int threads = PooledThreads();
    // Zero helpers would also satisfy the limit, but it would mean the spreading never took place,
    // so it is reported as skipped. After this line just the value 1 passes.
    if (threads == 0) GTEST_SKIP() << "the painter used no helper thread here";
    EXPECT_EQ(threads, 1);
}

// --- Form ------------------------------------------------------------------------

class CountingForm : public Form {
public:
    // Each counter goes up once per call of its hook, so the tests can check both that a hook ran
    // and that it did not run twice.
    int activated = 0, deactivated = 0, hidden = 0, resized = 0;

protected:
    void FormActivate() override { ++activated; }
    void FormDeactivate() override { ++deactivated; }
    void FormHide() override { ++hidden; }
    void FormResize() override { ++resized; }
};

TEST(PlatformForm, HooksFireAtTheirMoments) {
    CountingForm first;
    CountingForm second;
    first.show();
    first.activateWindow();
    // Activation is reported through the event loop, so the test has to wait for it before it
    // reads the counter.
    ASSERT_TRUE(QTest::qWaitForWindowActive(&first));
    EXPECT_EQ(first.activated, 1);

    second.show();
    second.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&second));
    // Activating the second window takes the activation from the first, so one step must fire both
    // hooks, each on its own form.
    EXPECT_EQ(first.deactivated, 1);
    EXPECT_EQ(second.activated, 1);

    // Showing the window may already have caused resizes, and how many depends on the platform.
    // Only the difference across this one resize is checked.
    const int resizedBefore = first.resized;
    first.resize(first.width() + 20, first.height() + 10);
    EXPECT_EQ(first.resized, resizedBefore + 1);

    EXPECT_EQ(first.hidden, 0);
    first.hide();
    EXPECT_EQ(first.hidden, 1);
    // Hiding a window that is already hidden must not call FormHide again, so the count stays at
    // 1.
    first.hide();
    EXPECT_EQ(first.hidden, 1);
}

TEST(PlatformForm, OuterBoundsRoundTripBeforeAndAfterShowing) {
    Form form;
    form.SetOuterBounds(30, 40, 500, 300);
    // Nothing has been shown yet, so the form must report the position and size it was asked for.
    // Showing it must not shift or grow them, which would happen if the frame were added on top of
    // the outer size.
    EXPECT_EQ(form.OuterBounds(), QRect(30, 40, 500, 300));
    form.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
    EXPECT_EQ(form.OuterBounds(), QRect(30, 40, 500, 300));
    form.SetOuterBounds(QRect(5, 6, 420, 260));
    EXPECT_EQ(form.OuterBounds(), QRect(5, 6, 420, 260));
}

TEST(PlatformForm, WhenOnScreenRunsOnceAfterTheFirstFramePainted) {
    struct PaintCountingForm : Form {
        int paints = 0;
        bool paintedBeforeRun = false;
        void paintEvent(QPaintEvent*) override { ++paints; }
    } form;
    int runs = 0;
    form.show();
    form.WhenOnScreen([&] {
        ++runs;
        // The paint counter is read at the moment the action runs, since a frame painted later
        // would hide an action that came too early.
        form.paintedBeforeRun = form.paints > 0;
    });
    EXPECT_EQ(runs, 0) << "runs from the message loop, never inside the call";
    ASSERT_TRUE(QTest::qWaitFor([&] { return runs > 0; }, 1000));
    EXPECT_TRUE(form.paintedBeforeRun);
    // Neither a later frame nor the fallback runs it again.
    form.hide();
    form.show();
    QTest::qWait(700);
    EXPECT_EQ(runs, 1);
}

TEST(PlatformForm, WhenOnScreenStillRunsForAWindowNeverShown) {
    Form form;
    // A window that is never mapped gets no first frame, so the action can come only from a
    // fallback in time. It must not have run after 100 ms but must run within the 2 seconds that
    // follow.
    form.winId();  // a native window that is never mapped
    bool ran = false;
    form.WhenOnScreen([&] { ran = true; });
    QTest::qWait(100);
    EXPECT_FALSE(ran);
    EXPECT_TRUE(QTest::qWaitFor([&] { return ran; }, 2000));
}

TEST(PlatformForm, WhenOnScreenIsDroppedWithTheWindow) {
    bool ran = false;
    {
        Form form;
        form.show();
        form.WhenOnScreen([&] { ran = true; });
    }
    // The form is destroyed with its action still pending. `ran` lives outside the block, so a
    // late run could still be seen during this wait.
    QTest::qWait(700);
    EXPECT_FALSE(ran);
}

struct SizeLimitCase {
    const char* name;
    QSize requested;
    QSize expected;
};
void PrintTo(const SizeLimitCase& c, std::ostream* os) { *os << c.name; }

class PlatformFormSizeLimits : public ::testing::TestWithParam<SizeLimitCase> {};

TEST_P(PlatformFormSizeLimits, OuterSizeStaysWithinTheLimits) {
    Form form;
    form.SetOuterSizeLimits({200, 186}, {600, 450});
    form.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
    // Each side is limited on its own and the frame is included. A request for 100 by 100 becomes
    // 200 by 186, one for 900 by 800 becomes 600 by 450, and 300 by 250 passes unchanged.
    form.SetOuterBounds(10, 10, GetParam().requested.width(), GetParam().requested.height());
    EXPECT_EQ(form.OuterBounds().size(), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(Sizes, PlatformFormSizeLimits,
                         ::testing::Values(SizeLimitCase{"TooSmall", {100, 100}, {200, 186}},
                                           SizeLimitCase{"Inside", {300, 250}, {300, 250}},
                                           SizeLimitCase{"TooLarge", {900, 800}, {600, 450}}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(PlatformScreen, ScreenSizeIsThePrimaryScreens) {
    const QSize size = ScreenSize();
    // geometry() is the whole primary screen, including any space that panels take, unlike
    // availableGeometry().
    EXPECT_EQ(size, QGuiApplication::primaryScreen()->geometry().size());
    EXPECT_GT(size.width(), 0);
}

// --- Dialogs and the fault handler ------------------------------------------------

struct FileDialogCase {
    const char* name;
    FileDialogRequest::Kind kind;
    // An empty optional stands for a cancelled dialog, which keeps it apart from a chosen file
    // name.
    std::optional<QString> answer;
};
void PrintTo(const FileDialogCase& c, std::ostream* os) { *os << c.name; }

class PlatformFileDialogSeam : public ::testing::TestWithParam<FileDialogCase> {};

TEST_P(PlatformFileDialogSeam, TheSeamGetsTheRequestAndGivesTheAnswer) {
    ScriptedSeam seam;
    // Declared after `seam`, so it is destroyed first, while the seam it points to still exists.
    SeamInstalled installed(&seam);
    seam.answers = {GetParam().answer};

    const auto chosen = ShowFileDialog(nullptr, {GetParam().kind, "data.clc", "Variables and Functions (*.clc)"});

    // The answer must come back as it was given. "new" stays "new", without ".clc" added, even
    // though the filter names that ending.
    EXPECT_EQ(chosen, GetParam().answer);
    ASSERT_EQ(seam.requests.size(), 1u);
    EXPECT_EQ(seam.requests[0].kind, GetParam().kind);
    EXPECT_EQ(seam.requests[0].fileName, "data.clc");
    EXPECT_EQ(seam.requests[0].filter, "Variables and Functions (*.clc)");
}

INSTANTIATE_TEST_SUITE_P(Kinds, PlatformFileDialogSeam,
                         ::testing::Values(FileDialogCase{"OpenChosen", FileDialogRequest::Kind::Open, "/tmp/b.clc"},
                                           FileDialogCase{"OpenCancelled", FileDialogRequest::Kind::Open, {}},
                                           FileDialogCase{"SaveChosen", FileDialogRequest::Kind::Save, "new"},
                                           FileDialogCase{"SaveCancelled", FileDialogRequest::Kind::Save, {}}),
                         [](const auto& info) { return std::string(info.param.name); });

struct RealFileDialogCase {
    const char* name;
    FileDialogRequest::Kind kind;
    QFileDialog::AcceptMode acceptMode;
    QFileDialog::FileMode fileMode;
    bool confirmsOverwrite;
};
void PrintTo(const RealFileDialogCase& c, std::ostream* os) { *os << c.name; }

class PlatformRealFileDialog : public ::testing::TestWithParam<RealFileDialogCase> {};

TEST_P(PlatformRealFileDialog, IsBuiltWithTheFilterAndOptions) {
    const RealFileDialogCase& c = GetParam();
    bool inspected = false;
    // Runs inside the dialog's own loop, then cancels it.
    QTimer::singleShot(0, [&] {
        auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
        ASSERT_NE(dialog, nullptr);
        // A failed assertion inside the lambda leaves just the lambda, not the test. This flag
        // lets the test see afterwards whether a real dialog was found.
        inspected = true;
        EXPECT_EQ(dialog->acceptMode(), c.acceptMode);
        EXPECT_EQ(dialog->fileMode(), c.fileMode);
        // The two flags are opposites, hence the negation. In the Save case the dialog must not
        // ask about overwriting by itself.
        EXPECT_EQ(dialog->testOption(QFileDialog::DontConfirmOverwrite), !c.confirmsOverwrite);
        EXPECT_EQ(dialog->nameFilters(), QStringList{"Variables and Functions (*.clc)"});
        EXPECT_EQ(dialog->defaultSuffix(), "");
        EXPECT_EQ(QFileInfo(dialog->selectedFiles().value(0)).fileName(), "data.clc");
        // Without this the dialog's loop would go on and ShowFileDialog would not return.
        // Rejecting it also gives the cancelled answer, nullopt, that is checked below.
        dialog->reject();
    });

    const auto chosen = ShowFileDialog(nullptr, {c.kind, "data.clc", "Variables and Functions (*.clc)"});

    EXPECT_TRUE(inspected);
    EXPECT_EQ(chosen, std::nullopt);
}

INSTANTIATE_TEST_SUITE_P(Kinds, PlatformRealFileDialog,
                         ::testing::Values(RealFileDialogCase{"Open", FileDialogRequest::Kind::Open,
                                                              QFileDialog::AcceptOpen, QFileDialog::ExistingFile, true},
                                           RealFileDialogCase{"Save", FileDialogRequest::Kind::Save,
                                                              QFileDialog::AcceptSave, QFileDialog::AnyFile, false}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(PlatformModalSeam, TheSeamAnswersAShownDialog) {
    ScriptedSeam seam;
    SeamInstalled installed(&seam);
    for (const int answer : {int(QDialog::Accepted), int(QDialog::Rejected)}) {
        QDialog dialog;
        dialog.setWindowTitle("About");
        seam.modal = [answer](QDialog&) { return answer; };

        // The seam stands in for the user: its answer must be returned by ShowModal and also
        // become the dialog's result. The dialog is visible while the seam is asked and hidden
        // again afterwards.
        EXPECT_EQ(ShowModal(dialog), answer);
        EXPECT_TRUE(seam.modalWasVisible);
        EXPECT_EQ(seam.modalTitle, "About");
        EXPECT_EQ(dialog.result(), answer);
        EXPECT_FALSE(dialog.isVisible());
    }
}

TEST(PlatformErrorBox, TheSeamGetsTheTitleAndText) {
    ScriptedSeam seam;
    SeamInstalled installed(&seam);
    ShowErrorBox(nullptr, "Overflow.");
    ASSERT_EQ(seam.boxes.size(), 1u);
    // The caller passes no title. The box takes the program's name, the same text that
    // applicationName() gives.
    EXPECT_EQ(seam.boxes[0].first, "Vorbex Calculator");
    EXPECT_EQ(seam.boxes[0].second, "Overflow.");
}

// The real box: its two answers, with the safe one the default and Escape's.
TEST(PlatformQuestion, TheRealBoxGivesEachAnswerAndKeepsBySafeDefault) {
    const struct {
        const char* name;
        std::function<void(QMessageBox&)> answer;
        bool expected;
    } cases[] = {
        {"Escape", [](QMessageBox& box) { QTest::keyClick(&box, Qt::Key_Escape); }, false},
        {"Enter", [](QMessageBox& box) { QTest::keyClick(&box, Qt::Key_Return); }, false},
        {"the yes button", [](QMessageBox& box) { box.buttons().constFirst()->click(); }, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        bool inspected = false;
        // The answer is queued before AskQuestion is called, because that call does not return
        // until the box is closed. Each case's answer closes the box and so ends the wait.
        QTimer::singleShot(0, [&] {
            auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            ASSERT_NE(box, nullptr);
            inspected = true;
            EXPECT_EQ(box->windowTitle(), "Vorbex Calculator");
            EXPECT_EQ(box->text(), "Replace 'data.clc'?");
            ASSERT_EQ(box->buttons().size(), 2);
            EXPECT_EQ(box->buttons()[0]->text(), "&Replace");
            // The second button is the default, so Enter means "keep" just as Escape does, and
            // AskQuestion returns false for both. Only a click on the first button returns true.
            EXPECT_EQ(box->defaultButton()->text(), "&Keep");
            c.answer(*box);
        });
        EXPECT_EQ(AskQuestion(nullptr, "Replace 'data.clc'?", "&Replace", "&Keep"), c.expected);
        EXPECT_TRUE(inspected);
    }
}

TEST(PlatformQuestion, TheSeamGetsTheTextAndButtonsAndGivesTheAnswer) {
    ScriptedSeam seam;
    SeamInstalled installed(&seam);
    for (const bool answer : {true, false}) {
        seam.question = [answer](const QString&) { return answer; };
        EXPECT_EQ(AskQuestion(nullptr, "Replace it?", "&Replace", "&Keep"), answer);
    }
    // Questions add up over both rounds, so the same text is expected twice, while `buttons` holds
    // a single pair.
    EXPECT_EQ(seam.questions, (std::vector<QString>{"Replace it?", "Replace it?"}));
    EXPECT_EQ(seam.buttons, (std::pair<QString, QString>{"&Replace", "&Keep"}));
    ShowNoticeBox(nullptr, "Another one works here.");
    // The two questions left no entry among the boxes, so the notice is the only one there. It has
    // the same title as an error box.
    EXPECT_EQ(seam.boxes, (std::vector<std::pair<QString, QString>>{{"Vorbex Calculator", "Another one works here."}}));
}

// A command whose handler always fails, as a floating-point trap would make it.
struct FailingCommand {
    int runs = 0;
    void Run() {
        // Counted before the throw, so a run that fails is still seen by the test.
        ++runs;
        throw std::overflow_error("Floating point overflow");
    }
};

TEST(PlatformFaultHandler, AnExceptionFromACommandIsShownAndTheProgramGoesOn) {
    ScriptedSeam seam;
    SeamInstalled installed(&seam);
    // The test depends on the program running under the project's own Application object and not a
    // plain QApplication, so this is checked before anything is thrown.
    ASSERT_NE(qobject_cast<Application*>(QCoreApplication::instance()), nullptr);
    EXPECT_EQ(QCoreApplication::applicationName(), "Vorbex Calculator");
    QPushButton button("Calculate");
    FailingCommand command;
    QObject::connect(&button, &QPushButton::clicked, &button, Command(&command, &FailingCommand::Run));
    button.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&button));

    QTest::mouseClick(&button, Qt::LeftButton);
    // The second click shows that the program still works after the first failure: the button
    // answers again, the command runs again and a second box appears.
    QTest::mouseClick(&button, Qt::LeftButton);

    EXPECT_EQ(command.runs, 2);
    ASSERT_EQ(seam.boxes.size(), 2u);
    EXPECT_EQ(seam.boxes[1].first, "Vorbex Calculator");
    // The box shows the exception's text with a full stop added: "Floating point overflow" becomes
    // "Floating point overflow."
    EXPECT_EQ(seam.boxes[1].second, "Floating point overflow.");
}

}  // namespace
}  // namespace vorbex::platform
