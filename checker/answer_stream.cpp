// SPDX-License-Identifier: MIT
// Line splitting for the answer judge: a line ends at each line feed and at the end of the stream.
#include "answer_stream.h"

#include <cstring>
#include <utility>

namespace checker {

AnswerStream::AnswerStream(VerdictSink sink, CellObserver* observer)
    : sink_(std::move(sink)), judge_(observer) {
    judge_.startLine(true);
}

void AnswerStream::feed(std::string_view chunk) {
    while (!chunk.empty()) {
        const void* found = std::memchr(chunk.data(), '\n', chunk.size());
        if (found == nullptr) {
            judge_.feed(chunk);
            lineHasBytes_ = true;
            return;
        }
        const auto length = static_cast<std::size_t>(static_cast<const char*>(found) - chunk.data());
        judge_.feed(chunk.substr(0, length));
        endLine();
        chunk.remove_prefix(length + 1);
    }
}

void AnswerStream::finish() {
    // A final line feed ends the last line; it does not start an empty one.
    if (lineHasBytes_) endLine();
}

void AnswerStream::endLine() {
    sink_(lineNumber_, judge_.finishLine());
    ++lineNumber_;
    lineHasBytes_ = false;
    judge_.startLine(false);
}

}  // namespace checker
