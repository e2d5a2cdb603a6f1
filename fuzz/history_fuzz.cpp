// The history file reader on arbitrary bytes: it must stay inside the data, and
// whatever it loads must survive a save and a second load unchanged.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string>
#include <string_view>

#include "base/filestore.h"
#include "file_input.h"
#include "session/history.h"

namespace {

// The file reader takes what the parser takes, up to its cap, and nothing beyond.
void LoadFromFile(const std::string& bytes) {
    const vorbex::fuzzing::MemoryFile file(bytes);
    vorbex::HistoryLists loaded;
    loaded.commands = {"stale"};
    const bool failed = static_cast<bool>(vorbex::LoadHistoryFile(loaded, file.Path()));
    if (bytes.size() > vorbex::kHistoryFileCap) {
        if (!failed || loaded.commands != std::vector<std::string>{"stale"}) std::abort();
        if (loaded.fileProblem != "file too large") std::abort();
        return;
    }
    vorbex::HistoryLists parsed;
    if (static_cast<bool>(vorbex::ParseHistoryText(bytes, parsed)) != failed) std::abort();
    if (parsed.results != loaded.results || parsed.commands != loaded.commands) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    vorbex::fuzzing::CheckAtTheCap("/L\r\na = 1\r\n//\r\n/C\r\na=1\r\n//", vorbex::kHistoryFileCap, LoadFromFile);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    LoadFromFile(std::string(reinterpret_cast<const char*>(data), size));

    // A buffer of exactly `size` bytes, so any read past the data is caught.
    const auto bytes = std::make_unique<char[]>(size == 0 ? 1 : size);
    for (std::size_t i = 0; i < size; ++i) bytes[i] = static_cast<char>(data[i]);

    vorbex::HistoryLists lists;
    lists.results = {"stale = 1"};
    lists.commands = {"stale"};
    lists.selectedResult = 0;
    const bool failed = static_cast<bool>(vorbex::ParseHistoryText(std::string_view(bytes.get(), size), lists));
    if (lists.selectedResult != static_cast<int>(lists.results.size()) - 1) std::abort();
    if (failed) return 0;

    vorbex::HistoryLists again;
    if (vorbex::ParseHistoryText(vorbex::BuildHistoryText(lists), again)) std::abort();
    if (again.results != lists.results || again.commands != lists.commands) std::abort();
    return 0;
}
