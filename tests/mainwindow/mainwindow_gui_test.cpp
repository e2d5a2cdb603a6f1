// The main window driven as a user would: typing, Enter, clicks and menu
// commands on the real widgets, each test in a fresh folder.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <unistd.h>
#include <QAccessible>
#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QCursor>
#include <QDialog>
#include <QHelpEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QMenu>
#include <QMenuBar>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QScrollBar>
#include <QStyle>
#include <QTest>
#include <QTextBrowser>
#include <QTimer>
#include <QToolTip>
#include <clocale>
#include <csignal>
#include <cstdlib>
#include <deque>
#include <filesystem>
#include <functional>
#include <map>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "base/errors.h"
#include "base/filestore.h"
#include "engine/engine.h"
#include "mainwindow/aboutbox.h"
#include "mainwindow/mainwindow.h"
#include "options/optionform.h"
#include "platform/cuttexttip.h"
#include "platform/dialogs.h"
#include "platform/help.h"
#include "platform/stringgrid.h"
#include "platform/widgets.h"
#include "session/samefolder.h"
#include "settings/settings.h"
#include "support/accessible_names.h"
#include "support/child_process.h"
#include "support/comma_locale.h"
#include "support/folder_fixture.h"
#include "support/run_program.h"
#include "support/scripted_seam.h"
#include "tables/datafile.h"
#include "tables/tables.h"
#include "tablewindows/funcform.h"
#include "tablewindows/functiondialog.h"
#include "tablewindows/sysvarform.h"
#include "tablewindows/varform.h"
#include "tablewindows/variabledialog.h"

// Lets failures print texts.
inline void PrintTo(const QString& text, std::ostream* out) { *out << '"' << text.toStdString() << '"'; }

namespace vorbex::testing {
namespace {

// Name to value text, as a side window's grid lists them.
std::map<QString, QString> GridValues(const SideWindow* window) {
    // Column 0 of the grid gives the key and column 1 the value. The map is a copy, so a test that
    // wants fresh values calls this again. Reading a missing name with [] gives an empty text,
    // which fails a comparison with a value; tests that care about absence use count() or size()
    // instead.
    std::map<QString, QString> values;
    const platform::StringGrid* grid = window->Grid();
    // The loop starts at 1, so row 0 never becomes an entry and a grid without further rows gives
    // an empty map. If a name stood twice, the lower row would win.
    for (int row = 1; row < grid->RowCount(); ++row) values[grid->Cell(0, row)] = grid->Cell(1, row);
    return values;
}

// Runs the whole program inside the test process: SetUp starts it in the test's folder and the
// tests reach it through the globals Form1, varform, sysvarform and funcform. A test may shut the
// program down and start it again itself; TearDown copes with either state, because StopQuietly
// returns at once when Form1 is null.
class MainWindowTest : public FolderTest {
protected:
    void SetUp() override {
        // The base fixture goes first, because StartUp reads its files from the current folder.
        FolderTest::SetUp();
        // The seam must be in place before StartUp, which can already show a message, as it does
        // when another program is working in the folder.
        platform::SetDialogSeam(&seam);
        StartUp();
        WaitForSideWindows();
    }
    void TearDown() override {
        // Undoes SetUp backwards: the program ends while the seam can still take its messages and
        // while the folder is still there.
        StopQuietly();
        platform::SetDialogSeam(nullptr);
        FolderTest::TearDown();
    }

    // Shuts down without the saves, so that nothing is left written unless a test says so.
    static void StopQuietly() {
        // Form1 is null once ShutDown has run, so a test that ended the program itself needs no
        // second shutdown here, and calling this twice in a row does no harm.
        if (!Form1) return;
        // With both flags at 0 ShutDown writes neither the history nor the data file. It still
        // writes the settings file, which is why that one is removed afterwards.
        Form1->CurrentSettings().autoSaveHistory = 0;
        Form1->CurrentSettings().autoSaveData = 0;
        ShutDown();
        // Without this the next StartUp in the same folder would count as a later start and report
        // a missing history file. Removing a file that does not exist is no error here.
        std::filesystem::remove(kSettingsFile);
    }
    // They follow the main window once it is on the screen.
    static void WaitForSideWindows() {
        // qWaitFor runs the event loop while it polls, which the side windows need in order to
        // appear. A failing ASSERT only leaves this function, not the test that called it.
        ASSERT_TRUE(
            QTest::qWaitFor([] { return varform->isVisible() && sysvarform->isVisible() && funcform->isVisible(); }));
        // and hand the activation back to it.
        ASSERT_TRUE(QTest::qWaitFor([] { return QApplication::activeWindow() == Form1; }));
    }
    // These shortcuts go through Form1 on each call, so they find the new window after a restart.
    // They must not be called between ShutDown and the next StartUp, when Form1 is null.
    static const MainForm::Controls& W() { return Form1->Widgets(); }
    static const MainForm::MenuItems& M() { return Form1->Menu(); }
    // A reference to the running program's settings: a test changes a mode by assigning to it,
    // without the options dialog. Do not keep the reference across a shutdown.
    static Settings& S() { return Form1->CurrentSettings(); }
    static QLineEdit* Edit() { return W().CBox1->lineEdit(); }
    static QString Status() { return W().StatusBar1->SimpleText(); }
    static QString CommandText() { return W().CBox1->currentText(); }
    // The combo box takes the focus for its edit field.
    static bool FocusInCommandLine() {
        // Asks the window for its own focus widget and not the application, so the answer also
        // holds while the window is not the active one.
        const QWidget* focus = Form1->focusWidget();
        return focus == W().CBox1 || focus == Edit();
    }

    // Clears the field and then types key by key, so the text passes through the same length limit
    // as a user's typing. Without the clearing the keys would be inserted into what is there. An
    // empty text leaves the field empty.
    static void SetText(const QString& text) {
        Edit()->clear();
        QTest::keyClicks(Edit(), text);
    }
    // Sends the key straight to the edit field, whatever has the focus at that moment.
    static void Enter(Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
        QTest::keyClick(Edit(), Qt::Key_Return, modifiers);
    }
    // Stands for one user calculation and checks nothing. What remains in the command line
    // afterwards depends on onEnterMode.
    static void Calculate(const QString& text) {
        SetText(text);
        Enter();
    }
    // The results from top to bottom, which is oldest first.
    static QStringList Lines() {
        QStringList lines;
        for (int i = 0; i < W().ListBox1->Count(); ++i) lines.append(W().ListBox1->Text(i));
        return lines;
    }
    // The command history in the order of the combo box, which is newest first, the reverse of
    // Lines().
    static QStringList Commands() {
        QStringList items;
        for (int i = 0; i < W().CBox1->count(); ++i) items.append(W().CBox1->itemText(i));
        return items;
    }

    // Stands in for the dialogs: tests script its answers and read back the requests, messages and
    // questions it recorded. Each test has its own, because Google Test builds a new fixture
    // object for each.
    ScriptedSeam seam;
};

// ---- Calculate ----

enum class Trigger { Enter, ShiftEnter, CtrlAltEnter, KeypadEnter, Button };

// Runs the same test body once for each way of starting a calculation. GetParam() gives the way
// for the current run.
class MainWindowCalculate : public MainWindowTest, public ::testing::WithParamInterface<Trigger> {
protected:
    void Run(const QString& text) {
        // The text is typed in the same manner for each trigger, so only the last step differs
        // between the runs.
        SetText(text);
        switch (GetParam()) {
            case Trigger::Enter: Enter(); break;
            case Trigger::ShiftEnter: Enter(Qt::ShiftModifier); break;
            case Trigger::CtrlAltEnter: Enter(Qt::ControlModifier | Qt::AltModifier); break;
            case Trigger::KeypadEnter: QTest::keyClick(Edit(), Qt::Key_Enter, Qt::KeypadModifier); break;
            case Trigger::Button: QTest::mouseClick(W().Button2, Qt::LeftButton); break;
        }
    }
};

// The names are looked up by the enumerator's number, so the array must keep the order of Trigger:
// KeypadEnter is 3 and finds names[3]. A new enumerator needs its name at the same position.
const char* Name(Trigger trigger) {
    const char* names[] = {"Enter", "ShiftEnter", "CtrlAltEnter", "KeypadEnter", "Button"};
    return names[static_cast<int>(trigger)];
}
// Google Test finds this overload through the enum's namespace and prints the name in failures in
// place of a number.
void PrintTo(Trigger trigger, std::ostream* out) { *out << Name(trigger); }
std::string TriggerName(const ::testing::TestParamInfo<Trigger>& info) { return Name(info.param); }

// Two calculations in a chain. The first leaves 14 in X; the second reads it, 14/4 = 3.5, and
// assigns that to r. An assignment puts its value into VParam1 and leaves X at 14, and both side
// windows must show this without a refresh by the test.
TEST_P(MainWindowCalculate, ListsStoresAndRefreshesTheSideWindows) {
    Run("2*(3+4)");
    EXPECT_EQ(Status(), "OK");
    EXPECT_EQ(Lines(), QStringList{"2*(3+4) = 14"});
    EXPECT_EQ(W().ListBox1->CurrentRow(), 0);
    EXPECT_EQ(Commands(), QStringList{"2*(3+4)"});
    EXPECT_EQ(GridValues(sysvarform)["X"], "14");

    Run("r=X/4");
    EXPECT_EQ(Status(), "OK");
    EXPECT_EQ(Lines(), (QStringList{"2*(3+4) = 14", "r = 3.5"}));
    EXPECT_EQ(W().ListBox1->CurrentRow(), 1);
    EXPECT_EQ(Commands(), (QStringList{"r=X/4", "2*(3+4)"}));
    // A const copy read with at(), so a missing name throws and fails the test where [] would add
    // an empty entry.
    const auto system = GridValues(sysvarform);
    EXPECT_EQ(system.at("VParam1"), "3.5");
    EXPECT_EQ(system.at("X"), "14");
    EXPECT_EQ(GridValues(varform)["r"], "3.5");
}

// TriggerName supplies the last part of each test's name. Google Test allows only letters, digits
// and underscores there, and the names must differ.
INSTANTIATE_TEST_SUITE_P(MainWindow, MainWindowCalculate,
                         ::testing::Values(Trigger::Enter, Trigger::ShiftEnter, Trigger::CtrlAltEnter,
                                           Trigger::KeypadEnter, Trigger::Button),
                         TriggerName);

TEST_F(MainWindowTest, AnErrorShowsItsMessageAndChangesNothingElse) {
    // Mode 1 empties the command line after a calculation that succeeds. If the text is still
    // there after an error, it was the error that kept it.
    S().onEnterMode = 1;
    Calculate("5");
    // An operator without its right side, an unknown name, and a parenthesis left open within an
    // assignment. The one good calculation before the loop gives the lists and X a state that must
    // survive all three.
    for (const char* text : {"1/", "nosuch+1", "a=(2"}) {
        SCOPED_TRACE(text);
        SetText(text);
        Enter();
        // Stops here if the text was calculated after all, since comparing the status with the
        // message of an error code would then prove nothing.
        ASSERT_NE(report.errorCode, kOk);
        EXPECT_EQ(Status().toStdString(), MessageOf(report.errorCode).View());
        EXPECT_EQ(Lines(), QStringList{"5 = 5"});
        EXPECT_EQ(Commands(), QStringList{"5"});
        EXPECT_EQ(CommandText(), text);
        EXPECT_EQ(GridValues(sysvarform)["X"], "5");
    }
    // An empty command line does nothing, not even to the last message.
    const QString message = Status();
    // Both ways of calculating are tried with the field empty: Enter here and the button next. The
    // last error message must stay in the status bar and no line may be added.
    Calculate("");
    QTest::mouseClick(W().Button2, Qt::LeftButton);
    EXPECT_EQ(Status(), message);
    EXPECT_EQ(Lines().size(), 1);
}

TEST_F(MainWindowTest, TheCommandLineNeverCompletesTypedText) {
    // A completer works only in the focused field of the active window.
    Form1->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(Form1));
    ASSERT_TRUE(Edit()->hasFocus() || W().CBox1->hasFocus());
    // Puts an entry into the history that begins with the 2 typed next. A completer would extend
    // that 2 to the whole expression, and the last line would then read 14 and not 2.
    Calculate("2*(3+4)");
    Calculate("2");
    EXPECT_EQ(Lines().last(), "2 = 2");
    // The history is offered through the arrow keys.
    SetText("");
    // From an empty line the first Down takes entry 0, the newest, and the second Down the one
    // before it.
    QTest::keyClick(Edit(), Qt::Key_Down);
    EXPECT_EQ(CommandText(), "2");
    QTest::keyClick(Edit(), Qt::Key_Down);
    EXPECT_EQ(CommandText(), "2*(3+4)");
    // Typing is limited to 100 characters.
    SetText(QString(105, QLatin1Char('1')));
    // Of the 105 keys the last five are dropped.
    EXPECT_EQ(CommandText().size(), 100);
}

// That the pop-up list is not made at start-up is checked by bench/window_bench.
TEST_F(MainWindowTest, TheCommandHistorySizesWithoutItsLinesAndPopsUpAtItsItemHeight) {
    // Taken while the history is empty, as the measure for the comparison after a short and a
    // 90-digit entry have been added.
    const QSize hint = W().CBox1->sizeHint();
    Calculate("2*(3+4)");
    Calculate(QString(90, QLatin1Char('1')));
    // Sizing the box measures no line of the history.
    EXPECT_EQ(W().CBox1->sizeHint(), hint);
    EXPECT_EQ(W().CBox1->minimumSizeHint(), hint);

    // The rows have a place, and so a height, only once the list has been laid out for the pop-up.
    W().CBox1->showPopup();
    const auto* list = qobject_cast<QListView*>(W().CBox1->view());
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(list->model()->rowCount(), 2);
    for (int row = 0; row < 2; ++row) EXPECT_EQ(list->visualRect(list->model()->index(row, 0)).height(), 16);
    // An open pop-up takes the mouse and keyboard input of the application, so it is closed again
    // before the test ends.
    W().CBox1->hidePopup();
}

// The history pop-up is as wide as its longest entry, within the screen, so no
// entry is elided that the screen could show whole.
TEST_F(MainWindowTest, TheCommandHistoryPopUpIsAsWideAsItsLongestEntry) {
    QString sum = "1";
    // Builds 1+2+3 and so on until at least 100 characters are reached: 17 characters up to 9,
    // then three for each further term, which ends at 101 with +37. The first case cuts this to 70
    // characters; the second strings eight copies together to 808.
    for (int term = 2; sum.size() < 100; ++term) sum += "+" + QString::number(term);
    const QRect screen = W().CBox1->screen()->availableGeometry();
    const struct Case {
        const char* name;
        QString longest;
    } cases[] = {{"an entry wider than the box", sum.left(70)}, {"an entry wider than the screen", sum.repeated(8)}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The history is written as a file, because an entry this long cannot be typed. The long
        // entry stands between two short ones, so a width taken from the first or the last row
        // alone would not pass.
        WriteRaw(kHistoryFile, "/L\r\n//\r\n/C\r\n2*3\r\n" + c.longest.toStdString() + "\r\n7\r\n//");
        // Loading replaces the history of the round before, so the list holds exactly these three
        // entries.
        M().Openhistory1->trigger();
        W().CBox1->showPopup();
        const QListView* list = qobject_cast<QListView*>(W().CBox1->view());
        ASSERT_NE(list, nullptr);
        const QRect popup = list->window()->geometry();
        const int text = list->fontMetrics().horizontalAdvance(c.longest);
        // The text's room in its row: the row less the item's margins.
        const int room = list->visualRect(list->model()->index(1, 0)).width() -
                         2 * (list->style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, list) + 1);
        EXPECT_TRUE(screen.contains(popup)) << popup.x() << "," << popup.width();
        // The length tells the two cases apart: 70 characters must fit whole, while 808 cannot,
        // and then the pop-up must use the full width of the screen and no more.
        if (c.longest.size() < 100) {
            EXPECT_GE(room, text);
        } else {
            EXPECT_EQ(popup.width(), screen.width());
        }
        // However short its entries are, the list may not become narrower than the box it belongs
        // to.
        EXPECT_GE(popup.width(), W().CBox1->width());
        W().CBox1->hidePopup();
    }
}

TEST_F(MainWindowTest, OnEnterModeTreatsTheCommandLine) {
    struct Case {
        int mode;
        QString textAfter;
        // Mode 0 keeps the text and selects it, mode 1 empties the line, and mode 2 keeps the text
        // without selecting it.
        bool selected;
    } cases[] = {{0, "1+2", true}, {1, "", false}, {2, "1+2", false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.mode);
        // The mode is read from the live settings, so assigning it here is enough for the
        // calculation that follows.
        S().onEnterMode = c.mode;
        Calculate("1+2");
        EXPECT_EQ(CommandText(), c.textAfter);
        EXPECT_EQ(Edit()->hasSelectedText(), c.selected);
        if (c.selected) {
            EXPECT_EQ(Edit()->selectedText(), "1+2");
        }
    }
}

// A visit to the menus by keyboard leaves the text selected, so typing still replaces it.
TEST_F(MainWindowTest, TheSelectedCommandTextStaysSelectedThroughTheMenus) {
    ASSERT_TRUE(QTest::qWaitForWindowActive(Form1));
    // Escape goes to the open menu if there is one and otherwise to the focus widget. The second
    // is needed when only the menu bar is active, with no menu dropped down.
    const auto escape = [] {
        QWidget* to = QApplication::activePopupWidget();
        QTest::keyClick(to ? to : QApplication::focusWidget(), Qt::Key_Escape);
    };
    const auto fileMenu = [] { QTest::keyClick(QApplication::focusWidget(), Qt::Key_F, Qt::AltModifier); };
    // The menu bar reacts to Alt only when it is pressed and released with no other key between,
    // so the two halves are sent separately.
    const auto altAlone = [] {
        QTest::keyPress(QApplication::focusWidget(), Qt::Key_Alt, Qt::AltModifier);
        QTest::keyRelease(QApplication::focusWidget(), Qt::Key_Alt);
    };
    // Gives back a step that looks up the open menu when it runs. The menu does not exist yet
    // while the table of cases is being built.
    const auto item = [](char key) { return [key] { QTest::keyClick(QApplication::activePopupWidget(), key); }; };
    const struct Case {
        const char* name;
        std::vector<std::function<void()>> steps;
    } cases[] = {
        {"Alt+F, Escape, Escape", {fileMenu, escape, escape}},
        {"Alt, Escape", {altAlone, escape}},
        {"Alt+F, Save history", {fileMenu, item('i')}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Calculate("1+3");
        // The starting point for each case: in the default mode the calculated text is left
        // selected.
        ASSERT_EQ(Edit()->selectedText(), "1+3");
        for (const auto& step : c.steps) step();
        // Closing the menus hands the focus back through events, so this waits for both conditions
        // before typing.
        ASSERT_TRUE(QTest::qWaitFor([] { return !QApplication::activePopupWidget() && FocusInCommandLine(); }));
        // One key tells whether the selection survived: it replaces a selected text and gives "k",
        // while with the selection lost the old text would still be there beside it.
        QTest::keyClicks(Edit(), "k");
        EXPECT_EQ(CommandText(), "k");
    }
}

TEST_F(MainWindowTest, BothListsAreTrimmedToTheirLengths) {
    S().commandHistoryLength = 10;
    S().resultsHistoryLength = 10;
    // Eleven calculations for lists of ten, so exactly one entry must go from each: the oldest,
    // 1+0. In the results that is the first line, in the command history the last item.
    for (int i = 1; i <= 11; ++i) Calculate(QString("%1+0").arg(i));
    const QStringList lines = Lines();
    ASSERT_EQ(lines.size(), 10);
    EXPECT_EQ(lines.first(), "2+0 = 2");
    EXPECT_EQ(lines.last(), "11+0 = 11");
    // The current row still points to the newest line, which after trimming has the index 9.
    EXPECT_EQ(W().ListBox1->CurrentRow(), 9);
    const QStringList items = Commands();
    ASSERT_EQ(items.size(), 10);
    EXPECT_EQ(items.first(), "11+0");
    EXPECT_EQ(items.last(), "2+0");
}

TEST_F(MainWindowTest, ChoosingDegreesChangesTheAngleUnit) {
    // The units are numbered 0 for Rad, 1 for Deg and 2 for Grad. The angles are chosen so that
    // the results are exact, such as 0 for sin(180) in degrees, where calculating with a rounded
    // pi would leave a tiny remainder in the line.
    const struct {
        const char* item;
        int unit;
        const char* text;
        const char* line;
    } cases[] = {{"Deg", 1, "sin(90)", "sin(90) = 1"},    {"Deg", 1, "tan(45)", "tan(45) = 1"},
                 {"Deg", 1, "sin(180)", "sin(180) = 0"},  {"Deg", 1, "arcctg(1)", "arcctg(1) = 45"},
                 {"Grad", 2, "sin(100)", "sin(100) = 1"}, {"Grad", 2, "cos(100)", "cos(100) = 0"},
                 {"Rad", 0, "sin(0)", "sin(0) = 0"},      {"Rad", 0, "arcctg(1)", "arcctg(1) = 0.7853981633974483"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.item);
        QRadioButton* button = nullptr;
        // Finds the button by its caption, so the order of the buttons in the group does not
        // matter.
        for (QRadioButton* b : W().metr->findChildren<QRadioButton*>()) {
            if (b->text() == c.item) button = b;
        }
        ASSERT_NE(button, nullptr);
        QTest::mouseClick(button, Qt::LeftButton);
        // The click must reach both the engine, which calculates with the unit, and the settings,
        // which are saved. Clicking a button that is already chosen, as the repeated Deg rows do,
        // must leave both as they are.
        EXPECT_EQ(CurrentAngleUnit(), c.unit);
        EXPECT_EQ(S().angleUnit, c.unit);
        Calculate(c.text);
        EXPECT_EQ(Lines().last(), c.line);
    }
}

// Switches to a German locale, where "," is the decimal point.
class MainWindowCommaLocale : public MainWindowTest {
protected:
    void SetUp() override {
        // The locale changes only after the program has started, so the test covers the
        // conversions of a running program.
        MainWindowTest::SetUp();
        ASSERT_TRUE(locale_.Enter());
    }
    void TearDown() override {
        // Restores the locale first, so that the shutdown in the base class runs under the usual
        // one.
        locale_.Leave();
        MainWindowTest::TearDown();
    }
    CommaLocale locale_;
};

TEST_F(MainWindowCommaLocale, ResultsAndGridsKeepThePoint) {
    // Covers both directions. Output that followed the locale would show 0,25, and input that
    // followed it would stop reading 1.5 at the point.
    Calculate("1/4");
    EXPECT_EQ(Lines().last(), "1/4 = 0.25");
    EXPECT_EQ(GridValues(sysvarform)["X"], "0.25");
    Calculate("w=1.5");
    EXPECT_EQ(GridValues(varform)["w"], "1.5");
}

// Every listed digit is the value's own, also beyond the double range; the
// expected texts are the true values (mpmath) rounded to 16 digits.
TEST_F(MainWindowTest, ResultsAndGridsListTheExactDigits) {
    // Several rows lie where a double or an integer type would fail: 2^53+1 has no double of its
    // own, 1e400 is beyond the largest double, 1e-400 would become 0, 3000000000.5 exceeds 32 bits
    // and 1.5e20 exceeds 64. With 16 digits, 2/3 ends in a rounded 7.
    const struct {
        const char* unit;
        const char* text;
        const char* line;
    } cases[] = {
        {"Rad", "73.4", "73.4 = 73.4"},
        {"Rad", "1e23", "1e23 = 1e+23"},
        {"Rad", "2/3", "2/3 = 0.6666666666666667"},
        {"Rad", "2^53+1", "2^53+1 = 9007199254740993"},
        {"Rad", "1e400", "1e400 = 1e+400"},
        {"Deg", "tan(45)", "tan(45) = 1"},
        {"Deg", "sin(180)", "sin(180) = 0"},
        {"Deg", "sin(1e15)", "sin(1e15) = -0.9848077530122081"},
        {"Rad", "arcctg(1)", "arcctg(1) = 0.7853981633974483"},
        {"Rad", "asinh(-1e10)", "asinh(-1e10) = -23.7189981105004"},
        {"Rad", "ath(1e-20)", "ath(1e-20) = 1e-20"},
        {"Rad", "sqrt(1e-400)", "sqrt(1e-400) = 1e-200"},
        {"Rad", "1e400^0.5", "1e400^0.5 = 1e+200"},
        {"Rad", "1.1^100", "1.1^100 = 13780.61233982227"},
        {"Rad", "tail(3000000000.5)", "tail(3000000000.5) = 0.5"},
        {"Rad", "even(5000000000)", "even(5000000000) = 1"},
        {"Rad", "int(1.5e20)", "int(1.5e20) = 1.5e+20"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        // Chooses the unit by clicking, as a user would. The choice lasts into the next rows, so
        // each row names its own unit.
        for (QRadioButton* b : W().metr->findChildren<QRadioButton*>()) {
            if (b->text() == c.unit) QTest::mouseClick(b, Qt::LeftButton);
        }
        Calculate(c.text);
        EXPECT_EQ(Lines().last(), c.line);
    }
    // The values left by the last rows: X has the final result, and Z the 0.5 that tail gave two
    // calculations before it.
    EXPECT_EQ(GridValues(sysvarform)["X"], "1.5e+20");
    EXPECT_EQ(GridValues(sysvarform)["Z"], "0.5");
    // An assigned value beyond the double range must keep its digits in the Variables grid as
    // well: a third of 1e400 is 3.33...e+399, shown with 16 digits.
    Calculate("w=1e400/3");
    EXPECT_EQ(GridValues(varform)["w"], "3.333333333333333e+399");
    // A second point in a number is an error. The line listed last stays that of the assignment.
    Calculate("1.2.3");
    EXPECT_EQ(Status(), "incorrect number");
    EXPECT_EQ(Lines().last(), "w = 3.333333333333333e+399");
}

// ---- The results list ----

TEST_F(MainWindowTest, TakingAResultsLineFollowsTheClickMode) {
    // Mode 0 replaces the command text with the value and mode 2 with the expression; modes 1 and
    // 3 append a "+" and then the value or the expression. The expression runs up to the "=", so
    // its last space comes along. With an empty command line mode 1 still writes the "+".
    const struct {
        int mode;
        const char* commandText;
        const char* expected;
    } cases[] = {
        {0, "X/2", "14"}, {1, "X/2", "X/2+14"}, {2, "X/2", "2*(3+4) "}, {3, "X/2", "X/2+2*(3+4) "}, {1, "", "+14"}};
    Calculate("2*(3+4)");
    // A second line, so that taking the first one depends on the row and not on there being only
    // one.
    Calculate("1+1");
    platform::LinesList* list = W().ListBox1;
    QApplication::processEvents();  // the list lays its items out late
    const QPoint firstLine = list->RowRect(0).center();
    for (const bool byMouse : {true, false}) {
        for (const auto& c : cases) {
            SCOPED_TRACE(::testing::Message() << (byMouse ? "double-click" : "Enter") << " mode " << c.mode);
            S().clickOnResultMode = c.mode;
            SetText(c.commandText);
            // Each round starts from the other row. A take that ignored the click or the row
            // change would bring 1+1 or 2 and fail.
            list->SetCurrentRow(1);
            list->setFocus();
            if (byMouse) {
                // The first click of a double-click selects the line under the pointer.
                QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, firstLine);
                QTest::mouseDClick(list->viewport(), Qt::LeftButton, {}, firstLine);
            } else {
                list->SetCurrentRow(0);
                QTest::keyClick(list, Qt::Key_Return);
            }
            EXPECT_EQ(CommandText(), c.expected);
            // Taking a line also moves the focus from the list to the command line, so the user
            // can type on.
            EXPECT_TRUE(FocusInCommandLine());
        }
    }
}

TEST_F(MainWindowTest, ATakenTextMayExceedWhatCanBeTyped) {
    Calculate("2*(3+4)");
    S().clickOnResultMode = 3;
    // The 95 typed characters are within the limit; the taken "+2*(3+4) " adds nine, which makes
    // 104. The limit holds for typing and not for a text put there by the program.
    const QString typed(95, QLatin1Char('1'));
    SetText(typed);
    QTest::keyClick(W().ListBox1, Qt::Key_Return);
    EXPECT_EQ(CommandText(), typed + "+2*(3+4) ");
    // It is calculated on its first 100 bytes, refused as too long.
    Enter();
    EXPECT_EQ(Status().toStdString(), MessageOf(kCommandTooLong).View());
}

TEST_F(MainWindowTest, ALongHistoryItemIsRecalledWhole) {
    // 121 characters, more than can be typed, so the item can come only from a file.
    const std::string item = std::string(60, '1') + "+" + std::string(60, '2');
    WriteRaw(kHistoryFile, "/L\r\n//\r\n/C\r\n" + item + "\r\n//");
    M().Openhistory1->trigger();
    // The command line is empty at this point, so the first Down recalls the only item.
    QTest::keyClick(Edit(), Qt::Key_Down);
    EXPECT_EQ(CommandText().toStdString(), item);
}

// Loaded or just calculated, a line wider than the list scrolls to its end.
TEST_F(MainWindowTest, ALongResultsLineScrollsWhetherLoadedOrCalculated) {
    // 72 characters. It is used twice, as a line loaded from a file and as one calculated here,
    // because lines reach the list by both ways and each must update its scroll range.
    const std::string text = std::string(70, '1') + "+1";
    const auto scrollsWhole = [this](int row) {
        platform::LinesList* list = W().ListBox1;
        // The scroll range is settled when the list lays itself out, which happens through events.
        QCoreApplication::processEvents();
        const QString line = list->Text(row);
        const int wanted = list->fontMetrics().horizontalAdvance(line);
        // Guards the test itself: if the line fitted into the list, there would be nothing to
        // scroll and the checks below would say nothing.
        ASSERT_GT(wanted, list->viewport()->width());
        // The extent covers the whole line: scrolled to the end, its last pixel is in view.
        QScrollBar* bar = list->horizontalScrollBar();
        // The rightmost pixel that can be brought into view is the bar's maximum plus the visible
        // width. With 200 visible pixels and a maximum of 300, lines up to 500 pixels wide can be
        // read to the end.
        EXPECT_GE(bar->maximum() + list->viewport()->width(), wanted);
        EXPECT_TRUE(bar->isVisible());
    };
    // After a short line, whose width alone must not set the extent.
    WriteRaw(kHistoryFile, "/L\r\n1+1 = 2\r\n" + text + " = 1.111111111111111e+69\r\n//\r\n/C\r\n//");
    M().Openhistory1->trigger();
    ASSERT_EQ(Lines().size(), 2);
    scrollsWhole(1);
    // Empties the list, so the second half starts without the loaded lines and measures only what
    // calculating adds.
    M().Clearhistory1->trigger();
    Calculate("1+1");
    Calculate(QString::fromStdString(text));
    ASSERT_EQ(Lines().size(), 2);
    scrollsWhole(1);
}

TEST_F(MainWindowTest, TakingFromAnEmptyListDoesNothing) {
    SetText("7");
    // With no row to aim at, a fixed point inside the list is used. Both ways of taking a line are
    // tried, and the typed text must stay.
    QTest::mouseDClick(W().ListBox1->viewport(), Qt::LeftButton, {}, {20, 20});
    QTest::keyClick(W().ListBox1, Qt::Key_Return);
    EXPECT_EQ(CommandText(), "7");
    EXPECT_EQ(Lines(), QStringList{});
}

// ---- History commands ----

TEST_F(MainWindowTest, HistoryCanBeSavedClearedAndOpened) {
    Calculate("2*(3+4)");
    Calculate("r=X/4");
    // This text is never calculated. It shows that saving, clearing and opening the history leave
    // the command line alone.
    SetText("typed");
    M().Savehistory1->trigger();
    EXPECT_EQ(Status(), "OK");
    ASSERT_TRUE(std::filesystem::exists(kHistoryFile));

    // Clearing empties both lists in memory, so what comes back below must have come from the
    // file.
    M().Clearhistory1->trigger();
    EXPECT_EQ(Lines(), QStringList{});
    EXPECT_EQ(Commands(), QStringList{});
    EXPECT_EQ(CommandText(), "typed");

    M().Openhistory1->trigger();
    EXPECT_EQ(Status(), "OK");
    EXPECT_EQ(Lines(), (QStringList{"2*(3+4) = 14", "r = 3.5"}));
    // After loading, the newest result is the current row, as it was right after the calculation.
    EXPECT_EQ(W().ListBox1->CurrentRow(), 1);
    EXPECT_EQ(Commands(), (QStringList{"r=X/4", "2*(3+4)"}));
    EXPECT_EQ(CommandText(), "typed");
}

TEST_F(MainWindowTest, HistoryCommandsReportFailures) {
    Calculate("1+1");
    // A folder in the file's place can be neither read nor replaced.
    std::filesystem::create_directory(kHistoryFile);
    M().Openhistory1->trigger();
    EXPECT_EQ(Status(), "Loading error!");
    // A load that fails leaves the lists as they were; they are not emptied first.
    EXPECT_EQ(Lines(), QStringList{"1+1 = 2"});
    M().Savehistory1->trigger();
    EXPECT_EQ(Status(), "Saving error!");
}

// ---- File commands ----

TEST_F(MainWindowTest, SaveAsOpenAndMergeThroughTheFileDialogs) {
    Calculate("b=2");
    Calculate("c=3");
    // Scripts the name the next file dialog gives back. It is set anew before each command that
    // asks for a file.
    seam.answers = {QString("bc.clc")};
    M().SaveAs1->trigger();
    ASSERT_EQ(seam.requests.size(), 1u);
    EXPECT_EQ(seam.requests[0].kind, platform::FileDialogRequest::Kind::Save);
    // The dialog proposes the current data file, which is data.clc until another name is chosen.
    EXPECT_EQ(seam.requests[0].fileName, "data.clc");
    EXPECT_EQ(seam.requests[0].filter, "Variables and Functions (*.clc)");
    EXPECT_EQ(CurrentDataFile, "bc.clc");
    ASSERT_TRUE(std::filesystem::exists("bc.clc"));

    // Empties the tables, so that b and c can only come from the file. The a=1 that follows must
    // vanish when the file is opened, because Open replaces the tables and does not add to them.
    M().Close1->trigger();
    Calculate("a=1");
    seam.answers = {QString("bc.clc")};
    M().Open1->trigger();
    EXPECT_EQ(seam.requests.back().kind, platform::FileDialogRequest::Kind::Open);
    // The name chosen in Save As has become the current file and outlasted Close All, so it is
    // what Open proposes.
    EXPECT_EQ(seam.requests.back().fileName, "bc.clc");
    EXPECT_EQ(Status(), "OK");
    auto variables = GridValues(varform);
    // Uses count(), because [] would add the missing name to the map.
    EXPECT_EQ(variables.count("a"), 0u);
    EXPECT_EQ(variables["b"], "2");
    EXPECT_EQ(variables["c"], "3");
    // Opening a data file also empties the results and the command history.
    EXPECT_EQ(Lines(), QStringList{});
    EXPECT_EQ(Commands(), QStringList{});

    // The same start as for Open, now with Merge: a stays beside b and c, and the results keep
    // their line.
    Calculate("a=1");
    seam.answers = {QString("bc.clc")};
    M().Merge1->trigger();
    variables = GridValues(varform);
    EXPECT_EQ(variables["a"], "1");
    EXPECT_EQ(variables["b"], "2");
    EXPECT_EQ(Lines(), QStringList{"a = 1"});

    // Save writes the merged tables into the merged file.
    M().Save1->trigger();
    // Closing and opening again proves that the merged a is in the file and not only in memory.
    M().Close1->trigger();
    seam.answers = {QString("bc.clc")};
    M().Open1->trigger();
    EXPECT_EQ(GridValues(varform).count("a"), 1u);
}

TEST_F(MainWindowTest, SaveAsTakesTheNameAsTypedAndReportsFailure) {
    Calculate("a=5");
    // The name has no extension, and none is added to the file or to CurrentDataFile.
    seam.answers = {QString("plain")};
    M().SaveAs1->trigger();
    EXPECT_TRUE(std::filesystem::exists("plain"));
    EXPECT_EQ(CurrentDataFile, "plain");
    std::filesystem::create_directory("taken");
    // A folder that already has the target's name makes the write fail whatever rights the test
    // runs with.
    std::filesystem::create_directory("taken/x.clc");
    seam.answers = {QString("taken/x.clc")};
    M().SaveAs1->trigger();
    EXPECT_EQ(Status(), "Saving error!");
    // The chosen name becomes the current file even though the save failed.
    EXPECT_EQ(CurrentDataFile, "taken/x.clc");
}

TEST_F(MainWindowTest, ACancelledDialogChangesNothingButRefreshesTheWindows) {
    for (QAction* command : {M().Open1, M().Merge1, M().SaveAs1}) {
        SCOPED_TRACE(command->text().toStdString());
        // Also resets a to 5 for each round, after the round before changed it behind the windows'
        // back.
        Calculate("a=5");
        // A change the windows have not been told of yet.
        varTable.records[FindVariable("X")].value = 42;
        // Writes straight into the table, so the grids still show the old values. If they show 6
        // and 42 after the command, the cancelled command itself refreshed them.
        varTable.records[FindVariable("a")].value = 6;
        // An empty optional stands for a dialog closed without a choice.
        seam.answers = {std::nullopt};
        command->trigger();
        EXPECT_EQ(CurrentDataFile, "data.clc");
        EXPECT_EQ(Lines().last(), "a = 5");
        EXPECT_EQ(GridValues(varform)["a"], "6");
        EXPECT_EQ(GridValues(sysvarform)["X"], "42");
        // Matters most for Save As: a cancelled one must not fall back on the current file name
        // and write it.
        EXPECT_FALSE(std::filesystem::exists("data.clc"));
    }
}

TEST_F(MainWindowTest, CloseAllKeepsTheSystemVariablesAndClearsTheHistory) {
    Calculate("7*6");
    Calculate("a=5");
    // Defines the function in the table directly, so the grid has to be refreshed by hand before
    // Close All can be seen to empty it.
    DefineFunction("f", "x*2");
    funcform->RefreshGrid();
    SetText("typed");
    // X changes behind the windows' back: Close All does not refresh System Variables.
    varTable.records[FindVariable("X")].value = 1;
    M().Close1->trigger();
    // The five are the system variables, the same number an empty folder starts with.
    EXPECT_EQ(VariableCount(), 5);
    EXPECT_EQ(FunctionCount(), 0);
    EXPECT_EQ(GridValues(varform).size(), 0u);
    EXPECT_EQ(GridValues(funcform).size(), 0u);
    // Still the 42 from 7*6, while the table already holds 1.
    EXPECT_EQ(GridValues(sysvarform)["X"], "42");
    EXPECT_EQ(Lines(), QStringList{});
    EXPECT_EQ(Commands(), QStringList{});
    EXPECT_EQ(CommandText(), "typed");
}

// ---- Layout and the View menu ----

TEST_F(MainWindowTest, ResizingKeepsTheControlsArranged) {
    const QSize screen = platform::ScreenSize();
    // The lowest height leaves the menu bar its own room above the controls.
    const int lowest = 89 + 49 + 48 + Form1->menuBar()->sizeHint().height();
    // The second size is below the minimum and is raised to 200 by the lowest height; the third is
    // above the maximum and is cut to the screen less 40 and 50 pixels.
    const struct {
        QSize asked;
        QSize outer;
    } cases[] = {{{600, 400}, {600, 400}},
                 {{100, 100}, {200, lowest}},
                 {{5000, 5000}, {screen.width() - 40, screen.height() - 50}}};
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.asked.width() << "x" << c.asked.height());
        Form1->SetOuterBounds(10, 10, c.asked.width(), c.asked.height());
        // Lets the resize reach the controls before their places are read.
        QApplication::processEvents();
        EXPECT_EQ(Form1->OuterBounds().size(), c.outer);
        const QWidget* client = Form1->centralWidget();
        const QRect list = W().ListBox1->geometry(), command = W().CBox1->geometry();
        const QRect group = W().metr->geometry(), button = W().Button2->geometry();
        const QRect status = W().StatusBar1->geometry();
        // QRect's right() and bottom() name the last pixel inside, hence the "+ 1" in these
        // checks. In a client area 600 wide the list is 519 wide from x = 1, its right() is 519,
        // and the group starts 5 pixels further on, at 525.
        EXPECT_EQ(list.topLeft(), QPoint(1, 1));
        EXPECT_EQ(list.width(), client->width() - 73 - 8);
        EXPECT_EQ(command.width(), list.width());
        EXPECT_EQ(command.top(), list.bottom() + 1 + 3);
        EXPECT_EQ(group.left(), list.right() + 1 + 5);
        EXPECT_EQ(button.left(), group.left());
        // Working upwards from the bottom edge: the status bar ends at it, the button stands
        // directly on the status bar, and the group ends 4 pixels above the button.
        EXPECT_EQ(group.bottom() + 1 + 4, button.top());
        EXPECT_EQ(button.bottom() + 1, status.top());
        EXPECT_EQ(status.bottom() + 1, client->height());
        EXPECT_EQ(status.height(), 19);
        EXPECT_GE(group.top(), list.top());  // never under the menu bar
    }
}

TEST_F(MainWindowTest, TypingStopsAtTheLimitButAPasteArrivesWholeAndIsRefused) {
    // Its value is 49 + 11 = 60, which the results line further down relies on.
    const QString hundred = QString("1+").repeated(49) + "11";  // 100 characters
    ASSERT_EQ(hundred.size(), 100);
    SetText(hundred + "9");
    EXPECT_EQ(CommandText(), hundred);

    // Selected text is replaced, so typing over it is still typing within the limit.
    Edit()->selectAll();
    QTest::keyClicks(Edit(), "7");
    EXPECT_EQ(CommandText(), "7");

    // Cut to 100 characters it would give 60, while the whole text gives 49 + 111 = 160. The error
    // message is the only answer that does not mislead.
    const QString pasted = hundred + "1";  // 101 characters; cut to 100 it would be a wrong sum
    QGuiApplication::clipboard()->setText(pasted);
    Edit()->clear();
    // Pastes through the key sequence, as a user does; the limit for typed text must not shorten
    // it.
    QTest::keySequence(Edit(), QKeySequence::Paste);
    EXPECT_EQ(CommandText(), pasted);
    Enter();
    EXPECT_EQ(Status(), "command line is longer than 100 characters");
    EXPECT_EQ(Lines(), QStringList{});
    EXPECT_EQ(Commands(), QStringList{});

    // A results line taken into a long text is kept whole too.
    Calculate(hundred);
    ASSERT_EQ(Lines(), QStringList{hundred + " = 60"});
    S().clickOnResultMode = 3;  // the command text, "+", the expression
    SetText("2");
    // The expression alone has 100 characters, so the text taken with "2+" in front is over the
    // limit and must still arrive whole.
    W().ListBox1->SetCurrentRow(0);
    QTest::mouseDClick(W().ListBox1->viewport(), Qt::LeftButton, {}, W().ListBox1->RowRect(0).center());
    EXPECT_EQ(CommandText(), "2+" + hundred + " ");  // the expression part ends before " ="
}

TEST_F(MainWindowTest, StartsWithItsCaptionBoundsAndMenus) {
    EXPECT_EQ(Form1->windowTitle(), "Vorbex Calculator   v1.1");
    // Without a settings file, the design bounds: what the settings give a value
    // that lies off every screen (their own test holds the numbers).
    WindowBounds design{-1000, -1000, 0, 0};
    // The start position lies off the screen, so the function fills in the design bounds. The
    // screen size passed is 1048576 each way, so large that it does not cut them.
    CheckMainWindowBounds(design, {1 << 20, 1 << 20});
    EXPECT_EQ(Form1->OuterBounds(), QRect(design.left, design.top, design.width, design.height));
    EXPECT_FALSE(Form1->windowFlags() & Qt::WindowMaximizeButtonHint);
    EXPECT_EQ(W().Button2->text(), "Calculate");
    EXPECT_EQ(W().metr->title(), "Metric");
    // Index 0 is the first button, the unit a fresh start uses.
    EXPECT_EQ(W().metr->ItemIndex(), 0);
    EXPECT_EQ(W().CBox1->completer(), nullptr);
    Calculate("1");
    QApplication::processEvents();  // the list lays its items out late
    EXPECT_EQ(W().ListBox1->RowRect(0).height(), 16);
    // Actions and menus share one table through their common base QObject. A help context of 0
    // means the item has none of its own, and F1 then falls back on that of its menu.
    const struct {
        QObject* item;
        QString caption;
        int helpContext;
    } items[] = {{M().File1, "&File", 10},
                 {M().Open1, "&Open...", 30},
                 {M().Merge1, "&Merge...", 0},
                 {M().Save1, "&Save", 0},
                 {M().SaveAs1, "Save &As...", 0},
                 {M().Openhistory1, "Open &history", 30},
                 {M().Savehistory1, "Save h&istory", 0},
                 {M().Clearhistory1, "&Clear history", 10},
                 {M().Close1, "C&lose All", 10},
                 {M().Exit1, "E&xit", 10},
                 {M().View1, "&View", 0},
                 {M().Variables1, "&Variables", 0},
                 {M().Functions1, "&Functions", 10},
                 {M().SystemVars1, "&System Vars", 0},
                 {M().ShowAll1, "Show &All", 0},
                 {M().HideAll1, "&Hide All", 10},
                 {M().OriginalSize1, "&Original Size", 0},
                 {M().Options1, "&Options", 0},
                 {M().opt1, "&General", 0},
                 {M().History1, "&History", 10},
                 {M().Help1, "&Help", 10},
                 {M().About1, "&About...", 10}};
    for (const auto& item : items) {
        SCOPED_TRACE(item.caption.toStdString());
        // One of the two casts gives null. An action's caption is its text(), a menu's its
        // title().
        const auto* action = qobject_cast<QAction*>(item.item);
        const auto* menu = qobject_cast<QMenu*>(item.item);
        EXPECT_EQ(action ? action->text() : menu->title(), item.caption);
        EXPECT_EQ(platform::HelpContext(item.item), item.helpContext);
    }
    EXPECT_EQ(platform::HelpContext(Form1), 10);
    EXPECT_EQ(platform::HelpContext(W().CBox1), 10);
}

TEST_F(MainWindowTest, TheViewMenuMirrorsTheSideWindows) {
    const struct {
        // A pointer to the member, so the table names the menu item and the running window's menu
        // is asked for it in the loop.
        QAction* MainForm::MenuItems::*item;
        SideWindow* window;
    } cases[] = {{&MainForm::MenuItems::Variables1, varform},
                 {&MainForm::MenuItems::Functions1, funcform},
                 {&MainForm::MenuItems::SystemVars1, sysvarform}};
    for (const auto& c : cases) {
        QAction* item = M().*c.item;
        SCOPED_TRACE(item->text().toStdString());
        EXPECT_TRUE(item->isChecked());
        EXPECT_TRUE(c.window->isVisible());
        // The first trigger hides the window and the second shows it again. The tick must follow
        // in both directions.
        item->trigger();
        EXPECT_FALSE(item->isChecked());
        EXPECT_FALSE(c.window->isVisible());
        item->trigger();
        EXPECT_TRUE(item->isChecked());
        EXPECT_TRUE(c.window->isVisible());
        // The window's own close box.
        c.window->close();
        // Closing the window itself must also clear the tick; otherwise the next trigger would try
        // to hide a window that is already gone from the screen.
        EXPECT_FALSE(item->isChecked());
        item->trigger();
        EXPECT_TRUE(c.window->isVisible());
    }
}

// Records the order in which the side windows are shown and hidden.
class VisibilityRecorder : public QObject {
public:
    // Watches without taking part: it returns false, so each event goes on to its window. The
    // titles are noted in the order the events arrive.
    bool eventFilter(QObject* watched, QEvent* e) override {
        if (e->type() == QEvent::Show || e->type() == QEvent::Hide) {
            order.push_back((e->type() == QEvent::Show ? "show " : "hide ") +
                            static_cast<QWidget*>(watched)->windowTitle().toStdString());
        }
        return false;
    }
    std::vector<std::string> order;
};

TEST_F(MainWindowTest, HideAllThenShowAllKeepsThePlaces) {
    const QRect place = varform->OuterBounds();
    // Lives on the stack and ends before the windows do. Qt drops an event filter on its own when
    // the filter object is destroyed.
    VisibilityRecorder recorder;
    // The three windows have different types, so each is cast to the common one for the list.
    for (SideWindow* window : {static_cast<SideWindow*>(varform), static_cast<SideWindow*>(sysvarform),
                               static_cast<SideWindow*>(funcform)}) {
        window->installEventFilter(&recorder);
    }
    M().HideAll1->trigger();
    EXPECT_FALSE(M().Variables1->isChecked() || M().Functions1->isChecked() || M().SystemVars1->isChecked());
    M().ShowAll1->trigger();
    EXPECT_TRUE(M().Variables1->isChecked() && M().Functions1->isChecked() && M().SystemVars1->isChecked());
    // Both commands work in the same order, with Functions first and Variables last. The
    // comparison is exact, so a window shown or hidden twice would fail as well.
    EXPECT_EQ(recorder.order, (std::vector<std::string>{"hide Functions", "hide System Variables", "hide Variables",
                                                        "show Functions", "show System Variables", "show Variables"}));
    EXPECT_EQ(varform->OuterBounds(), place);
}

TEST_F(MainWindowTest, OriginalSizeNeedsTheLayoutFile) {
    const QRect before = Form1->OuterBounds();
    // The folder has no layout file yet: the command names the file in the status bar and moves
    // nothing.
    M().OriginalSize1->trigger();
    EXPECT_EQ(Status(), "Can't open file 'Vorbex Calculator.in0'");
    EXPECT_EQ(Form1->OuterBounds(), before);

    SettingsFileData layout;
    layout.mainWindow = {40, 30, 420, 300};
    // Bounds and column widths for the Variables window that differ from its design, so the checks
    // below can tell that they were taken. The other two windows get the layout they already have.
    layout.variables = {{300, 200, 250, 170}, {50, 60, 90}, 240};
    layout.systemVariables = sysvarform->WindowLayout();
    layout.functions = funcform->WindowLayout();
    // A bait: the layout file holds settings too, but the command must take only the window places
    // from it. The precision stays at 16.
    layout.settings.decimalPlaces = 6;
    // The save gives back an error, so a false value means success.
    ASSERT_FALSE(SaveSettingsFile(kLayoutFile, layout));
    M().OriginalSize1->trigger();
    EXPECT_EQ(Form1->OuterBounds(), QRect(40, 30, 420, 300));
    EXPECT_EQ(varform->OuterBounds(), QRect(300, 200, 250, 170));
    EXPECT_EQ(varform->Grid()->ColumnWidth(0), 50);
    EXPECT_EQ(S().decimalPlaces, 16);
}

// ---- The About box ----

TEST_F(MainWindowTest, AboutBoxIsFreshEachTimeAndOnlyEnterClosesIt) {
    int shown = 0;
    // Called in place of the box's own modal loop, with its return value as the result. It has to
    // show the box itself before sending keys, since isVisible() is what tells whether a key
    // closed it.
    seam.modal = [&shown](QDialog& box) {
        ++shown;
        EXPECT_EQ(box.windowTitle(), "About");
        EXPECT_EQ(box.size(), QSize(367, 231));
        EXPECT_EQ(box.palette().color(QPalette::Window), QColor(192, 192, 168));
        // The mark set on the next line would still be there at the second showing if the same box
        // were used again.
        EXPECT_FALSE(box.property("touched").isValid()) << "left over from an earlier showing";
        box.setProperty("touched", true);
        bool version = false;
        for (const QLabel* label : box.findChildren<QLabel*>()) {
            if (label->text() == "Version 1.1") version = label->font().bold();
        }
        EXPECT_TRUE(version);
        box.show();
        QPushButton* ok = box.findChild<QPushButton*>();
        EXPECT_EQ(ok->text(), "OK");
        // Escape normally rejects a QDialog. Here the box must stay open until Return accepts it.
        QTest::keyClick(ok, Qt::Key_Escape);
        EXPECT_TRUE(box.isVisible());
        QTest::keyClick(&box, Qt::Key_Return);
        EXPECT_FALSE(box.isVisible());
        EXPECT_EQ(box.result(), QDialog::Accepted);
        return box.result();
    };
    M().About1->trigger();
    M().About1->trigger();
    // Makes sure the checks inside the callback ran at all, once for each command.
    EXPECT_EQ(shown, 2);
}

// ---- Start-up and shutdown ----

TEST_F(MainWindowTest, ComingBackToTheMainWindowPutsTheFocusInTheCommandLine) {
    // Moves the focus away from the command line first, so that its return there is a real change.
    W().ListBox1->setFocus();
    varform->activateWindow();
    // Not qWaitForWindowActive: a tool window and the window it serves count as active together.
    ASSERT_TRUE(QTest::qWaitFor([] { return QApplication::activeWindow() == varform; }));
    Form1->activateWindow();
    // The focus is set while the activation is handled, so it may be checked only after the main
    // window is active again.
    ASSERT_TRUE(QTest::qWaitFor([] { return QApplication::activeWindow() == Form1; }));
    EXPECT_TRUE(FocusInCommandLine());
}

TEST_F(MainWindowTest, StartingInAnEmptyFolder) {
    // A first start: no file is missed, the data file's message included.
    EXPECT_EQ(Status(), "");
    EXPECT_EQ(Lines(), QStringList{});
    EXPECT_EQ(Commands(), QStringList{});
    EXPECT_EQ(VariableCount(), 5);
    EXPECT_TRUE(Form1->isVisible() && varform->isVisible() && sysvarform->isVisible() && funcform->isVisible());
    EXPECT_TRUE(FocusInCommandLine());
}

TEST_F(MainWindowTest, TheSideWindowsFollowOnceTheMainWindowIsOnTheScreen) {
    // The fixture has already waited for the side windows, so a second start is needed to see the
    // moment before they appear. No events may be processed between StartUp and the checks.
    StopQuietly();
    StartUp();
    EXPECT_TRUE(Form1->isVisible());
    EXPECT_FALSE(varform->isVisible() || sysvarform->isVisible() || funcform->isVisible());
    // Built already, so every command may reach them at once.
    EXPECT_FALSE(GridValues(sysvarform).empty());
    WaitForSideWindows();
    EXPECT_TRUE(FocusInCommandLine());
}

// Runs the message loop until `close` ends it, then the shutdown steps; their exit status.
int RunUntilClosed(const std::function<void()>& close) {
    // Only queued here; it runs once exec() below has started the loop, so the window is closed
    // from inside a running loop as in real use.
    QTimer::singleShot(0, close);
    // Only a guard against a loop that would never end.
    QTimer guard;
    bool ended = true;
    guard.setSingleShot(true);
    // Ends the loop after ten seconds and clears the flag, so a hang becomes a failed check and
    // not a test run that stands still.
    QObject::connect(&guard, &QTimer::timeout, [&ended] {
        ended = false;
        QCoreApplication::quit();
    });
    guard.start(10000);
    QCoreApplication::exec();
    EXPECT_TRUE(ended) << "the loop did not end";
    // Runs after the loop has ended, and its return value is what tests compare as the program's
    // exit status.
    return ShutDown();
}

TEST_F(MainWindowTest, ShutdownWritesExactlyWhatTheSettingsSay) {
    const struct {
        int history, data;
        bool byMenu;
        std::vector<std::string> files;
    } cases[] = {{1, 1, false, {"Vorbex Calculator.ini", "data.clc", "hist.clh"}},
                 {1, 1, true, {"Vorbex Calculator.ini", "data.clc", "hist.clh"}},
                 {0, 0, false, {"Vorbex Calculator.ini"}},
                 {0, 0, true, {"Vorbex Calculator.ini"}},
                 {1, 0, true, {"Vorbex Calculator.ini", "hist.clh"}},
                 {0, 1, false, {"Vorbex Calculator.ini", "data.clc"}}};
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.history << c.data << (c.byMenu ? " Exit" : " close box"));
        // The round before left its files behind, and the comparison below is with the whole
        // folder. They go before StartUp, so each round begins like a first start.
        for (const std::string& name : FolderEntries()) std::filesystem::remove(name);
        // In the first round the fixture's run is still there; each later round starts its own.
        if (!Form1) StartUp();
        // Gives both files something to save. Data and history that did not change are not written
        // at exit.
        Calculate("q=7");
        S().autoSaveHistory = c.history;
        S().autoSaveData = c.data;
        // close() returns a bool and trigger() nothing, so the cast gives both arms of the
        // conditional the same type.
        RunUntilClosed([byMenu = c.byMenu] { byMenu ? Form1->Menu().Exit1->trigger() : (void)Form1->close(); });
        EXPECT_EQ(Form1, nullptr);
        // Compares the complete list, so a temporary or lock file left behind would fail too. The
        // expected names stand in byte order, with the capital V first.
        EXPECT_EQ(FolderEntries(), c.files);
    }
}

TEST_F(MainWindowTest, TheNextStartFindsDataAndHistoryBack) {
    Calculate("q=7");
    // Uses q and gives a second line, so the order of both lists can be checked after the restart.
    // The exit itself has to write the files, since no save command is used.
    Calculate("q*2");
    RunUntilClosed([] { Form1->close(); });
    StartUp();
    EXPECT_EQ(Status(), "OK");
    EXPECT_EQ(GridValues(varform)["q"], "7");
    EXPECT_EQ(Lines(), (QStringList{"q = 7", "q*2 = 14"}));
    EXPECT_EQ(Commands(), (QStringList{"q*2", "q=7"}));
    EXPECT_EQ(W().ListBox1->CurrentRow(), 1);
}

// After a first start a missing or damaged file is said again; the settings
// file alone shows that an earlier session ran here.
TEST_F(MainWindowTest, AMissingFileIsToldAtEveryStartButTheFirst) {
    ASSERT_EQ(Form1->SaveSettingsFile(), 0);
    // Kept in memory, because StopQuietly deletes the settings file. The first case writes these
    // bytes back to stand for an earlier session.
    const std::string settings = ReadRaw(kSettingsFile);
    const struct Case {
        const char* name;
        std::string file;
        std::string bytes;
        QString status;
    } cases[] = {
        {"the settings file alone", kSettingsFile, settings, "Loading history error!"},
        {"the data file alone", "data.clc", "", "Loading history error!"},
        {"a damaged history file alone", kHistoryFile, "no history", "Loading history error!"},
        {"a history file alone", kHistoryFile, "/L\r\n//\r\n/C\r\n//", "OK"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Must come before the file is written: it removes the settings file, which is the very
        // file of the first case. After the first round the program is already stopped, so it does
        // nothing.
        StopQuietly();
        WriteRaw(c.file, c.bytes);
        StartUp();
        EXPECT_EQ(Status(), c.status);
        StopQuietly();
        // Each case is meant to find one file alone in the folder, so nothing may carry over.
        // After the last round the folder is empty, and the start below reports nothing again.
        std::filesystem::remove(c.file);
    }
    StartUp();
    EXPECT_EQ(Status(), "");
}

TEST_F(MainWindowTest, TheHistoryLoadHasTheLastWordAtStartUp) {
    StopQuietly();
    WriteRaw("data.clc", "no data here");
    StartUp();
    EXPECT_EQ(Status(), "Loading history error!");
    StopQuietly();
    WriteRaw(kHistoryFile, "/L\r\n//\r\n/C\r\n//");
    // The damaged data.clc is still there, since StopQuietly deletes only the settings file. The
    // good history load now ends the start with "OK" all the same.
    StartUp();
    EXPECT_EQ(Status(), "OK");
}

// What a file held that the program could not load whole survives the exit, and
// the user is told which file was left alone and why.
TEST_F(MainWindowTest, AFileThatDidNotLoadWholeIsLeftAloneAtExitAndTheUserIsTold) {
    // 120 records, v0 to v119, more than the tables can take.
    std::string tooMany = "//V\r\n";
    for (int i = 0; i < 120; ++i) tooMany += ">v" + std::to_string(i) + "=1; \"\"0\r\n";
    tooMany += "//\r\n//F\r\n//";
    // A good file with two variables and a function. The last case adds as many spaces as the size
    // limit allows in total, so the file is too large by the length of the good part.
    const std::string whole = "//V\r\n>a=1; \"\"0\r\n>b=2; \"\"0\r\n//\r\n//F\r\n>f(x)=x; \"\"0\r\n//";
    const struct {
        const char* name;
        std::string bytes;
        const char* why;
    } cases[] = {
        {"damaged record", "//V\r\n>a=1; \"\"0\r\n>b=oops; \"\"0\r\n//\r\n//F\r\n>f(x)=x; \"\"0\r\n//",
         "damaged record"},
        {"not a data file", "shopping list: milk, eggs", "not a data file"},
        {"too many records", tooMany, "more records than the tables hold"},
        {"larger than any data file", whole + std::string(kDataFileCap, ' '), "file too large"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        StopQuietly();
        WriteRaw("data.clc", c.bytes);
        // Drops the message of the round before, because the comparison below is with the whole
        // list.
        seam.messages.clear();
        StartUp();
        // Without a change there would be nothing to save and so nothing to refuse. The name v0 is
        // already in the overfull case's table, so the assignment needs no free place.
        Calculate("v0=5");  // a change, also to a full table
        // 1 is the exit status when a file could not be saved.
        EXPECT_EQ(ShutDown(), 1);
        EXPECT_EQ(ReadRaw("data.clc"), c.bytes);
        EXPECT_EQ(seam.messages,
                  std::vector<QString>{QString("'data.clc' was not saved: it did not load whole (%1)").arg(c.why)});
    }
}

TEST_F(MainWindowTest, OpeningATextThatIsNoDataFileNeverReplacesIt) {
    WriteRaw("notes.txt", "meeting at ten");
    seam.answers = {QString("notes.txt")};
    M().Open1->trigger();
    // The load failed, yet the exit message below names notes.txt: the chosen file has become the
    // current one, and only the refusal at exit keeps its text.
    EXPECT_EQ(Status(), "loading data error!");
    // A change to the data, so that the exit has a reason to save.
    Calculate("z=1");
    RunUntilClosed([] { Form1->close(); });
    EXPECT_EQ(ReadRaw("notes.txt"), "meeting at ten");
    EXPECT_EQ(seam.messages,
              std::vector<QString>{"'notes.txt' was not saved: it did not load whole (not a data file)"});
}

TEST_F(MainWindowTest, AnExplicitSaveStillWritesAndTheExitSaveThenFollows) {
    StopQuietly();
    // The record a is good and b is damaged, so the file loads in part. At exit alone it would be
    // left as it is.
    WriteRaw("data.clc", "//V\r\n>a=1; \"\"0\r\n>b=oops; \"\"0\r\n//\r\n//F\r\n//");
    StartUp();
    Calculate("z=1");
    // The user's own command overrides that protection. From then on the file counts as written by
    // this run, and the exit save may follow.
    M().Save1->trigger();
    EXPECT_EQ(Status(), "OK");
    // One more change after the save, so the exit has something to write. It must do so with
    // status 0 and without a message.
    Calculate("y=2");
    EXPECT_EQ(ShutDown(), 0);
    EXPECT_EQ(seam.messages, std::vector<QString>{});
    const std::string saved = ReadRaw("data.clc");
    // The record that did load, the one saved by the command and the one saved at exit must all be
    // there.
    for (const char* record : {">a=1;", ">z=1;", ">y=2;"}) EXPECT_NE(saved.find(record), std::string::npos) << record;
}

TEST_F(MainWindowTest, AFailedSaveAtExitIsShownAndFailsTheExitStatus) {
    Calculate("q=1");
    // Points the save at a folder that does not exist, so the write must fail with the system's
    // own reason.
    CurrentDataFile = "no-such-folder/data.clc";
    EXPECT_EQ(ShutDown(), 1);
    EXPECT_EQ(seam.messages,
              std::vector<QString>{"'no-such-folder/data.clc' was not saved: No such file or directory"});
    EXPECT_TRUE(std::filesystem::exists(kHistoryFile));  // the other files are still saved
}

TEST_F(MainWindowTest, AHistoryFileThatDidNotLoadIsLeftAlone) {
    StopQuietly();
    // The content itself is well formed; only the added spaces take the file over its size limit.
    const std::string big = "/L\r\nold = 1\r\n//\r\n/C\r\nold\r\n//" + std::string(kHistoryFileCap, ' ');
    WriteRaw(kHistoryFile, big);
    StartUp();
    EXPECT_EQ(Status(), "Loading history error!");
    // Changes the history, so that the exit wants to save it and has to hold back.
    Calculate("1+1");
    EXPECT_EQ(ShutDown(), 1);
    EXPECT_EQ(ReadRaw(kHistoryFile), big);
    EXPECT_EQ(seam.messages, std::vector<QString>{"'hist.clh' was not saved: it did not load whole (file too large)"});
}

// A log-out sends SIGTERM: the program ends as File > Exit does, saves and all,
// with no box for anybody to answer.
TEST_F(MainWindowTest, SigtermEndsTheProgramAsFileExitDoes) {
    EndOnSessionSignals();
    Calculate("q=42");
    CurrentDataFile = "no-such-folder/data.clc";  // so that a box would be asked for
    // The signal is raised from inside the running loop, which it has to end, with the same
    // shutdown steps after it as for File > Exit.
    RunUntilClosed([] { std::raise(SIGTERM); });
    EXPECT_EQ(Form1, nullptr);
    // What lets the shutdown know that nobody is there to answer a box.
    EXPECT_TRUE(EndedBySession());
    EXPECT_EQ(seam.messages, std::vector<QString>{});
    EXPECT_TRUE(std::filesystem::exists(kHistoryFile));
    EXPECT_TRUE(std::filesystem::exists(kSettingsFile));
}

// ---- Another program in the same folder ----

// The console program built beside the desktop program.
std::string ConsoleProgram() {
    // The build passes the path of the desktop program in as a macro; the console program is
    // looked up in the same folder.
    return (std::filesystem::path(VORBEX_CALCULATOR).parent_path() / "vorbex-console").string();
}

// Another program saves data.clc (the console, with `assignment`) and hist.clh (the shell).
void AnotherProgramSaves(const std::string& assignment) {
    // The text becomes part of a printf format inside single quotes, so it must be a plain
    // assignment without quotes, percent signs or backslashes. The console reads it from its
    // standard input.
    const auto console = testing::RunShell("printf '" + assignment + "\\n' | " + testing::ShellQuote(ConsoleProgram()) +
                                           " -d data.clc -s");
    ASSERT_EQ(console.exit, 0) << console.out;
    // The doubled backslashes leave the escapes to printf, which writes exactly the bytes of
    // kTheirHistory. A failed ASSERT here ends only this helper.
    ASSERT_EQ(testing::RunShell("printf '/L\\r\\nother = 1\\r\\n//\\r\\n/C\\r\\nother\\r\\n//' > hist.clh").exit, 0);
}

// Also false when the file cannot be read, so a test that expects false should show by another
// check that the file is there.
bool Holds(const std::string& file, const std::string& text) {
    std::string bytes;
    return ReadWholeFile(file, bytes, kDataFileCap) == 0 && bytes.find(text) != std::string::npos;
}

// Must stay the same, byte for byte, as what AnotherProgramSaves writes to hist.clh; tests compare
// the file with it to see whether it was left alone.
const char kTheirHistory[] = "/L\r\nother = 1\r\n//\r\n/C\r\nother\r\n//";

TEST_F(MainWindowTest, AnIdleRunLeavesWhatAnotherProgramSavedAlone) {
    AnotherProgramSaves("aa=1");
    const std::string data = ReadRaw("data.clc");
    Calculate("2+2");  // changes the history
    // The history changes and is then emptied again, which is how this run began. Nothing is left
    // to save, so both files stay as the other program wrote them, without a question.
    M().Clearhistory1->trigger();
    EXPECT_EQ(RunUntilClosed([] { Form1->close(); }), 0);
    EXPECT_EQ(seam.questions, std::vector<QString>{});
    EXPECT_EQ(seam.messages, std::vector<QString>{});
    EXPECT_EQ(ReadRaw("data.clc"), data);
    EXPECT_EQ(ReadRaw(kHistoryFile), kTheirHistory);
}

// The console saves while the desktop runs: the desktop's exit replaces the
// file only when the user says so, and after a log-out keeps it and says so.
TEST_F(MainWindowTest, AFileAnotherProgramSavedMeanwhileIsReplacedOnlyWhenTheUserSaysSo) {
    const struct {
        const char* name;
        std::optional<bool> replace;  // none: ended by the session
        int exit;
    } cases[] = {{"kept", false, 0}, {"replaced", true, 0}, {"logged out", std::nullopt, 1}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The old run ends before the files are removed, since its shutdown still writes the
        // settings file.
        StopQuietly();
        for (const std::string& name : FolderEntries()) std::filesystem::remove(name);
        seam.questions.clear();
        seam.messages.clear();
        StartUp();
        // This run's own change, without which the exit would have nothing to save and would not
        // ask.
        Calculate("aa=1");
        AnotherProgramSaves("cc=3");
        // One answer serves both files of the round. A session end has no answer and counts as
        // keeping.
        seam.question = [&c](const QString&) { return c.replace.value_or(false); };
        ::testing::internal::CaptureStderr();
        int exit;
        // With an answer to give, the window is closed by hand; without one the run is ended by a
        // signal, which must not ask.
        if (c.replace) {
            exit = RunUntilClosed([] { Form1->close(); });
        } else {
            EndOnSessionSignals();
            exit = RunUntilClosed([] { std::raise(SIGTERM); });
        }
        // Taken right after the shutdown, because the messages of a session end are written to
        // standard error.
        const std::string err = ::testing::internal::GetCapturedStderr();
        EXPECT_EQ(exit, c.exit);
        EXPECT_EQ(seam.messages, std::vector<QString>{});
        const bool replaced = c.replace.value_or(false);
        // The two records exclude each other: the file holds either this run's aa or the other
        // program's cc, and is not a mixture.
        EXPECT_EQ(Holds("data.clc", ">aa=1;"), replaced);
        EXPECT_EQ(Holds("data.clc", ">cc=3;"), !replaced);
        EXPECT_EQ(ReadRaw(kHistoryFile) == kTheirHistory, !replaced);
        if (c.replace) {
            // One question for each file, the history first and the data after it.
            ASSERT_EQ(seam.questions.size(), 2u);
            EXPECT_TRUE(seam.questions[0].contains("'hist.clh'")) << seam.questions[0].toStdString();
            EXPECT_TRUE(seam.questions[1].contains("'data.clc'")) << seam.questions[1].toStdString();
            EXPECT_EQ(seam.buttons, (std::pair<QString, QString>{"&Replace", "&Keep"}));
        } else {
            EXPECT_EQ(seam.questions, std::vector<QString>{});
            // With no box to show, the reason goes to standard error for both files, and the exit
            // status is 1 because neither was saved.
            const std::string why = "was not saved: another program changed it since it was loaded or saved here\n";
            EXPECT_NE(err.find("'hist.clh' " + why), std::string::npos) << err;
            EXPECT_NE(err.find("'data.clc' " + why), std::string::npos) << err;
        }
    }
}

TEST_F(MainWindowTest, FileSaveAsksTooAndTheExitSaveThenComparesWithWhatItWrote) {
    Calculate("aa=1");
    AnotherProgramSaves("cc=3");
    M().Save1->trigger();  // answered "Keep"
    EXPECT_EQ(Status(), "'data.clc' was not saved: another program changed it since it was loaded or saved here");
    EXPECT_TRUE(Holds("data.clc", ">cc=3;"));
    M().Savehistory1->trigger();
    EXPECT_EQ(Status(), "'hist.clh' was not saved: another program changed it since it was loaded or saved here");
    EXPECT_EQ(ReadRaw(kHistoryFile), kTheirHistory);
    // One question for the data file and one for the history.
    EXPECT_EQ(seam.questions.size(), 2u);

    // From here on each question is answered with Replace.
    seam.question = [](const QString&) { return true; };
    M().Save1->trigger();
    EXPECT_EQ(Status(), "OK");
    EXPECT_TRUE(Holds("data.clc", ">aa=1;"));
    EXPECT_FALSE(Holds("data.clc", ">cc=3;"));
    EXPECT_EQ(seam.questions.size(), 3u);
    // The save just before made this run's own bytes the ones to compare with, so the third
    // question stays the last.
    M().Save1->trigger();  // nobody wrote it since
    EXPECT_EQ(seam.questions.size(), 3u);

    Calculate("bb=2");
    // hist.clh still holds the other program's text, so saving it at exit would ask a fourth
    // question and disturb the count.
    S().autoSaveHistory = 0;
    EXPECT_EQ(ShutDown(), 0);
    EXPECT_EQ(seam.questions.size(), 3u);
    EXPECT_TRUE(Holds("data.clc", ">bb=2;"));
}

// A real second desktop program in the folder: this one says so at start, and
// once that program is gone, its claim on the folder is gone too.
TEST_F(MainWindowTest, ARunStartedBesideAnotherOneIsToldSo) {
    EXPECT_EQ(seam.messages, std::vector<QString>{});  // the fixture's run was alone
    // Gives up this run's claim on the folder, so the other program can start as the only one.
    StopQuietly();
    testing::Child other;
    other.pid = ::fork();
    ASSERT_GE(other.pid, 0);
    // The child only redirects its standard error and replaces itself with the real program. If
    // that fails it leaves with _exit, so nothing of the test runs twice.
    if (other.pid == 0) {
        const int quiet = ::open("/dev/null", O_WRONLY);
        ::dup2(quiet, STDERR_FILENO);
        ::execl(VORBEX_CALCULATOR, VORBEX_CALCULATOR, static_cast<char*>(nullptr));
        ::_exit(127);
    }
    // Until it holds its claim (a guard against a hang, not a measurement).
    FolderClaim probe;
    ASSERT_TRUE(QTest::qWaitFor([&probe] { return probe.Take(); }, 20000)) << "the other program never started";
    // Lets go of the folder again, so that only the other program can cause the message checked
    // below.
    probe.Release();

    StartUp();
    WaitForSideWindows();
    // Exactly one message, and it arrives during this start.
    ASSERT_EQ(seam.messages.size(), 1u);
    EXPECT_TRUE(seam.messages[0].startsWith("Another Vorbex Calculator is already working in this folder"))
        << seam.messages[0].toStdString();
    StopQuietly();

    // A signal before its handler is set would end it the default way.
    ASSERT_TRUE(QTest::qWaitFor([&other] { return testing::Catches(other.pid, SIGTERM); }, 20000));
    ::kill(other.pid, SIGTERM);
    // Waits for the other program to end and checks that the signal gave it an orderly exit.
    EXPECT_EQ(testing::ExitStatusOf(other), 0);
    StartUp();
    WaitForSideWindows();
    // The count is still the one from before: this last start found the folder free and added
    // nothing.
    EXPECT_EQ(seam.messages.size(), 1u);
}

TEST_F(MainWindowTest, AResultCanBeCopiedAloneOrAsItsLine) {
    Calculate("r=2/3");
    Calculate("2*(3+4)");
    // The older line is chosen, so the copy must follow the selected row and not the newest
    // result.
    W().ListBox1->SetCurrentRow(0);
    const QList<QAction*> items = W().ListBox1->actions();
    ASSERT_EQ(items.size(), 2);
    EXPECT_EQ(items[0]->text(), "Copy Result");
    EXPECT_EQ(items[1]->text(), "Copy Line");
    EXPECT_EQ(W().ListBox1->contextMenuPolicy(), Qt::ActionsContextMenu);
    items[0]->trigger();
    // Only what follows the "=", with all its digits; the second action copies the whole line.
    EXPECT_EQ(QGuiApplication::clipboard()->text(), "0.6666666666666667");
    items[1]->trigger();
    EXPECT_EQ(QGuiApplication::clipboard()->text(), "r = 0.6666666666666667");
    // Ctrl+C in the list copies the value of the selected line.
    Form1->activateWindow();
    // Qt delivers keyboard shortcuts only in the active window.
    ASSERT_TRUE(QTest::qWaitForWindowActive(Form1));
    W().ListBox1->setFocus();
    W().ListBox1->SetCurrentRow(1);
    QTest::keyClick(W().ListBox1, Qt::Key_C, Qt::ControlModifier);
    EXPECT_EQ(QGuiApplication::clipboard()->text(), "14");
    // Shift+F10 opens the list's popup menu from the keyboard.
    QGuiApplication::clipboard()->clear();
    QStringList opened;
    // Queued before the key is sent, because the menu may keep control until it closes. The timer
    // then fires while the menu is open, notes its items and takes the first one. With no menu
    // open it returns, and the empty list fails the check.
    QTimer::singleShot(0, [&opened] {
        auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
        if (!menu) return;
        for (const QAction* item : menu->actions()) opened << item->text();
        QTest::keyClick(menu, Qt::Key_Down);
        QTest::keyClick(menu, Qt::Key_Return);
    });
    QTest::keyClick(W().ListBox1, Qt::Key_F10, Qt::ShiftModifier);
    EXPECT_EQ(opened, (QStringList{"Copy Result", "Copy Line"}));
    // The clipboard was emptied before, so the 14 must come from the menu.
    EXPECT_EQ(QGuiApplication::clipboard()->text(), "14");

    // The grids copy the value of their current row.
    varform->RefreshGrid();
    // The copy command is the last item in the popup menu of each of these windows.
    QAction* copyValue = varform->PopupMenu()->actions().back();
    EXPECT_EQ(copyValue->text(), "Copy Value");
    copyValue->trigger();
    // r is the only variable of the user, so the current row can only be its row.
    EXPECT_EQ(QGuiApplication::clipboard()->text(), "0.6666666666666667");
    sysvarform->Grid()->SelectRow(3);  // X
    sysvarform->PopupMenu()->actions().back()->trigger();
    EXPECT_EQ(QGuiApplication::clipboard()->text(), "14");
}

// The click that activates the window lands on a results line: Enter then takes
// that line, as it does when the window was active already.
TEST_F(MainWindowTest, AClickThatActivatesTheWindowOnAResultsLineGivesTheListTheFocus) {
    Calculate("2*3");
    QWidget* viewport = W().ListBox1->viewport();
    const QPoint line = W().ListBox1->RowRect(0).center();
    QCursor::setPos(viewport->mapToGlobal(line));
    // Press, activation and release are sent one by one to fix the order of events: the activation
    // arrives while the button is still down on the line.
    QTest::mousePress(viewport, Qt::LeftButton, {}, line);
    QEvent activate(QEvent::WindowActivate);
    QApplication::sendEvent(Form1, &activate);
    QTest::mouseRelease(viewport, Qt::LeftButton, {}, line);
    // Activation usually puts the focus in the command line. A press on a results line has to win
    // over that.
    EXPECT_EQ(Form1->focusWidget(), W().ListBox1);

    // Any other activation still goes to the command line.
    QApplication::sendEvent(Form1, &activate);
    EXPECT_TRUE(FocusInCommandLine());

    // The window manager activates only after the click: the line gets the focus all the same.
    varform->activateWindow();
    ASSERT_TRUE(QTest::qWaitFor([] { return QApplication::activeWindow() == varform; }));
    // Takes the pointer off the line, so in this half only the click itself can tell the window
    // where the focus belongs.
    QCursor::setPos(0, 0);
    QTest::mouseClick(viewport, Qt::LeftButton, {}, line);
    Form1->activateWindow();
    ASSERT_TRUE(QTest::qWaitFor([] { return QApplication::activeWindow() == Form1; }));
    EXPECT_EQ(Form1->focusWidget(), W().ListBox1);
    QTest::keyClick(W().ListBox1, Qt::Key_Return);
    // The focus is real and not only reported: Enter takes the line, and the default mode puts its
    // value, 6, into the command line.
    EXPECT_EQ(CommandText(), "6");

    // That click counts once: the next activation goes to the command line again.
    varform->activateWindow();
    ASSERT_TRUE(QTest::qWaitFor([] { return QApplication::activeWindow() == varform; }));
    Form1->activateWindow();
    ASSERT_TRUE(QTest::qWaitFor([] { return QApplication::activeWindow() == Form1; }));
    EXPECT_TRUE(FocusInCommandLine());
}

// Every text can be read whole: a cut results line or grid cell has its whole
// text as its tooltip, and one that fits has none.
TEST_F(MainWindowTest, CutTextsShowWholeInTheirTooltips) {
    const QString longLine = "1+1+1+1+1+1+1+1+1+1+1+1+1+1+1+1+1+1+1+1+1+1+1+1+1+1+1+1+1+1+1+1+1+1+1+1+1+1+1+1 = 40";
    Calculate("2");
    // Cuts off the five characters " = 40", so the expression is typed and the full line comes
    // back as the result.
    Calculate(longLine.left(longLine.size() - 5));
    platform::LinesList* list = W().ListBox1;
    const QPoint cut = list->RowRect(1).center();
    EXPECT_EQ(platform::CutText(*list, cut), longLine);
    // An empty text means that the line fits and gets no tooltip.
    EXPECT_EQ(platform::CutText(*list, list->RowRect(0).center()), "");
    // The tooltip event shows it.
    QHelpEvent help(QEvent::ToolTip, cut, list->viewport()->mapToGlobal(cut));
    QApplication::sendEvent(list->viewport(), &help);
    EXPECT_EQ(QToolTip::text(), longLine);
    // Takes the tooltip away, so it does not stay into the checks or tests that follow.
    QToolTip::hideText();

    Calculate("big=123456789.123456789");
    varform->RefreshGrid();
    platform::StringGrid* grid = varform->Grid();
    // Rounded to 16 digits: nine before the point and seven after it.
    ASSERT_EQ(grid->Cell(1, 1), "123456789.1234568");
    // The grid's Cell counts the heading as row 0 and takes the column first; the model counts
    // data rows from 0 and takes the row first. Cell(1, 1) and index(0, 1) are therefore the same
    // cell.
    EXPECT_EQ(platform::CutText(*grid, grid->visualRect(grid->model()->index(0, 1)).center()), "123456789.1234568");
    EXPECT_EQ(platform::CutText(*grid, grid->visualRect(grid->model()->index(0, 0)).center()), "");
    EXPECT_EQ(grid->textElideMode(), Qt::ElideNone);
}

// Screen readers find every control by name, through Qt's accessibility interface.
TEST_F(MainWindowTest, EveryControlHasAnAccessibleName) {
    using testing::AccessibleName;
    EXPECT_EQ(AccessibleName(W().ListBox1), "Results");
    EXPECT_EQ(AccessibleName(W().CBox1), "Command line");
    EXPECT_EQ(AccessibleName(W().metr), "Metric");
    EXPECT_EQ(AccessibleName(W().Button2), "Calculate");
    EXPECT_EQ(AccessibleName(varform->Grid()), "Variables");
    EXPECT_EQ(AccessibleName(funcform->Grid()), "Functions");
    EXPECT_EQ(AccessibleName(sysvarform->Grid()), "System Variables");
    // And every other control the keyboard reaches, in every window and dialog.
    OptionForm options(S());
    // The dialogs are built here directly and never run, since their controls and names exist
    // without being shown.
    VariableDialog variable;
    FunctionDialog function;
    AboutBox about;
    for (QWidget* window : std::initializer_list<QWidget*>{Form1, varform, funcform, sysvarform, &options, &variable,
                                                           &function, &about}) {
        SCOPED_TRACE(window->windowTitle().toStdString());
        // An empty list passes; a failure prints the controls that lack a name, under the window's
        // title.
        EXPECT_EQ(testing::UnnamedControls(window), QStringList{});
    }
}

TEST_F(MainWindowTest, BoldLeavesTheMenusRegular) {
    S().boldFont = 1;
    // Qt hands a window's font down to its child widgets, the menu bar included, so the bar has to
    // be kept regular on purpose.
    Form1->ApplyFontStyle();
    EXPECT_TRUE(Form1->font().bold());
    EXPECT_TRUE(W().ListBox1->font().bold());
    EXPECT_FALSE(Form1->menuBar()->font().bold());
}

TEST_F(MainWindowTest, UsualShortcutsAndHelpContents) {
    EXPECT_EQ(M().Open1->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_O));
    EXPECT_EQ(M().Save1->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_S));
    EXPECT_EQ(M().Exit1->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_Q));
    Form1->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(Form1));
    Calculate("q=3");
    // Pressed while the edit field has the focus: the key must reach the menu's shortcut and not
    // be taken by the field. The record in data.clc proves that the save ran.
    QTest::keyClick(Edit(), Qt::Key_S, Qt::ControlModifier);
    EXPECT_NE(ReadRaw("data.clc").find(">q=3;"), std::string::npos);
    QTest::keyClick(Edit(), Qt::Key_O, Qt::ControlModifier);
    ASSERT_EQ(seam.requests.size(), 1u);
    EXPECT_EQ(seam.requests[0].kind, platform::FileDialogRequest::Kind::Open);

    // Qt shows what follows the tab in the shortcut column of the menu without making it a
    // shortcut.
    EXPECT_EQ(M().Contents1->text(), "&Contents\tF1");
    M().Contents1->trigger();
    const platform::HelpWindow* help = platform::OpenHelpWindow();
    ASSERT_NE(help, nullptr);
    EXPECT_EQ(help->Anchor(), "context-10");
}

// F1 opens the program's own help window at the topic of the window or field it
// was pressed in.
TEST_F(MainWindowTest, F1OpensTheHelpAtTheTopicOfWhereItWasPressed) {
    // The grids and the list have the topic of their window. System Variables is last and the only
    // one with another topic, which the check after the loop relies on.
    const struct {
        const char* where;
        QWidget* widget;
        QString anchor;
    } cases[] = {
        {"command line", Edit(), "context-10"},
        {"results list", W().ListBox1, "context-10"},
        {"Variables window", varform->Grid(), "context-10"},
        {"Functions window", funcform->Grid(), "context-10"},
        {"System Variables window", sysvarform->Grid(), "context-80"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.where);
        QTest::keyClick(c.widget, Qt::Key_F1);
        const platform::HelpWindow* help = platform::OpenHelpWindow();
        ASSERT_NE(help, nullptr);
        EXPECT_TRUE(help->isVisible());
        EXPECT_EQ(help->Anchor(), c.anchor);
        // Both the file and the place within it are checked on the page the browser shows, not
        // only the anchor the window reports.
        EXPECT_EQ(help->Browser()->source().fileName(), QString::fromLatin1(kHelpFile));
        EXPECT_EQ(help->Browser()->source().fragment(), c.anchor);
    }
    // One help window, reused.
    EXPECT_EQ(Form1->findChildren<platform::HelpWindow*>().size(), 1);
    // F1 in the help itself leaves it where it is.
    QTest::keyClick(platform::OpenHelpWindow()->Browser(), Qt::Key_F1);
    EXPECT_EQ(platform::OpenHelpWindow()->Anchor(), "context-80");
    // Escape closes it.
    QPointer<platform::HelpWindow> help = platform::OpenHelpWindow();
    QTest::keyClick(help->Browser(), Qt::Key_Escape);
    EXPECT_TRUE(QTest::qWaitFor([&help] { return !help; }));
}

TEST_F(MainWindowTest, F1OnAHighlightedMenuItemOpensItsTopicOrElseItsMenus) {
    const struct {
        QMenu* menu;
        QAction* item;
        QString anchor;
    } cases[] = {
        {M().File1, M().Open1, "context-30"},  // the item's own
        {M().File1, M().Openhistory1, "context-30"},
        {M().File1, M().Merge1, "context-10"},  // none of its own: the File menu's
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.item->text().toStdString());
        // popup() returns at once, unlike exec(), so the test can go on to highlight an item and
        // send the key.
        c.menu->popup(Form1->mapToGlobal(QPoint(10, 10)));
        c.menu->setActiveAction(c.item);
        QTest::keyClick(c.menu, Qt::Key_F1);
        // The menu is closed before the next round opens it at another item.
        c.menu->hide();
        ASSERT_NE(platform::OpenHelpWindow(), nullptr);
        EXPECT_EQ(platform::OpenHelpWindow()->Anchor(), c.anchor);
    }
}

// While a dialog runs, the help window belongs to it, so it can be read meanwhile.
TEST_F(MainWindowTest, F1InTheDialogsOpensTheirTopicsInAWindowTheDialogOwns) {
    const struct {
        const char* dialog;
        QAction* add;
        QString anchor;
    } cases[] = {
        {"variable dialog", varform->Items().add, "context-50"},
        {"function dialog", funcform->Items().add, "context-60"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.dialog);
        QString anchor;
        bool ownedByDialog = false;
        // Runs while the dialog is open, which is the only time its ownership of the help window
        // can be seen. The results are stored in the locals above and checked after the command
        // returns.
        seam.modal = [&](QDialog& dialog) {
            QTest::keyClick(dialog.findChild<QLineEdit*>(), Qt::Key_F1);
            if (const platform::HelpWindow* help = platform::OpenHelpWindow()) {
                anchor = help->Anchor();
                ownedByDialog = help->parentWidget() == &dialog;
            }
            // Rejected, so the dialog adds no variable or function to the tables.
            return QDialog::Rejected;
        };
        c.add->trigger();
        EXPECT_EQ(anchor, c.anchor);
        EXPECT_TRUE(ownedByDialog);
        // Closing the dialog leaves the help open, back with the main window.
        const platform::HelpWindow* help = platform::OpenHelpWindow();
        ASSERT_NE(help, nullptr);
        EXPECT_TRUE(help->isVisible());
        // Qt deletes child widgets with their parent, so the help window must have moved to the
        // main window before the dialog went away.
        EXPECT_EQ(help->parentWidget(), Form1);
    }
}

TEST_F(MainWindowTest, F1WithoutAHelpFileSaysSoInTheStatusBar) {
    // Makes the test's own folder the only place to look, and no help file was put there.
    platform::SetHelpFile(QString::fromLatin1(kHelpFile), {QString::fromStdString(folder.string())});
    QTest::keyClick(Edit(), Qt::Key_F1);
    EXPECT_EQ(Status(), kHelpMissing);
    // No empty help window may be left open beside the message.
    EXPECT_EQ(platform::OpenHelpWindow(), nullptr);
}

TEST_F(MainWindowTest, EveryWindowShowsTheProgramIcon) {
    for (const QWidget* window : {static_cast<QWidget*>(Form1), static_cast<QWidget*>(varform),
                                  static_cast<QWidget*>(sysvarform), static_cast<QWidget*>(funcform)}) {
        SCOPED_TRACE(window->windowTitle().toStdString());
        const QList<QSize> sizes = window->windowIcon().availableSizes();
        // Checks a small and a larger size, so one image for all purposes would not do.
        EXPECT_TRUE(sizes.contains(QSize(16, 16)) && sizes.contains(QSize(48, 48)));
    }
}

}  // namespace
}  // namespace vorbex::testing
