/*
 * Packs window layouts and options into an array of integers, writes each as two bytes behind a
 * text banner and ">", and reads them back. Encoding and parsing share the slot constants and
 * kStoredSettings, so a change to these changes the file format both ways. Parsing corrects only
 * the main window; the side windows and options come out as stored, and CheckSideWindowBounds and
 * CheckStartupSettings are separate steps for the caller.
 */
#include "settings/settings.h"

#include <algorithm>
#include <iterator>

#include "base/filestore.h"

namespace vorbex {

namespace {

// Must hold no ">", since ParseSettingsFile takes the first one as the marker.
constexpr std::string_view kBanner = "Vorbex Calculator init file\r\nPlease don't change!\r\n";
constexpr std::size_t kStoredByteCount = std::size_t{2} * kStoredNumberCount;

using StoredNumbers = std::array<std::int32_t, kStoredNumberCount>;

// The options in their stored order; the start-up reset uses it too.
constexpr std::int32_t Settings::*kStoredSettings[] = {&Settings::angleUnit,
                                                       &Settings::decimalPlaces,
                                                       &Settings::boldFont,
                                                       &Settings::commandHistoryLength,
                                                       &Settings::resultsHistoryLength,
                                                       &Settings::autoLoadHistory,
                                                       &Settings::autoSaveHistory,
                                                       &Settings::onEnterMode,
                                                       &Settings::clickOnResultMode,
                                                       &Settings::autoSaveData};
constexpr std::size_t kSettingsCount = 10;
// The start-up reset begins at this place in kStoredSettings, so it must move along with boldFont.
constexpr std::size_t kBoldFontPosition = 2;

// Slots 0 to 3 hold the main window, three side windows take eight each from 4, 12 and 20, and the
// ten options fill 28 to 37.
constexpr std::size_t kMainWindowNumber = 0;
constexpr std::size_t kVariablesNumber = 4;
constexpr std::size_t kSystemVariablesNumber = 12;
constexpr std::size_t kFunctionsNumber = 20;
constexpr std::size_t kSettingsNumber = 28;
static_assert(std::size(kStoredSettings) == kSettingsCount);
static_assert(kSettingsNumber + kSettingsCount == kStoredNumberCount);

void PutBounds(const WindowBounds& b, StoredNumbers& n, std::size_t at) {
    n[at] = b.left;
    n[at + 1] = b.top;
    n[at + 2] = b.width;
    n[at + 3] = b.height;
}

void GetBounds(const StoredNumbers& n, std::size_t at, WindowBounds& b) {
    b.left = n[at];
    b.top = n[at + 1];
    b.width = n[at + 2];
    b.height = n[at + 3];
}

void PutSideWindow(const SideWindowLayout& w, StoredNumbers& n, std::size_t at) {
    PutBounds(w.bounds, n, at);
    for (std::size_t i = 0; i < 3; ++i) n[at + 4 + i] = w.columnWidths[i];
    n[at + 7] = w.gridWidth;
}

void GetSideWindow(const StoredNumbers& n, std::size_t at, SideWindowLayout& w) {
    GetBounds(n, at, w.bounds);
    for (std::size_t i = 0; i < 3; ++i) w.columnWidths[i] = n[at + 4 + i];
    w.gridWidth = n[at + 7];
}

}  // namespace

std::array<unsigned char, 2> EncodeStoredInt(std::int32_t value) {
    // Clamped before the sign is taken off, so even the lowest 32-bit value can be negated.
    const std::int32_t clamped = std::clamp(value, -kStoredIntMax, kStoredIntMax);
    const std::int32_t magnitude = clamped < 0 ? -clamped : clamped;
    // Sign and size are kept apart: -300 has the size 300 = 1 * 256 + 44 and is stored as 129, 44.
    return {static_cast<unsigned char>(magnitude / 256 + (clamped < 0 ? 128 : 0)),
            static_cast<unsigned char>(magnitude % 256)};
}

std::int32_t DecodeStoredInt(unsigned char first, unsigned char second) {
    if (first > 127) return -((first - 128) * 256 + second);
    return first * 256 + second;
}

std::string EncodeSettingsFile(const SettingsFileData& data) {
    StoredNumbers numbers{};
    PutBounds(data.mainWindow, numbers, kMainWindowNumber);
    PutSideWindow(data.variables, numbers, kVariablesNumber);
    PutSideWindow(data.systemVariables, numbers, kSystemVariablesNumber);
    PutSideWindow(data.functions, numbers, kFunctionsNumber);
    for (std::size_t i = 0; i < kSettingsCount; ++i) {
        numbers[kSettingsNumber + i] = data.settings.*kStoredSettings[i];
    }

    std::string bytes;
    // Room for the worst case, in which every stored byte is a 10 and gets a CR in front.
    bytes.reserve(kBanner.size() + 1 + 2 * kStoredByteCount);
    bytes.append(kBanner);
    bytes.push_back('>');
    for (const std::int32_t number : numbers) {
        for (const unsigned char byte : EncodeStoredInt(number)) {
            // Line ends are widened even among the numbers: 10 is encoded as 0, 10 and written as
            // 0, 13, 10. ParseSettingsFile drops that CR again.
            if (byte == '\n') bytes.push_back('\r');
            bytes.push_back(static_cast<char>(byte));
        }
    }
    return bytes;
}

FileProblem ParseSettingsFile(std::string_view bytes, SettingsSource source, ScreenSize screen,
                              SettingsFileData& data) {
    // Dropping CRs cannot move a ">" ahead of another, so the line ends are
    // undone while the bytes after the marker are taken.
    const std::size_t marker = bytes.find('>');
    if (marker == std::string_view::npos) return kNotItsFormat;
    unsigned char stored[kStoredByteCount];
    std::size_t count = 0;
    for (std::size_t i = marker + 1; i < bytes.size() && count < kStoredByteCount; ++i) {
        // Only a CR right before an LF goes. An encoded 13, 10 was written as 13, 13, 10: the
        // first CR stays, as another CR follows it, and the second is dropped.
        if (bytes[i] == '\r' && i + 1 < bytes.size() && bytes[i + 1] == '\n') continue;
        stored[count++] = static_cast<unsigned char>(bytes[i]);
    }
    // Up to here data is untouched, so a file without a marker or cut short changes nothing for
    // the caller.
    if (count < kStoredByteCount) return kNotItsFormat;

    StoredNumbers numbers;
    for (std::size_t i = 0; i < numbers.size(); ++i) {
        numbers[i] = DecodeStoredInt(stored[2 * i], stored[2 * i + 1]);
    }
    GetBounds(numbers, kMainWindowNumber, data.mainWindow);
    CheckMainWindowBounds(data.mainWindow, screen);
    GetSideWindow(numbers, kVariablesNumber, data.variables);
    GetSideWindow(numbers, kSystemVariablesNumber, data.systemVariables);
    GetSideWindow(numbers, kFunctionsNumber, data.functions);
    // From any other source the options in data stay as they were, though the windows above are
    // taken.
    if (source == SettingsSource::kSettings) {
        for (std::size_t i = 0; i < kSettingsCount; ++i) {
            data.settings.*kStoredSettings[i] = numbers[kSettingsNumber + i];
        }
    }
    return {};
}

FileProblem LoadSettingsFile(const std::string& path, SettingsSource source, ScreenSize screen,
                             SettingsFileData& data) {
    std::string bytes;
    if (const FileProblem problem = ReadWholeFile(path, bytes, kSettingsFileCap)) return problem;
    return ParseSettingsFile(bytes, source, screen, data);
}

FileProblem SaveSettingsFile(const std::string& path, const SettingsFileData& data) {
    return WriteFileAtomically(path, EncodeSettingsFile(data));
}

void CheckMainWindowBounds(WindowBounds& bounds, ScreenSize screen) {
    // In 64 bits, so that no screen size can make the limits overflow.
    const std::int64_t width = screen.width;
    const std::int64_t height = screen.height;
    const WindowBounds& design = kMainWindowDesign;
    // Each value is judged alone and goes back to the design, not to the nearest limit. On a
    // screen 1920 wide, a left of 1900 is above 1880 and is replaced.
    if (bounds.left > width - 40 || bounds.left < -300) bounds.left = design.left;
    if (bounds.top > height - 50 || bounds.top < -30) bounds.top = design.top;
    if (bounds.width > width - 3 || bounds.width < 50) bounds.width = design.width;
    if (bounds.height > height - 3 || bounds.height < 50) bounds.height = design.height;
}

void CheckSideWindowBounds(WindowBounds& bounds, ScreenSize screen) {
    const auto clamp = [](std::int32_t value, std::int64_t low, std::int64_t high) {
        // std::clamp needs low not above high, which a tiny screen would break: 40 wide gives a
        // high of 37 below the low of 50, so high is raised to 50.
        return static_cast<std::int32_t>(std::clamp<std::int64_t>(value, low, std::max(low, high)));
    };
    bounds.width = clamp(bounds.width, 50, std::int64_t{screen.width} - 3);
    bounds.height = clamp(bounds.height, 50, std::int64_t{screen.height} - 3);
    bounds.left = clamp(bounds.left, -300, std::int64_t{screen.width} - 40);
    bounds.top = clamp(bounds.top, -30, std::int64_t{screen.height} - 50);
}

WindowBounds FitOnScreen(WindowBounds bounds, ScreenArea area) {
    // No screen known, nothing to fit into. In 64 bits, so that no area can make the sums overflow.
    if (area.width <= 0 || area.height <= 0) return bounds;
    const std::int64_t width = area.width;
    const std::int64_t height = area.height;
    // The size is cut first because the limits for left and top depend on it, and a window larger
    // than the area would put the upper limit below the lower. In an area 1000 wide starting at 0,
    // a window 300 wide at 900 moves to 700.
    bounds.width = static_cast<std::int32_t>(std::min<std::int64_t>(bounds.width, width));
    bounds.height = static_cast<std::int32_t>(std::min<std::int64_t>(bounds.height, height));
    bounds.left = static_cast<std::int32_t>(
        std::clamp<std::int64_t>(bounds.left, area.left, std::int64_t{area.left} + width - bounds.width));
    bounds.top = static_cast<std::int32_t>(
        std::clamp<std::int64_t>(bounds.top, area.top, std::int64_t{area.top} + height - bounds.height));
    return bounds;
}

WindowBounds BoundsToSave(const FittedPlace& place, const WindowBounds& now) {
    // A window still exactly where it was fitted keeps its stored place, so merely opening it on a
    // smaller screen does not overwrite that place.
    return now == place.fitted ? place.stored : now;
}

void CheckStartupSettings(Settings& settings) {
    if (settings.angleUnit < 0 || settings.angleUnit > 2) settings.angleUnit = 0;
    if (settings.decimalPlaces < 5 || settings.decimalPlaces > 16) settings.decimalPlaces = 16;
    if (settings.boldFont != 0 && settings.boldFont != 1) {
        const Settings defaults;
        // A bad bold value resets every option from there to the end of the table; the angle unit
        // and decimal places before it are kept.
        for (std::size_t i = kBoldFontPosition; i < kSettingsCount; ++i) {
            settings.*kStoredSettings[i] = defaults.*kStoredSettings[i];
        }
    }
    // A length of 0 or below would keep no results at all.
    for (std::int32_t* length : {&settings.commandHistoryLength, &settings.resultsHistoryLength}) {
        *length = std::clamp(*length, kShortestHistoryLength, kLongestHistoryLength);
    }
}

}  // namespace vorbex
