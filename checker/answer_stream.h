// SPDX-License-Identifier: MIT
// Splits a stream of bytes, arriving in chunks of any size, into answer lines and judges each.
#pragma once

#include "answer_judge.h"

#include <cstdint>
#include <functional>
#include <string_view>

namespace checker {

class AnswerStream {
public:
    // Called once per line, in order; lines are numbered from 1.
    using VerdictSink = std::function<void(std::uint64_t lineNumber, const Verdict& verdict)>;

    explicit AnswerStream(VerdictSink sink, CellObserver* observer = nullptr);

    // The next bytes of the stream. A line may span any number of chunks.
    void feed(std::string_view chunk);
    // The end of the stream: judges a last line that has no line feed.
    void finish();

private:
    void endLine();

    VerdictSink sink_;
    LineJudge judge_;
    std::uint64_t lineNumber_ = 1;
    bool lineHasBytes_ = false;
};

}  // namespace checker
