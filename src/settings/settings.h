// The user's options, and the settings and layout files that keep them together
// with the places of the four windows: a banner, ">" and 38 two-byte numbers.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "base/filestore.h"

namespace vorbex {

inline const std::string kSettingsFile = "Vorbex Calculator.ini";
inline const std::string kLayoutFile = "Vorbex Calculator.in0";

// The ten options, in their stored order, with the values of a first start.
struct Settings {
    std::int32_t angleUnit = 0;  // AngleUnit: 0 Rad, 1 Deg, 2 Grad
    std::int32_t decimalPlaces = 16;
    std::int32_t boldFont = 0;
    std::int32_t commandHistoryLength = 50;
    std::int32_t resultsHistoryLength = 50;
    std::int32_t autoLoadHistory = 1;
    std::int32_t autoSaveHistory = 1;
    std::int32_t onEnterMode = 0;
    std::int32_t clickOnResultMode = 0;
    std::int32_t autoSaveData = 1;

    friend bool operator==(const Settings&, const Settings&) = default;
};

// A window's position and size in screen pixels.
struct WindowBounds {
    std::int32_t left = 0;
    std::int32_t top = 0;
    std::int32_t width = 0;
    std::int32_t height = 0;

    friend bool operator==(const WindowBounds&, const WindowBounds&) = default;
};

// What is stored of a side window: its place, and its grid's column and total widths.
struct SideWindowLayout {
    WindowBounds bounds;
    std::array<std::int32_t, 3> columnWidths{};
    std::int32_t gridWidth = 0;

    friend bool operator==(const SideWindowLayout&, const SideWindowLayout&) = default;
};

// Everything one settings file holds, in file order.
struct SettingsFileData {
    WindowBounds mainWindow;           // numbers 0-3
    SideWindowLayout variables;        // 4-11
    SideWindowLayout systemVariables;  // 12-19
    SideWindowLayout functions;        // 20-27
    Settings settings;                 // 28-37

    friend bool operator==(const SettingsFileData&, const SettingsFileData&) = default;
};

// The layout file has the same format, but its stored options are never taken.
enum class SettingsSource { kSettings, kLayout };

struct ScreenSize {
    std::int32_t width = 0;
    std::int32_t height = 0;
};

// The history lengths the Options dialog offers; start-up takes a stored
// length outside them as the nearer one.
inline constexpr std::int32_t kShortestHistoryLength = 10;
inline constexpr std::int32_t kLongestHistoryLength = 300;

inline constexpr int kStoredNumberCount = 38;
inline constexpr std::int32_t kStoredIntMax = 32767;

// Two bytes, sign and magnitude, high byte first. A value outside
// -32767..32767 cannot be stored and is clamped to the nearer end.
std::array<unsigned char, 2> EncodeStoredInt(std::int32_t value);
std::int32_t DecodeStoredInt(unsigned char first, unsigned char second);

// The whole file as written: banner, ">" and the 38 numbers, with a CR put
// before every LF byte (128 bytes when no stored byte is an LF).
std::string EncodeSettingsFile(const SettingsFileData& data);

// Reads the file's bytes: drops each CR that stands just before an LF, takes the
// 76 bytes after the first ">", checks the main window against the screen
// (CheckMainWindowBounds) and puts the windows, and for the settings file only
// also the options, into `data`, taking the options as read. kNotItsFormat when
// it failed (no ">", fewer than 76 bytes after it); `data` is then untouched.
FileProblem ParseSettingsFile(std::string_view bytes, SettingsSource source, ScreenSize screen, SettingsFileData& data);

// The load reads the file whole and parses it as above; it returns why it
// failed, leaving `data` untouched. The save writes the file atomically and
// returns why it failed (as WriteFileAtomically says), leaving the old file
// as it was on failure.
FileProblem LoadSettingsFile(const std::string& path, SettingsSource source, ScreenSize screen, SettingsFileData& data);
FileProblem SaveSettingsFile(const std::string& path, const SettingsFileData& data);

// The windows' places as designed, which the layout file holds; each grid is
// as wide as its window.
inline constexpr WindowBounds kMainWindowDesign{48, 180, 501, 332};
inline constexpr SideWindowLayout kVariablesDesign{{565, 189, 207, 161}, {64, 64, 106}, 207};
inline constexpr SideWindowLayout kSystemVariablesDesign{{589, 418, 207, 151}, {64, 64, 106}, 207};
inline constexpr SideWindowLayout kFunctionsDesign{{476, 9, 311, 152}, {64, 150, 171}, 311};

// A main window that would lie off the screen or be too small gets the design
// value of that coordinate (kMainWindowDesign).
void CheckMainWindowBounds(WindowBounds& bounds, ScreenSize screen);

// A side window is moved and sized into the same limits instead, as its
// layout is applied, since any place on the screen is as good: a damaged file
// must not make a window larger than the screen, nor put it out of reach.
void CheckSideWindowBounds(WindowBounds& bounds, ScreenSize screen);

// The part of a screen that windows may cover (without its panels), in screen pixels.
struct ScreenArea {
    std::int32_t left = 0;
    std::int32_t top = 0;
    std::int32_t width = 0;
    std::int32_t height = 0;
};

// After the checks above, a window's outer bounds are moved onto the area so that the
// whole window, title bar and close box included, can be reached; only a window
// wider or higher than the area is made smaller, to the area's width or height.
// An empty area (no screen known) leaves the bounds as they are.
WindowBounds FitOnScreen(WindowBounds bounds, ScreenArea area);

// Where a window was put at start: its bounds as stored and as given after FitOnScreen.
struct FittedPlace {
    WindowBounds stored;
    WindowBounds fitted;
};

// What is saved of a window that is now at `now`: a window still where the program
// put it keeps its stored bounds, so that a start on a smaller screen does not lose
// the places made on a larger one; once the user moves or sizes it, its new bounds.
WindowBounds BoundsToSave(const FittedPlace& place, const WindowBounds& now);

// The range checks of start-up, in their order, after the load and after the
// font style has been applied: an angle unit outside 0..2 becomes 0, decimal
// places outside 5..16 become 16, a bold-font value other than 0 or 1 marks
// a damaged file, so it and the seven options after it get their defaults, and
// a history length outside the dialog's limits becomes the nearer limit.
void CheckStartupSettings(Settings& settings);

}  // namespace vorbex
