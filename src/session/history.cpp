/*
 * Turns the results list and the command history into one text and back, and decides at exit
 * whether the history file may be written. LoadHistoryFile, SaveHistoryCommand and
 * StampHistoryFile leave two marks in the lists: fileStamp for the file and savedText for the
 * lists' own text. SaveHistoryAtEnd uses both: savedText shows whether there is anything to save,
 * fileStamp whether the file is still the one last seen. RecordCalculation changes the lists but
 * not the marks, which is how new lines come to count as unsaved.
 */
#include "session/history.h"

#include <algorithm>
#include <cerrno>
#include <cstddef>
#include <utility>

#include "base/errors.h"
#include "base/filestore.h"

namespace vorbex {

namespace {

constexpr std::string_view kLineEnd = "\r\n";

// The history data as read: CR bytes dropped, cut at the first byte 26.
std::string CleanData(std::string_view bytes) {
    const std::size_t stop = bytes.find('\x1a');
    if (stop != std::string_view::npos) bytes = bytes.substr(0, stop);
    std::string data;
    data.reserve(bytes.size());
    // Each pass copies the bytes before the next CR and drops them with it: "a\r\nb" gives "a",
    // and the rest "\nb" is appended after the loop.
    for (std::size_t cr; (cr = bytes.find('\r')) != std::string_view::npos; bytes.remove_prefix(cr + 1)) {
        data.append(bytes.substr(0, cr));
    }
    data.append(bytes);
    return data;
}

// The position after the line end that follows `pos`, or the end of the data.
std::size_t PastLineEnd(std::string_view data, std::size_t pos) {
    const std::size_t end = data.find('\n', pos);
    return end == std::string_view::npos ? data.size() : end + 1;
}

// <section> = [line {line}] "/"-line, read from just after the marker's line.
// The first line is taken even when it begins with "/", unless it begins with
// "//". Returns the position after the line that ended the section.
std::size_t ReadSection(std::string_view data, std::size_t pos, std::vector<std::string>& lines) {
    // An empty list is written as its mark followed at once by "//", which must not be read as a
    // line.
    if (data.substr(pos, 2) == "//") return PastLineEnd(data, pos);
    while (pos < data.size()) {
        const std::size_t end = data.find('\n', pos);
        const std::size_t stop = end == std::string_view::npos ? data.size() : end;
        lines.emplace_back(data.substr(pos, stop - pos));
        // A line end at the very end of the data leaves pos at its size, so no empty line is added
        // after it.
        pos = end == std::string_view::npos ? data.size() : end + 1;
        if (pos < data.size() && data[pos] == '/') return PastLineEnd(data, pos);
    }
    return data.size();
}

// How many of a list's `before` lines went when `added` came and it now has `after`.
int Dropped(std::size_t before, int added, std::size_t after) {
    return static_cast<int>(before) + added - static_cast<int>(after);
}

// An empty list gives -1, the value for no selection.
void SelectLastResult(HistoryLists& lists) { lists.selectedResult = static_cast<int>(lists.results.size()) - 1; }

}  // namespace

std::string BuildHistoryText(const HistoryLists& lists) {
    // The marks and their line ends take 14 bytes: three of 4 and a last "//" of 2.
    std::size_t size = 16;
    for (const std::string& line : lists.results) size += line.size() + kLineEnd.size();
    for (const std::string& item : lists.commands) size += item.size() + kLineEnd.size();
    std::string text;
    text.reserve(size);
    text.append("/L").append(kLineEnd);
    for (const std::string& line : lists.results) text.append(line).append(kLineEnd);
    text.append("//").append(kLineEnd);
    text.append("/C").append(kLineEnd);
    for (const std::string& item : lists.commands) text.append(item).append(kLineEnd);
    text.append("//");
    return text;
}

FileProblem SaveHistoryFile(const HistoryLists& lists, const std::string& path) {
    ShowStatus(kStatusOk);
    return WriteFileAtomically(path, BuildHistoryText(lists));
}

FileProblem SaveHistoryCommand(HistoryLists& lists) {
    ShowStatus(kStatusOk);
    std::string text = BuildHistoryText(lists);
    const FileProblem problem = WriteFileAtomically(kHistoryFile, text);
    // A failed save leaves all three fields as they were, so lists that counted as changed still
    // do.
    if (!problem) {
        lists.fileProblem.clear();
        // Stamped from the text just written, and before the move below takes that text away.
        lists.fileStamp = StampOf({}, text);
        lists.savedText = std::move(text);
    }
    return problem;
}

bool MayReplaceChangedFile(const std::string& path, const OverwriteQuestion& mayOverwrite, std::string& refusal) {
    // An empty question counts as a no. Only then is refusal filled; after a no from someone who
    // was asked, it stays empty and the status line is the only notice.
    if (mayOverwrite && mayOverwrite(path)) return true;
    const std::string line = NotSavedText(path, std::string(kChangedOnDiskText));
    ShowStatus(line);
    if (!mayOverwrite) refusal = line;
    return false;
}

void StampHistoryFile(HistoryLists& lists) {
    lists.fileStamp = StampFile(kHistoryFile, kHistoryFileCap);
    // The lists' text counts as saved without being in the file, so SaveHistoryAtEnd writes
    // nothing until they change.
    lists.savedText = BuildHistoryText(lists);
}

bool HistoryFileChangedOnDisk(const HistoryLists& lists) {
    return ChangedOnDisk(kHistoryFile, kHistoryFileCap, lists.fileStamp);
}

std::string SaveChangedFileAtEnd(const std::string& path, const std::string& loadProblem,
                                 const std::function<bool()>& changedOnDisk, const std::function<FileProblem()>& save,
                                 const OverwriteQuestion& mayOverwrite) {
    if (!loadProblem.empty()) {
        const std::string line = NotSavedText(path, "it did not load whole (" + loadProblem + ")");
        ShowStatus(line);
        return line;
    }
    if (std::string refusal; changedOnDisk() && !MayReplaceChangedFile(path, mayOverwrite, refusal)) return refusal;
    if (const FileProblem problem = save()) return NotSavedText(path, FileProblemText(problem));
    return {};
}

std::string SaveHistoryAtEnd(HistoryLists& lists, const OverwriteQuestion& mayOverwrite) {
    if (BuildHistoryText(lists) == lists.savedText) return {};
    // Saves through SaveHistoryCommand rather than SaveHistoryFile because it also renews the
    // marks, so a second call with the same lists finds nothing to write.
    return SaveChangedFileAtEnd(
        kHistoryFile, lists.fileProblem, [&lists] { return HistoryFileChangedOnDisk(lists); },
        [&lists] { return SaveHistoryCommand(lists); }, mayOverwrite);
}

FileProblem ParseHistoryText(std::string_view bytes, HistoryLists& lists) {
    ClearHistory(lists);
    const std::string cleaned = CleanData(bytes);
    const std::string_view data = cleaned;

    const std::size_t resultsMark = data.find("/L");
    if (resultsMark == std::string_view::npos) return kNotItsFormat;
    const std::size_t afterResults = ReadSection(data, PastLineEnd(data, resultsMark + 2), lists.results);
    SelectLastResult(lists);

    // Searched for from the end of the results section, so a "/C" inside a results line is not
    // taken for the mark.
    const std::size_t commandsMark = data.find("/C", afterResults);
    if (commandsMark == std::string_view::npos) return kNotItsFormat;
    ReadSection(data, PastLineEnd(data, commandsMark + 2), lists.commands);
    return {};
}

FileProblem LoadHistoryFile(HistoryLists& lists, const std::string& path) {
    ShowStatus(kStatusOk);
    std::string bytes;
    const FileProblem read = ReadWholeFile(path, bytes, kHistoryFileCap);
    // Taken for a failed read too, so a later check compares with what was met here.
    lists.fileStamp = StampOf(read, bytes);
    if (read) {
        lists.fileProblem = read == ENOENT ? "" : FileProblemText(read);
        // The lists stay as they were, which a missing file does not hold.
        lists.savedText = BuildHistoryText(HistoryLists{});
        return read;
    }
    const FileProblem failed = ParseHistoryText(bytes, lists);
    // An empty file fails the parse as well, and that is still returned, but it leaves no problem
    // that would hold back the save at exit.
    lists.fileProblem = failed && !bytes.empty() ? "not a history file" : "";
    lists.savedText = BuildHistoryText(lists);
    return failed;
}

void ClearHistory(HistoryLists& lists) {
    lists.results.clear();
    lists.commands.clear();
    lists.selectedResult = -1;
}

HistoryChange RecordCalculation(HistoryLists& lists, const std::string& commandText, const std::string& line,
                                int commandHistoryLength, int resultsHistoryLength) {
    const std::size_t resultsBefore = lists.results.size();
    const std::size_t commandsBefore = lists.commands.size();
    lists.results.push_back(line);
    lists.commands.insert(lists.commands.begin(), commandText);

    // The oldest items go in one step, however long a loaded file made the lists.
    const std::size_t commandLimit = static_cast<std::size_t>(std::max(commandHistoryLength, 0));
    // The newest command is in front, so cutting the end removes the oldest; the results list runs
    // the other way and loses its front.
    if (lists.commands.size() > commandLimit) lists.commands.resize(commandLimit);

    const std::size_t resultsLimit = static_cast<std::size_t>(std::max(resultsHistoryLength, 0));
    if (lists.results.size() > resultsLimit) {
        lists.results.erase(lists.results.begin(),
                            lists.results.begin() + static_cast<std::ptrdiff_t>(lists.results.size() - resultsLimit));
    }
    SelectLastResult(lists);

    HistoryChange change;
    // The new line is dropped too when a list may hold none.
    change.results.addedAtEnd = lists.results.empty() ? 0 : 1;
    // With a limit of 100 and 100 lines before, the list grows to 101 and is cut to 100: 100 + 1 -
    // 100 = 1 dropped. With a limit of 0 and 3 lines before, nothing counts as added and 3 + 0 - 0
    // = 3 went.
    change.results.droppedFromFront = Dropped(resultsBefore, change.results.addedAtEnd, lists.results.size());
    change.commands.addedAtFront = lists.commands.empty() ? 0 : 1;
    change.commands.droppedFromBack = Dropped(commandsBefore, change.commands.addedAtFront, lists.commands.size());
    return change;
}

}  // namespace vorbex
