// SPDX-License-Identifier: MIT
// libFuzzer entry: arbitrary bytes, and chunk boundaries drawn from them, to the answer judge.
#include "answer_properties.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    checker_test::checkAnswerProperties(data, size);
    return 0;
}
