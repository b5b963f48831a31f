// SPDX-License-Identifier: MIT
// heads-tails-check: judges Heads-Tails answer lines from files or standard input.
#include "answer_stream.h"
#include "byte_io.h"
#include "verdict_format.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#ifndef HT_CHECK_VERSION
// Must be a string literal or C string, since --version prints it with %s.
#define HT_CHECK_VERSION "unknown"
#endif

namespace {

constexpr std::string_view kProgram = "heads-tails-check";
constexpr int kExitTrouble = 2;
// Bounds the input held at once: lines are judged piecewise, so a line longer than a chunk needs
// no larger buffer.
constexpr std::size_t kChunkSize = 64 * 1024;
constexpr std::size_t kOutputFlushSize = 64 * 1024;

constexpr std::string_view kHelp = R"(Usage: heads-tails-check [--json] [FILE]...
Check Heads-Tails answer lines, one per line, read from each FILE in turn, or from standard
input when no FILE is given or FILE is "-".

An answer line is the click count in decimal, ':', then the clicked cells (1-16, numbered row
by row from the top left) in click order, joined by ',' with no spaces; the count must equal
the number of cells. Numbers have no sign and no leading zero. "0:" is the answer with no
clicks. Example:
  7:2,4,7,10,11,12,13

Blanks (spaces, tabs) around a line, a CRLF line end and a UTF-8 byte-order mark at the start
of a file are tolerated, and the verdict says they were trimmed. Anything else makes the line
invalid; the verdict names the column of the first offending character, counting characters
from 1 (leading blanks included, a byte-order mark not). An empty line is invalid.

Each line gets a verdict: its line number (after the file name when there are several
files), then whether it is valid and, if so, whether replaying its clicks from the start
position solves the board and whether it does so in the fewest clicks (7):
  $ printf '7:2,4,7,10,11,12,13\n1:17\n' | heads-tails-check
  1: valid, solves, fewest (7 clicks)
  2: invalid at column 3: cell 17 is outside 1-16
  summary: 2 lines, 1 valid, 1 solving, 1 fewest

Options:
  --json     write one JSON object per line (JSON Lines), then {"summary":{...}}
  --help     show this help and exit
  --version  show the version and exit

Exit status: 0 when every input was read, whatever the verdicts; 2 when an input cannot be
read or the command line is wrong.
)";

// Buffered standard output that remembers whether any write failed.
class Output {
public:
    std::string& buffer() { return buffer_; }
    // Called after each verdict is appended, so the buffer exceeds the threshold by less than one
    // verdict before it is written.
    void flushIfLarge() {
        if (buffer_.size() >= kOutputFlushSize) flush();
    }
    void flush() {
        std::string_view rest = buffer_;
        // A write may take only part of the bytes, so the loop goes on with what is left. After a
        // failure nothing more is attempted: later flushes just discard their text, and the first
        // error is kept for main to report.
        while (!rest.empty() && !failed_) {
            const std::ptrdiff_t written = checker::writeStandardOutput(rest);
            if (written <= 0) {
                failed_ = true;
                // errno is meaningful only after -1. A write of 0 bytes sets none, so it is
                // recorded as EIO; treating it as progress would loop forever.
                error_ = written < 0 ? errno : EIO;
                break;
            }
            rest.remove_prefix(static_cast<std::size_t>(written));
        }
        // Cleared even on failure, so the buffer does not grow while the remaining inputs are
        // judged.
        buffer_.clear();
    }
    bool failed() const { return failed_; }
    int error() const { return error_; }

private:
    std::string buffer_;
    bool failed_ = false;
    int error_ = 0;
};

void complain(std::string_view message) {
    std::string line = std::string(kProgram) + ": " + std::string(message) + "\n";
    std::fputs(line.c_str(), stderr);
}

struct Options {
    bool json = false;
    std::vector<std::string> files;
};

// Judges one input. Returns false, after saying why on stderr, when it cannot be read to the end.
bool checkInput(const std::string& file, bool nameInText, bool json, Output& out, checker::Summary& summary) {
    const bool isStandardInput = file == "-";
    // Only text output and read errors use this readable name; JSON gets `file` itself, so
    // standard input appears there as "-".
    const std::string textName = isStandardInput ? "(standard input)" : file;
    const std::unique_ptr<checker::ByteInput> input =
        isStandardInput ? std::make_unique<checker::ByteInput>() : std::make_unique<checker::ByteInput>(file);
    if (!input->isOpen()) {
        complain("cannot open '" + file + "': " + input->error());
        return false;
    }
    // The stream calls this from feed() and finish(), once per line. It captures by reference,
    // which holds because the stream does not outlive this function. The summary is shared by all
    // inputs, while line numbers restart with each stream.
    checker::AnswerStream stream([&](std::uint64_t lineNumber, const checker::Verdict& verdict) {
        summary.add(verdict);
        if (json) {
            checker::appendJson(out.buffer(), file, lineNumber, verdict);
        } else {
            if (nameInText) out.buffer() += textName + ":";
            out.buffer() += std::to_string(lineNumber) + ": " + checker::describe(verdict) + "\n";
        }
        out.flushIfLarge();
    });
    // A read returns what has arrived, so verdicts for typed lines appear as they are typed.
    std::vector<char> chunk(kChunkSize);
    bool readAll = true;
    for (;;) {
        const std::ptrdiff_t got = input->read(chunk.data(), chunk.size());
        if (got < 0) {
            complain("cannot read '" + textName + "': " + input->error());
            readAll = false;
            break;
        }
        if (got == 0) break;
        stream.feed(std::string_view(chunk.data(), static_cast<std::size_t>(got)));
        // Files wait for the buffer to fill, but standard input may be a terminal or a pipe whose
        // writer waits for an answer.
        if (isStandardInput) out.flush();
    }
    // An unreadable file's last partial line is not judged: its end is unknown.
    if (readAll) stream.finish();
    return readAll;
}

}  // namespace

int main(int argc, char** argv) {
    // Must come before any output, including that of --help and --version, for the mode to apply
    // to all of it.
    checker::useBinaryOutput();
    Options options;
    bool optionsEnded = false;
    for (const std::string& argument : checker::arguments(argc, argv)) {
        // The order of these tests matters. A lone "-" means standard input and must be caught
        // before the checks for a leading dash; once "--" has been seen, everything is a file, so
        // "-- --json" opens a file called "--json".
        if (optionsEnded || argument == "-" || !argument.starts_with('-')) {
            options.files.emplace_back(argument);
        } else if (argument == "--") {
            optionsEnded = true;
        } else if (argument == "--json") {
            options.json = true;
        } else if (argument == "--help" || argument == "-h") {
            std::fwrite(kHelp.data(), 1, kHelp.size(), stdout);
            // Output is buffered by stdio, so a full disk or closed pipe may show only at the
            // flush; checking it turns that into exit status 2.
            return std::fflush(stdout) == 0 ? 0 : kExitTrouble;
        } else if (argument == "--version") {
            // Passing data() to %s relies on kProgram viewing a whole string literal, which ends
            // in a zero byte.
            std::printf("%s (Heads-Tails) %s\n", kProgram.data(), HT_CHECK_VERSION);
            return std::fflush(stdout) == 0 ? 0 : kExitTrouble;
        } else {
            complain("unknown option '" + std::string(argument) + "'");
            complain("try 'heads-tails-check --help'");
            // Returns while still parsing, so no input has been opened and nothing has gone to
            // standard output.
            return kExitTrouble;
        }
    }
    if (options.files.empty()) options.files.emplace_back("-");

    Output out;
    checker::Summary summary;
    bool everyInputRead = true;
    // Counts the names given, not distinct ones: the same file listed twice is still prefixed.
    const bool nameInText = options.files.size() > 1;
    // checkInput stands to the left of && so that it runs for each file. With the operands
    // swapped, the first unreadable file would keep the rest from being judged.
    for (const std::string& file : options.files)
        everyInputRead = checkInput(file, nameInText, options.json, out, summary) && everyInputRead;

    // Written once after all inputs, even if some could not be read; it then covers just the lines
    // that were judged.
    if (options.json)
        checker::appendJson(out.buffer(), summary);
    else
        out.buffer() += checker::describe(summary) + "\n";
    out.flush();
    // Output remembers a failure from any earlier flush, so one check after the last flush is
    // enough. It comes before the input result because lost verdicts mean trouble even when every
    // file was read.
    if (out.failed()) {
        complain(std::string("cannot write the verdicts: ") + std::strerror(out.error()));
        return kExitTrouble;
    }
    return everyInputRead ? 0 : kExitTrouble;
}
