// The File menu's commands as operations on the tables, the history lists and
// the current data file.
#include "session/filecommands.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include <filesystem>
#include <optional>

#include "session/calccommand.h"
#include "support/folder_fixture.h"
#include "tables/datafile.h"
#include "tables/filestamp.h"
#include "tables/tables.h"

namespace vorbex::testing {
namespace {

using Lines = std::vector<std::string>;

// A data file with the variables b and c, b commented "file b", and the function g.
const std::string kFileBC =
    "Vorbex Calculator data file\r\nPlease don't change!\r\n//V\r\n>b=2; \"file b\"0\r\n>c=3; \"file c\"0\r\n"
    "//\r\n//F\r\n>g(x)=x*2; \"double\"0\r\n//";

// SetUp leaves a session whose parts can be told apart afterwards: 42 in X, 5 in both VParam1 and
// a, a function f and two history entries. The tests then run a command and look at the tables,
// the lists, CurrentDataFile and mainStatus.texts.
class FileCommandsTest : public FolderTest {
protected:
    void SetUp() override {
        FolderTest::SetUp();
        std::string line;
        // The user's session so far: a result in X, a variable a and a function f.
        ASSERT_EQ(RunCalculation("6*7", 16, line).status, CommandStatus::Done);
        // The lengths 20 and 300 lie far above the two entries made here, so nothing is trimmed
        // and both lists end with two lines.
        RecordCalculation(lists, "6*7", line, 20, 300);
        ASSERT_EQ(RunCalculation("a=5", 16, line).status, CommandStatus::Done);
        RecordCalculation(lists, "a=5", line, 20, 300);
        DefineFunction("f", "x+a");
        // Dropped so that the tests can compare the whole of mainStatus.texts with what the
        // command under test wrote.
        mainStatus.texts.clear();
    }

    // Puts both tables into one list: variables in index order, then functions marked by "()", so
    // a variable g and a function g would read differently. The five system variables fill the
    // first indexes, which puts the first user variable at index 5.
    static Lines Names() {
        Lines names;
        for (int i = 0; i < VariableCount(); ++i) names.emplace_back(VariableName(i));
        for (int i = 0; i < FunctionCount(); ++i) names.push_back(std::string(FunctionName(i)) + "()");
        return names;
    }
    void ExpectHistoryEmpty() const {
        EXPECT_EQ(lists.results, Lines{});
        EXPECT_EQ(lists.commands, Lines{});
    }

    HistoryLists lists;
};

TEST_F(FileCommandsTest, CloseAllLeavesTheSystemVariablesAndEmptyHistory) {
    // A record whose kind mark was changed by hand is not the user's and stays.
    DefineVariable("kept", 1);
    // CloseAll goes by the kind in the record: with 'h' there, kept survives, while b, defined the
    // same way, goes together with a, f and g.
    varTable.records[FindVariable("kept")].kind = 'h';
    DefineVariable("b", 2);
    DefineFunction("g", "x");
    CloseAll(lists);
    EXPECT_EQ(Names(), (Lines{"FParam1", "VParam1", "X", "Y", "Z", "kept"}));
    // The system variables keep their values as well as their records.
    EXPECT_EQ(VariableValue(kX), 42);
    EXPECT_EQ(VariableValue(kVParam1), 5);
    ExpectHistoryEmpty();
    EXPECT_EQ(CurrentDataFile, kDefaultDataFile);
    EXPECT_EQ(mainStatus.texts, Lines{});
}

TEST_F(FileCommandsTest, OpenReplacesTheTablesAndClearsTheHistory) {
    WriteRaw("bc.clc", kFileBC);
    OpenDataFile("bc.clc", lists);
    EXPECT_EQ(Names(), (Lines{"FParam1", "VParam1", "X", "Y", "Z", "b", "c", "g()"}));
    // The file holds only user records, so the result from before the open is still in X.
    EXPECT_EQ(VariableValue(kX), 42);
    ExpectHistoryEmpty();
    EXPECT_EQ(CurrentDataFile, "bc.clc");
    EXPECT_EQ(mainStatus.texts, Lines{"OK"});
}

TEST_F(FileCommandsTest, OpenOfAnUnreadableFileStillClearsAndMakesItCurrent) {
    // The clearing does not depend on a successful read: a, f and the history are lost although
    // nothing takes their place. The path stays current too, so a plain save afterwards would go
    // to absent.clc.
    OpenDataFile("absent.clc", lists);
    EXPECT_EQ(Names(), (Lines{"FParam1", "VParam1", "X", "Y", "Z"}));
    ExpectHistoryEmpty();
    EXPECT_EQ(CurrentDataFile, "absent.clc");
    EXPECT_EQ(mainStatus.texts, (Lines{"OK", "loading data error!"}));
    EXPECT_EQ(report.errorCode, kLoadingData);
}

TEST_F(FileCommandsTest, MergeAddsToTheTablesAndReplacesRecordsOfTheSameName) {
    // The extra line end after the closing "//" must make no difference to the reader.
    WriteRaw("bc.clc", kFileBC + "\r\n");
    MergeDataFile("bc.clc");
    EXPECT_EQ(Names(), (Lines{"FParam1", "VParam1", "X", "Y", "Z", "a", "b", "c", "f()", "g()"}));
    // Unlike an open, a merge keeps the history, yet it makes the merged file the current one just
    // the same.
    EXPECT_EQ(lists.results.size(), 2u);
    EXPECT_EQ(CurrentDataFile, "bc.clc");
    EXPECT_EQ(mainStatus.texts, Lines{"OK"});

    // A text without the two heading lines and with an empty function section is read all the
    // same. Its a replaces value and comment in the existing record: the index stays 5 and the
    // count stays 8, five system variables plus a, b and c.
    WriteRaw("a.clc", "//V\r\n>a=-1; \"from the file\"0\r\n//\r\n//F\r\n//");
    MergeDataFile("a.clc");
    const int a = FindVariable("a");
    EXPECT_EQ(a, 5);
    EXPECT_EQ(VariableValue(a), -1);
    EXPECT_STREQ(VariableComment(a), "from the file");
    EXPECT_EQ(VariableCount(), 8);
}

TEST_F(FileCommandsTest, SaveAfterMergeWritesTheCombinedTablesIntoTheMergedFile) {
    WriteRaw("bc.clc", kFileBC);
    MergeDataFile("bc.clc");
    // False means success for the save calls. The merge made bc.clc current, so this save goes
    // there and not to data.clc.
    EXPECT_FALSE(SaveCurrentDataFile());
    // System variables are not written. The records made without a comment, a and f, get " no
    // comments ", and the closing "//" has no line end after it.
    EXPECT_EQ(ReadRaw("bc.clc"),
              "Vorbex Calculator data file\r\nPlease don't change!\r\n//V\r\n>a=5; \" no comments \"0\r\n"
              ">b=2; \"file b\"0\r\n>c=3; \"file c\"0\r\n//\r\n//F\r\n>f(x)=x+a; \" no comments \"0\r\n"
              ">g(x)=x*2; \"double\"0\r\n//");
    EXPECT_EQ(FolderEntries(), Lines{"bc.clc"});
}

TEST_F(FileCommandsTest, SaveWritesTheCurrentFileAndARestartReadsItBack) {
    EXPECT_FALSE(SaveCurrentDataFile());
    EXPECT_EQ(mainStatus.texts, Lines{"OK"});
    EXPECT_EQ(FolderEntries(), Lines{"data.clc"});
    // Emptying the tables first means that a and f can only come back from the file.
    ResetTables();
    static_cast<void>(LoadDataFile());
    EXPECT_EQ(Names(), (Lines{"FParam1", "VParam1", "X", "Y", "Z", "a", "f()"}));
    EXPECT_EQ(VariableValue(5), 5);
    EXPECT_STREQ(FunctionFormula(0), "x+a");
}

TEST_F(FileCommandsTest, FailedSaveShowsSavingError) {
    CurrentDataFile = "no-such-folder/data.clc";
    EXPECT_TRUE(SaveCurrentDataFile());
    // "OK" is shown first and the error text follows it, so the last text is the one that tells
    // the outcome.
    EXPECT_EQ(mainStatus.texts, (Lines{"OK", "Saving error!"}));
    EXPECT_EQ(Names(), (Lines{"FParam1", "VParam1", "X", "Y", "Z", "a", "f()"}));
}

TEST_F(FileCommandsTest, SaveAsTakesThePathAsTypedAndMakesItCurrent) {
    // No file name ending is added to the typed path.
    EXPECT_FALSE(SaveDataFileAs("mydata"));
    EXPECT_EQ(CurrentDataFile, "mydata");
    EXPECT_EQ(FolderEntries(), Lines{"mydata"});
    EXPECT_EQ(mainStatus.texts, Lines{"OK"});
    EXPECT_NE(ReadRaw("mydata").find(">a=5; \" no comments \"0\r\n"), std::string::npos);
}

TEST_F(FileCommandsTest, FailedSaveAsKeepsTheNewPath) {
    EXPECT_TRUE(SaveDataFileAs("no-such-folder/new.clc"));
    // A failed write does not bring the former path back, so a plain save afterwards would try the
    // same missing folder again.
    EXPECT_EQ(CurrentDataFile, "no-such-folder/new.clc");
    EXPECT_EQ(mainStatus.texts, (Lines{"OK", "Saving error!"}));
    EXPECT_EQ(FolderEntries(), Lines{});
}

// The save at the end of a run, after data.clc was loaded at its start.
class ExitSaveTest : public FolderTest {
protected:
    // A start-up: the tables as the file holds them.
    static void Start(const std::optional<std::string>& bytes) {
        // Takes away what the previous case left, so that nullopt really means a start without the
        // file. The load comes last because the exit save measures against the file as it was
        // then, even when it was absent.
        std::filesystem::remove("data.clc");
        if (bytes) WriteRaw("data.clc", *bytes);
        CurrentDataFile = kDefaultDataFile;
        ResetTables();
        static_cast<void>(LoadDataFile());
    }
    static void Assign(const std::string& text) {
        std::string line;
        // A failed ASSERT leaves only this helper and not the calling test, so the text is printed
        // to show which command went wrong.
        ASSERT_EQ(RunCalculation(text, 16, line).status, CommandStatus::Done) << text;
    }
    // A search such as ">k=5; " includes the ">" and the "; ", so it finds neither a longer name
    // ending in k nor the value 55.
    static bool Holds(const std::string& record) { return ReadRaw("data.clc").find(record) != std::string::npos; }
};

// Line ends of LF alone, so that any write of the program would change the bytes.
const std::string kHandWritten = "//V\n>k=3; \"\"0\n//\n//F\n>sq(x)=x*x; \"\"0\n//\n";

TEST_F(ExitSaveTest, ARunThatChangedNothingWritesNothing) {
    const struct {
        const char* name;
        std::optional<std::string> file;
        std::vector<std::string> commands;
    } cases[] = {
        {"calculations only", kHandWritten, {"k*2", "sq(k)"}},
        {"a value set and set back", kHandWritten, {"k=4", "k=3"}},
        {"no file, calculations only", std::nullopt, {"2+2"}},
        {"no file, a variable made and deleted", std::nullopt, {"n=1"}},
    };
    // What counts is the state of the records at the end, not whether anything ran: k=4 followed
    // by k=3 ends where it began, and plain calculations leave their results in system variables,
    // which the file does not hold.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Start(c.file);
        for (const std::string& command : c.commands) Assign(command);
        // Only the last case makes n; in the others FindVariable gives a negative index and
        // nothing is deleted.
        if (FindVariable("n") >= 0) DeleteVariable(FindVariable("n"));
        EXPECT_EQ(SaveDataFileAtEnd(), "");
        if (c.file)
            EXPECT_EQ(ReadRaw("data.clc"), *c.file);
        else
            EXPECT_EQ(FolderEntries(), Lines{});
    }
    // A change is written.
    Start(kHandWritten);
    Assign("k=5");
    EXPECT_EQ(SaveDataFileAtEnd(), "");
    EXPECT_TRUE(Holds(">k=5; "));
}

TEST_F(ExitSaveTest, AFileAnotherProgramWroteIsReplacedOnlyWhenTheQuestionSaysSo) {
    const std::string theirs = "//V\n>cc=3; \"\"0\n//\n//F\n//\n";
    const std::string notSaved = "'data.clc' was not saved: " + std::string(kChangedOnDiskText);
    const struct {
        const char* name;
        std::optional<std::string> atStart;
        int answer;  // -1 nobody to ask, 0 keep, 1 replace
        std::string returned;
        bool replaced;
    } cases[] = {
        {"nobody to ask", kHandWritten, -1, notSaved, false},
        {"kept", kHandWritten, 0, "", false},
        {"replaced", kHandWritten, 1, "", true},
        {"missing at start, nobody to ask", std::nullopt, -1, notSaved, false},
        {"missing at start, replaced", std::nullopt, 1, "", true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Start(c.atStart);
        Assign("aa=1");
        // Written after the load, so the disk no longer matches what the start-up saw. The
        // assignment before it gives the exit save a reason to write at all.
        WriteRaw("data.clc", theirs);
        mainStatus.texts.clear();
        std::vector<std::string> asked;
        // Stays empty when there is nobody to ask; the save then leaves the other file alone and
        // returns the message.
        OverwriteQuestion question;
        if (c.answer >= 0) {
            question = [&asked, &c](const std::string& path) {
                asked.push_back(path);
                return c.answer == 1;
            };
        }
        EXPECT_EQ(SaveDataFileAtEnd(question), c.returned);
        EXPECT_EQ(asked, c.answer >= 0 ? Lines{"data.clc"} : Lines{});
        if (c.replaced) {
            EXPECT_TRUE(Holds(">aa=1; "));
            // Replacing does not merge: the other program's cc is gone.
            EXPECT_FALSE(Holds(">cc="));
        } else {
            EXPECT_EQ(ReadRaw("data.clc"), theirs);
            // When the user chose to keep the file the returned text is empty, but the status line
            // shows the message in that case too.
            EXPECT_EQ(mainStatus.Last(), notSaved);
        }
    }
}

TEST_F(ExitSaveTest, ExplicitSavesWriteAndAreWhatTheExitSaveComparesWith) {
    const std::string theirs = "//V\n>cc=3; \"\"0\n//\n//F\n//\n";
    Start(kHandWritten);
    Assign("aa=1");
    WriteRaw("data.clc", theirs);
    EXPECT_TRUE(DataFileChangedOnDisk());
    // An explicit save writes over the foreign file without a question and makes the result the
    // new state to compare with, so the check below turns false again.
    EXPECT_EQ(SaveCurrentDataFile(), 0);  // asked for, so written
    EXPECT_FALSE(DataFileChangedOnDisk());
    EXPECT_EQ(SaveDataFileAtEnd(), "");  // nothing changed since
    Assign("bb=2");
    EXPECT_EQ(SaveDataFileAtEnd(), "");
    EXPECT_TRUE(Holds(">bb=2; "));

    // Save As replaces the chosen file as the user asked, and the exit save follows it.
    WriteRaw("other.clc", theirs);
    EXPECT_EQ(SaveDataFileAs("other.clc"), 0);
    // The new record has to land in other.clc, since Save As made that file the current one and
    // the one compared with.
    Assign("dd=4");
    EXPECT_EQ(SaveDataFileAtEnd(), "");
    EXPECT_NE(ReadRaw("other.clc").find(">dd=4; "), std::string::npos);
}

TEST_F(ExitSaveTest, AMergeIntoTheTablesOwnRecordsIsAChange) {
    WriteRaw("bc.clc", kFileBC);
    Start(std::nullopt);
    MergeDataFile("bc.clc");  // into tables without records of their own: as the file
    EXPECT_EQ(SaveDataFileAtEnd(), "");
    EXPECT_EQ(ReadRaw("bc.clc"), kFileBC);

    // The merge above left bc.clc current; Start goes back to data.clc and to tables without user
    // records.
    Start(std::nullopt);
    // With a defined before the merge, the tables hold a record that bc.clc lacks, so the exit
    // save has something to write into it.
    Assign("a=5");
    MergeDataFile("bc.clc");
    EXPECT_EQ(SaveDataFileAtEnd(), "");
    EXPECT_NE(ReadRaw("bc.clc").find(">a=5; "), std::string::npos);
}

}  // namespace
}  // namespace vorbex::testing
