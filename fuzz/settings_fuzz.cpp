// Any bytes as a settings or layout file: the reader must fail cleanly or give
// numbers that write back to a file it reads the same way, and the start-up
// checks must leave the options in their ranges.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "base/filestore.h"
#include "file_input.h"
#include "settings/settings.h"

namespace {

// The file reader takes what the parser takes, up to its cap, and nothing beyond.
void LoadFromFile(const std::string& bytes) {
    using namespace vorbex;
    const fuzzing::MemoryFile file(bytes);
    SettingsFileData loaded, parsed;
    const bool failed =
        static_cast<bool>(LoadSettingsFile(file.Path(), SettingsSource::kSettings, {1024, 768}, loaded));
    if (bytes.size() > kSettingsFileCap) {
        if (!failed || !(loaded == SettingsFileData{})) __builtin_trap();
    } else if (static_cast<bool>(ParseSettingsFile(bytes, SettingsSource::kSettings, {1024, 768}, parsed)) != failed ||
               !(parsed == loaded)) {
        __builtin_trap();
    }
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    vorbex::fuzzing::CheckAtTheCap(vorbex::EncodeSettingsFile({}), vorbex::kSettingsFileCap, LoadFromFile);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace vorbex;
    LoadFromFile(std::string(reinterpret_cast<const char*>(data), size));
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    // The screen size comes from the last byte, so that small and odd screens are tried too.
    const int pick = size ? data[size - 1] : 0;
    const ScreenSize screen{(pick & 0x0F) * 160, (pick >> 4) * 90};
    const SettingsSource source = pick & 1 ? SettingsSource::kLayout : SettingsSource::kSettings;

    SettingsFileData read;
    if (ParseSettingsFile(bytes, source, screen, read)) {
        if (!(read == SettingsFileData{})) __builtin_trap();
        return 0;
    }
    SettingsFileData again;
    if (ParseSettingsFile(EncodeSettingsFile(read), source, screen, again) || !(again == read)) {
        __builtin_trap();
    }
    Settings s = read.settings;
    CheckStartupSettings(s);
    if (s.angleUnit < 0 || s.angleUnit > 2 || s.decimalPlaces < 5 || s.decimalPlaces > 16 ||
        (s.boldFont != 0 && s.boldFont != 1)) {
        __builtin_trap();
    }
    return 0;
}
