/*
 * Writes the Plot window's bounds and, if it has one, its view as lines of a key word and four
 * numbers, and reads them back. Parsing fills a fresh PlotPlace and gives it out only when the
 * whole text holds up, so a caller never gets a half-read place. The numbers are read in the order
 * EncodePlotPlace writes them, so both orders must change together.
 */
#include "settings/plotplace.h"

#include <charconv>
#include <cmath>
#include <vector>

#include "base/numberformat.h"
#include "base/numberread.h"

namespace vorbex {

namespace {

// The longest plot place file read: two short lines.
constexpr std::size_t kPlotPlaceCap = 1024;
// Every digit an extended value needs to come back the same.
constexpr int kExactDigits = 21;

// Runs of blanks count as one. The words point into the text of line rather than holding copies,
// so that text must outlive them.
std::vector<std::string_view> Words(std::string_view line) {
    std::vector<std::string_view> words;
    while (!line.empty()) {
        const std::size_t start = line.find_first_not_of(' ');
        if (start == std::string_view::npos) break;
        line.remove_prefix(start);
        // Without another blank, find gives npos, the largest value, so the last word runs to the
        // end.
        const std::size_t end = std::min(line.find(' '), line.size());
        words.push_back(line.substr(0, end));
        line.remove_prefix(end);
    }
    return words;
}

std::optional<std::int32_t> ReadInt(std::string_view word) {
    std::int32_t value = 0;
    const auto [end, error] = std::from_chars(word.data(), word.data() + word.size(), value);
    // The end check refuses a word such as "12a", where from_chars stops after the 12 without an
    // error.
    if (error != std::errc() || end != word.data() + word.size()) return std::nullopt;
    return value;
}

std::optional<long double> ReadValue(std::string_view word) {
    const bool negative = !word.empty() && word.front() == '-';
    if (negative) word.remove_prefix(1);
    // Requiring a digit here refuses "--1", ".5" and "inf" before ReadNumber sees them.
    if (word.empty() || word.front() < '0' || word.front() > '9') return std::nullopt;
    const NumberRead read = ReadNumber(word);
    if (read.status != NumberStatus::kOk || read.length != word.size()) return std::nullopt;
    return negative ? -read.value : read.value;
}

}  // namespace

std::string EncodePlotPlace(const PlotPlace& place) {
    const WindowBounds& b = place.bounds;
    std::string text = "bounds " + std::to_string(b.left) + ' ' + std::to_string(b.top) + ' ' +
                       std::to_string(b.width) + ' ' + std::to_string(b.height) + '\n';
    if (place.view) {
        text += "view";
        for (const long double value : {place.view->xFrom, place.view->xTo, place.view->yFrom, place.view->yTo})
            text += ' ' + FormatNumber(value, kExactDigits);
        text += '\n';
    }
    return text;
}

std::optional<PlotPlace> ParsePlotPlace(std::string_view text) {
    PlotPlace place;
    bool bounds = false;
    while (!text.empty()) {
        const std::size_t end = text.find('\n');
        if (end == std::string_view::npos) return std::nullopt;  // every line ends
        const std::vector<std::string_view> words = Words(text.substr(0, end));
        text.remove_prefix(end + 1);
        if (words.size() != 5) return std::nullopt;
        // A second "bounds" line falls through to the refusal below, as does a second "view"; for
        // that one, place.view itself tells that it came.
        if (words[0] == "bounds" && !bounds) {
            std::int32_t* fields[] = {&place.bounds.left, &place.bounds.top, &place.bounds.width, &place.bounds.height};
            for (std::size_t i = 0; i < 4; ++i) {
                const auto value = ReadInt(words[i + 1]);
                if (!value) return std::nullopt;
                *fields[i] = *value;
            }
            bounds = true;
        } else if (words[0] == "view" && !place.view) {
            long double values[4];
            for (std::size_t i = 0; i < 4; ++i) {
                const auto value = ReadValue(words[i + 1]);
                if (!value || !std::isfinite(*value)) return std::nullopt;
                values[i] = *value;
            }
            // Equal ends are refused too: a view from 3 to 3 has no width.
            if (!(values[0] < values[1]) || !(values[2] < values[3])) return std::nullopt;
            place.view = PlotRange{values[0], values[1], values[2], values[3]};
        } else {
            return std::nullopt;
        }
    }
    // The view may be left out, the bounds may not, so an empty text gives nothing.
    if (!bounds) return std::nullopt;
    return place;
}

FileProblem SavePlotPlace(const std::string& path, const PlotPlace& place) {
    return WriteFileAtomically(path, EncodePlotPlace(place));
}

std::optional<PlotPlace> LoadPlotPlace(const std::string& path) {
    std::string bytes;
    if (ReadWholeFile(path, bytes, kPlotPlaceCap)) return std::nullopt;
    return ParsePlotPlace(bytes);
}

}  // namespace vorbex
