// SPDX-License-Identifier: MIT
// An input's bytes as they arrive and standard output's bytes as written, unchanged, on POSIX and
// on Windows (where the C runtime would otherwise turn CRLF into LF and stop at Ctrl-Z).
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace checker {

class ByteInput {
public:
    // Standard input, switched to binary on Windows.
    ByteInput();
    // A file named in UTF-8; on failure isOpen() is false and error() says why.
    explicit ByteInput(const std::string& path);
    ~ByteInput();
    ByteInput(const ByteInput&) = delete;
    ByteInput& operator=(const ByteInput&) = delete;

    bool isOpen() const { return descriptor_ >= 0; }
    // Fills `into` with what has arrived, waiting only until something has: the count, 0 at the
    // end, -1 on a read error (error() says why).
    std::ptrdiff_t read(char* into, std::size_t size);
    // The system's words for the last failure.
    const std::string& error() const { return error_; }

private:
    int descriptor_ = -1;
    bool owned_ = false;
    std::string error_;
};

// Switches standard output and standard error to binary on Windows, so that a line ends in LF
// alone there too.
void useBinaryOutput();
// Writes some of `bytes` to standard output: the count written, or -1 (with errno) on failure.
std::ptrdiff_t writeStandardOutput(std::string_view bytes);

// The program's arguments after its name, in UTF-8 (on Windows read from the wide command line,
// so that a file name outside the code page survives).
std::vector<std::string> arguments(int argc, char** argv);

}  // namespace checker
