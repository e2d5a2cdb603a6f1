// The results list and command-line history rules, and the history file.
#include <gtest/gtest.h>

#include <signal.h>
#include <sys/resource.h>

#include <algorithm>
#include <filesystem>
#include <memory>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

#include "base/filestore.h"
#include "session/calccommand.h"
#include "session/history.h"
#include "support/folder_fixture.h"
#include "tables/filestamp.h"

namespace vorbex::testing {
namespace {

using namespace std::string_literals;
using Lines = std::vector<std::string>;

// The file format in full: "/L" opens the results, oldest first, "/C" opens the commands, newest
// first, and "//" closes each section. Lines end in CR LF except the last, which has no line end.
const char kWorkedExample[] = "/L\r\n2*(3+4) = 14\r\nr = 3.5\r\n//\r\n/C\r\nr=X/4\r\n2*(3+4)\r\n//";

HistoryLists WorkedExampleLists() {
    HistoryLists lists;
    lists.results = {"2*(3+4) = 14", "r = 3.5"};
    lists.commands = {"r=X/4", "2*(3+4)"};
    // The index of the last result, which is what a load selects, so a loaded copy can equal these
    // lists.
    lists.selectedResult = 1;
    return lists;
}

// Lists that a load must replace or must leave alone.
HistoryLists StaleLists() {
    HistoryLists lists;
    lists.results = {"old = 1", "older = 2", "oldest = 3"};
    lists.commands = {"old"};
    // Deliberately not the last index, 2, so that an untouched selection differs from one that a
    // load has set.
    lists.selectedResult = 0;
    return lists;
}

// Compares the lines and the selection only. What the lists remember about their file, such as
// fileProblem, is left out, so loaded lists can equal lists built by hand.
void ExpectSameLists(const HistoryLists& actual, const HistoryLists& expected) {
    EXPECT_EQ(actual.results, expected.results);
    EXPECT_EQ(actual.commands, expected.commands);
    EXPECT_EQ(actual.selectedResult, expected.selectedResult);
}

class HistoryFileTest : public FolderTest {
protected:
    // These one-argument forms hide the ones in FolderTest, so the tests below name bytes only and
    // always mean kHistoryFile.
    static void WriteRaw(const std::string& bytes) { FolderTest::WriteRaw(kHistoryFile, bytes); }
    static std::string ReadRaw() { return FolderTest::ReadRaw(kHistoryFile); }
};

TEST_F(HistoryFileTest, WorkedExampleIsWrittenByteForByteAndReadBack) {
    // False means no error; a failure gives an error code, as AFailedLoadSaysWhy shows.
    EXPECT_FALSE(SaveHistoryFile(WorkedExampleLists()));
    EXPECT_EQ(mainStatus.texts, Lines{"OK"});
    EXPECT_EQ(ReadRaw(), std::string(kWorkedExample));

    // Starting from stale lists shows that a load replaces lines and selection instead of adding
    // to them.
    HistoryLists loaded = StaleLists();
    mainStatus.texts.clear();
    EXPECT_FALSE(LoadHistoryFile(loaded));
    EXPECT_EQ(mainStatus.texts, Lines{"OK"});
    ExpectSameLists(loaded, WorkedExampleLists());
}

TEST_F(HistoryFileTest, EmptyListsGiveFourLines) {
    EXPECT_FALSE(SaveHistoryFile(HistoryLists{}));
    EXPECT_EQ(ReadRaw(), "/L\r\n//\r\n/C\r\n//");
    HistoryLists loaded = StaleLists();
    EXPECT_FALSE(LoadHistoryFile(loaded));
    // With no results the selection is -1, which is also its value in fresh lists.
    ExpectSameLists(loaded, HistoryLists{});
}

TEST_F(HistoryFileTest, SaveClearLoadBringsBackEveryLineWithTheLastSelected) {
    HistoryLists lists;
    // Lines the file must carry unchanged: "/C" and "//" inside a line, UTF-8,
    // blanks, a byte 0, an empty line, a first line that begins with "/".
    lists.results = {"/x = 1",   "1/Cos(0) = 1",    " 1 + 2 = 3", "",
                     "a//b = 2", "\xCF\x80 = 3.14", "nul\0byte"s, "r = 3.5"};
    // "/first" can only stand first, since a later line beginning with "/" would end the section
    // on loading. The repeated r=X/4 must come back twice.
    lists.commands = {"/first", "1/Cos(0)", "", " 1 + 2", "\xCF\x80", "r=X/4", "r=X/4"};
    // The selection is not stored in the file: 2 goes in, and after the load it is 7, the last of
    // eight results.
    lists.selectedResult = 2;
    ASSERT_FALSE(SaveHistoryFile(lists));

    HistoryLists loaded = lists;
    ClearHistory(loaded);
    ExpectSameLists(loaded, HistoryLists{});
    EXPECT_FALSE(LoadHistoryFile(loaded));
    EXPECT_EQ(loaded.results, lists.results);
    EXPECT_EQ(loaded.commands, lists.commands);
    EXPECT_EQ(loaded.selectedResult, 7);
}

TEST_F(HistoryFileTest, AnyPathIsTakenAsGiven) {
    std::filesystem::create_directory("sub");
    ASSERT_FALSE(SaveHistoryFile(WorkedExampleLists(), "sub/other.clh"));
    // A given path replaces the default one; nothing may be written under the usual name as well.
    EXPECT_FALSE(std::filesystem::exists(kHistoryFile));
    HistoryLists loaded;
    EXPECT_FALSE(LoadHistoryFile(loaded, "sub/other.clh"));
    ExpectSameLists(loaded, WorkedExampleLists());
}

// One file content and what loading it must give. The lists are checked even when failed is true,
// because a file with a faulty format can still yield part of its lines.
struct LoadCase {
    const char* name;
    std::string bytes;
    bool failed;
    Lines results;
    Lines commands;
};
// Makes GoogleTest name the case in its messages instead of dumping the bytes of the struct.
void PrintTo(const LoadCase& c, std::ostream* os) { *os << c.name; }

class HistoryLoadTest : public HistoryFileTest, public ::testing::WithParamInterface<LoadCase> {};

// Whatever the file holds, the old lists are gone and the status is "OK".
TEST_P(HistoryLoadTest, ReadsTheFileAs) {
    const LoadCase& c = GetParam();
    WriteRaw(c.bytes);
    HistoryLists lists = StaleLists();
    EXPECT_EQ(static_cast<bool>(LoadHistoryFile(lists)), c.failed);
    EXPECT_EQ(mainStatus.texts, Lines{"OK"});
    EXPECT_EQ(lists.results, c.results);
    EXPECT_EQ(lists.commands, c.commands);
    // The size becomes an int before 1 is subtracted, so empty results give -1 and not a huge
    // unsigned number.
    EXPECT_EQ(lists.selectedResult, static_cast<int>(c.results.size()) - 1);
}

// The cases pin the reader's rules: CRs are dropped, byte 26 ends the text, and a marker may sit
// inside a line whose remainder is skipped. The first line of a section may begin with "/", as
// "/x" does, while "//" there means an empty section; later lines beginning with "/" end it.
// Missing either marker is a failure, a missing final "//" is not.
INSTANTIATE_TEST_SUITE_P(
    Files, HistoryLoadTest,
    ::testing::Values(
        LoadCase{"EmptyFile", "", true, {}, {}},
        LoadCase{"NoResultsMarker", "results\r\n//\r\n/C\r\nx\r\n//", true, {}, {}},
        LoadCase{"OnlyTheMarker", "/L", true, {}, {}},
        LoadCase{"NoCommandsMarker", "/L\r\na = 1\r\nb = 2\r\n//\r\n", true, {"a = 1", "b = 2"}, {}},
        LoadCase{"CommandsMarkerOnlyBeforeTheResults", "/C\r\nz\r\n/L\r\na = 1\r\n//\r\n", true, {"a = 1"}, {}},
        LoadCase{"LineFeedsAlone",
                 "/L\n2*(3+4) = 14\nr = 3.5\n//\n/C\nr=X/4\n2*(3+4)\n//",
                 false,
                 {"2*(3+4) = 14", "r = 3.5"},
                 {"r=X/4", "2*(3+4)"}},
        LoadCase{"EveryCrIgnored", "/\rL\r\r\na\rb = 1\r\r\n/\r/\n/C\n\rc\r\n//", false, {"ab = 1"}, {"c"}},
        LoadCase{"CosineLineIsAnOrdinaryResult",
                 "/L\r\n1/Cos(0) = 1\r\n//\r\n/C\r\n1/Cos(0)\r\n//",
                 false,
                 {"1/Cos(0) = 1"},
                 {"1/Cos(0)"}},
        LoadCase{"SlashLineEndsEachSection", "/L\r\na\r\n/stop\r\nb\r\n/C\r\nc\r\n/x\r\nd\r\n//", false, {"a"}, {"c"}},
        // The search for "/C" starts after the line that ended the results.
        LoadCase{"CommandsMarkerEndingTheResults", "/L\r\na\r\n/C\r\nb\r\n//", true, {"a"}, {}},
        LoadCase{"FirstLineMayBeginWithSlash", "/L\r\n/x\r\n//\r\n/C\r\n/y\r\n//", false, {"/x"}, {"/y"}},
        LoadCase{"EmptyLinesAreTaken", "/L\r\n\r\na\r\n\r\n//\r\n/C\r\n\r\n//", false, {"", "a", ""}, {""}},
        LoadCase{"MarkersFoundInsideLines", "junk/L tail\r\na\r\n//\r\nxx/Cyy\r\nb\r\n//", false, {"a"}, {"b"}},
        LoadCase{"Byte26EndsTheCommands", "/L\r\na\r\n//\r\n/C\r\nb\x1a\r\nc\r\n//", false, {"a"}, {"b"}},
        LoadCase{"Byte26EndsTheResults", "/L\r\na\r\nb\x1a\r\n//\r\n/C\r\nc\r\n//", true, {"a", "b"}, {}},
        LoadCase{"Byte26BeforeTheMarker", "\x1a/L\r\n//\r\n/C\r\n//", true, {}, {}},
        LoadCase{"CommandsRunToTheEnd", "/L\r\na\r\n//\r\n/C\r\nb\r\nc", false, {"a"}, {"b", "c"}},
        LoadCase{"ResultsRunToTheEnd", "/L\r\na\r\nb", true, {"a", "b"}, {}},
        LoadCase{"ByteZeroInsideALine", "/L\r\na\0b\r\n//\r\n/C\r\n\0\r\n//"s, false, {"a\0b"s}, {"\0"s}}));

TEST_F(HistoryFileTest, UnreadableFileLeavesBothListsAsTheyWere) {
    // A file that cannot be read differs from one in the wrong format: here the old lists stay,
    // there they are emptied or partly filled.
    HistoryLists lists = StaleLists();
    EXPECT_TRUE(LoadHistoryFile(lists));  // no file at all
    ExpectSameLists(lists, StaleLists());

    std::filesystem::create_directory(kHistoryFile);  // opens, but cannot be read
    EXPECT_TRUE(LoadHistoryFile(lists));
    ExpectSameLists(lists, StaleLists());
    // Even a failed load shows just "OK"; the loading error texts are left to the callers.
    EXPECT_EQ(mainStatus.texts, (Lines{"OK", "OK"}));
}

TEST_F(HistoryFileTest, AFailedLoadSaysWhy) {
    HistoryLists lists;
    // Failures of the file system come back as errno values, a text without its markers as
    // kNotItsFormat.
    EXPECT_EQ(LoadHistoryFile(lists), ENOENT);
    std::filesystem::create_directory(kHistoryFile);
    EXPECT_EQ(LoadHistoryFile(lists), EISDIR);
    EXPECT_EQ(ParseHistoryText("no section marks", lists), kNotItsFormat);
    EXPECT_EQ(ParseHistoryText("/L\r\na\r\n//", lists), kNotItsFormat);  // no command section
    EXPECT_FALSE(ParseHistoryText("/L\r\n//\r\n/C\r\n//", lists));
}

// Each cut leaves a prefix of the lists, the last line possibly shortened;
// the bytes sit in a buffer of exactly their size, so a read past them is caught.
TEST(HistoryParseTest, FileCutAnywhereGivesAPrefixOfTheLists) {
    HistoryLists full;
    full.results = {"2*(3+4) = 14", "1/Cos(0) = 1", "r = 3.5"};
    full.commands = {"r=X/4", "1/Cos(0)", "2*(3+4)"};
    const std::string text = BuildHistoryText(full);
    // Searched with its line end, because "/C" alone would already be found inside the result
    // "1/Cos(0) = 1".
    const std::size_t commandsMark = text.find("/C\r\n");
    for (std::size_t size = 0; size <= text.size(); ++size) {
        const auto buffer = std::make_unique<char[]>(size + 1);
        text.copy(buffer.get(), size);
        HistoryLists lists = StaleLists();
        const bool failed = static_cast<bool>(ParseHistoryText(std::string_view(buffer.get(), size), lists));
        // The load succeeds as soon as both bytes of "/C" are present, even with no commands after
        // it. One byte less and the command section is missing, which is a failure.
        EXPECT_EQ(failed, size < commandsMark + 2) << size;
        EXPECT_EQ(lists.selectedResult, static_cast<int>(lists.results.size()) - 1) << size;
        for (const auto& [got, whole] :
             {std::pair{&lists.results, &full.results}, std::pair{&lists.commands, &full.commands}}) {
            // Also guards against an extra empty line when the cut falls right after a line end.
            ASSERT_LE(got->size(), whole->size()) << size;
            for (std::size_t i = 0; i < got->size(); ++i) {
                const std::string& line = (*got)[i];
                // Only the last line read may have been cut; the ones before it must be whole.
                if (i + 1 < got->size()) {
                    EXPECT_EQ(line, (*whole)[i]) << size;
                } else {
                    EXPECT_EQ(line, (*whole)[i].substr(0, line.size())) << size;
                }
            }
        }
    }
    HistoryLists lists;
    // The loop accepts a shortened last line even at full size, so the uncut text is compared
    // exactly here.
    EXPECT_FALSE(ParseHistoryText(text, lists));
    EXPECT_EQ(lists.results, full.results);
    EXPECT_EQ(lists.commands, full.commands);
}

TEST_F(HistoryFileTest, LongFileFillsTheListsUntilTheNextCalculation) {
    HistoryLists lists;
    for (int i = 1; i <= 80; ++i) {
        lists.results.push_back("line " + std::to_string(i));
        lists.commands.push_back("item " + std::to_string(i));
    }
    ASSERT_FALSE(SaveHistoryFile(lists));
    HistoryLists loaded;
    ASSERT_FALSE(LoadHistoryFile(loaded));
    // Loading does not trim: 80 lines come in although the lengths used below are 50.
    EXPECT_EQ(loaded.results.size(), 80u);
    EXPECT_EQ(loaded.commands.size(), 80u);
    EXPECT_EQ(loaded.selectedResult, 79);

    std::string line;
    ASSERT_EQ(RunCalculation("2*(3+4)", 16, line).status, CommandStatus::Done);
    RecordCalculation(loaded, "2*(3+4)", line, 50, 50);
    ASSERT_EQ(loaded.results.size(), 50u);
    EXPECT_EQ(loaded.results.front(), "line 32");
    EXPECT_EQ(loaded.results[48], "line 80");
    EXPECT_EQ(loaded.results.back(), "2*(3+4) = 14");
    EXPECT_EQ(loaded.selectedResult, 49);
    ASSERT_EQ(loaded.commands.size(), 50u);
    EXPECT_EQ(loaded.commands.front(), "2*(3+4)");
    // Commands are cut at the other end: the new one stands in front, followed by items 1 to 49.
    EXPECT_EQ(loaded.commands.back(), "item 49");
}

TEST_F(HistoryFileTest, SixtyThousandLoadedCommandsAreCutToTheLengthAtTheFirstCalculation) {
    HistoryLists lists;
    for (int i = 0; i < 60000; ++i) lists.commands.push_back("item " + std::to_string(i));
    RecordCalculation(lists, "1+1", "1+1 = 2", 30, 30);
    ASSERT_EQ(lists.commands.size(), 30u);
    EXPECT_EQ(lists.commands.front(), "1+1");
    // Thirty places hold the new command and items 0 to 28; the other 59971 go in a single cut.
    EXPECT_EQ(lists.commands.back(), "item 28");
}

// Only a file whose lists were read whole may be replaced by the save at exit.
TEST_F(HistoryFileTest, TheExitSaveLeavesAFileThatDidNotLoadWholeAlone) {
    const struct {
        const char* name;
        std::string bytes;  // empty: no file
        bool folder;
        const char* problem;
    } cases[] = {
        {"no file", "", false, ""},
        {"an empty file", "", false, ""},
        {"a whole file", kWorkedExample, false, ""},
        {"no results marker", "notes\r\n", false, "not a history file"},
        {"no commands marker", "/L\r\na = 1\r\n//\r\n", false, "not a history file"},
        {"larger than any history file", "/L\r\n//\r\n/C\r\n//" + std::string(kHistoryFileCap, ' '), false,
         "file too large"},
        {"a folder", "", true, "Is a directory"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The previous case may have left a folder, so a plain remove of a file would not do in
        // general.
        std::filesystem::remove_all(kHistoryFile);
        if (c.folder)
            std::filesystem::create_directory(kHistoryFile);
        else if (std::string_view(c.name) != "no file")
            WriteRaw(c.bytes);
        HistoryLists lists;
        static_cast<void>(LoadHistoryFile(lists));  // fileProblem says how it went
        // A missing or empty file has nothing to lose, so it leaves fileProblem empty although the
        // load itself reports failure. A text in another format, one above the size cap or a
        // folder sets a reason that blocks the exit save.
        EXPECT_EQ(lists.fileProblem, c.problem);
        // Added directly so that there is a change to save; without one the exit save would write
        // nothing in any case.
        lists.results.push_back("new = 1");
        const std::string unsaved = SaveHistoryAtEnd(lists);
        if (*c.problem == '\0') {
            EXPECT_EQ(unsaved, "");
            EXPECT_FALSE(ParseHistoryText(ReadRaw(), lists));
            EXPECT_EQ(lists.results.back(), "new = 1");
        } else {
            // The reason from the load is part of the message, which is both returned and shown in
            // the status line.
            EXPECT_EQ(unsaved, "'hist.clh' was not saved: it did not load whole (" + std::string(c.problem) + ")");
            EXPECT_EQ(mainStatus.Last(), unsaved);
            if (!c.folder) {
                // The refused save must not have touched a byte. A folder has no bytes to compare,
                // so that case ends before this.
                EXPECT_EQ(ReadRaw(), c.bytes);
                // File > Save history is asked for, so it writes, and the exit save may follow.
                EXPECT_EQ(SaveHistoryCommand(lists), 0);
                EXPECT_EQ(SaveHistoryAtEnd(lists), "");
            }
        }
    }
}

TEST_F(HistoryFileTest, TheExitSaveWritesOnlyAChangeAndNeverSilentlyOverAnotherProgramsFile) {
    const std::string theirs = "/L\r\nother = 1\r\n//\r\n/C\r\nother\r\n//";
    const std::string notSaved = "'hist.clh' was not saved: " + std::string(kChangedOnDiskText);
    const struct {
        const char* name;
        bool loaded;      // else stamped as a run without the history autoload does
        bool calculated;  // a line added since
        bool otherWrote;
        int answer;  // -1 nobody to ask, 0 keep, 1 replace
        std::string returned;
        bool written;
    } cases[] = {
        {"nothing changed", true, false, false, -1, "", false},
        {"nothing changed, another program wrote", true, false, true, -1, "", false},
        {"a change", true, true, false, -1, "", true},
        {"a change over another's file, nobody to ask", true, true, true, -1, notSaved, false},
        {"a change over another's file, kept", true, true, true, 0, "", false},
        {"a change over another's file, replaced", true, true, true, 1, "", true},
        {"not loaded, nothing changed", false, false, false, -1, "", false},
        {"not loaded, a change", false, true, false, -1, "", true},
        {"not loaded, a change over another's file", false, true, true, -1, notSaved, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        WriteRaw(kWorkedExample);
        HistoryLists lists;
        // Both ways remember the file's state at the start. Stamping does so without reading its
        // lines, which still lets the exit save notice another program's write.
        if (c.loaded)
            static_cast<void>(LoadHistoryFile(lists));
        else
            StampHistoryFile(lists);
        if (c.calculated) RecordCalculation(lists, "1+1", "1+1 = 2", 20, 300);
        if (c.otherWrote) WriteRaw(theirs);
        // Taken after the other program's write, so that in the cases without a save it holds
        // whatever must still be there.
        const std::string before = ReadRaw();
        int asked = 0;
        OverwriteQuestion question;
        if (c.answer >= 0) {
            question = [&asked, &c](const std::string& path) {
                EXPECT_EQ(path, kHistoryFile);
                ++asked;
                return c.answer == 1;
            };
        }
        mainStatus.texts.clear();
        EXPECT_EQ(SaveHistoryAtEnd(lists, question), c.returned);
        // Whenever somebody can be asked here there is a real conflict, so the question comes
        // exactly once.
        EXPECT_EQ(asked, c.answer >= 0 ? 1 : 0);
        if (c.written) {
            // In the case "not loaded, a change" the lists hold only the new line, so the file's
            // former lines are gone after the save.
            EXPECT_EQ(ReadRaw(), BuildHistoryText(lists));
        } else {
            EXPECT_EQ(ReadRaw(), before);
        }
        // Choosing to keep the other file returns an empty text, but the status line still says
        // that nothing was saved.
        if (!c.returned.empty() || c.answer == 0) {
            EXPECT_EQ(mainStatus.Last(), notSaved);
        }
    }
}

// Holds the file-size limit low, with the signal ignored so the write fails
// with an error instead; both are put back afterwards.
class FileSizeLimit {
public:
    explicit FileSizeLimit(rlim_t bytes) {
        getrlimit(RLIMIT_FSIZE, &saved);
        // By default SIGXFSZ ends the process, so it has to be ignored before the limit is
        // lowered.
        previousHandler = signal(SIGXFSZ, SIG_IGN);
        rlimit low = saved;
        // Only the soft limit goes down. The hard limit stays, so the destructor may raise the
        // soft one again without special rights.
        low.rlim_cur = bytes;
        active = setrlimit(RLIMIT_FSIZE, &low) == 0;
    }
    ~FileSizeLimit() {
        // The limit goes back first, so the signal is still ignored for as long as the low limit
        // holds.
        setrlimit(RLIMIT_FSIZE, &saved);
        signal(SIGXFSZ, previousHandler);
    }
    // False when the limit could not be set. The test must check it, or a save that succeeds would
    // look like a fault of the save.
    bool active = false;

private:
    rlimit saved{};
    void (*previousHandler)(int) = SIG_DFL;
};

TEST_F(HistoryFileTest, FailedSaveLeavesTheOldFile) {
    HistoryLists old;
    for (int i = 0; i < 200; ++i) old.results.push_back("old line " + std::to_string(i) + " = 1");
    ASSERT_FALSE(SaveHistoryFile(old));
    const std::string before = ReadRaw();
    // The old file is more than twice the limit and the new text also exceeds it, so the write has
    // to fail partway. Writing straight into the old file would leave it damaged, which the
    // comparison below would show.
    ASSERT_GT(before.size(), 2048u);

    HistoryLists fresh;
    for (int i = 0; i < 100; ++i) fresh.results.push_back("new line " + std::to_string(i) + " = 2");
    ASSERT_GT(BuildHistoryText(fresh).size(), 1024u);
    mainStatus.texts.clear();
    {
        // The inner block ends the limit before the checks that follow.
        FileSizeLimit limit(1024);
        ASSERT_TRUE(limit.active);
        EXPECT_TRUE(SaveHistoryFile(fresh));
    }
    EXPECT_EQ(mainStatus.texts, Lines{"OK"});
    EXPECT_EQ(ReadRaw(), before);
    // A failed save must not leave a partly written file beside the old one.
    EXPECT_EQ(FolderEntries(), Lines{kHistoryFile});

    EXPECT_TRUE(SaveHistoryFile(fresh, "no such folder/hist.clh"));
    EXPECT_EQ(ReadRaw(), before);
}

TEST(HistoryStatusTextTest, CallersShowTheseTexts) {
    EXPECT_EQ(kHistorySavingError, "Saving error!");
    EXPECT_EQ(kHistoryLoadingError, "Loading error!");
    EXPECT_EQ(kHistoryStartupError, "Loading history error!");
}

// The lengths stand in the order RecordCalculation takes them, commands before results; swapping
// them would go unnoticed in the cases where both are equal.
struct TrimCase {
    const char* name;
    int commandHistoryLength;
    int resultsHistoryLength;
    int calculations;
};
void PrintTo(const TrimCase& c, std::ostream* os) { *os << c.name; }

class RecordCalculationTest : public ::testing::TestWithParam<TrimCase> {};

// The lines before a change, changed as its record says, `line` being each new one.
Lines Applied(Lines lines, const LinesChange& change, const std::string& line) {
    // Erasing more lines than there are would be undefined behaviour, so a record with such counts
    // gives a text that matches no expected list.
    if (change.droppedFromFront + change.droppedFromBack > static_cast<int>(lines.size()))
        return {"(too many dropped)"};
    // Drops come before additions, so a record may count only lines that were there before. With
    // length 0 the new line never enters the list, and the record must then say that nothing was
    // added and nothing dropped.
    lines.erase(lines.begin(), lines.begin() + change.droppedFromFront);
    lines.erase(lines.end() - change.droppedFromBack, lines.end());
    lines.insert(lines.begin(), static_cast<std::size_t>(change.addedAtFront), line);
    lines.insert(lines.end(), static_cast<std::size_t>(change.addedAtEnd), line);
    return lines;
}

// The newest texts stay: the history newest first, the results oldest first.
// Each calculation says exactly what it added and dropped, so that the views
// showing the lists can follow them line by line.
TEST_P(RecordCalculationTest, KeepsTheNewestWithinTheLengths) {
    const TrimCase& c = GetParam();
    HistoryLists lists;
    for (int i = 1; i <= c.calculations; ++i) {
        const std::string n = std::to_string(i);
        const HistoryLists before = lists;
        const HistoryChange change =
            RecordCalculation(lists, n, n + " = " + n, c.commandHistoryLength, c.resultsHistoryLength);
        ASSERT_EQ(lists.selectedResult, static_cast<int>(lists.results.size()) - 1);
        ASSERT_FALSE(change.results.replaced || change.commands.replaced);
        // Results grow at the end and lose lines at the front, and commands do the reverse. The
        // counts for the opposite ends must be 0.
        ASSERT_EQ(change.results.addedAtFront + change.results.droppedFromBack, 0);
        ASSERT_EQ(change.commands.addedAtEnd + change.commands.droppedFromFront, 0);
        ASSERT_EQ(Applied(before.results, change.results, n + " = " + n), lists.results) << "calculation " << i;
        ASSERT_EQ(Applied(before.commands, change.commands, n), lists.commands) << "calculation " << i;
    }
    Lines commands;
    // Counts down from the newest command and stops at the length or at the first calculation,
    // whichever comes sooner.
    for (int i = c.calculations; i >= 1 && static_cast<int>(commands.size()) < c.commandHistoryLength; --i) {
        commands.push_back(std::to_string(i));
    }
    Lines results;
    // For 11 calculations and length 10 this starts at 11 - 10 + 1 = 2. With 3 of 50 it would be
    // -46, hence the lower bound of 1; with length 0 it starts at 4, past the end, and the list
    // stays empty.
    for (int i = std::max(1, c.calculations - c.resultsHistoryLength + 1); i <= c.calculations; ++i) {
        results.push_back(std::to_string(i) + " = " + std::to_string(i));
    }
    EXPECT_EQ(lists.commands, commands);
    EXPECT_EQ(lists.results, results);
}

// The cases lie below, at and above the lengths. "ElevenOfTwelveAndTen" keeps all eleven commands
// while it drops one result, so the two lengths must work independently.
INSTANTIATE_TEST_SUITE_P(Lengths, RecordCalculationTest,
                         ::testing::Values(TrimCase{"TenOfTen", 10, 10, 10}, TrimCase{"ElevenOfTen", 10, 10, 11},
                                           TrimCase{"ThirtyOfTenAndEleven", 10, 11, 30},
                                           TrimCase{"ThreeOfFifty", 50, 50, 3},
                                           TrimCase{"ThreeHundredOne", 300, 300, 301},
                                           TrimCase{"ElevenOfTwelveAndTen", 12, 10, 11},
                                           TrimCase{"NoneKept", 0, 0, 3}));

TEST(RecordCalculationRulesTest, ElevenCalculationsKeepTheTenNewest) {
    HistoryLists lists;
    for (int i = 1; i <= 11; ++i) {
        RecordCalculation(lists, "calc " + std::to_string(i), "calc " + std::to_string(i) + " = 1", 10, 10);
    }
    ASSERT_EQ(lists.commands.size(), 10u);
    EXPECT_EQ(lists.commands.front(), "calc 11");
    // The oldest entry, calc 1, falls off the back of the commands but off the front of the
    // results.
    EXPECT_EQ(lists.commands.back(), "calc 2");
    ASSERT_EQ(lists.results.size(), 10u);
    EXPECT_EQ(lists.results.front(), "calc 2 = 1");
    EXPECT_EQ(lists.results.back(), "calc 11 = 1");
    EXPECT_EQ(lists.selectedResult, 9);
}

TEST(RecordCalculationRulesTest, EqualTextsStandTwiceAndALowerLengthCutsAtOnce) {
    HistoryLists lists;
    // Repeating a calculation adds it again; equal texts are not joined into one.
    for (int i = 0; i < 30; ++i) RecordCalculation(lists, "1+1", "1+1 = 2", 50, 50);
    EXPECT_EQ(lists.commands, Lines(30, "1+1"));
    EXPECT_EQ(lists.results, Lines(30, "1+1 = 2"));
    const HistoryChange change = RecordCalculation(lists, "r=X/4", "r = 3.5", 10, 12);
    // The new line makes 31 in each list: 31 - 10 = 21 commands and 31 - 12 = 19 results have to
    // go, all in this one call.
    EXPECT_EQ(change.commands.droppedFromBack, 21);
    EXPECT_EQ(change.results.droppedFromFront, 19);
    ASSERT_EQ(lists.commands.size(), 10u);
    EXPECT_EQ(lists.commands.front(), "r=X/4");
    ASSERT_EQ(lists.results.size(), 12u);
    EXPECT_EQ(lists.results.back(), "r = 3.5");
    EXPECT_EQ(lists.selectedResult, 11);
}

}  // namespace
}  // namespace vorbex::testing
