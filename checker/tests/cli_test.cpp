// SPDX-License-Identifier: MIT
// Runs the heads-tails-check program: inputs, file names, JSON, exit codes, and constant memory
// on a line of about 100 MB.
// Catches a wrong exit code or output form, a file name taken wrongly, and memory that grows
// with a line's length.
#include <gtest/gtest.h>

#ifdef _WIN32
#include <process.h>
#include <windows.h>
// After windows.h, which it needs.
#include <psapi.h>
#else
#include <fcntl.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>
#endif

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#ifndef _WIN32
extern char** environ;
#endif

namespace {

struct CheckerRun {
    int exitCode = -1;
    std::string out;
    std::string err;
    long peakKilobytes = 0;
};

std::string tempPath(const std::string& name) {
#ifdef _WIN32
    const int process = _getpid();
#else
    const int process = ::getpid();
#endif
    return testing::TempDir() + "heads-tails-check-" + std::to_string(process) + "-" + name;
}

// A path in UTF-8, as the checker takes and prints file names on every system.
std::filesystem::path utf8Path(const std::string& path) {
    return std::filesystem::path(std::u8string(path.begin(), path.end()));
}

void writeFile(const std::string& path, const std::string& content) {
    std::ofstream file(utf8Path(path), std::ios::binary | std::ios::trunc);
    file << content;
    ASSERT_TRUE(file.good()) << path;
}

std::string readFile(const std::string& path) {
    std::ifstream file(path, std::ios::binary);
    std::ostringstream content;
    content << file.rdbuf();
    return content.str();
}

#ifdef _WIN32
// One argument as the C runtime splits a command line: quoted, with its quotes and the
// backslashes before them escaped.
std::string quoted(const std::string& argument) {
    std::string result = "\"";
    std::size_t backslashes = 0;
    for (const char c : argument) {
        if (c == '\\') {
            ++backslashes;
            continue;
        }
        result.append(c == '"' ? 2 * backslashes + 1 : backslashes, '\\');
        backslashes = 0;
        result += c;
    }
    result.append(2 * backslashes, '\\');
    return result + "\"";
}

HANDLE inheritedFile(const std::string& path, bool forWriting) {
    SECURITY_ATTRIBUTES inherit{sizeof(SECURITY_ATTRIBUTES), nullptr, TRUE};
    return CreateFileA(path.c_str(), forWriting ? GENERIC_WRITE : GENERIC_READ, FILE_SHARE_READ, &inherit,
                       forWriting ? CREATE_ALWAYS : OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
}
#endif

// Runs the checker with standard input from `stdinPath`; output goes through files so that no
// pipe can fill up and stall either side. Also measures the run's peak memory.
CheckerRun runChecker(const std::vector<std::string>& arguments, const std::string& stdinPath) {
    const std::string outPath = tempPath("stdout");
    const std::string errPath = tempPath("stderr");
    CheckerRun run;
#ifdef _WIN32
    std::string commandLine = quoted(HT_CHECK_BINARY);
    for (const std::string& argument : arguments) {
        commandLine += ' ';
        commandLine += quoted(argument);
    }
    // The command line in UTF-16, so that a name outside the code page reaches the checker whole.
    std::wstring wideCommandLine(
        static_cast<std::size_t>(MultiByteToWideChar(CP_UTF8, 0, commandLine.data(),
                                                     static_cast<int>(commandLine.size()), nullptr, 0)),
        L'\0');
    MultiByteToWideChar(CP_UTF8, 0, commandLine.data(), static_cast<int>(commandLine.size()),
                        wideCommandLine.data(), static_cast<int>(wideCommandLine.size()));
    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    startup.dwFlags = STARTF_USESTDHANDLES;
    startup.hStdInput = inheritedFile(stdinPath, false);
    startup.hStdOutput = inheritedFile(outPath, true);
    startup.hStdError = inheritedFile(errPath, true);
    PROCESS_INFORMATION child{};
    const bool started = CreateProcessW(nullptr, wideCommandLine.data(), nullptr, nullptr, TRUE, 0, nullptr,
                                        nullptr, &startup, &child);
    for (HANDLE file : {startup.hStdInput, startup.hStdOutput, startup.hStdError}) CloseHandle(file);
    EXPECT_TRUE(started) << "cannot start " << commandLine << ": error " << GetLastError();
    if (!started) return run;
    // The peak is read while the child runs: Wine forgets an ended process's memory.
    DWORD waited = WAIT_TIMEOUT;
    while (waited == WAIT_TIMEOUT) {
        PROCESS_MEMORY_COUNTERS memory{};
        if (GetProcessMemoryInfo(child.hProcess, &memory, sizeof memory))
            run.peakKilobytes =
                std::max(run.peakKilobytes, static_cast<long>(memory.PeakWorkingSetSize / 1024));
        waited = WaitForSingleObject(child.hProcess, 10);
    }
    EXPECT_EQ(waited, WAIT_OBJECT_0);
    DWORD exitCode = 0;
    GetExitCodeProcess(child.hProcess, &exitCode);
    run.exitCode = static_cast<int>(exitCode);
    CloseHandle(child.hThread);
    CloseHandle(child.hProcess);
#else
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, stdinPath.c_str(), O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, outPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC,
                                     0600);
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, errPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC,
                                     0600);
    std::vector<std::string> words{HT_CHECK_BINARY};
    words.insert(words.end(), arguments.begin(), arguments.end());
    std::vector<char*> argv;
    for (std::string& word : words) argv.push_back(word.data());
    argv.push_back(nullptr);
    pid_t child = 0;
    const int spawned = posix_spawn(&child, argv[0], &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    EXPECT_EQ(spawned, 0) << "cannot start " << argv[0];
    if (spawned != 0) return run;
    int status = 0;
    rusage usage{};
    EXPECT_EQ(::wait4(child, &status, 0, &usage), child);
    run.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    run.peakKilobytes = usage.ru_maxrss;
#endif
    run.out = readFile(outPath);
    run.err = readFile(errPath);
    return run;
}

// `text` as a JSON string's contents.
std::string jsonEscaped(std::string text) {
    for (std::size_t at = 0; at < text.size(); ++at)
        if (text[at] == '"' || text[at] == '\\') text.insert(at++, 1, '\\');
    return text;
}

CheckerRun runWithInput(const std::vector<std::string>& arguments, const std::string& input) {
    const std::string inPath = tempPath("stdin");
    writeFile(inPath, input);
    return runChecker(arguments, inPath);
}

TEST(Cli, JudgesStandardInputLineByLineThenSummarises) {
    // The last line has no line feed and must still be judged. Its two extra clicks on cell 1
    // cancel out, so it solves with 9 clicks instead of 7.
    const CheckerRun run = runWithInput({}, "7:2,4,7,10,11,12,13\r\n1:17\n\n9:2,4,7,10,11,12,13,1,1");
    EXPECT_EQ(run.exitCode, 0);
    EXPECT_EQ(run.out,
              "1: valid (trimmed CRLF), solves, fewest (7 clicks)\n"
              "2: invalid at column 3: cell 17 is outside 1-16\n"
              "3: invalid at column 1: empty line\n"
              "4: valid, solves, not fewest (9 clicks; fewest is 7)\n"
              "summary: 4 lines, 2 valid, 2 solving, 1 fewest\n");
    EXPECT_EQ(run.err, "");
}

TEST(Cli, NamesFilesWhenThereAreSeveralAndRestartsLineNumbers) {
    const std::string first = tempPath("first.txt");
    const std::string second = tempPath("second.txt");
    // The mark stands in a literal of its own because a hex escape takes in every hex digit that
    // follows: "\xBF0" would be read as one escape.
    writeFile(first,
              "\xEF\xBB\xBF"
              "0:\n1:5\n");
    writeFile(second,
              "\xEF\xBB\xBF"
              "1:,5\n");
    const CheckerRun run = runWithInput({first, "-", second}, "2:5,6\n");
    EXPECT_EQ(run.exitCode, 0);
    EXPECT_EQ(run.out, first + ":1: valid (trimmed byte-order mark), does not solve (0 clicks)\n" + first +
                           ":2: valid, does not solve (1 click)\n"
                           "(standard input):1: valid, does not solve (2 clicks)\n" +
                           second +
                           ":1: invalid at column 3: empty cell entry\n"
                           "summary: 4 lines, 3 valid, 0 solving, 0 fewest\n");
}

// A file name outside ASCII (and outside any one Windows code page) is opened and printed back
// in the UTF-8 it was given in.
TEST(Cli, ReadsAndNamesAFileWhoseNameIsNotAscii) {
    const std::string file = tempPath("yanıtlar-çğü-ответы.txt");
    writeFile(file, "0:\n");
    const CheckerRun run = runWithInput({file, file}, "");
    EXPECT_EQ(run.exitCode, 0) << run.err;
    EXPECT_EQ(run.out, file + ":1: valid, does not solve (0 clicks)\n" + file +
                           ":1: valid, does not solve (0 clicks)\n"
                           "summary: 2 lines, 2 valid, 0 solving, 0 fewest\n");
}

TEST(Cli, WritesJsonLinesWithASummaryObject) {
    // Windows forbids a quote in a file name; its paths have backslashes to escape instead.
#ifdef _WIN32
    const std::string file = tempPath("answers.txt");
#else
    const std::string file = tempPath("quote\"d.txt");
#endif
    writeFile(file, "7:2,4,7,10,11,12,13\n1:x\n");
    const CheckerRun run = runWithInput({"--json", file}, "");
    EXPECT_EQ(run.exitCode, 0);
    const std::string escapedName = jsonEscaped(file);
    ASSERT_NE(escapedName, file);
    EXPECT_EQ(run.out, "{\"file\":\"" + escapedName +
                           "\",\"line\":1,\"valid\":true,\"clicks\":7,"
                           "\"solves\":true,\"fewest\":true,\"trimmed\":[]}\n"
                           "{\"file\":\"" +
                           escapedName +
                           "\",\"line\":2,\"valid\":false,\"column\":3,"
                           "\"problem\":\"unexpected-character\",\"reason\":\"unexpected character 'x'\"}\n"
                           "{\"summary\":{\"lines\":2,\"valid\":1,\"solving\":1,\"fewest\":1}}\n");
}

TEST(Cli, ExitsZeroWhenEveryLineIsInvalid) {
    // The exit code reports whether the inputs could be read, not how their lines were judged.
    const CheckerRun run = runWithInput({"-"}, "x\n1:17\n");
    EXPECT_EQ(run.exitCode, 0);
    EXPECT_EQ(run.err, "");
}

TEST(Cli, ExitsNonZeroOnAMissingFileButStillJudgesTheOthers) {
    const std::string present = tempPath("present.txt");
    const std::string missing = tempPath("missing.txt");
    writeFile(present, "0:\n");
    // Removes a leftover file of that name, which would make the open succeed.
    std::remove(missing.c_str());
    const CheckerRun run = runWithInput({missing, present}, "");
    EXPECT_EQ(run.exitCode, 2);
    EXPECT_NE(run.err.find("cannot open '" + missing + "'"), std::string::npos) << run.err;
    // The name is printed although only one file opens, because two were given.
    EXPECT_EQ(run.out, present +
                           ":1: valid, does not solve (0 clicks)\n"
                           "summary: 1 line, 1 valid, 0 solving, 0 fewest\n");
}

// A folder: POSIX opens it and fails to read it, Windows refuses to open it.
TEST(Cli, ExitsNonZeroWhenAnInputCannotBeRead) {
    const CheckerRun run = runWithInput({testing::TempDir()}, "");
    EXPECT_EQ(run.exitCode, 2);
#ifdef _WIN32
    EXPECT_NE(run.err.find("cannot open"), std::string::npos) << run.err;
#else
    EXPECT_NE(run.err.find("cannot read"), std::string::npos) << run.err;
#endif
}

TEST(Cli, RejectsAnUnknownOptionWithoutReadingInput) {
    // The input holds a valid line, so the empty output below shows that nothing was judged.
    const CheckerRun run = runWithInput({"--jsn"}, "0:\n");
    EXPECT_EQ(run.exitCode, 2);
    EXPECT_EQ(run.out, "");
    EXPECT_NE(run.err.find("unknown option '--jsn'"), std::string::npos) << run.err;
}

TEST(Cli, TakesArgumentsAfterDoubleDashAsFiles) {
    const CheckerRun run = runWithInput({"--", "--json"}, "");
    EXPECT_EQ(run.exitCode, 2);
    EXPECT_NE(run.err.find("cannot open '--json'"), std::string::npos) << run.err;
}

TEST(Cli, HelpExplainsTheFormWithAnExample) {
    const CheckerRun run = runWithInput({"--help"}, "");
    EXPECT_EQ(run.exitCode, 0);
    EXPECT_NE(run.out.find("7:2,4,7,10,11,12,13"), std::string::npos);
    EXPECT_NE(run.out.find("--json"), std::string::npos);
}

TEST(Cli, VersionNamesTheProgramAndItsVersion) {
    const CheckerRun run = runWithInput({"--version"}, "");
    EXPECT_EQ(run.exitCode, 0);
    EXPECT_EQ(run.out, std::string("heads-tails-check (Heads-Tails) ") + HT_CHECK_VERSION + "\n");
}

// One valid solving line of about 100 MB (the solution, then pairs of clicks that cancel out),
// then a count of 20 million digits, then an ordinary line.
TEST(Cli, JudgesLinesOfAHundredMegabytesInConstantMemory) {
    const std::string small = tempPath("small.txt");
    writeFile(small, "0:\n");
    const CheckerRun baseline = runChecker({small}, small);
    ASSERT_EQ(baseline.exitCode, 0);

    const std::string big = tempPath("big.txt");
    constexpr long kPairs = 16'000'000;
    constexpr long kCountDigits = 20'000'000;
    {
        std::ofstream file(big, std::ios::binary | std::ios::trunc);
        file << (7 + 2 * kPairs) << ":2,4,7,10,11,12,13";
        const std::string pairs = [] {
            std::string block;
            for (int index = 0; index < 10'000; ++index) block += ",16,16";
            return block;
        }();
        for (long written = 0; written < kPairs; written += 10'000) file << pairs;
        file << '\n';
        const std::string nines(1'000'000, '9');
        for (long written = 0; written < kCountDigits; written += 1'000'000) file << nines;
        file << ":1\n1:5\n";
        ASSERT_TRUE(file.good());
    }
    const CheckerRun run = runChecker({big}, small);
    std::remove(big.c_str());
    EXPECT_EQ(run.exitCode, 0);
    ASSERT_GT(run.peakKilobytes, 0) << "no peak memory measured";
    EXPECT_EQ(run.out,
              "1: valid, solves, not fewest (32000007 clicks; fewest is 7)\n"
              "2: invalid at column 20000003: count of 20000000 digits is too large for the 1 cell given\n"
              "3: valid, does not solve (1 click)\n"
              "summary: 3 lines, 2 valid, 1 solving, 0 fewest\n");
    // Holding the line would take over 100 MB more than judging "0:".
    EXPECT_LT(run.peakKilobytes - baseline.peakKilobytes, 16 * 1024)
        << "peak " << run.peakKilobytes << " kB, baseline " << baseline.peakKilobytes;
    // The bound on the whole: not under the sanitizers, nor on Windows, where under Wine the
    // process also holds Wine's own libraries (36 MB seen); the difference above still holds.
#if !defined(HT_SANITIZED) && !defined(_WIN32)
    EXPECT_LT(run.peakKilobytes, 20 * 1024) << "peak " << run.peakKilobytes << " kB";
#endif
}

}  // namespace
