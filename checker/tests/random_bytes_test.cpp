// SPDX-License-Identifier: MIT
// Seeded random inputs for the judge's properties: the fuzz check that runs with any compiler.
// Catches a crash, or verdicts that change with chunking, on bytes no table thought of.
#include "answer_properties.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <random>
#include <vector>

int main(int argc, char** argv) {
    const unsigned seed = argc > 1 ? static_cast<unsigned>(std::strtoul(argv[1], nullptr, 10)) : 1;
    const int rounds = argc > 2 ? std::atoi(argv[2]) : 200'000;
    // Mostly the bytes answer lines are made of, so that valid lines and every kind of mistake
    // occur often; some bytes of any value for the rest.
    static const std::uint8_t kLineBytes[] = {'0', '1',  '1',  '2',  '3',  '4',  '5',  '6',  '7',  '9',
                                              ':', ':',  ',',  ',',  ',',  ' ',  '\t', '\r', '\n', '+',
                                              '-', 0xEF, 0xBB, 0xBF, 0xC3, 0xA9, 0x80, 0xFF, 0};
    std::mt19937 random(seed);
    std::uniform_int_distribution<int> lengthDistribution(1, 64);
    std::uniform_int_distribution<int> pick(0, sizeof kLineBytes - 1);
    std::uniform_int_distribution<int> anyByte(0, 255);
    std::vector<std::uint8_t> input;
    for (int round = 0; round < rounds; ++round) {
        input.clear();
        const int length = lengthDistribution(random);
        for (int index = 0; index < length; ++index)
            input.push_back(random() % 8 == 0 ? static_cast<std::uint8_t>(anyByte(random))
                                              : kLineBytes[pick(random)]);
        checker_test::checkAnswerProperties(input.data(), input.size());
    }
    std::printf("%d random inputs from seed %u kept every property\n", rounds, seed);
    return 0;
}
