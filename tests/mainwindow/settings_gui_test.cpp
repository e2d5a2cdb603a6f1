// The settings file and the layout file as the running program uses them: read at
// start-up, written at exit, the layout put back by "Original Size", and the
// Options menu, each test in a fresh folder.
#include <gtest/gtest.h>

#include <QAction>
#include <QCheckBox>
#include <QCoreApplication>
#include <QDialog>
#include <QMenuBar>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QTest>
#include <array>
#include <filesystem>
#include <functional>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "engine/engine.h"
#include "mainwindow/mainwindow.h"
#include "options/optionform.h"
#include "platform/dialogs.h"
#include "settings/settings.h"
#include "support/folder_fixture.h"
#include "support/scripted_seam.h"
#include "tables/datafile.h"
#include "tablewindows/funcform.h"
#include "tablewindows/sysvarform.h"
#include "tablewindows/varform.h"

namespace vorbex {
// Lets failures print the records.
inline void PrintTo(const Settings& s, std::ostream* out) {
    *out << "{" << s.angleUnit << " " << s.decimalPlaces << " " << s.boldFont << " " << s.commandHistoryLength << " "
         << s.resultsHistoryLength << " " << s.autoLoadHistory << " " << s.autoSaveHistory << " " << s.onEnterMode
         << " " << s.clickOnResultMode << " " << s.autoSaveData << "}";
}
}  // namespace vorbex

namespace vorbex::testing {
namespace {

// The order is fixed: Variables, System variables, Functions. Places and the tests index by it, so
// entry 0 of a list made from this is compared with the file's variables record. The globals are
// read at each call, so call it again after a restart instead of keeping the list.
std::vector<SideWindow*> SideWindows() { return {varform, sysvarform, funcform}; }

// These are the live widths of the grid. The widths in WindowLayout() are the recorded ones, and
// the two can differ until the window records its layout.
std::array<int, 3> Columns(const SideWindow* window) {
    return {window->Grid()->ColumnWidth(0), window->Grid()->ColumnWidth(1), window->Grid()->ColumnWidth(2)};
}

// The four windows' places and the side windows' recorded layouts.
struct Places {
    QRect main;
    std::vector<QRect> sides;
    // The recorded layout can lag behind the place in sides: a window moved without being
    // activated keeps its old record.
    std::vector<SideWindowLayout> layouts;
    // Compares the main window, then both vectors element by element, so one shifted window or one
    // changed column width makes two Places unequal.
    friend bool operator==(const Places&, const Places&) = default;
};

// One loop fills both vectors, so index i in sides and in layouts means the same window.
Places CurrentPlaces() {
    Places places{Form1->OuterBounds(), {}, {}};
    for (const SideWindow* window : SideWindows()) {
        places.sides.push_back(window->OuterBounds());
        places.layouts.push_back(window->WindowLayout());
    }
    return places;
}

// Gives four flags, the main window first. Tests compare them with a vector of four equal values,
// so a single window left with the wrong font fails the check.
std::vector<bool> BoldFonts() {
    std::vector<bool> bold{Form1->font().bold()};
    for (const SideWindow* window : SideWindows()) bold.push_back(window->font().bold());
    return bold;
}

// Makes the window active and then the main window again, so it records its layout.
void ActivateAndLeave(SideWindow* window) {
    // Under the offscreen platform, once a transient window is active, requests
    // to activate another go unanswered; the change is made as a window system makes it.
    QApplication::setActiveWindow(window);
    // A failed assertion returns from this helper alone; the calling test goes on with its next
    // step.
    ASSERT_EQ(QApplication::activeWindow(), window);
    QApplication::setActiveWindow(Form1);
    ASSERT_EQ(QApplication::activeWindow(), Form1);
}

// Finds the button by its text and clicks it, so the program's own handling sets the unit, not the
// test. A text that matches no button clicks nothing, and the later check of the unit has to show
// it.
void ChooseAngleUnit(const QString& item) {
    for (QRadioButton* button : Form1->Widgets().metr->findChildren<QRadioButton*>()) {
        if (button->text() == item) QTest::mouseClick(button, Qt::LeftButton);
    }
}

// Fixture for tests that start and stop the whole program, often several times in one folder.
// StartUp is left to each test, since many prepare a settings file first; TearDown stops whatever
// is still running.
class SettingsTest : public FolderTest {
protected:
    void SetUp() override {
        FolderTest::SetUp();
        platform::SetDialogSeam(&seam);
    }
    void TearDown() override {
        // The program stops while the seam is still installed and the base fixture still stands.
        // The seam is a member of this object, so its pointer must be withdrawn before the fixture
        // is destroyed.
        Stop();
        platform::SetDialogSeam(nullptr);
        FolderTest::TearDown();
    }

    // Exit with only the settings file written.
    static void Stop() {
        // TearDown calls this even after a test that has shut the program down itself; with Form1
        // null there is nothing to do.
        if (!Form1) return;
        // The zeros go into the run's own record, so the first file written after a Stop holds
        // them. A later run reads them back, and setting them again changes nothing, which the
        // test of an unchanged run depends on.
        S().autoSaveHistory = 0;
        S().autoSaveData = 0;
        ShutDown();
    }
    // A reference to the live record: assigning through it changes the running program's options
    // without the dialog. Use it only between StartUp and shutdown.
    static Settings& S() { return Form1->CurrentSettings(); }
    static QString Status() { return Form1->Widgets().StatusBar1->SimpleText(); }
    static ScreenSize Screen() {
        const QSize screen = platform::ScreenSize();
        return {screen.width(), screen.height()};
    }

    // The settings file the program writes on a first run, as a base to change.
    static SettingsFileData FirstRunFile() {
        // Runs the program once and leaves it stopped with its file on disk. The returned data has
        // both autosave options at 0, because Stop set them before the file was written.
        StartUp();
        Stop();
        SettingsFileData data;
        // Loading returns a value that tests false on success, hence EXPECT_FALSE here and
        // ASSERT_FALSE in the tests. An ASSERT cannot be used in a function that returns a value.
        EXPECT_FALSE(LoadSettingsFile(kSettingsFile, SettingsSource::kSettings, Screen(), data));
        return data;
    }

    ScriptedSeam seam;
};

TEST_F(SettingsTest, AFirstStartWritesA128ByteFileAtExit) {
    StartUp();
    EXPECT_EQ(S(), Settings{});
    EXPECT_EQ(Form1->Widgets().metr->ItemIndex(), 0);
    // Taken while the windows exist, to be compared with the file after shutdown.
    const Places atStart = CurrentPlaces();
    // Not Stop(), which would set the two autosave options to 0 and so make the written record
    // differ from the defaults expected below.
    ShutDown();

    EXPECT_EQ(std::filesystem::file_size(kSettingsFile), 128u);
    SettingsFileData written;
    ASSERT_FALSE(LoadSettingsFile(kSettingsFile, SettingsSource::kSettings, Screen(), written));
    EXPECT_EQ(written.settings, Settings{});
    const QRect main = atStart.main;
    EXPECT_EQ(written.mainWindow, (WindowBounds{main.x(), main.y(), main.width(), main.height()}));
    EXPECT_EQ(written.variables, atStart.layouts[0]);
    // These two windows are saved where they stand at exit, not from their recorded layout, so
    // only the column widths are compared with the record.
    EXPECT_EQ(written.systemVariables.columnWidths, atStart.layouts[1].columnWidths);
    EXPECT_EQ(written.functions.columnWidths, atStart.layouts[2].columnWidths);
}

// So that a run which changed nothing never undoes what another instance saved.
TEST_F(SettingsTest, ARunThatChangesNothingLeavesTheSettingsFileAsItFoundIt) {
    StartUp();
    // qWaitFor runs the event loop until the side windows are up, so the run is stopped in a
    // settled state and not halfway through its start.
    ASSERT_TRUE(QTest::qWaitFor([] { return varform->isVisible() && funcform->isVisible(); }));
    Stop();  // a first run: no file yet, so one is written
    StartUp();
    ASSERT_TRUE(QTest::qWaitFor([] { return varform->isVisible() && funcform->isVisible(); }));
    // Another instance saves its own options in the meantime.
    SettingsFileData theirs;
    ASSERT_FALSE(LoadSettingsFile(kSettingsFile, SettingsSource::kSettings, Screen(), theirs));
    // The running instance has read 16, the default. If it wrote its file at exit, the 7 would be
    // lost and the byte comparison below would fail.
    theirs.settings.decimalPlaces = 7;
    ASSERT_FALSE(SaveSettingsFile(kSettingsFile, theirs));
    const std::string theirBytes = EncodeSettingsFile(theirs);
    Stop();
    EXPECT_EQ(ReadRaw(kSettingsFile), theirBytes);

    // A run that changes an option writes the file.
    StartUp();
    // The new run picks up the other instance's 7; changing it to 9 is the difference that makes
    // this run write the file.
    EXPECT_EQ(S().decimalPlaces, 7);
    S().decimalPlaces = 9;
    Stop();
    SettingsFileData written;
    ASSERT_FALSE(LoadSettingsFile(kSettingsFile, SettingsSource::kSettings, Screen(), written));
    EXPECT_EQ(written.settings.decimalPlaces, 9);
}

TEST_F(SettingsTest, EverythingSurvivesARestartInTheSameFolder) {
    StartUp();
    const Settings changed{.angleUnit = 2,
                           .decimalPlaces = 9,
                           .boldFont = 1,
                           .commandHistoryLength = 120,
                           .resultsHistoryLength = 30,
                           .autoLoadHistory = 0,
                           .autoSaveHistory = 0,
                           .onEnterMode = 2,
                           .clickOnResultMode = 3,
                           .autoSaveData = 0};
    ChooseAngleUnit("Grad");
    Settings& s = S();
    // The unit set by the click is kept across the assignment of the whole record. If the click
    // had not made it 2, the comparison with changed after the restart would fail.
    const int angleUnit = s.angleUnit;
    s = changed;
    s.angleUnit = angleUnit;
    Form1->SetOuterBounds(70, 60, 520, 350);
    // Places and column widths are given in the order of SideWindows(): entry 0 is for Variables,
    // 1 for System variables, 2 for Functions.
    const std::array<QRect, 3> places = {QRect(300, 40, 230, 170), QRect(320, 260, 240, 180), QRect(20, 300, 330, 160)};
    const std::array<std::array<int, 3>, 3> columns = {{{70, 40, 90}, {36, 80, 100}, {50, 140, 120}}};
    for (int i = 0; i < 3; ++i) {
        SideWindow* window = SideWindows()[static_cast<std::size_t>(i)];
        window->SetOuterBounds(places[static_cast<std::size_t>(i)]);
        for (int column = 0; column < 3; ++column) {
            window->Grid()->SetColumnWidth(column,
                                           columns[static_cast<std::size_t>(i)][static_cast<std::size_t>(column)]);
        }
        // Records the place and widths just set. For the Variables window this record is what the
        // file will get.
        ActivateAndLeave(window);
    }
    // Moved without being activated: the Variables window keeps its recorded
    // place, the other two are taken where they are.
    varform->SetOuterBounds(400, 100, 230, 170);
    sysvarform->SetOuterBounds(330, 270, 240, 180);
    // A plain ShutDown is enough here, because changed already has both autosave options at 0.
    ShutDown();

    StartUp();
    EXPECT_EQ(S(), changed);
    // The unit in effect for calculations and the radio group are checked besides the stored
    // option, since a restored record alone does not show that the program applied it.
    EXPECT_EQ(CurrentAngleUnit(), 2);
    EXPECT_EQ(Form1->Widgets().metr->ItemIndex(), 2);
    EXPECT_EQ(BoldFonts(), std::vector<bool>(4, true));
    EXPECT_EQ(Form1->OuterBounds(), QRect(70, 60, 520, 350));
    // Variables returns to 300,40, the place it recorded, not to 400,100 where it was last moved.
    // System variables returns to its last place, 330,270. Functions was not moved again, so its
    // recorded and last places are the same.
    EXPECT_EQ(varform->OuterBounds(), places[0]);
    EXPECT_EQ(sysvarform->OuterBounds(), QRect(330, 270, 240, 180));
    EXPECT_EQ(funcform->OuterBounds(), places[2]);
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(Columns(SideWindows()[static_cast<std::size_t>(i)]), columns[static_cast<std::size_t>(i)]);
    }
    // Autoload was switched off, so no history load has spoken.
    EXPECT_NE(Status(), "Loading history error!");
}

TEST_F(SettingsTest, DamagedOptionsAreBroughtBackAtStartUp) {
    // The values mostly differ from the defaults, so a field that falls back to its default can be
    // told from one that was kept.
    const Settings stored{.angleUnit = 1,
                          .decimalPlaces = 9,
                          .boldFont = 0,
                          .commandHistoryLength = 120,
                          .resultsHistoryLength = 30,
                          .autoLoadHistory = 0,
                          .autoSaveHistory = 0,
                          .onEnterMode = 2,
                          .clickOnResultMode = 3,
                          .autoSaveData = 0};
    // Copies the stored record with one field replaced. The field is given as a pointer to member,
    // so one helper serves the damaged input and the expected result.
    const auto with = [&stored](std::int32_t Settings::*field, std::int32_t value) {
        Settings s = stored;
        s.*field = value;
        return s;
    };
    // A bad bold font value resets more than itself: with 7, angle unit 1 and 9 decimal places
    // survive, and the eight fields from boldFont on take their defaults. A bad angle unit or
    // number of decimal places is replaced alone.
    const struct {
        const char* name;
        Settings file;
        Settings expected;
        bool bold;
    } cases[] = {
        {"bold font 7 resets it and the seven after it", with(&Settings::boldFont, 7),
         Settings{.angleUnit = 1, .decimalPlaces = 9}, false},
        {"bold font 1 is taken", with(&Settings::boldFont, 1), with(&Settings::boldFont, 1), true},
        {"decimal places 4 become 16", with(&Settings::decimalPlaces, 4), with(&Settings::decimalPlaces, 16), false},
        {"decimal places 5 are taken", with(&Settings::decimalPlaces, 5), with(&Settings::decimalPlaces, 5), false},
        {"angle unit 3 becomes Rad", with(&Settings::angleUnit, 3), with(&Settings::angleUnit, 0), false},
    };
    SettingsFileData file = FirstRunFile();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        file.settings = c.file;
        // Writes the whole file anew, so nothing the previous case's run left in it carries over.
        ASSERT_FALSE(SaveSettingsFile(kSettingsFile, file));
        StartUp();
        EXPECT_EQ(S(), c.expected);
        EXPECT_EQ(CurrentAngleUnit(), c.expected.angleUnit);
        EXPECT_EQ(Form1->Widgets().metr->ItemIndex(), c.expected.angleUnit);
        EXPECT_EQ(BoldFonts(), std::vector<bool>(4, c.bold));
        Stop();
    }
}

TEST_F(SettingsTest, AMainWindowOffTheScreenGetsItsDesignPlace) {
    const ScreenSize screen = Screen();
    // A window with 40 pixels of width and 50 of height left on the screen keeps its stored place;
    // at 39 and 49 it gets 48,180. A bad left alone is replaced alone: -500 with width 400 ends at
    // -100, so left becomes 48 while top stays 100. A height one above the screen's brings the
    // size 501 by 332 at the stored place.
    const struct {
        WindowBounds stored;
        QRect expected;
    } cases[] = {
        {{-500, 100, 400, 300}, {48, 100, 400, 300}},
        // kept by the checks, then moved in so that the whole window is on the screen
        {{screen.width - 40, screen.height - 50, 400, 300}, {screen.width - 400, screen.height - 300, 400, 300}},
        {{screen.width - 39, screen.height - 49, 400, 300}, {48, 180, 400, 300}},
        {{100, 100, 10, screen.height + 1}, {100, 100, 501, 332}},
        // taken, then held by the size limits (the lowest height has room for the menu bar; 0 stands for it)
        {{100, 100, 50, 100}, {100, 100, 200, 0}},
    };
    SettingsFileData file = FirstRunFile();
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::Message()
                     << c.stored.left << "," << c.stored.top << "," << c.stored.width << "," << c.stored.height);
        file.mainWindow = c.stored;
        ASSERT_FALSE(SaveSettingsFile(kSettingsFile, file));
        StartUp();
        // Lets pending move and resize events run before the bounds are read.
        QCoreApplication::processEvents();
        QRect expected = c.expected;
        // The menu bar's height depends on the style and font in use, so this expected height can
        // be worked out only once the main window exists.
        if (expected.height() == 0) expected.setHeight(186 + Form1->menuBar()->sizeHint().height());
        EXPECT_EQ(Form1->OuterBounds(), expected);
        Stop();
    }
}

// A damaged file once gave each side window 32767 by 32767 pixels and gigabytes
// of window memory at every start.
TEST_F(SettingsTest, SideWindowsFromADamagedFileStayOnTheScreen) {
    const ScreenSize screen = Screen();
    SettingsFileData file = FirstRunFile();
    file.variables.bounds = {32767, 32767, 32767, 32767};
    // Left -32767 plus width 32767 makes 0, so this window ends just left of the screen's first
    // column, while the one above starts far beyond the bottom right corner.
    file.systemVariables.bounds = {-32767, -32767, 32767, 32767};
    file.functions.bounds = {200, 150, 300, 250};  // on the screen: taken as it is
    ASSERT_FALSE(SaveSettingsFile(kSettingsFile, file));
    StartUp();
    QCoreApplication::processEvents();
    const QRect screenArea(0, 0, screen.width, screen.height);
    // The casts give the list one element type; the two globals point to different classes.
    for (const SideWindow* window :
         {static_cast<const SideWindow*>(varform), static_cast<const SideWindow*>(sysvarform)}) {
        const QRect bounds = window->OuterBounds();
        EXPECT_TRUE(screenArea.contains(bounds)) << window->windowTitle().toStdString();
    }
    EXPECT_EQ(funcform->OuterBounds(), QRect(200, 150, 300, 250));
    Stop();
}

// Places made on a larger monitor: each window comes up whole, and the file keeps the
// stored places of the windows the user leaves where the program put them.
TEST_F(SettingsTest, WindowsMovedOntoASmallScreenKeepTheirStoredPlacesUntilTheUserMovesThem) {
    const ScreenSize screen = Screen();
    SettingsFileData file = FirstRunFile();
    // The four places need different moves: the main window and Variables go left, System
    // variables goes left and up, Functions goes up only.
    file.mainWindow = {screen.width - 100, 180, 501, 332};
    file.variables.bounds = {screen.width - 40, 189, 207, 161};
    file.systemVariables.bounds = {screen.width + 200, screen.height - 60, 207, 151};
    file.functions.bounds = {10, screen.height - 100, 320, 250};
    ASSERT_FALSE(SaveSettingsFile(kSettingsFile, file));
    StartUp();
    ASSERT_TRUE(QTest::qWaitFor([] { return varform->isVisible() && funcform->isVisible(); }));
    // Windows are fitted into the area free of panels, not into the full screen. QRect::right() is
    // the last column inside, hence the + 1: with an area of columns 0 to 999, a window 501 wide
    // gets left 999 + 1 - 501 = 499.
    const QRect area = platform::AvailableArea(Form1->OuterBounds());
    EXPECT_EQ(Form1->OuterBounds(), QRect(area.right() + 1 - 501, 180, 501, 332));
    EXPECT_EQ(varform->OuterBounds(), QRect(area.right() + 1 - 207, 189, 207, 161));
    EXPECT_EQ(sysvarform->OuterBounds(), QRect(area.right() + 1 - 207, area.bottom() + 1 - 151, 207, 151));
    EXPECT_EQ(funcform->OuterBounds(), QRect(10, area.bottom() + 1 - 250, 320, 250));
    // The hard case: the record now holds the fitted place, yet the file must still get the stored
    // one.
    ActivateAndLeave(varform);  // records its place, the fitted one
    Stop();
    SettingsFileData saved;
    ASSERT_FALSE(LoadSettingsFile(kSettingsFile, SettingsSource::kSettings, Screen(), saved));
    EXPECT_EQ(saved.mainWindow, file.mainWindow);
    EXPECT_EQ(saved.variables.bounds, file.variables.bounds);
    EXPECT_EQ(saved.systemVariables.bounds, file.systemVariables.bounds);
    EXPECT_EQ(saved.functions.bounds, file.functions.bounds);

    // A move of the user's is saved.
    StartUp();
    ASSERT_TRUE(QTest::qWaitFor([] { return varform->isVisible() && sysvarform->isVisible(); }));
    // Only this window and the main one are moved. Variables, left alone again, must still have
    // its first stored place in the file after this second run.
    sysvarform->SetOuterBounds(300, 200, 207, 151);
    Form1->SetOuterBounds(20, 30, 501, 332);
    Stop();
    ASSERT_FALSE(LoadSettingsFile(kSettingsFile, SettingsSource::kSettings, Screen(), saved));
    EXPECT_EQ(saved.systemVariables.bounds, (WindowBounds{300, 200, 207, 151}));
    EXPECT_EQ(saved.mainWindow, (WindowBounds{20, 30, 501, 332}));
    EXPECT_EQ(saved.variables.bounds, file.variables.bounds);
}

TEST_F(SettingsTest, OriginalSizePutsTheWindowsBackAndLeavesTheOptions) {
    StartUp();
    const Places design = CurrentPlaces();
    Form1->SetOuterBounds(10, 20, 450, 300);
    for (SideWindow* window : SideWindows()) {
        window->SetOuterBounds(window->OuterBounds().translated(30, 40));
        window->Grid()->SetColumnWidth(0, 33);
        ActivateAndLeave(window);
    }
    ChooseAngleUnit("Deg");
    S().decimalPlaces = 7;
    S().clickOnResultMode = 2;
    // Copied after the click and both assignments, so it holds the new angle unit too.
    const Settings options = S();
    const Places moved = CurrentPlaces();
    // Without a real change here, the later comparison with design would pass even if the menu
    // item did nothing.
    ASSERT_NE(moved, design);

    // The test's folder has no layout file yet, so the item must report that and leave the windows
    // where they are.
    Form1->Menu().OriginalSize1->trigger();
    EXPECT_EQ(Status(), "Can't open file 'Vorbex Calculator.in0'");
    EXPECT_EQ(CurrentPlaces(), moved);

    // The layout file built with the program, beside the test program.
    const std::filesystem::path shipped =
        std::filesystem::path(QCoreApplication::applicationDirPath().toStdString()) / kLayoutFile;
    ASSERT_TRUE(std::filesystem::exists(shipped)) << shipped;
    std::filesystem::copy_file(shipped, kLayoutFile);
    Form1->Menu().OriginalSize1->trigger();
    EXPECT_EQ(CurrentPlaces(), design);
    for (SideWindow* window : SideWindows()) {
        SCOPED_TRACE(window->windowTitle().toStdString());
        // CurrentPlaces() compares recorded widths only, so this checks that the grids really show
        // them.
        EXPECT_EQ(Columns(window), window->WindowLayout().columnWidths);
    }
    EXPECT_EQ(S(), options);
    // 1 is the unit chosen with "Deg" above: loading the layout must not bring back the angle unit
    // stored in that file.
    EXPECT_EQ(CurrentAngleUnit(), 1);
}

TEST_F(SettingsTest, TheOptionsMenuOpensItsPageAndTheFontFollowsEitherButton) {
    const struct {
        // A pointer to member, because the menu items belong to the main window, which does not
        // exist until StartUp.
        QAction* MainForm::MenuItems::*item;
        int page;
        bool ok;
    } cases[] = {{&MainForm::MenuItems::opt1, 0, true},
                 {&MainForm::MenuItems::History1, 1, false},
                 {&MainForm::MenuItems::opt1, 0, false},
                 {&MainForm::MenuItems::History1, 1, true}};
    StartUp();
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::Message() << "page " << c.page << (c.ok ? " OK" : " Cancel"));
        S().boldFont = 0;
        // Makes the four fonts plain before the option is set to 1 without them.
        Form1->ApplyFontStyle();
        // Changed behind the fonts' back: only the font style after closing shows it.
        S().boldFont = 1;
        int shown = 0;
        // The callback stands in for the user while the dialog is open. It holds shown and c by
        // reference, so it is set anew in each pass.
        seam.modal = [&](QDialog& dialog) {
            ++shown;
            auto* options = qobject_cast<OptionForm*>(&dialog);
            EXPECT_NE(options, nullptr);
            // The callback must return a result, so a wrong dialog is reported by EXPECT and ended
            // as cancelled instead of stopping the test by ASSERT.
            if (!options) return static_cast<int>(QDialog::Rejected);
            dialog.show();
            EXPECT_EQ(options->Widgets().pages->currentIndex(), c.page);
            EXPECT_TRUE(options->Widgets().fbold->isChecked());
            options->Widgets().fbold->setChecked(false);
            QTest::mouseClick(c.ok ? options->Widgets().Button2 : options->Widgets().Button3, Qt::LeftButton);
            EXPECT_FALSE(dialog.isVisible());
            return dialog.result();
        };
        (Form1->Menu().*c.item)->trigger();
        EXPECT_EQ(shown, 1);
        // The box was unchecked in both cases. OK stores 0; Cancel keeps the 1 set before, and the
        // fonts then turn bold, which shows that they are applied again after a cancel as well.
        EXPECT_EQ(S().boldFont, c.ok ? 0 : 1);
        EXPECT_EQ(BoldFonts(), std::vector<bool>(4, !c.ok));
    }
}

}  // namespace
}  // namespace vorbex::testing
