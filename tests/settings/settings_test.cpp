// The two-byte numbers, the settings and layout files byte for byte, their
// damage cases, and the range checks of start-up.
#include <gtest/gtest.h>

#include <signal.h>
#include <stdlib.h>
#include <sys/resource.h>

#include <climits>
#include <cstdint>
#include <filesystem>
#include <random>
#include <string>
#include <vector>

#include "base/filestore.h"
#include "settings/settings.h"
#include "support/folder_fixture.h"

namespace vorbex::testing {
namespace {

// The banner is 51 bytes long and the ">" marker after it is the 52nd, so the numbers of a saved
// file begin at offset 52. The offsets and file sizes checked below rest on that.
const std::string kBanner = "Vorbex Calculator init file\r\nPlease don't change!\r\n";
// The screen the bounds checks are given. The limits expected below, such as 984 for the left edge
// and 765 for the height, are worked out from these two sizes.
constexpr ScreenSize kScreen{1024, 768};

// The format's own rule, written out here so that the tests do not lean on the encoder.
std::string StoredBytes(std::int32_t value) {
    // The sign is kept apart from the magnitude, not in two's complement. -300 has magnitude 300 =
    // 1 * 256 + 44, so its bytes are 0x80 + 1 = 0x81 and 0x2C. Valid from -32767 to 32767; a
    // larger magnitude would run into the sign bit.
    const std::int32_t magnitude = value < 0 ? -value : value;
    // The braces build a string of exactly two chars, so zero bytes are kept.
    return {static_cast<char>(magnitude / 256 + (value < 0 ? 128 : 0)), static_cast<char>(magnitude % 256)};
}

// The 76 bytes of 38 numbers, without line-end translation.
std::string RawNumbers(const std::vector<std::int32_t>& numbers) {
    // An LF byte among the numbers gets no CR in front of it here, unlike in a saved file. Tests
    // that need the translated form insert the CR themselves.
    std::string bytes;
    for (const std::int32_t n : numbers) bytes += StoredBytes(n);
    return bytes;
}

// Numbers 1000 + k, so that every field can be told apart; the main window's
// values fit the test screen.
std::vector<std::int32_t> NumberedFile() {
    std::vector<std::int32_t> numbers;
    // The first four stay near 100 because parsing checks the main window: a left of 1000 would be
    // past 984 and be replaced by the default. None of the bytes is ">", which the damage test
    // needs for its case without a marker.
    for (int k = 0; k < kStoredNumberCount; ++k) numbers.push_back(k < 4 ? 100 + k : 1000 + k);
    return numbers;
}

// A record that no file could produce by accident, to see what a failed load leaves.
SettingsFileData Sentinel() {
    // Each group of fields has its own negative number, so a mismatch shows which group was
    // touched. The main window's -7 for a width is below the minimum of 50, so a successful load
    // has to replace it.
    SettingsFileData d;
    d.mainWindow = {-7, -7, -7, -7};
    d.variables = {{-6, -6, -6, -6}, {-6, -6, -6}, -6};
    d.systemVariables = {{-5, -5, -5, -5}, {-5, -5, -5}, -5};
    d.functions = {{-4, -4, -4, -4}, {-4, -4, -4}, -4};
    d.settings = {-3, -3, -3, -3, -3, -3, -3, -3, -3, -3};
    return d;
}

// Every stored field different, negatives, the extremes, and values whose
// bytes are CR, LF or Ctrl-Z.
SettingsFileData Distinct() {
    SettingsFileData d;
    // The main window must pass the check against the test screen, or loading would replace its
    // values and the round trip would not compare equal.
    d.mainWindow = {48, 180, 501, 332};
    // 3338 is 0D 0A and 2570 is 0A 0A, so these fields put CR and LF next to each other inside the
    // numbers, where the line-end translation could go wrong.
    d.variables = {{-300, 13, 26, 10}, {3338, 2570, 0}, 32767};
    d.systemVariables = {{-32767, -1, 255, 256}, {2561, 3341, -2570}, 1};
    d.functions = {{600, 20, 320, 240}, {-13, -10, 65}, 200};
    d.settings = {2, 9, 1, 300, 10, 0, 0, 2, 3, 0};
    return d;
}

// For the tests that save or load real files. Those that work on strings and records in memory are
// plain tests without a folder.
class SettingsFileTest : public FolderTest {};

// The high byte comes first and its top bit is the sign: 501 = 1 * 256 + 245 is 01 F5, and -4 is
// 80 04, not the FF FC of two's complement.
TEST(StoredIntTest, ExamplesEncodeAndDecode) {
    struct {
        std::int32_t value;
        unsigned char first, second;
    } const cases[] = {{48, 0x00, 0x30},   {501, 0x01, 0xF5},   {332, 0x01, 0x4C},   {-4, 0x80, 0x04},
                       {-300, 0x81, 0x2C}, {-1, 0x80, 0x01},    {0, 0x00, 0x00},     {255, 0x00, 0xFF},
                       {256, 0x01, 0x00},  {32767, 0x7F, 0xFF}, {-32767, 0xFF, 0xFF}};
    for (const auto& c : cases) {
        const auto bytes = EncodeStoredInt(c.value);
        EXPECT_EQ(bytes[0], c.first) << c.value;
        EXPECT_EQ(bytes[1], c.second) << c.value;
        // Decodes the bytes from the table, not those just encoded, so that matching mistakes in
        // the two functions cannot cancel out.
        EXPECT_EQ(DecodeStoredInt(c.first, c.second), c.value);
    }
}

// The range is symmetric: 15 bits hold a magnitude up to 32767, so -32768 is already out of range
// and becomes -32767. INT32_MIN is included because its magnitude does not fit in an int32_t.
TEST(StoredIntTest, ValuesBeyondTheRangeAreClampedToItsEnds) {
    const std::int32_t high[] = {32768, 40000, INT32_MAX};
    const std::int32_t low[] = {-32768, -40000, INT32_MIN};
    for (const std::int32_t v : high) {
        const auto b = EncodeStoredInt(v);
        EXPECT_EQ(DecodeStoredInt(b[0], b[1]), 32767) << v;
    }
    for (const std::int32_t v : low) {
        const auto b = EncodeStoredInt(v);
        EXPECT_EQ(DecodeStoredInt(b[0], b[1]), -32767) << v;
    }
}

// Goes through all 65536 pairs. They give 65535 different values, because zero has two forms, 00
// 00 and 80 00.
TEST(StoredIntTest, EveryBytePairDecodesInRangeAndEncodesBack) {
    for (int first = 0; first < 256; ++first) {
        for (int second = 0; second < 256; ++second) {
            const std::int32_t v =
                DecodeStoredInt(static_cast<unsigned char>(first), static_cast<unsigned char>(second));
            ASSERT_LE(v, 32767);
            ASSERT_GE(v, -32767);
            const auto b = EncodeStoredInt(v);
            // 80 00 decodes to 0, which is encoded as 00 00, so this is the one pair that cannot
            // come back byte for byte and must skip the comparison below.
            if (first == 0x80 && second == 0) {  // a negative zero is zero
                EXPECT_EQ(v, 0);
                continue;
            }
            ASSERT_EQ(b[0], first) << first << " " << second;
            ASSERT_EQ(b[1], second) << first << " " << second;
        }
    }
}

TEST_F(SettingsFileTest, FirstStartWritesTheBannerAndTheDefaultsIn128Bytes) {
    // The 56 zero bytes are the first 28 numbers: 4 for the main window and 8 for each of the
    // three side windows. With 51 bytes of banner, the marker and 20 bytes of options this makes
    // 128.
    std::string expected = kBanner + ">" + std::string(56, '\0');
    // angleUnit 0, decimalPlaces 16, boldFont 0, lengths 50 and 50, autoLoad 1,
    // autoSave 1, onEnter 0, click 0, autoSaveData 1.
    for (const std::int32_t v : {0, 16, 0, 50, 50, 1, 1, 0, 0, 1}) expected += StoredBytes(v);
    ASSERT_EQ(expected.size(), 128u);

    EXPECT_EQ(EncodeSettingsFile(SettingsFileData{}), expected);
    // A save or load returns a problem that tests false when all went well, so EXPECT_FALSE here
    // means success.
    EXPECT_FALSE(SaveSettingsFile(kSettingsFile, SettingsFileData{}));
    // The name is spelled out instead of using the constant, so that a changed file name fails the
    // test as well.
    EXPECT_EQ(ReadRaw("Vorbex Calculator.ini"), expected);
}

// Each LF byte gets a CR in front of it when written, even when it is half of a number. Reading
// takes that CR out again before the bytes are paired up.
TEST_F(SettingsFileTest, AnLfByteInsideANumberIsWrittenAfterACrAndReadBack) {
    SettingsFileData data;
    // The default main window is all zeros and would fail the check on loading. Without valid
    // bounds here, the record read back would differ from the one saved.
    data.mainWindow = {48, 180, 501, 332};
    data.variables.bounds.top = 10;           // number 5: 00 0A
    data.functions.columnWidths[1] = 0x0A01;  // number 25: 0A 01
    data.systemVariables.gridWidth = 0x0D0A;  // number 19: 0D 0A
    ASSERT_FALSE(SaveSettingsFile(kSettingsFile, data));

    const std::string bytes = ReadRaw(kSettingsFile);
    // 128 bytes and one inserted CR for each of the three LF bytes.
    ASSERT_EQ(bytes.size(), 131u);
    // Number n starts at 52 + 2 * n, plus one for each CR inserted before it: none for number 5,
    // one for number 19, two for number 25. The explicit lengths are needed because a literal
    // alone would end at its first zero byte.
    EXPECT_EQ(bytes.substr(52 + 2 * 5, 3), std::string("\x00\x0D\x0A", 3));
    EXPECT_EQ(bytes.substr(52 + 2 * 19 + 1, 4), std::string("\x0D\x0D\x0A\x00", 4));
    EXPECT_EQ(bytes.substr(52 + 2 * 25 + 2, 3), std::string("\x0D\x0A\x01", 3));

    // Loading into the sentinel rather than a default record makes a field that the load forgets
    // show up as a difference.
    SettingsFileData read = Sentinel();
    ASSERT_FALSE(LoadSettingsFile(kSettingsFile, SettingsSource::kSettings, kScreen, read));
    EXPECT_EQ(read, data);
}

// A CR is dropped on reading just when an LF follows it, and Ctrl-Z does not end the file as it
// would in DOS text mode. No number here has an LF byte, so the size stays at 128.
TEST_F(SettingsFileTest, CrAndCtrlZValuesAreStoredAsTheyAreAndReadBack) {
    SettingsFileData data;
    data.mainWindow = {48, 13, 501, 332};
    data.variables.columnWidths[0] = 26;
    data.functions.gridWidth = 0x0D0D;
    data.settings.onEnterMode = 0x1A0D;
    ASSERT_FALSE(SaveSettingsFile(kSettingsFile, data));
    EXPECT_EQ(ReadRaw(kSettingsFile).size(), 128u);

    SettingsFileData read = Sentinel();
    ASSERT_FALSE(LoadSettingsFile(kSettingsFile, SettingsSource::kSettings, kScreen, read));
    EXPECT_EQ(read, data);
}

TEST_F(SettingsFileTest, AllThirtyEightNumbersRoundTrip) {
    const SettingsFileData data = Distinct();
    ASSERT_FALSE(SaveSettingsFile(kSettingsFile, data));
    SettingsFileData read = Sentinel();
    ASSERT_FALSE(LoadSettingsFile(kSettingsFile, SettingsSource::kSettings, kScreen, read));
    EXPECT_EQ(read, data);
}

// The clamping happens on saving and is silent: the save succeeds, and 70000 comes back as 32767
// and INT32_MIN as -32767.
TEST_F(SettingsFileTest, AValueThatCannotBeStoredIsWrittenAsTheNearestEnd) {
    SettingsFileData data;
    data.mainWindow = {48, 180, 501, 332};
    data.variables.bounds.left = 70000;
    data.functions.gridWidth = INT32_MIN;
    ASSERT_FALSE(SaveSettingsFile(kSettingsFile, data));
    SettingsFileData read;
    ASSERT_FALSE(LoadSettingsFile(kSettingsFile, SettingsSource::kSettings, kScreen, read));
    EXPECT_EQ(read.variables.bounds.left, 32767);
    EXPECT_EQ(read.functions.gridWidth, -32767);
}

// The order is four numbers for the main window, then for each side window its bounds, three
// column widths and the grid width, then the ten options. Values such as 1028 for the angle unit
// come through because parsing does not judge the options.
TEST(SettingsParseTest, NumbersFillTheFieldsInFileOrder) {
    SettingsFileData d = Sentinel();
    ASSERT_FALSE(ParseSettingsFile(kBanner + ">" + RawNumbers(NumberedFile()), SettingsSource::kSettings, kScreen, d));
    EXPECT_EQ(d.mainWindow, (WindowBounds{100, 101, 102, 103}));
    EXPECT_EQ(d.variables, (SideWindowLayout{{1004, 1005, 1006, 1007}, {1008, 1009, 1010}, 1011}));
    EXPECT_EQ(d.systemVariables, (SideWindowLayout{{1012, 1013, 1014, 1015}, {1016, 1017, 1018}, 1019}));
    EXPECT_EQ(d.functions, (SideWindowLayout{{1020, 1021, 1022, 1023}, {1024, 1025, 1026}, 1027}));
    EXPECT_EQ(d.settings, (Settings{1028, 1029, 1030, 1031, 1032, 1033, 1034, 1035, 1036, 1037}));
}

// A layout file has the same 38 numbers as a settings file, and the last ten must be present even
// though they are not used. The options in the caller's record keep the values they had before.
TEST(SettingsParseTest, TheLayoutFileMovesTheWindowsAndLeavesTheOptions) {
    SettingsFileData d = Sentinel();
    ASSERT_FALSE(ParseSettingsFile(kBanner + ">" + RawNumbers(NumberedFile()), SettingsSource::kLayout, kScreen, d));
    EXPECT_EQ(d.mainWindow, (WindowBounds{100, 101, 102, 103}));
    EXPECT_EQ(d.variables.gridWidth, 1011);
    EXPECT_EQ(d.systemVariables.bounds.left, 1012);
    EXPECT_EQ(d.functions.columnWidths[2], 1026);
    EXPECT_EQ(d.settings, Sentinel().settings);
}

// Each field is judged by itself, and a bad one takes its default from {48, 180, 501, 332} instead
// of the nearest limit. So a width of 10 becomes 501 while the other three fields stay.
TEST(SettingsParseTest, MainWindowIsCheckedAgainstTheScreen) {
    // A 1024 x 768 screen: left -300..984, top -30..718, width 50..1021, height 50..765.
    struct {
        const char* name;
        WindowBounds stored;
        WindowBounds expected;
    } const cases[] = {
        {"width 10", {10, 20, 10, 300}, {10, 20, 501, 300}},
        {"height above the screen", {10, 20, 400, 900}, {10, 20, 400, 332}},
        {"left -500", {-500, 20, 400, 300}, {48, 20, 400, 300}},
        {"left and top at their lowest", {-300, -30, 50, 50}, {-300, -30, 50, 50}},
        {"left, top, width, height at their highest", {984, 718, 1021, 765}, {984, 718, 1021, 765}},
        {"one past each highest", {985, 719, 1022, 766}, {48, 180, 501, 332}},
        {"one below each lowest", {-301, -31, 49, 49}, {48, 180, 501, 332}},
        {"top far off", {0, 32767, 400, 300}, {0, 180, 400, 300}},
        {"top above", {0, -32767, 400, 300}, {0, 180, 400, 300}},
    };
    for (const auto& c : cases) {
        WindowBounds checked = c.stored;
        CheckMainWindowBounds(checked, kScreen);
        EXPECT_EQ(checked, c.expected) << c.name;

        // The same bounds go through a whole file too, to show that parsing applies this check by
        // itself.
        std::vector<std::int32_t> numbers = NumberedFile();
        numbers[0] = c.stored.left;
        numbers[1] = c.stored.top;
        numbers[2] = c.stored.width;
        numbers[3] = c.stored.height;
        SettingsFileData d;
        ASSERT_FALSE(ParseSettingsFile(">" + RawNumbers(numbers), SettingsSource::kLayout, kScreen, d));
        EXPECT_EQ(d.mainWindow, c.expected) << c.name;
    }
}

// Side windows differ from the main window in two ways: parsing leaves their numbers alone, and
// the separate check moves a bad value to the nearest limit, not to a default. A left of -500
// becomes -300, and a height of 30000 becomes 765.
TEST(SettingsParseTest, SideWindowsAreKeptOnTheScreenAsTheyAreApplied) {
    std::vector<std::int32_t> numbers = NumberedFile();
    numbers[4] = -500;    // Variables window left
    numbers[6] = 10;      // its width
    numbers[15] = 30000;  // System Variables height, as a damaged file gave
    numbers[20] = 32767;  // Functions window left and top
    numbers[21] = -5000;
    numbers[22] = 32767;  // its width and height
    numbers[23] = 32767;
    SettingsFileData d;
    ASSERT_FALSE(ParseSettingsFile(">" + RawNumbers(numbers), SettingsSource::kSettings, kScreen, d));
    EXPECT_EQ(d.variables.bounds.left, -500);  // the file's numbers are kept as read
    for (SideWindowLayout* side : {&d.variables, &d.systemVariables, &d.functions}) {
        CheckSideWindowBounds(side->bounds, kScreen);
    }
    EXPECT_EQ(d.variables.bounds.left, -300);
    EXPECT_EQ(d.variables.bounds.width, 50);
    EXPECT_EQ(d.systemVariables.bounds.height, 765);
    EXPECT_EQ(d.functions.bounds, (WindowBounds{984, -30, 1021, 765}));

    // A place on the screen is taken as it is.
    const WindowBounds inside{500, 100, 300, 400};
    WindowBounds checked = inside;
    CheckSideWindowBounds(checked, kScreen);
    EXPECT_EQ(checked, inside);
}

// The text before the marker is not compared with the banner, and it may be missing altogether.
// Bytes after the 76th are ignored.
TEST(SettingsParseTest, WhatCountsIsTheFirstMarkerAndTheSeventySixBytesAfterIt) {
    const std::string numbers = RawNumbers(NumberedFile());
    struct {
        const char* name;
        std::string bytes;
    } const cases[] = {
        {"no banner", ">" + numbers},
        {"another banner", "Some other text\r\n>" + numbers},
        {"bytes after the numbers", kBanner + ">" + numbers + "\r\nmore>\x00\x01"},
    };
    for (const auto& c : cases) {
        SettingsFileData d = Sentinel();
        ASSERT_FALSE(ParseSettingsFile(c.bytes, SettingsSource::kSettings, kScreen, d)) << c.name;
        EXPECT_EQ(d.functions.gridWidth, 1027) << c.name;
        EXPECT_EQ(d.settings.autoSaveData, 1037) << c.name;
    }

    // A ">" inside the numbers is data; only the first one is the marker.
    std::vector<std::int32_t> withMarker = NumberedFile();
    // Both bytes of this number are 0x3E, so the value is 62 * 256 + 62 = 15934. A search for the
    // last marker, or a second search, would start reading in the wrong place.
    withMarker[8] = '>' * 256 + '>';
    SettingsFileData d;
    ASSERT_FALSE(ParseSettingsFile(">" + RawNumbers(withMarker), SettingsSource::kSettings, kScreen, d));
    EXPECT_EQ(d.variables.columnWidths[0], '>' * 256 + '>');

    // An LF stored without its CR is read as it is; a CR before an LF goes even
    // inside the numbers, so of CR CR LF one CR is left.
    std::vector<std::int32_t> lf = NumberedFile();
    lf[9] = 10;
    lf[10] = 13;
    lf[11] = 0x0A00;
    const std::string untranslated = ">" + RawNumbers(lf);  // ... 00 0A | 00 0D | 0A 00 ...
    // The CR that ends number 10 stands right before the LF that starts number 11, so it is taken
    // for half of a line end and dropped. That leaves 75 bytes, one too few, and the parse fails.
    EXPECT_TRUE(ParseSettingsFile(untranslated, SettingsSource::kSettings, kScreen, d));
    std::string translated = untranslated;
    // Number 11 starts at 1 + 2 * 11 = 23, after the marker and eleven numbers. With a CR put in
    // there, the one directly before the LF is dropped and the one belonging to number 10
    // survives.
    translated.insert(1 + 2 * 11, "\r");  // ... 00 0D 0D 0A 00 ...
    ASSERT_FALSE(ParseSettingsFile(translated, SettingsSource::kSettings, kScreen, d));
    EXPECT_EQ(d.variables.columnWidths[1], 10);
    EXPECT_EQ(d.variables.columnWidths[2], 13);
    EXPECT_EQ(d.variables.gridWidth, 0x0A00);
}

// The 76 bytes are counted after the line ends are translated, so 74 bytes followed by CR LF count
// as 75 and fail. A failed load must leave the caller's record exactly as it was, with no field
// half filled.
TEST_F(SettingsFileTest, DamagedOrMissingFilesFailAndChangeNothing) {
    const std::string numbers = RawNumbers(NumberedFile());
    struct {
        const char* name;
        std::string bytes;
    } const cases[] = {
        {"empty", ""},
        {"banner only", kBanner},
        {"no marker", kBanner + numbers},
        {"75 bytes after the marker", kBanner + ">" + numbers.substr(0, 75)},
        {"76 bytes of which a CR before an LF", kBanner + ">" + numbers.substr(0, 74) + "\r\n"},
        {"marker at the end", kBanner + numbers + ">"},
    };
    for (const auto& c : cases) {
        // The source decides which fields are taken, not whether the file is accepted, so both
        // must refuse the same bytes.
        for (const SettingsSource source : {SettingsSource::kSettings, SettingsSource::kLayout}) {
            WriteRaw(kLayoutFile, c.bytes);
            SettingsFileData d = Sentinel();
            EXPECT_TRUE(LoadSettingsFile(kLayoutFile, source, kScreen, d)) << c.name;
            EXPECT_EQ(d, Sentinel()) << c.name;
            EXPECT_TRUE(ParseSettingsFile(c.bytes, source, kScreen, d)) << c.name;
            EXPECT_EQ(d, Sentinel()) << c.name;
        }
    }

    SettingsFileData d = Sentinel();
    // The settings file is never written in this test, so this is the missing-file case, and the
    // ENOENT below depends on it.
    EXPECT_TRUE(LoadSettingsFile(kSettingsFile, SettingsSource::kSettings, kScreen, d));
    EXPECT_EQ(d, Sentinel());
    EXPECT_TRUE(LoadSettingsFile(".", SettingsSource::kSettings, kScreen, d));  // a folder
    EXPECT_EQ(d, Sentinel());
    // Each says why: unreadable as the system says, else not in the settings format.
    EXPECT_EQ(LoadSettingsFile(kSettingsFile, SettingsSource::kSettings, kScreen, d), ENOENT);
    EXPECT_EQ(LoadSettingsFile(".", SettingsSource::kSettings, kScreen, d), EISDIR);
    // The layout file still holds the bytes of the last case above: it can be read, but nothing
    // follows its marker.
    EXPECT_EQ(LoadSettingsFile(kLayoutFile, SettingsSource::kLayout, kScreen, d), kNotItsFormat);
}

TEST_F(SettingsFileTest, AFailedSaveLeavesTheOldFile) {
    // With the folder missing, the save must fail and must not leave a file anywhere else.
    EXPECT_TRUE(SaveSettingsFile("no such folder/" + kSettingsFile, Distinct()));
    EXPECT_TRUE(FolderEntries().empty());

    ASSERT_FALSE(SaveSettingsFile(kSettingsFile, SettingsFileData{}));
    const std::string old = ReadRaw(kSettingsFile);

    // Writes past 64 bytes fail with EFBIG instead of killing the process.
    rlimit saved{};
    ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &saved), 0);
    // Going past the size limit raises SIGXFSZ, which ends the process by default. With the signal
    // ignored, the write returns an error that the save can report.
    const auto previousHandler = ::signal(SIGXFSZ, SIG_IGN);
    rlimit tiny = saved;
    // Just the soft limit is lowered; the hard limit stays, so the process may raise it again
    // afterwards. 64 bytes is less than any complete file, which takes at least 128.
    tiny.rlim_cur = 64;
    ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &tiny), 0);
    // The result is kept and judged after the limit and the signal handler are restored, so that a
    // failing check cannot leave the tiny limit in force for later tests.
    const FileProblem failed = SaveSettingsFile(kSettingsFile, Distinct());
    ::setrlimit(RLIMIT_FSIZE, &saved);
    ::signal(SIGXFSZ, previousHandler);

    EXPECT_TRUE(failed);
    EXPECT_EQ(ReadRaw(kSettingsFile), old);
    // Nothing but the old file may remain, so a partly written temporary file has to be removed
    // when the save fails.
    EXPECT_EQ(FolderEntries(), std::vector<std::string>{kSettingsFile});
}

// Angle unit is 0 to 2, else 0; decimal places are 5 to 16, else 16. A bold font other than 0 or 1
// resets itself and every option after it, so even valid lengths of 300 and 10 turn into 50. The
// two options before it are judged separately.
TEST(StartupChecksTest, OutOfRangeOptionsAreCorrected) {
    struct {
        const char* name;
        Settings stored;
        Settings expected;
    } const cases[] = {
        {"defaults stay", Settings{}, Settings{}},
        {"decimal places 5 accepted", {0, 5, 0, 50, 50, 1, 1, 0, 0, 1}, {0, 5, 0, 50, 50, 1, 1, 0, 0, 1}},
        {"decimal places 4", {0, 4, 0, 50, 50, 1, 1, 0, 0, 1}, {0, 16, 0, 50, 50, 1, 1, 0, 0, 1}},
        {"decimal places 17", {0, 17, 1, 50, 50, 1, 1, 0, 0, 1}, {0, 16, 1, 50, 50, 1, 1, 0, 0, 1}},
        {"angle unit 2 kept", {2, 6, 0, 50, 50, 1, 1, 0, 0, 1}, {2, 6, 0, 50, 50, 1, 1, 0, 0, 1}},
        {"angle unit 3", {3, 6, 0, 50, 50, 1, 1, 0, 0, 1}, {0, 6, 0, 50, 50, 1, 1, 0, 0, 1}},
        {"angle unit -1", {-1, 6, 0, 50, 50, 1, 1, 0, 0, 1}, {0, 6, 0, 50, 50, 1, 1, 0, 0, 1}},
        {"unchecked options kept with a valid bold font",
         {1, 10, 1, 50, 50, 0, 0, 7, -2, 0},
         {1, 10, 1, 50, 50, 0, 0, 7, -2, 0}},
        {"history lengths with the other checks",
         {3, 4, 1, 5, 999, 0, 0, 7, -2, 0},
         {0, 16, 1, 10, 300, 0, 0, 7, -2, 0}},
        {"bold font 7 resets it and the seven after it",
         {2, 9, 7, 300, 10, 0, 0, 2, 3, 0},
         {2, 9, 0, 50, 50, 1, 1, 0, 0, 1}},
        {"bold font -1 with the other checks", {5, 4, -1, 12, 13, 2, 3, 4, 5, 6}, {0, 16, 0, 50, 50, 1, 1, 0, 0, 1}},
    };
    for (const auto& c : cases) {
        Settings s = c.stored;
        CheckStartupSettings(s);
        EXPECT_EQ(s, c.expected) << c.name;
    }
}

// The dialog's own limits, so a damaged file never gives a session that keeps no results.
TEST(StartupChecksTest, HistoryLengthsOutsideTheDialogsLimitsTakeTheNearerLimit) {
    struct {
        std::int32_t stored, expected;
    } const cases[] = {
        {-32767, 10}, {-1, 10},   {0, 10},    {1, 10},    {9, 10},      {10, 10},
        {11, 11},     {299, 299}, {300, 300}, {301, 300}, {32767, 300},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.stored);
        // The member pointer runs the same table over both lengths. Comparing the whole record
        // also shows that correcting one length leaves the other, and the rest of the options, at
        // their defaults.
        for (std::int32_t Settings::*length : {&Settings::commandHistoryLength, &Settings::resultsHistoryLength}) {
            Settings s;
            s.*length = c.stored;
            Settings expected;
            expected.*length = c.expected;
            CheckStartupSettings(s);
            EXPECT_EQ(s, expected);
        }
    }
}

TEST_F(SettingsFileTest, AFileWithHistoryLengthsOfZeroAndBelowStartsWithTheShortestLength) {
    SettingsFileData stored = Distinct();
    stored.settings = {1, 12, 1, 0, -300, 0, 0, 1, 2, 0};
    ASSERT_FALSE(SaveSettingsFile(kSettingsFile, stored));

    SettingsFileData d;
    ASSERT_FALSE(LoadSettingsFile(kSettingsFile, SettingsSource::kSettings, kScreen, d));
    // Loading accepts 0 and -300 as they are, so a caller has to run this check before it uses the
    // options.
    CheckStartupSettings(d.settings);
    EXPECT_EQ(d.settings, (Settings{1, 12, 1, 10, 10, 0, 0, 1, 2, 0}));
}

TEST_F(SettingsFileTest, AFileWithBoldFontSevenStartsWithTheDefaultsAfterIt) {
    SettingsFileData stored = Distinct();
    stored.settings = {1, 5, 7, 300, 10, 0, 0, 2, 3, 0};
    ASSERT_FALSE(SaveSettingsFile(kSettingsFile, stored));

    SettingsFileData d;
    ASSERT_FALSE(LoadSettingsFile(kSettingsFile, SettingsSource::kSettings, kScreen, d));
    EXPECT_EQ(d.settings.boldFont, 7);  // taken as read; the start-up checks judge it
    CheckStartupSettings(d.settings);
    EXPECT_EQ(d.settings, (Settings{1, 5, 0, 50, 50, 1, 1, 0, 0, 1}));
    // The reset stays within the options; the window layout from the same file is kept.
    EXPECT_EQ(d.functions, stored.functions);
}

TEST(SettingsParseTest, RandomBytesNeverCrashAndWhatIsReadWritesBackTheSame) {
    // The fixed seed gives the same inputs on every run, so a failing round can be repeated.
    std::mt19937 random(20240611);
    std::uniform_int_distribution<int> byte(0, 255);
    std::uniform_int_distribution<int> length(0, 200);
    int parsed = 0;
    for (int round = 0; round < 5000; ++round) {
        // Success takes at least 77 bytes, the marker and 38 numbers, so lengths from 0 to 200
        // cover inputs that are too short as well as ones with bytes to spare.
        std::string bytes(static_cast<std::size_t>(length(random)), '\0');
        for (char& b : bytes) b = static_cast<char>(byte(random));
        // Plenty of markers, CRs and LFs, so that many inputs get past the marker.
        if (!bytes.empty()) bytes[static_cast<std::size_t>(byte(random)) % bytes.size()] = '>';
        // Writes CR and LF in turn at random places. Empty input is left out because the remainder
        // by its size would divide by zero.
        for (int i = 0; i < 8 && !bytes.empty(); ++i) {
            bytes[static_cast<std::size_t>(byte(random)) % bytes.size()] = (i % 2) ? '\n' : '\r';
        }
        const SettingsSource source = round % 2 ? SettingsSource::kLayout : SettingsSource::kSettings;
        SettingsFileData d = Sentinel();
        if (ParseSettingsFile(bytes, source, kScreen, d)) {
            // A refused input must leave every field alone, whatever the bytes were.
            ASSERT_EQ(d, Sentinel());
            continue;
        }
        ++parsed;
        ASSERT_GE(d.mainWindow.left, -300);
        ASSERT_LE(d.mainWindow.left, 1024 - 40);
        ASSERT_GE(d.mainWindow.height, 50);
        ASSERT_LE(d.mainWindow.height, 768 - 3);
        SettingsFileData again = Sentinel();
        // The record is compared, not the bytes, because different bytes can give the same record:
        // 80 00 reads as 0 and is written back as 00 00. With the layout source, both records keep
        // the sentinel's options.
        ASSERT_FALSE(ParseSettingsFile(EncodeSettingsFile(d), source, kScreen, again));
        ASSERT_EQ(again, d);
    }
    // Keeps the test from passing without checking anything, should nearly all inputs be refused
    // before they reach the round trip.
    EXPECT_GT(parsed, 100);
}

TEST(ScreenFitTest, AWindowComesUpWholeOnTheAreaAndShrinksOnlyWhereItCannotFit) {
    // 800x600 with a 24-pixel panel at the top.
    const ScreenArea small{0, 24, 800, 576};
    // Each direction is handled separately: a size larger than the area is cut to it, then the
    // edge is moved just far enough. {48, 180, 1021, 300} becomes 800 wide at left 0 while its top
    // stays at 180. An area of zero size changes nothing.
    struct {
        const char* name;
        WindowBounds stored;
        ScreenArea area;
        WindowBounds expected;
    } const cases[] = {
        {"inside, untouched", {565, 189, 207, 161}, small, {565, 189, 207, 161}},
        {"touching every edge", {0, 24, 800, 576}, small, {0, 24, 800, 576}},
        {"past the right edge: moved left", {760, 189, 207, 161}, small, {593, 189, 207, 161}},
        {"past the bottom: moved up", {10, 560, 207, 161}, small, {10, 439, 207, 161}},
        {"under the panel: moved down", {10, 0, 207, 161}, small, {10, 24, 207, 161}},
        {"left of the screen: moved right", {-300, 100, 207, 161}, small, {0, 100, 207, 161}},
        {"wider than the area", {48, 180, 1021, 300}, small, {0, 180, 800, 300}},
        {"higher than the area", {48, 180, 300, 765}, small, {48, 24, 300, 576}},
        {"both, far off", {32767, -30, 32767, 32767}, small, {0, 24, 800, 576}},
        {"an area off the origin (a second monitor)", {1900, 50, 300, 200}, {1280, 0, 1024, 768}, {1900, 50, 300, 200}},
        {"moved onto the second monitor's right edge",
         {2300, 50, 300, 200},
         {1280, 0, 1024, 768},
         {2004, 50, 300, 200}},
        {"no screen known: untouched", {48, 180, 501, 332}, {0, 0, 0, 0}, {48, 180, 501, 332}},
    };
    for (const auto& c : cases) EXPECT_EQ(FitOnScreen(c.stored, c.area), c.expected) << c.name;
}

TEST(ScreenFitTest, AWindowLeftWhereTheProgramPutItKeepsItsStoredBounds) {
    const WindowBounds stored{1100, 189, 207, 161};
    // Holds both the stored bounds and where the window was really put: 1100 does not fit on an
    // 800-pixel screen, so the left edge becomes 800 - 207 = 593.
    const FittedPlace place{stored, FitOnScreen(stored, {0, 0, 800, 600})};
    ASSERT_EQ(place.fitted, (WindowBounds{593, 189, 207, 161}));
    struct {
        const char* name;
        WindowBounds now;
        WindowBounds expected;
    } const cases[] = {
        {"not touched", place.fitted, stored},
        {"moved by the user", {400, 189, 207, 161}, {400, 189, 207, 161}},
        {"sized by the user", {593, 189, 150, 161}, {593, 189, 150, 161}},
        {"moved one pixel", {593, 190, 207, 161}, {593, 190, 207, 161}},
    };
    // The stored bounds are returned just when all four current values equal the fitted ones.
    // Otherwise the current bounds are saved whole, even after a move of one pixel. Without this,
    // one start on a small screen would overwrite a place chosen on a larger one.
    for (const auto& c : cases) EXPECT_EQ(BoundsToSave(place, c.now), c.expected) << c.name;
    // A window that needed no move saves where it is, which is where it was stored.
    EXPECT_EQ(BoundsToSave({place.fitted, place.fitted}, place.fitted), place.fitted);
}

}  // namespace
}  // namespace vorbex::testing
