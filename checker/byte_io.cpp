// SPDX-License-Identifier: MIT
// The checker's byte input and output: read(2) and write(2) on POSIX, the C runtime's binary
// _read and _write on Windows, with file names and arguments converted from and to UTF-8 there.
#include "byte_io.h"

#include <cerrno>
#include <cstring>

#ifdef _WIN32
#include <fcntl.h>
#include <io.h>
#include <windows.h>
// After windows.h, which it needs.
#include <shellapi.h>

#include <cstdio>
#else
#include <fcntl.h>
#include <unistd.h>
#endif

namespace checker {

#ifdef _WIN32
namespace {

// The first call only measures, the second converts. The length is passed explicitly, so no
// terminator is counted: the two UTF-8 bytes of "ü" give a size of 1.
std::wstring wide(const std::string& text) {
    const int size = MultiByteToWideChar(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), nullptr, 0);
    std::wstring result(static_cast<std::size_t>(size), L'\0');
    MultiByteToWideChar(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), result.data(), size);
    return result;
}

// A length of -1 makes the measured size include the terminating zero: "ab" gives 3, so the string
// gets 2 characters and the second call's zero lands on the string's own terminator. A failed
// measurement gives 0 and so an empty string.
std::string utf8(const wchar_t* text) {
    const int size = WideCharToMultiByte(CP_UTF8, 0, text, -1, nullptr, 0, nullptr, nullptr);
    std::string result(static_cast<std::size_t>(size > 0 ? size - 1 : 0), '\0');
    WideCharToMultiByte(CP_UTF8, 0, text, -1, result.data(), size, nullptr, nullptr);
    return result;
}

}  // namespace

// owned_ stays false here, so the destructor leaves standard input open.
ByteInput::ByteInput() : descriptor_(_fileno(stdin)) { _setmode(descriptor_, _O_BINARY); }

ByteInput::ByteInput(const std::string& path) : owned_(true) {
    descriptor_ = _wopen(wide(path).c_str(), _O_RDONLY | _O_BINARY | _O_NOINHERIT);
    // errno is turned into text at once, because a later library call may overwrite it. The
    // descriptor stays negative, which is what isOpen() tests.
    if (descriptor_ < 0) error_ = std::strerror(errno);
}

ByteInput::~ByteInput() {
    if (owned_ && descriptor_ >= 0) _close(descriptor_);
}

std::ptrdiff_t ByteInput::read(char* into, std::size_t size) {
    const int got = _read(descriptor_, into, static_cast<unsigned>(size));
    if (got < 0) error_ = std::strerror(errno);
    return got;
}

void useBinaryOutput() {
    _setmode(_fileno(stdout), _O_BINARY);
    _setmode(_fileno(stderr), _O_BINARY);
}

std::ptrdiff_t writeStandardOutput(std::string_view bytes) {
    return _write(_fileno(stdout), bytes.data(), static_cast<unsigned>(bytes.size()));
}

std::vector<std::string> arguments(int argc, char** argv) {
    int count = 0;
    // Splits the process's own wide command line instead of using argv, which holds names already
    // converted to the code page. If the split fails, argv is the fallback.
    wchar_t** wideArguments = CommandLineToArgvW(GetCommandLineW(), &count);
    std::vector<std::string> result;
    if (wideArguments == nullptr) {
        result.assign(argv + 1, argv + argc);
        return result;
    }
    // Index 0 is the program's name, which callers do not want.
    for (int index = 1; index < count; ++index) result.push_back(utf8(wideArguments[index]));
    // The pointer array and its strings are one allocation, so one LocalFree releases both, after
    // the last string has been converted.
    LocalFree(wideArguments);
    return result;
}

#else

ByteInput::ByteInput() : descriptor_(STDIN_FILENO) {}

ByteInput::ByteInput(const std::string& path) : owned_(true) {
    descriptor_ = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (descriptor_ < 0) error_ = std::strerror(errno);
}

ByteInput::~ByteInput() {
    if (owned_ && descriptor_ >= 0) ::close(descriptor_);
}

std::ptrdiff_t ByteInput::read(char* into, std::size_t size) {
    for (;;) {
        const ssize_t got = ::read(descriptor_, into, size);
        // A signal that arrives before any data is not a read error, so the call is repeated.
        // Without this, main would report the input as unreadable.
        if (got < 0 && errno == EINTR) continue;
        if (got < 0) error_ = std::strerror(errno);
        return got;
    }
}

void useBinaryOutput() {}

std::ptrdiff_t writeStandardOutput(std::string_view bytes) {
    for (;;) {
        const ssize_t written = ::write(STDOUT_FILENO, bytes.data(), bytes.size());
        if (written < 0 && errno == EINTR) continue;
        // The count may be smaller than bytes.size(); the caller has to write the rest.
        return written;
    }
}

std::vector<std::string> arguments(int argc, char** argv) {
    return std::vector<std::string>(argv + 1, argv + argc);
}

#endif

}  // namespace checker
