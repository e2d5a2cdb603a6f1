// The Add/Edit Variable and Add/Edit Function dialogs, answered through the
// modal seam.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <functional>
#include <string>
#include <vector>

#include "engine/formula.h"
#include "platform/dialogs.h"
#include "platform/form.h"
#include "platform/statusbar.h"
#include "platform/widgets.h"
#include "support/dark_theme.h"
#include "support/engine_fixture.h"
#include "support/scripted_seam.h"
#include "tables/datafile.h"
#include "tablewindows/funcform.h"
#include "tablewindows/functiondialog.h"
#include "tablewindows/varform.h"
#include "tablewindows/variabledialog.h"

namespace vorbex {
namespace {

using vorbex::testing::Contrast;
using vorbex::testing::DarkPaletteInstalled;
using vorbex::testing::ScriptedSeam;

// What the user types; a field left as nullptr keeps its text.
struct Typed {
    // Null and empty differ: null leaves the field's initial text alone, while "" empties the
    // field.
    const char* name = nullptr;
    const char* value = nullptr;
    const char* comment = nullptr;
};

// The field is cleared first, so the text replaces the old content. With an empty string nothing
// is typed afterwards and the field stays empty.
void Type(QLineEdit* field, const char* text) {
    if (!text) return;
    field->clear();
    const QString typed = QString::fromUtf8(text);
    // QTest types ASCII only; other characters arrive as an input method would
    // put them.
    if (typed.toLatin1() == QByteArray(text))
        QTest::keyClicks(field, typed);
    else
        field->insert(typed);
}

// The next widget that Tab reaches.
QWidget* NextTabStop(QWidget* widget) {
    // Qt's focus chain is a ring that also holds widgets Tab skips. The loop passes over those and
    // ends at the starting widget if no other one accepts Tab.
    QWidget* next = widget->nextInFocusChain();
    while (next != widget && !(next->focusPolicy() & Qt::TabFocus)) next = next->nextInFocusChain();
    return next;
}

void Fill(const RecordDialog& dialog, const Typed& typed) {
    Type(dialog.Controls().nam, typed.name);
    Type(dialog.Controls().val, typed.value);
    Type(dialog.Controls().comm, typed.comment);
}

void ClickOk(const RecordDialog& dialog) { QTest::mouseClick(dialog.Controls().button1, Qt::LeftButton); }

// Triggering a window's action opens its dialog, which the seam hands to the scripted callback
// instead of waiting for a user. The callback works the controls and returns a dialog result, and
// by the time the trigger returns, the window has acted on that result. Tests can therefore check
// tables and grids on the next line.
class DialogTest : public testing::EngineTest {
protected:
    // The engine's state is prepared first, then the seam is installed, so that every dialog a
    // test opens is answered by the script.
    void SetUp() override {
        EngineTest::SetUp();
        platform::SetDialogSeam(&seam);
    }
    void TearDown() override {
        // The seam is a member of this fixture, so the global pointer to it has to be dropped
        // before the fixture is destroyed. It goes before the engine's own teardown, in reverse
        // order of SetUp.
        platform::SetDialogSeam(nullptr);
        EngineTest::TearDown();
    }

    // The add and edit dialogs are answered by `answer`; any other dialog is rejected.
    void Answer(std::function<int(RecordDialog&)> answer) {
        // The callback is moved into the closure because it runs only later, when an action opens
        // a dialog. The cast yields null for a dialog of another type, which is then answered with
        // Rejected.
        seam.modal = [answer = std::move(answer)](QDialog& dialog) {
            auto* record = dynamic_cast<RecordDialog*>(&dialog);
            return record ? answer(*record) : static_cast<int>(QDialog::Rejected);
        };
    }

    // Types, clicks OK and answers with the dialog's result; keeps the status
    // text, whether the dialog was still open and how the engine's lines looked
    // meanwhile.
    void AnswerWith(const Typed& typed) {
        // The typed texts are captured by value, as the argument's lifetime ends before the dialog
        // opens.
        Answer([this, typed](RecordDialog& dialog) {
            Fill(dialog, typed);
            const std::size_t mainTexts = mainStatus.texts.size();
            ClickOk(dialog);
            // The result has to be collected here, inside the callback, while the dialog still
            // exists. After the trigger returns, only these copies are left.
            status = dialog.Controls().statusBar1->SimpleText();
            const platform::SimpleStatusBar* bar = dialog.Controls().statusBar1;
            // A message counts as whole when its width in the bar's font fits the bar and the bar
            // itself isn't wider than the dialog.
            statusWhole =
                bar->fontMetrics().horizontalAdvance(status) <= bar->width() && bar->width() <= dialog.width();
            stayedOpen = dialog.isVisible();
            // Only lines written during the click are counted. A message that the window writes
            // after the dialog has closed, such as the one for a full table, doesn't clear this
            // flag.
            mainUntouched = mainStatus.texts.size() == mainTexts;
            // When OK refuses the input, the dialog stays open and its result is still Rejected,
            // so the window writes no record.
            return dialog.result();
        });
    }

    void AddVariable(VarForm& window, const Typed& typed) {
        AnswerWith(typed);
        window.Items().add->trigger();
    }
    void AddFunction(FuncForm& window, const Typed& typed) {
        AnswerWith(typed);
        window.Items().add->trigger();
    }
    // Both windows offer Grid() and Items(), so one template serves them. Row 0 is the header,
    // which makes row 1 the first record.
    template <class Window>
    void Edit(Window& window, int row, const Typed& typed) {
        AnswerWith(typed);
        window.Grid()->SelectRow(row);
        window.Items().edit->trigger();
    }

    void DefineVariable(const char* name, long double value, const char* comment) {
        // The engine fixture's helper takes no comment, so the comment is copied straight into the
        // record. The variable must have been added by then, because FindVariable gives -1 for a
        // missing name.
        EngineTest::DefineVariable(name, value);
        CopyField(varTable.records[FindVariable(name)].comment, kCommentSize, comment);
    }

    Settings settings;
    ScriptedSeam seam;
    // This and the three flags below describe the last dialog answered through AnswerWith. If no
    // dialog opens, they keep the values of the one before.
    QString status;
    bool stayedOpen = false;
    bool statusWhole = false;
    bool mainUntouched = false;
};

TEST_F(DialogTest, BuiltAsDesigned) {
    struct Case {
        const char* name;
        // The opener is looked up when the case runs and triggered after the callback has been
        // set.
        std::function<QAction*()> opener;
        QString caption;
        QSize client;
        QString valueLabel;
        int valueLength;
        int helpContext;
    };
    DefineVariable("a", 1, "c");
    DefineFunction("f", "x");
    VarForm varform(settings);
    FuncForm funcform(settings);
    // Edit acts on the selected row, so both grids need a record selected or the two edit cases
    // would open no dialog.
    varform.Grid()->SelectRow(1);
    funcform.Grid()->SelectRow(1);
    const std::vector<Case> cases = {
        {"AddVariable", [&] { return varform.Items().add; }, "Add New Variable", {290, 146}, "Value:", 20, 50},
        {"EditVariable", [&] { return varform.Items().edit; }, "Edit Variable", {290, 146}, "Value:", 20, 50},
        {"AddFunction", [&] { return funcform.Items().add; }, "Add New Function", {321, 146}, "Formula:", 98, 60},
        {"EditFunction", [&] { return funcform.Items().edit; }, "Edit Function", {321, 146}, "Formula:", 98, 60},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        bool seen = false;
        // Capturing by reference is fine here because the callback runs within trigger() below,
        // while the case and the flag are still in scope.
        Answer([&](RecordDialog& dialog) {
            seen = true;
            const RecordDialog::Widgets& w = dialog.Controls();
            EXPECT_EQ(dialog.windowTitle(), c.caption);
            EXPECT_EQ(dialog.size(), c.client);
            // Equal minimum and maximum sizes mean that the user can't resize the dialog.
            EXPECT_EQ(dialog.minimumSize(), dialog.maximumSize());
            EXPECT_FALSE(dialog.windowFlags().testFlag(Qt::WindowMinimizeButtonHint));
            EXPECT_FALSE(dialog.windowFlags().testFlag(Qt::WindowMaximizeButtonHint));
            // Nine characters is also the longest name the tables keep, so a name typed in full
            // isn't cut when it is stored.
            EXPECT_EQ(w.nam->maxLength(), 9);
            EXPECT_EQ(w.val->maxLength(), c.valueLength);
            EXPECT_EQ(w.comm->maxLength(), 39);
            EXPECT_EQ(NextTabStop(w.nam), w.val);
            EXPECT_EQ(NextTabStop(w.val), w.comm);
            EXPECT_EQ(NextTabStop(w.comm), w.button1);
            EXPECT_EQ(NextTabStop(w.button1), w.button2);
            QStringList labels;
            // Only direct children are wanted, so a label nested inside another widget, such as
            // the status bar, can't enter the list.
            for (const QLabel* label : dialog.findChildren<QLabel*>(Qt::FindDirectChildrenOnly)) {
                labels << label->text();
                EXPECT_TRUE(label->font().bold());
                EXPECT_EQ(label->palette().color(QPalette::WindowText), QColor(Qt::black));
            }
            EXPECT_EQ(labels, QStringList({"Name:", c.valueLabel, "Comment:"}));
            for (QPushButton* button : {w.button1, w.button2}) {
                EXPECT_TRUE(button->font().bold());
                // A default or auto-default button would be pressed by Enter in a field. With both
                // off, a record is written only when OK itself is used.
                EXPECT_FALSE(button->isDefault());
                EXPECT_FALSE(button->autoDefault());
            }
            EXPECT_EQ(w.button1->text(), "&OK");
            EXPECT_EQ(w.button2->text(), "&Cancel");
            EXPECT_FALSE(w.statusBar1->isSizeGripEnabled());
            // The bar fills the bottom of the client area: 127 + 19 gives the height of 146.
            EXPECT_EQ(w.statusBar1->geometry(), QRect(0, 127, c.client.width(), 19));
            EXPECT_TRUE(w.statusBar1->ShownFont().bold());
            EXPECT_EQ(w.statusBar1->ShownColour(), QColor(Qt::red));
            for (const QObject* o : std::vector<const QObject*>{&dialog, w.nam, w.val, w.comm, w.button1, w.button2})
                EXPECT_EQ(platform::HelpContext(o), c.helpContext);
            return QDialog::Rejected;
        });
        c.opener()->trigger();
        // The expectations above run only if the dialog opens. Without this check, a case whose
        // action does nothing would pass.
        EXPECT_TRUE(seen);
    }
}

TEST_F(DialogTest, FieldsStartAsDesignedOrFromTheRecord) {
    DefineVariable("a", 1.23456789L, "about a");
    DefineFunction("f", "x*2");
    CopyField(funcTable.records[FindFunction("f")].comment, kCommentSize, "doubles");
    // The number acts as a count of significant digits here: 1.23456789 is shown as 1.23457, with
    // five digits after the point.
    settings.decimalPlaces = 6;
    VarForm varform(settings);
    FuncForm funcform(settings);
    varform.Grid()->SelectRow(1);
    funcform.Grid()->SelectRow(1);
    struct Case {
        const char* name;
        QAction* opener;
        QStringList fields;
    };
    // The add dialogs start from fixed texts, and their comment begins with two spaces, unlike the
    // " no comments " that the tables give a new record. The edit dialogs start from the selected
    // record.
    const std::vector<Case> cases = {
        {"AddVariable", varform.Items().add, {"", "0", "  no comments"}},
        {"EditVariable", varform.Items().edit, {"a", "1.23457", "about a"}},
        {"AddFunction", funcform.Items().add, {"", "0", "  no comments"}},
        {"EditFunction", funcform.Items().edit, {"f", "x*2", "doubles"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QStringList fields;
        Answer([&](RecordDialog& dialog) {
            const RecordDialog::Widgets& w = dialog.Controls();
            fields = {w.nam->text(), w.val->text(), w.comm->text()};
            Fill(dialog, {"typed", "1", "typed"});  // must not reach the next opening
            return QDialog::Rejected;
        });
        c.opener->trigger();
        // The second opening overwrites the fields captured by the first. Since the first one
        // ended with "typed" in its fields, any text carried over would show up in the comparison.
        c.opener->trigger();
        EXPECT_EQ(fields, c.fields);
    }
}

// The fields start at one left edge, whatever width the desktop font gives the
// labels, and each label is its field's buddy.
TEST_F(DialogTest, FieldsStartAtOneEdgeAndTheirLabelsNameThem) {
    // The dialogs are built directly and never shown, so the positions compared are those set by
    // their constructors.
    VariableDialog variable;
    FunctionDialog function;
    // The casts give both list elements the same type, without which the braced list couldn't be
    // iterated.
    for (const RecordDialog* dialog :
         {static_cast<const RecordDialog*>(&variable), static_cast<const RecordDialog*>(&function)}) {
        SCOPED_TRACE(dialog->windowTitle().toStdString());
        const auto& c = dialog->Controls();
        EXPECT_EQ(c.val->x(), c.nam->x());
        EXPECT_EQ(c.comm->x(), c.nam->x());
        int buddies = 0;
        for (const QLabel* label : dialog->findChildren<QLabel*>()) {
            if (label->buddy() == c.nam || label->buddy() == c.val || label->buddy() == c.comm) ++buddies;
        }
        EXPECT_EQ(buddies, 3);
    }
}

// Under a dark theme the texts take the theme's colours (the warning a red that
// reads on dark), so every one of them reads against the dialog's background.
TEST_F(DialogTest, EveryTextReadsUnderADarkTheme) {
    // The palette has to be in place before the dialog is built, since the dialog picks its
    // colours from it. The inner block destroys the dialog while the dark palette is still
    // installed.
    const DarkPaletteInstalled dark;
    {
        VariableDialog dialog;
        const QColor background = dialog.palette().color(QPalette::Window);
        for (const QLabel* label : dialog.findChildren<QLabel*>()) {
            SCOPED_TRACE(label->text().toStdString());
            EXPECT_GE(Contrast(label->palette().color(QPalette::WindowText), background), 4.5);
        }
        const QColor status = dialog.Controls().statusBar1->ShownColour();
        EXPECT_GE(Contrast(status, background), 4.5);
        // Pure red is the colour expected under the ordinary palette, so a different value proves
        // that the dark theme was taken into account.
        EXPECT_NE(status, QColor(Qt::red));
    }
}

// Many rows break several rules at once, and the message shows which check comes first. The order
// is empty name, first letter, other characters, constants, system variables, value and finally
// the comment. The first row has an empty name, an empty value and a quote in the comment, yet
// only the name is reported.
TEST_F(DialogTest, VariableRefusalsInOrder) {
    struct Case {
        Typed typed;
        const char* message;
    };
    // The constants are refused in the spellings PI, Pi, pi, E and e. The spelling pI isn't among
    // them and is accepted as a variable name in the next test.
    const char* constant = "meaning of constant mustn't be changed";
    const char* system = "meaning of system variable mustn't be changed";
    // The bytes \xc3\xa9 are é in UTF-8, so a letter outside ASCII is refused at the start of a
    // name. The value 1e5000 is well formed but lies beyond the extended range of about 1e4932,
    // and it gets the same message as a malformed number.
    const std::vector<Case> cases = {
        {{"", "", "\""}, "empty name"},
        {{"1a", "x"}, "name must start with a letter"},
        {{" a"}, "name must start with a letter"},
        {{"\xc3\xa9t\xc3\xa9"}, "name must start with a letter"},
        {{"a b"}, "name must be only of letters and digits"},
        {{"a_b"}, "name must be only of letters and digits"},
        {{"a "}, "name must be only of letters and digits"},
        {{"PI", ""}, constant},
        {{"Pi"}, constant},
        {{"pi"}, constant},
        {{"E"}, constant},
        {{"e"}, constant},
        {{"X", "x"}, system},
        {{"Y"}, system},
        {{"Z"}, system},
        {{"VParam1"}, system},
        {{"FParam1"}, system},
        {{"a", "", "\""}, "empty value"},
        {{"a", "-", "\""}, "incorrect number"},
        {{"a", ".5"}, "incorrect number"},
        {{"a", "e5"}, "incorrect number"},
        {{"a", "--1"}, "incorrect number"},
        {{"a", "1e"}, "incorrect number"},
        {{"a", "1e-"}, "incorrect number"},
        {{"a", "1E+"}, "incorrect number"},
        {{"a", "1 "}, "incorrect number"},
        {{"a", " 1"}, "incorrect number"},
        {{"a", "1x"}, "incorrect number"},
        {{"a", "1.2.3"}, "incorrect number"},
        {{"a", "1e5000"}, "incorrect number"},
        {{"a", "1", "say \"hi\""}, "comment must not contain '\"'"},
    };
    VarForm varform(settings);
    for (const Case& c : cases) {
        // A row without a value leaves the field at its initial "0", which is a valid number. Such
        // a row can fail only on its name.
        SCOPED_TRACE(std::string(c.typed.name) + " / " + (c.typed.value ? c.typed.value : "0"));
        AddVariable(varform, c.typed);
        EXPECT_EQ(status, c.message);
        EXPECT_TRUE(statusWhole) << "the message is cut";
        EXPECT_TRUE(stayedOpen);
        EXPECT_EQ(VariableCount(), kSystemVariables);
        // One row means that the grid still shows just its header after the refused input.
        EXPECT_EQ(varform.Grid()->RowCount(), 1);
    }
}

TEST_F(DialogTest, VariableNamesAndNumbersAccepted) {
    struct Case {
        const char* name;
        const char* value;
        long double expected;
    };
    // Lower-case x, y and z differ from the system variables, and a function's name such as sin is
    // free for a variable. An exponent may stand in brackets, so 7e(-2) is 0.07, and empty
    // brackets count as 1, so 2e() is 2 * 10 = 20.
    const std::vector<Case> cases = {
        {"pI", "42", 42},
        {"x", "-0.5", -0.5L},
        {"y", "6.02e23", 6.02e23L},
        {"z", "1.5E-12", 1.5e-12L},
        {"sin", "1.5e-12", 1.5e-12L},
        {"a1b2c3d4e", "2e+3", 2000},
        {"Q", "7e(-2)", 0.07L},
        {"f", "2e()", 20},
        {"g", "73.4", 73.4L},
        {"h", "0", 0},
    };
    VarForm varform(settings);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        AddVariable(varform, {c.name, c.value, "note"});
        EXPECT_FALSE(stayedOpen);
        const std::int32_t index = FindVariable(c.name);
        ASSERT_GE(index, kSystemVariables);
        EXPECT_EQ(VariableValue(index), c.expected);  // both are the nearest extended value
        EXPECT_STREQ(VariableComment(index), "note");
        EXPECT_EQ(VariableKind(index), '0');
    }
    // Each of the ten names is new and adds a row of its own, which with the header makes eleven.
    EXPECT_EQ(varform.Grid()->RowCount(), static_cast<int>(cases.size()) + 1);
}

TEST_F(DialogTest, FunctionRefusalsInOrder) {
    struct Case {
        Typed typed;
        const char* message;
    };
    // The last row has both an unclosed bracket and a quote in the comment. The message is about
    // the comment, so the formula is examined only after the name, the empty-formula check and the
    // comment have passed.
    const std::vector<Case> cases = {
        {{"", "", "\""}, "empty name"},
        {{"2f", ""}, "name must start with a letter"},
        {{" f"}, "name must start with a letter"},
        {{"f g"}, "name must be only of letters and digits"},
        {{"f-1"}, "name must be only of letters and digits"},
        {{"f", "", "\""}, "empty formula"},
        {{"f", "(x+1", "say \"hi\""}, "comment must not contain '\"'"},
    };
    FuncForm funcform(settings);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed.name);
        AddFunction(funcform, c.typed);
        EXPECT_EQ(status, c.message);
        EXPECT_TRUE(stayedOpen);
        EXPECT_EQ(FunctionCount(), 0);
    }
}

TEST_F(DialogTest, FormulaCheckSpeaksInTheDialogAlone) {
    // The four formulas fail in different ways: an unclosed bracket, the unknown name q, two
    // operators in a row and an unknown function.
    const std::vector<const char*> formulas = {"(x+1", "x+q", "x*/2", "sinn(x)"};
    FuncForm funcform(settings);
    // One known text on the main line lets the end of the test prove that no check replaced it or
    // added to it.
    mainStatus.SetText("as it was");
    for (const char* formula : formulas) {
        SCOPED_TRACE(formula);
        AddFunction(funcform, {"f", formula});
        EXPECT_TRUE(stayedOpen);
        EXPECT_TRUE(mainUntouched);
        EXPECT_TRUE(dialogStatus.texts.empty());
        EXPECT_EQ(FunctionCount(), 0);
        // The fixture's line is back once the dialog is gone; the check's own
        // message for the same formula is what the dialog showed.
        ASSERT_EQ(report.functionDialogStatus, &dialogStatus);
        // With the dialog gone, the same check now writes to the fixture's line. That gives the
        // expected message without spelling out its text here.
        EXPECT_NE(CheckFormula(formula), kOk);
        EXPECT_EQ(status.toStdString(), dialogStatus.Last());
        // The user has to see the specific reason, not a general text written over it.
        EXPECT_NE(status, "incorrect formula");
        // The next pass expects this line to be empty after the dialog closes, so the message from
        // the direct check is removed.
        dialogStatus.texts.clear();
    }
    EXPECT_EQ(mainStatus.texts, std::vector<std::string>{"as it was"});
}

// Functions have no reserved names. The names of constants and system variables, which the
// variable dialog refuses, are all accepted here.
TEST_F(DialogTest, FunctionNamesAccepted) {
    struct Case {
        const char* name;
        const char* formula;  // nullptr keeps the initial "0"
    };
    const std::vector<Case> cases = {
        {"PI", nullptr}, {"e", "x^2"}, {"X", "sin(x)"}, {"VParam1", "x+1"}, {"FParam1", "(x)"}};
    FuncForm funcform(settings);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        AddFunction(funcform, {c.name, c.formula, "note"});
        EXPECT_FALSE(stayedOpen);
        const std::int32_t index = FindFunction(c.name);
        ASSERT_GE(index, 0);
        EXPECT_STREQ(FunctionFormula(index), c.formula ? c.formula : "0");
        EXPECT_STREQ(FunctionComment(index), "note");
    }
    EXPECT_EQ(funcform.Grid()->RowCount(), static_cast<int>(cases.size()) + 1);
}

TEST_F(DialogTest, AddOverAnExistingNameChangesItInPlace) {
    DefineVariable("b", 1, "old");
    DefineVariable("a", 2, "old");
    DefineFunction("g", "x");
    DefineFunction("f", "x");
    VarForm varform(settings);
    FuncForm funcform(settings);
    AddVariable(varform, {"a", "5", "new"});
    AddFunction(funcform, {"f", "x*3", "new"});
    EXPECT_EQ(VariableCount(), kSystemVariables + 2);
    EXPECT_EQ(varform.Grid()->RowCount(), 3);
    EXPECT_EQ(VariableValue(FindVariable("a")), 5);
    EXPECT_STREQ(VariableComment(FindVariable("a")), "new");
    // Cell takes the column before the row. The record a was defined second, so it is in row 2,
    // and column 1 shows its value.
    EXPECT_EQ(varform.Grid()->Cell(1, 2), "5");
    EXPECT_EQ(FunctionCount(), 2);
    EXPECT_EQ(funcform.Grid()->RowCount(), 3);
    EXPECT_EQ(funcform.Grid()->Cell(1, 2), "x*3");
    EXPECT_STREQ(FunctionComment(FindFunction("f")), "new");
    EXPECT_TRUE(mainStatus.texts.empty());
}

TEST_F(DialogTest, EditRenamesWithoutLookingForDuplicates) {
    DefineVariable("a", 1, "first");
    DefineVariable("b", 2, "second");
    DefineFunction("f", "x");
    DefineFunction("g", "x+1");
    VarForm varform(settings);
    FuncForm funcform(settings);
    // Row 2 is the record b. Renaming it to a leaves two records of the same name, both listed,
    // and the empty comment really replaces "second" because only null would keep it.
    Edit(varform, 2, {"a", "3", ""});
    Edit(funcform, 2, {"f", "x-1", ""});
    EXPECT_EQ(varform.Grid()->RowCount(), 3);
    EXPECT_EQ(varform.Grid()->Cell(0, 1), "a");
    EXPECT_EQ(varform.Grid()->Cell(0, 2), "a");
    // This is the second user record, reached by index because a search for "a" stops at the first
    // one.
    EXPECT_EQ(VariableValue(kSystemVariables + 1), 3);
    EXPECT_STREQ(VariableComment(kSystemVariables + 1), "");
    EXPECT_EQ(VariableValue(FindVariable("a")),
              1);  // the first in table order wins
    EXPECT_EQ(funcform.Grid()->RowCount(), 3);
    EXPECT_EQ(funcform.Grid()->Cell(0, 2), "f");
    EXPECT_STREQ(FunctionFormula(1), "x-1");
    EXPECT_STREQ(FunctionComment(1), "");
    EXPECT_STREQ(FunctionFormula(FindFunction("f")), "x");
}

// The field shows the value rounded to the display digits; OK on that text as shown
// (say, after changing only the comment) must not round the stored value.
TEST_F(DialogTest, EditKeepsTheExactValueUnlessItsTextIsChanged) {
    // With six digits the field shows 1.23457. If OK parsed that text again, the digits after it
    // would be lost from the stored value.
    DefineVariable("a", 1.23456789L, "c");
    settings.decimalPlaces = 6;
    VarForm varform(settings);
    Edit(varform, 1, {nullptr, nullptr, "new comment"});
    EXPECT_FALSE(stayedOpen);
    EXPECT_EQ(VariableValue(FindVariable("a")), 1.23456789L);
    EXPECT_STREQ(VariableComment(FindVariable("a")), "new comment");
    // A changed value text is what counts.
    Edit(varform, 1, {nullptr, "1.2345", nullptr});
    // The expected number goes through the same parser as a stored one, so the comparison can be
    // exact although 1.2345 has no finite binary form.
    EXPECT_EQ(VariableValue(FindVariable("a")), ParseStoredNumber("1.2345").value);
}

TEST_F(DialogTest, EditOpensOnlyOnAListedRow) {
    VarForm emptyVariables(settings);
    FuncForm emptyFunctions(settings);
    emptyVariables.Items().edit->trigger();  // only the header row is listed
    emptyFunctions.Items().edit->trigger();
    EXPECT_EQ(seam.modals, 0);
    // Selecting the header explicitly must not open the dialog either, since row 0 stands for no
    // record.
    emptyVariables.Grid()->SelectRow(0);
    emptyVariables.Items().edit->trigger();
    EXPECT_EQ(seam.modals, 0);
}

// Enter, Ctrl+E and Ctrl+D act on the current row, so a grid that lists
// records has one from the start, and after OK it is the record just written.
TEST_F(DialogTest, AGridWithRecordsAlwaysHasACurrentRow) {
    DefineVariable("a", 1, "c");
    DefineVariable("b", 2, "d");
    DefineFunction("f", "x");
    VarForm varform(settings);
    FuncForm funcform(settings);
    EXPECT_EQ(varform.Grid()->TopSelectedRow(), 1);
    EXPECT_EQ(funcform.Grid()->TopSelectedRow(), 1);
    // Rejecting leaves the records alone. What matters here is that both edit actions open a
    // dialog although the test never selected a row.
    Answer([](RecordDialog&) { return static_cast<int>(QDialog::Rejected); });
    varform.Items().edit->trigger();
    funcform.Items().edit->trigger();
    EXPECT_EQ(seam.modals, 2);
    EXPECT_EQ(seam.modalTitle, "Edit Function");

    AddVariable(varform, {"c", "3", "e"});
    // RowMap turns a grid row into a table index, so this checks that the selected row belongs to
    // the record just added, wherever the grid lists it.
    EXPECT_EQ(varform.RowMap(varform.Grid()->TopSelectedRow()), FindVariable("c"));
    AddFunction(funcform, {"g", "x*2", "h"});
    EXPECT_EQ(funcform.RowMap(funcform.Grid()->TopSelectedRow()), FindFunction("g"));
    Edit(varform, 1, {"a", "5", "c"});
    EXPECT_EQ(varform.Grid()->TopSelectedRow(), 1);
    EXPECT_EQ(VariableValue(FindVariable("a")), 5);
}

TEST_F(DialogTest, KindOneRecordsAreSilentlyKept) {
    DefineVariable("sv", 4, "kept");
    // New records get kind '0', so the test sets '1' directly. Adding over such a record must
    // change neither its value nor its comment, and the main line stays silent.
    varTable.records[FindVariable("sv")].kind = '1';
    DefineFunction("sf", "x");
    funcTable.records[FindFunction("sf")].kind = '1';
    VarForm varform(settings);
    FuncForm funcform(settings);
    AddVariable(varform, {"sv", "7", "lost"});
    AddFunction(funcform, {"sf", "x*7", "lost"});
    EXPECT_EQ(VariableValue(FindVariable("sv")), 4);
    EXPECT_STREQ(VariableComment(FindVariable("sv")), "kept");
    EXPECT_STREQ(FunctionFormula(FindFunction("sf")), "x");
    EXPECT_EQ(VariableCount(), kSystemVariables + 1);
    EXPECT_EQ(FunctionCount(), 1);
    EXPECT_TRUE(mainStatus.texts.empty());
}

TEST_F(DialogTest, FullTablesReportOnTheMainLineAndChangeNothing) {
    // The count starts at the five system variables, so v5 to v98 fill the table up to the spare
    // slot. The functions below start from zero and need f0 to f98.
    for (int i = VariableCount(); i < kSpareSlot; ++i) DefineVariable(("v" + std::to_string(i)).c_str(), i, "c");
    for (int i = 0; i < kSpareSlot; ++i) DefineFunction(("f" + std::to_string(i)).c_str(), "x");
    VarForm varform(settings);
    FuncForm funcform(settings);
    const int varRows = varform.Grid()->RowCount();
    const int funcRows = funcform.Grid()->RowCount();
    AddVariable(varform, {"fresh", "1"});
    // The input itself is valid, so the dialog closes on OK. Only the write afterwards finds the
    // table full, which is why the message is on the main line and not in the dialog.
    EXPECT_FALSE(stayedOpen);
    EXPECT_EQ(mainStatus.Last(), "maximum quantity of variables - 100");
    AddFunction(funcform, {"fresh", "x"});
    EXPECT_EQ(mainStatus.Last(), "maximum quantitiy of functions - 100");
    EXPECT_EQ(VariableCount(), kSpareSlot);
    EXPECT_EQ(FunctionCount(), kSpareSlot);
    EXPECT_LT(FindVariable("fresh"), 0);
    EXPECT_LT(FindFunction("fresh"), 0);
    EXPECT_EQ(varform.Grid()->RowCount(), varRows);
    EXPECT_EQ(funcform.Grid()->RowCount(), funcRows);
}

TEST_F(DialogTest, OnlyOkOrCancelEndsTheDialog) {
    VarForm varform(settings);
    FuncForm funcform(settings);
    for (QAction* add : {varform.Items().add, funcform.Items().add}) {
        // Each flag starts with the value that fails the checks below, so the test can't pass if
        // the callback never runs.
        bool openAfterKeys = false;
        bool focusInName = false;
        bool openAfterCancel = true;
        Answer([&](RecordDialog& dialog) {
            Fill(dialog, {"keyed", "1"});
            // The focus is moved away from the name field first, so finding it there after the
            // activation event shows that activating the dialog puts it back. The event is sent
            // directly and needs no help from the window system.
            dialog.Controls().comm->setFocus();
            QEvent activate(QEvent::WindowActivate);
            QApplication::sendEvent(&dialog, &activate);
            focusInName = dialog.focusWidget() == dialog.Controls().nam;
            // In a plain QDialog, Return can press a default button and Escape rejects. Here
            // neither key may close the dialog, and only the click on Cancel does.
            QTest::keyClick(dialog.Controls().nam, Qt::Key_Return);
            QTest::keyClick(dialog.Controls().nam, Qt::Key_Escape);
            openAfterKeys = dialog.isVisible() && dialog.result() == QDialog::Rejected;
            QTest::mouseClick(dialog.Controls().button2, Qt::LeftButton);
            openAfterCancel = dialog.isVisible();
            return dialog.result();
        });
        add->trigger();
        EXPECT_TRUE(focusInName);
        EXPECT_TRUE(openAfterKeys);
        EXPECT_FALSE(openAfterCancel);
    }
    EXPECT_LT(FindVariable("keyed"), 0);
    EXPECT_LT(FindFunction("keyed"), 0);
}

// PlaceDialog is given the owner, the dialog's size and the area as arguments, so these cases need
// neither the engine nor an open window.
TEST(DialogPlacement, TwentyPixelsTowardTheCentreAndInsideTheScreen) {
    struct Case {
        const char* name;
        QPoint owner;
        QPoint expected;
    };
    const QSize dialog(300, 170);
    // The whole screen, halves 400 and 300; and the same area below a 30 px panel at the top
    // and right of a 50 px one at the left, which every case meets shifted by those.
    const QRect screen(0, 0, 801, 601);
    const QPoint panels(50, 30);
    // Each coordinate moves by +20 up to the half of the area and by -20 beyond it: 400 gives 420
    // and 401 gives 381. The result is then held between 0 and the area less the dialog, 801 - 300
    // = 501 across and 601 - 170 = 431 down. So 700 becomes 680 and ends at 501.
    const std::vector<Case> cases = {
        {"TopLeftQuarter", {100, 50}, {120, 70}},      {"AtTheHalves", {400, 300}, {420, 320}},
        {"JustPastTheHalves", {401, 301}, {381, 281}}, {"OffTheTopLeft", {-50, -30}, {0, 0}},
        {"SumZeroIsZero", {-20, -20}, {0, 0}},         {"SumOne", {-19, -19}, {1, 1}},
        {"RightEdgeJustFits", {520, 430}, {500, 410}}, {"RightEdgeTouches", {521, 451}, {501, 431}},
        {"RightEdgeCrossed", {700, 500}, {501, 431}},  {"BeyondTheScreen", {2000, 1500}, {501, 431}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(PlaceDialog(QRect(c.owner, QSize(207, 161)), dialog, screen), c.expected);
        // Owner, area and expected point move by the same offset. This holds only if the halves
        // and limits are measured from the area's own corner and not from zero.
        EXPECT_EQ(PlaceDialog(QRect(c.owner + panels, QSize(207, 161)), dialog, screen.translated(panels)),
                  c.expected + panels);
    }
    // On the full screen an owner under the panel would put the dialog on it.
    const QRect belowPanel(0, 30, 1280, 994);
    // The shift gives (120, 20), and y is raised to the area's top at 30. For the owner below it
    // gives (1180, 980), which is held at 1280 - 300 = 980 and 30 + 994 - 170 = 854.
    EXPECT_EQ(PlaceDialog(QRect(100, 0, 207, 161), dialog, belowPanel), QPoint(120, 30));
    EXPECT_EQ(PlaceDialog(QRect(1200, 1000, 207, 161), dialog, belowPanel), QPoint(980, 854));
}

TEST_F(DialogTest, OpensBesideItsOwnerOnTheRealScreen) {
    const QRect area = platform::AvailableArea(QRect(0, 0, 1, 1));
    // The variable dialog in the first case reaches 30 + 20 + 290 = 340 pixels from the left edge.
    // A narrower screen could push it back and spoil the exact comparison.
    ASSERT_GT(area.width(), 400);
    VarForm varform(settings);
    FuncForm funcform(settings);
    struct Case {
        const char* name;
        platform::Form* owner;
        QAction* add;
        QPoint at;
    };
    const std::vector<Case> cases = {
        {"VariablesTopLeft", &varform, varform.Items().add, area.topLeft() + QPoint(30, 40)},
        {"FunctionsBottomRight", &funcform, funcform.Items().add, area.bottomRight() - QPoint(9, 9)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        c.owner->SetOuterBounds(c.at.x(), c.at.y(), 207, 161);
        QRect shown;
        Answer([&](RecordDialog& dialog) {
            // The frame is measured inside the callback, while the dialog is on the screen, and
            // includes the window's border and title.
            shown = dialog.frameGeometry();
            return QDialog::Rejected;
        });
        c.add->trigger();
        if (c.at.x() < area.center().x()) {
            EXPECT_EQ(shown.topLeft(), c.at + QPoint(20, 20));
        } else {
            // This owner starts 9 pixels from the bottom right corner, so moving 20 pixels back
            // still leaves no room. The dialog must then end exactly at the area's last column and
            // row.
            EXPECT_EQ(shown.right(), area.right());
            EXPECT_EQ(shown.bottom(), area.bottom());
        }
    }
}

}  // namespace
}  // namespace vorbex
