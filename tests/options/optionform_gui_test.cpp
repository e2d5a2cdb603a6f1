// The Options dialog driven through its real controls while the modal seam holds it open.
#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabBar>
#include <QTabWidget>
#include <QTest>
#include <QToolButton>
#include <functional>
#include <string>
#include <vector>

#include "options/optionform.h"
#include "platform/dialogs.h"
#include "platform/radiogroup.h"
#include "platform/widgets.h"
#include "support/scripted_seam.h"

namespace vorbex {
namespace {

using vorbex::testing::ScriptedSeam;

using Controls = OptionForm::Controls;

// findChildren gives the buttons in the order they were added to the group, which is also the
// order ClickRadio indexes.
QStringList RadioItems(const platform::RadioGroup& group) {
    QStringList items;
    for (const QRadioButton* button : group.findChildren<QRadioButton*>()) items << button->text();
    return items;
}

// The index counts from 0 and must be within the group, as at() does not accept one beyond the
// end. click() works without focus or a visible page, so it can be used for controls on the page
// not shown.
void ClickRadio(platform::RadioGroup& group, int index) { group.findChildren<QRadioButton*>().at(index)->click(); }

// The search goes through nested widgets as well, and the radio groups appear among the captions,
// being group boxes themselves.
QStringList GroupCaptions(const QWidget& page) {
    QStringList captions;
    for (const QGroupBox* group : page.findChildren<QGroupBox*>()) captions << group->title();
    return captions;
}

// What the controls show, as the Settings record OK would make of them.
Settings Shown(const OptionForm& form, const Settings& untouched) {
    const Controls& c = form.Widgets();
    // Starts from a given record, so that angleUnit, which has no control in this dialog, passes
    // through unchanged and whole records can be compared.
    Settings shown = untouched;
    // The number of decimal places is shown by a label, not an edit field. A text that is no
    // number would come out as 0.
    shown.decimalPlaces = c.Label1->text().toInt();
    shown.boldFont = c.fbold->isChecked();
    shown.onEnterMode = c.onenter->ItemIndex();
    shown.clickOnResultMode = c.click->ItemIndex();
    shown.autoSaveData = c.autosavedat->isChecked();
    shown.commandHistoryLength = c.SpinEdit1->value();
    shown.resultsHistoryLength = c.SpinEdit2->value();
    shown.autoLoadHistory = c.autoload->isChecked();
    shown.autoSaveHistory = c.autosave->isChecked();
    return shown;
}

// Fixture with one dialog, one Settings record and the seam. A test sets the record, passes its
// steps to Script, and then calls ShowOptions, during which the steps run. ShowOptions returns
// true after OK and false after a cancel.
class OptionsTest : public ::testing::Test {
protected:
    void SetUp() override { platform::SetDialogSeam(&seam); }
    void TearDown() override { platform::SetDialogSeam(nullptr); }

    const Controls& c() const { return form.Widgets(); }
    void ClickOk() { QTest::mouseClick(c().Button2, Qt::LeftButton); }
    void ClickCancel() { QTest::mouseClick(c().Button3, Qt::LeftButton); }
    void Click(QToolButton* arrow, int times) {
        for (int i = 0; i < times; ++i) QTest::mouseClick(arrow, Qt::LeftButton);
    }
    // While the dialog is shown, `steps` act on it; it then ends with the result they gave it.
    void Script(std::function<void()> steps) {
        // The steps stay in the seam until the next Script and run at every showing until then.
        // Locals they capture by reference must therefore live until the last showing that uses
        // them.
        seam.modal = [steps = std::move(steps)](QDialog& dialog) {
            steps();
            return dialog.result();
        };
    }

    // Declared before form, which is built on it: tests change this record between showings and
    // the dialog reads the new values, and OK writes back into it.
    Settings settings;
    OptionForm form{settings};
    ScriptedSeam seam;
};

TEST_F(OptionsTest, OptionsBuiltWithTheDesignCaptions) {
    EXPECT_EQ(form.windowTitle(), "Options");
    EXPECT_EQ(form.font(), platform::DesignFont());
    ASSERT_EQ(c().pages->count(), 2);
    EXPECT_EQ(c().pages->tabText(0), "General");
    EXPECT_EQ(c().pages->tabText(1), "History");
    // Captions are compared letter by letter, including the blank at the end of the first one and
    // the spellings of the history page.
    EXPECT_EQ(GroupCaptions(*c().pages->widget(0)),
              (QStringList{"Decimal Places ", "Font", "Vars and Func.", "On Enter Expression", "Click on result"}));
    EXPECT_EQ(GroupCaptions(*c().pages->widget(1)),
              (QStringList{"Command line listory lenth", "Results history lenth", "Load/Save history"}));
    EXPECT_EQ(RadioItems(*c().onenter), (QStringList{"Select command line", "Clear command line", "Without change"}));
    EXPECT_EQ(RadioItems(*c().click), (QStringList{"Copy result to com. line", "Add result to com. line",
                                                   "Copy expr. to com.line", "Add expr. to com. line"}));
    // The label's text before the first showing; the real number is put in when the dialog is
    // shown.
    EXPECT_EQ(c().Label1->text(), "00");
    EXPECT_EQ(c().fbold->text(), "Bold");
    EXPECT_EQ(c().autosavedat->text(), "autosave");
    EXPECT_EQ(c().autoload->text(), "AutoLoad");
    EXPECT_EQ(c().autosave->text(), "AutoSave");
    EXPECT_EQ(c().Button2->text(), "OK");
    EXPECT_EQ(c().Button3->text(), "Cancel");
    for (const SpinEdit* spin : {c().SpinEdit1, c().SpinEdit2}) {
        EXPECT_EQ(spin->minimum(), 10);
        EXPECT_EQ(spin->maximum(), 300);
        // Three characters are enough for 300, and they stop a fourth digit from being typed.
        EXPECT_EQ(spin->Edit()->maxLength(), 3);
    }
    EXPECT_FALSE(form.isVisible());
}

TEST_F(OptionsTest, OptionsEachEntryPointOpensItsPage) {
    struct Step {
        int page;
        QString tab;
    };
    // History comes first and again last, so each step has to change the page the step before it
    // left open.
    const std::vector<Step> steps = {{OptionForm::kHistoryPage, "History"},
                                     {OptionForm::kGeneralPage, "General"},
                                     {OptionForm::kHistoryPage, "History"}};
    QString shownTab;
    bool pageVisible = false;
    // The tab and its visibility are noted while the dialog is open, because it is hidden again
    // when ShowOptions returns.
    Script([&] {
        shownTab = c().pages->tabText(c().pages->currentIndex());
        pageVisible = c().pages->currentWidget()->isVisible();
    });
    for (const Step& step : steps) {
        SCOPED_TRACE(step.tab.toStdString());
        form.ShowOptions(step.page);
        EXPECT_TRUE(seam.modalWasVisible);
        EXPECT_EQ(shownTab, step.tab);
        EXPECT_TRUE(pageVisible);
        EXPECT_FALSE(form.isVisible());
    }
    EXPECT_EQ(seam.modals, 3);
}

// Successive showings of the one dialog: each starts from the settings of that moment.
TEST_F(OptionsTest, OptionsFilledFromSettingsAtEachShowing) {
    struct Showing {
        const char* name;
        Settings given;
        Settings shown;
    };
    const Settings defaults;
    // The values follow the order of the record's fields: angle unit 2, 7 decimal places, bold,
    // lengths 300 and 10, loading and saving of history off, item 2 for Enter, item 3 for a click,
    // autosave of data off.
    const Settings changed{2, 7, 1, 300, 10, 0, 0, 2, 3, 0};
    // 7 is neither 0 nor 1: each box keeps the state the previous showing gave it.
    const Settings damaged{0, 5, 7, 123, 45, 7, 7, 1, 2, 7};
    // The order of the rows matters. The damaged record comes once after changed, where the boxes
    // were 1, 0, 0, 0, and once after the defaults, where they were 0, 1, 1, 1, and it must show
    // those states. In the last row 5 is shown as 10 and 999 as 300.
    const std::vector<Showing> showings = {
        {"Defaults", defaults, defaults},
        {"EveryFieldChanged", changed, changed},
        {"DamagedBoxesKeepTheirState", damaged, {0, 5, 1, 123, 45, 0, 0, 1, 2, 0}},
        {"BackToDefaults", defaults, defaults},
        {"DamagedAfterDefaults", damaged, {0, 5, 0, 123, 45, 1, 1, 1, 2, 1}},
        {"LengthsBroughtIntoRange", {0, 16, 0, 5, 999, 1, 1, 0, 0, 1}, {0, 16, 0, 10, 300, 1, 1, 0, 0, 1}},
    };
    Settings shown;
    Script([&] {
        shown = Shown(form, settings);
        // Abandoned changes must not come back at the next showing.
        Click(c().UpDown1->DownButton(), 1);
        ClickRadio(*c().click, 1);
        c().SpinEdit2->setValue(222);
        ClickCancel();
    });
    for (const Showing& showing : showings) {
        SCOPED_TRACE(showing.name);
        settings = showing.given;
        EXPECT_FALSE(form.ShowOptions(OptionForm::kGeneralPage));
        EXPECT_EQ(shown, showing.shown);
        // The record must keep what it was given, even a 7 in a box field or a length of 999:
        // bringing a value into range for display does not write it back when the dialog is
        // cancelled.
        EXPECT_EQ(settings, showing.given);
    }
}

TEST_F(OptionsTest, OptionsUpDownStopsAtSixAndSixteen) {
    struct Case {
        const char* name;
        int start;
        int up;
        int down;
        int shown;
    };
    // From 10, twenty downs stop at 6 and three ups then give 9. A start of 5, below the range,
    // goes to 6 with one up, but a down leaves it at 5 and does not lift it to the limit.
    const std::vector<Case> cases = {
        {"OneDownFromSixteen", 16, 0, 1, 15},  {"UpStopsAtSixteen", 16, 3, 0, 16}, {"DownStopsAtSix", 6, 0, 2, 6},
        {"AllTheWayDown", 16, 0, 14, 6},       {"DownThenBackUp", 10, 3, 20, 9},   {"UpFromBelowTheRange", 5, 1, 0, 6},
        {"DownFromBelowTheRange", 5, 0, 1, 5},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.name);
        settings.decimalPlaces = test.start;
        QString label;
        Script([&] {
            // Downs first, so the up clicks start from the low end where the case says so.
            Click(c().UpDown1->DownButton(), test.down);
            Click(c().UpDown1->UpButton(), test.up);
            // Read before OK, so that what was shown and what was stored are checked separately.
            label = c().Label1->text();
            ClickOk();
        });
        EXPECT_TRUE(form.ShowOptions(OptionForm::kGeneralPage));
        EXPECT_EQ(label, QString::number(test.shown));
        EXPECT_EQ(settings.decimalPlaces, test.shown);
    }
}

TEST_F(OptionsTest, OptionsHistoryLengthsKeptWithinTenToThreeHundred) {
    struct Case {
        const char* name;
        const char* typed;
        int stored;
    };
    // Text out of range is corrected to the nearer limit, and a text that is no number to 10.
    // Refused characters are dropped while the rest goes in: "1234" leaves 123 and "4x2" leaves
    // 42.
    const std::vector<Case> cases = {
        {"BelowTheRange", "5", 10},
        {"AboveTheRange", "999", 300},
        {"LowEnd", "10", 10},
        {"HighEnd", "300", 300},
        {"JustAbove", "301", 300},
        {"Inside", "77", 77},
        {"Negative", "-5", 10},
        {"NotANumber", "-", 10},
        {"Empty", "", 10},
        {"FourthDigitRefused", "1234", 123},
        {"LettersRefused", "4x2", 42},
    };
    struct Field {
        const char* name;
        SpinEdit* spin;
        // Says which length the spin box must store, so one loop can run the same cases on both
        // boxes and notice if they were swapped.
        std::int32_t Settings::*field;
    };
    const std::vector<Field> fields = {{"Command", c().SpinEdit1, &Settings::commandHistoryLength},
                                       {"Results", c().SpinEdit2, &Settings::resultsHistoryLength}};
    for (const Field& field : fields) {
        for (const Case& test : cases) {
            SCOPED_TRACE(std::string(field.name) + " " + test.name);
            settings = Settings{};
            QString shownAfterLeaving;
            Script([&] {
                form.activateWindow();
                // Focus changes take effect only in an active window. If this fails, the assertion
                // leaves the steps alone, the dialog ends without OK, and the check of ShowOptions
                // below fails too.
                ASSERT_TRUE(QTest::qWaitForWindowActive(&form));
                field.spin->setFocus();
                field.spin->selectAll();
                // Empties the field first, so the typed characters are its whole content and the
                // limit of three characters applies to them alone.
                QTest::keyClick(field.spin, Qt::Key_Backspace);
                QTest::keyClicks(field.spin, test.typed);
                // Moving the focus away makes the field correct its text, so the corrected number
                // has to be visible before OK is pressed.
                c().autoload->setFocus();
                shownAfterLeaving = field.spin->Edit()->text();
                ClickOk();
            });
            EXPECT_TRUE(form.ShowOptions(OptionForm::kHistoryPage));
            EXPECT_EQ(shownAfterLeaving, QString::number(test.stored));
            Settings expected;
            // The other fields are expected at their defaults, so an OK that disturbed one of them
            // fails here.
            expected.*field.field = test.stored;
            EXPECT_EQ(settings, expected);
        }
    }
}

// One change per control: OK stores that field and leaves every other as it was.
struct ControlCase {
    const char* name;
    std::function<void(const Controls&)> change;
    std::int32_t Settings::*field;
    // The value expected after one change to the default settings. Most changes are relative, so
    // it does not hold from another start: a click turns bold from 0 to 1, and one press of the
    // down arrow takes 16 to 15.
    std::int32_t stored;
};

const std::vector<ControlCase>& ControlCases() {
    // Built once and shared by the tests of OK and Cancel, so a control added here is covered by
    // both.
    static const std::vector<ControlCase> cases = {
        {"Bold", [](const Controls& c) { c.fbold->click(); }, &Settings::boldFont, 1},
        {"DecimalPlaces", [](const Controls& c) { QTest::mouseClick(c.UpDown1->DownButton(), Qt::LeftButton); },
         &Settings::decimalPlaces, 15},
        {"OnEnter", [](const Controls& c) { ClickRadio(*c.onenter, 2); }, &Settings::onEnterMode, 2},
        {"ClickOnResult", [](const Controls& c) { ClickRadio(*c.click, 3); }, &Settings::clickOnResultMode, 3},
        {"AutoSaveData", [](const Controls& c) { c.autosavedat->click(); }, &Settings::autoSaveData, 0},
        {"CommandHistory", [](const Controls& c) { c.SpinEdit1->setValue(123); }, &Settings::commandHistoryLength, 123},
        {"ResultsHistory", [](const Controls& c) { c.SpinEdit2->setValue(77); }, &Settings::resultsHistoryLength, 77},
        {"AutoLoad", [](const Controls& c) { c.autoload->click(); }, &Settings::autoLoadHistory, 0},
        {"AutoSave", [](const Controls& c) { c.autosave->click(); }, &Settings::autoSaveHistory, 0},
    };
    return cases;
}

TEST_F(OptionsTest, OptionsOkCopiesEachControlIntoItsField) {
    Settings start;
    start.angleUnit = 2;  // not the dialog's: must survive OK
    for (const ControlCase& test : ControlCases()) {
        SCOPED_TRACE(test.name);
        // Starts over for each control. Otherwise the fields stored by earlier cases would remain
        // and the comparison with one changed field would fail.
        settings = start;
        Script([&] {
            test.change(c());
            ClickOk();
        });
        EXPECT_TRUE(form.ShowOptions(OptionForm::kGeneralPage));
        Settings expected = start;
        expected.*test.field = test.stored;
        EXPECT_EQ(settings, expected);
    }
}

TEST_F(OptionsTest, OptionsCancelLeavesSettingsAlone) {
    settings.angleUnit = 1;
    const Settings before = settings;
    Settings shownChanged;
    Script([&] {
        // Changes both pages' controls in one showing, including those on the page that is not
        // open.
        for (const ControlCase& test : ControlCases()) test.change(c());
        // Read before Cancel, as proof that the controls had really moved away from the settings.
        shownChanged = Shown(form, settings);
        ClickCancel();
    });
    EXPECT_FALSE(form.ShowOptions(OptionForm::kHistoryPage));
    ASSERT_NE(shownChanged, before);  // every control had been changed
    EXPECT_EQ(settings, before);

    // Esc closes without either button, and is a cancel too.
    Script([&] {
        // The showing fills the controls from the settings again, so the same clicks make the same
        // changes as before.
        for (const ControlCase& test : ControlCases()) test.change(c());
        QTest::keyClick(&form, Qt::Key_Escape);
    });
    EXPECT_FALSE(form.ShowOptions(OptionForm::kGeneralPage));
    EXPECT_EQ(settings, before);
}

}  // namespace
}  // namespace vorbex

namespace vorbex {
namespace {

TEST_F(OptionsTest, EachShowingStartsOnThePagesFirstControl) {
    QWidget* focused = nullptr;
    Script([&] {
        // The form's own focus widget is known even when its window is not active, so this test
        // need not activate it, unlike those that ask QApplication.
        focused = form.focusWidget();
        c().Button3->setFocus();  // where the user left it
    });
    form.ShowOptions(OptionForm::kGeneralPage);
    EXPECT_EQ(focused, c().UpDown1);
    // The steps left the focus on Cancel, so this second showing of the same page proves that the
    // focus is set anew and not merely kept from the first.
    form.ShowOptions(OptionForm::kGeneralPage);
    EXPECT_EQ(focused, c().UpDown1);
    form.ShowOptions(OptionForm::kHistoryPage);
    EXPECT_EQ(focused, c().SpinEdit1);
}

}  // namespace
}  // namespace vorbex

namespace vorbex {
namespace {

// Decimal Places from the keyboard: Tab lands on the up-down, which then shows a
// focus frame, and the arrow keys change the number.
TEST_F(OptionsTest, DecimalPlacesCanBeChangedFromTheKeyboard) {
    QImage unfocused, focused;
    QString shown;
    Script([&] {
        form.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&form));
        c().pages->tabBar()->setFocus();
        // The picture without focus, taken while the page tabs have it, for comparison with the
        // one taken after Tab.
        unfocused = c().UpDown1->grab().toImage();
        // From the page tabs, Tab reaches the up-down first.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        ASSERT_EQ(QApplication::focusWidget(), c().UpDown1);
        focused = c().UpDown1->grab().toImage();
        QTest::keyClick(c().UpDown1, Qt::Key_Down);
        shown = c().Label1->text();
    });
    // Set after Script but in time, since the steps do not run until ShowOptions. One Down key
    // then takes 10 to 9.
    settings.decimalPlaces = 10;
    form.ShowOptions(OptionForm::kGeneralPage);
    EXPECT_NE(focused, unfocused);
    EXPECT_EQ(shown, "9");
}

}  // namespace
}  // namespace vorbex

namespace vorbex {
namespace {

// Tab goes in reading order, the left column first, and the first control shows
// its focus frame as soon as the dialog opens.
TEST_F(OptionsTest, TabGoesInReadingOrderFromAFramedFirstControl) {
    QImage atOpening, unfocused;
    std::vector<QWidget*> chain;
    Script([&] {
        form.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&form));
        // Taken before a key is sent, so a frame in this picture comes from opening the dialog and
        // not from moving with Tab.
        atOpening = c().UpDown1->grab().toImage();
        chain.push_back(QApplication::focusWidget());
        // With the control that has the focus at the start, five Tabs give six entries, ending on
        // the OK button; the Backtab after them adds a seventh.
        for (int i = 0; i < 5; ++i) {
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
            chain.push_back(QApplication::focusWidget());
        }
        // and back again lands on the selected item too.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backtab);
        chain.push_back(QApplication::focusWidget());
        // Takes the focus off the up-down for the picture without a frame. It comes after the
        // chain is complete, so it does not disturb the order being recorded.
        c().pages->tabBar()->setFocus();
        unfocused = c().UpDown1->grab().toImage();
    });
    // Items other than the first are selected, so the test can tell Tab landing on the selected
    // item from Tab landing on the first of the group.
    settings.onEnterMode = 1;
    settings.clickOnResultMode = 2;
    form.ShowOptions(OptionForm::kGeneralPage);
    // Returns a QWidget pointer, so the buttons fit into the same list as the other controls.
    const auto radio = [](platform::RadioGroup* group, int index) -> QWidget* {
        return group->findChildren<QRadioButton*>().at(index);
    };
    // A radio group counts as one stop, at its selected item. The last entry repeats the selected
    // item of the click group, where Backtab must go from OK.
    const std::vector<QWidget*> reading{c().UpDown1,         c().fbold,   c().autosavedat,    radio(c().onenter, 1),
                                        radio(c().click, 2), c().Button2, radio(c().click, 2)};
    EXPECT_EQ(chain, reading);
    EXPECT_NE(atOpening, unfocused);
}

}  // namespace
}  // namespace vorbex
