// The history file reader on arbitrary bytes: it must stay inside the data, and
// whatever it loads must survive a save and a second load unchanged.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string>
#include <string_view>

#include "mainwindow/history.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    // A buffer of exactly `size` bytes, so any read past the data is caught.
    const auto bytes = std::make_unique<char[]>(size == 0 ? 1 : size);
    for (std::size_t i = 0; i < size; ++i) bytes[i] = static_cast<char>(data[i]);

    vorbex::HistoryLists lists;
    lists.results = {"stale = 1"};
    lists.commands = {"stale"};
    lists.selectedResult = 0;
    const bool failed = vorbex::ParseHistoryText(std::string_view(bytes.get(), size), lists);
    if (lists.selectedResult != static_cast<int>(lists.results.size()) - 1) std::abort();
    if (failed) return 0;

    vorbex::HistoryLists again;
    if (vorbex::ParseHistoryText(vorbex::BuildHistoryText(lists), again)) std::abort();
    if (again.results != lists.results || again.commands != lists.commands) std::abort();
    return 0;
}
