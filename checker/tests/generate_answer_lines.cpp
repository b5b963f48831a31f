// SPDX-License-Identifier: MIT
// Writes random answer lines, valid and invalid mixed, for measuring the checker's throughput.
#include <cstdio>
#include <cstdlib>
#include <random>
#include <string>

// Prints COUNT pseudo-random answer lines: about 10% the seven-click solution, 50% other
// well-formed lines, 30% with one character inserted and 10% with blanks and a carriage return
// around them. One generator, seeded with SEED or 1, drives every choice, so the same build
// repeats its output for the same arguments.
int main(int argc, char** argv) {
    if (argc < 2) {
        std::fprintf(stderr, "usage: generate-answer-lines COUNT [SEED]\n");
        return 2;
    }
    const long count = std::atol(argv[1]);
    std::mt19937 random(argc > 2 ? static_cast<unsigned>(std::atol(argv[2])) : 1U);
    std::uniform_int_distribution<int> cell(1, 16);
    std::uniform_int_distribution<int> clicks(0, 20);
    std::uniform_int_distribution<int> percent(0, 99);
    static const char kMistakes[] = {' ', '+', '-', 'x', ',', ':', '0', '7', '\t'};
    std::string out;
    for (long line = 0; line < count; ++line) {
        const int chosen = percent(random);
        std::string text;
        if (chosen < 10) {
            text = "7:2,4,7,10,11,12,13";
        } else {
            const int length = clicks(random);
            text = std::to_string(length) + ":";
            for (int index = 0; index < length; ++index) {
                if (index != 0) text += ',';
                text += std::to_string(cell(random));
            }
        }
        if (chosen >= 60 && chosen < 90) {
            // One stray character somewhere: most such lines are invalid.
            const std::size_t at = random() % (text.size() + 1);
            text.insert(at, 1, kMistakes[random() % sizeof kMistakes]);
        } else if (chosen >= 90) {
            text.insert(0, "  ");
            text += " \r";
        }
        out += text;
        out += '\n';
        // Writing out at about 64 KiB keeps memory small for any COUNT; the call after the loop
        // writes the rest.
        if (out.size() > (1U << 16)) {
            std::fwrite(out.data(), 1, out.size(), stdout);
            out.clear();
        }
    }
    std::fwrite(out.data(), 1, out.size(), stdout);
    return 0;
}
