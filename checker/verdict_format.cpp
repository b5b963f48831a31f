// SPDX-License-Identifier: MIT
// Text and JSON renderings of verdicts and of the summary.
#include "verdict_format.h"

#include "encoding/json.h"
#include "fewest_clicks.h"

#include <variant>

namespace checker {
namespace {

// Zero takes the plural: 0 gives "0 clicks", 1 gives "1 click".
std::string clicksText(std::uint64_t clicks) {
    return std::to_string(clicks) + (clicks == 1 ? " click" : " clicks");
}

// One row per trimmed bit: text is the wording describe() prints, code the name appendJson()
// writes. Both views point at string literals, so they stay valid for the whole run.
struct TrimmedName {
    Trimmed bit;
    std::string_view text;
    std::string_view code;
};
// Row order is output order in both formats: trimmed == 6 gives "surrounding blanks, CRLF" as text
// and ["blanks","crlf"] in JSON. A Trimmed bit without a row here would leave describe() printing
// empty parentheses.
constexpr TrimmedName kTrimmedNames[] = {
    {kByteOrderMark, "byte-order mark", "byte-order-mark"},
    {kSurroundingBlanks, "surrounding blanks", "blanks"},
    {kCarriageReturn, "CRLF", "crlf"},
};

}  // namespace

// There is no default label, so a compiler that checks switches over enums can point out a new
// Problem that has no case here.
std::string_view problemCode(Problem problem) {
    switch (problem) {
    case Problem::EmptyLine:
        return "empty-line";
    case Problem::MissingCount:
        return "missing-count";
    case Problem::MissingColon:
        return "missing-colon";
    case Problem::LeadingZero:
        return "leading-zero";
    case Problem::Sign:
        return "sign";
    case Problem::BlankInside:
        return "blank-inside";
    case Problem::EmptyEntry:
        return "empty-entry";
    case Problem::CellOutOfRange:
        return "cell-out-of-range";
    case Problem::CountMismatch:
        return "count-mismatch";
    case Problem::ControlCharacter:
        return "control-character";
    case Problem::UnexpectedCharacter:
        return "unexpected-character";
    case Problem::InvalidUtf8:
        return "invalid-utf8";
    }
    // Reached only by a value that is none of the enumerators.
    return "unknown";
}

// An invalid line raises only the line count. A valid one that solves in the fewest clicks raises
// all four counters, so the later counts are subsets of the earlier ones, not separate classes to
// be added up.
void Summary::add(const Verdict& verdict) {
    ++lines;
    const auto* line = std::get_if<ValidLine>(&verdict);
    if (line == nullptr) return;
    ++valid;
    if (line->solves) ++solving;
    if (line->fewest) ++fewest;
}

std::string describe(const Verdict& verdict) {
    if (const auto* invalid = std::get_if<InvalidLine>(&verdict))
        return "invalid at column " + std::to_string(invalid->column) + ": " + invalid->reason;
    // Cannot throw: the invalid alternative has returned above, and a Verdict has only these two.
    const ValidLine& line = std::get<ValidLine>(verdict);
    std::string text = "valid";
    if (line.trimmed != 0) {
        text += " (trimmed ";
        bool first = true;
        for (const TrimmedName& name : kTrimmedNames) {
            if ((line.trimmed & name.bit) == 0) continue;
            if (!first) text += ", ";
            text += name.text;
            first = false;
        }
        text += ")";
    }
    // Solving is tested first, so fewest is not consulted for a line that does not solve. With a
    // fewest of 7, a solving line of 9 clicks ends in "solves, not fewest (9 clicks; fewest is
    // 7)".
    if (!line.solves) return text + ", does not solve (" + clicksText(line.clicks) + ")";
    if (line.fewest) return text + ", solves, fewest (" + clicksText(line.clicks) + ")";
    return text + ", solves, not fewest (" + clicksText(line.clicks) + "; fewest is " +
           std::to_string(fewestClicks()) + ")";
}

std::string describe(const Summary& summary) {
    return "summary: " + std::to_string(summary.lines) + (summary.lines == 1 ? " line, " : " lines, ") +
           std::to_string(summary.valid) + " valid, " + std::to_string(summary.solving) + " solving, " +
           std::to_string(summary.fewest) + " fewest";
}

// Appends and never clears, so a caller can gather several records in one string.
void appendJson(std::string& out, std::string_view file, std::uint64_t lineNumber, const Verdict& verdict) {
    out += "{\"file\":";
    // No quotes are written around the value here: appendJsonString supplies them along with the
    // escaping.
    appendJsonString(out, file);
    out += ",\"line\":" + std::to_string(lineNumber);
    if (const auto* invalid = std::get_if<InvalidLine>(&verdict)) {
        out += ",\"valid\":false,\"column\":" + std::to_string(invalid->column) + ",\"problem\":";
        appendJsonString(out, problemCode(invalid->problem));
        out += ",\"reason\":";
        appendJsonString(out, invalid->reason);
        out += "}\n";
        return;
    }
    const ValidLine& line = std::get<ValidLine>(verdict);
    out += ",\"valid\":true,\"clicks\":" + std::to_string(line.clicks);
    out += line.solves ? ",\"solves\":true" : ",\"solves\":false";
    out += line.fewest ? ",\"fewest\":true" : ",\"fewest\":false";
    // The array is written even when nothing was trimmed, as [], so each valid record has the same
    // keys; the text form leaves the note out instead.
    out += ",\"trimmed\":[";
    bool first = true;
    for (const TrimmedName& name : kTrimmedNames) {
        if ((line.trimmed & name.bit) == 0) continue;
        if (!first) out += ',';
        appendJsonString(out, name.code);
        first = false;
    }
    out += "]}\n";
}

// The outer "summary" key tells this record from those of single lines, which start with "file".
void appendJson(std::string& out, const Summary& summary) {
    out += "{\"summary\":{\"lines\":" + std::to_string(summary.lines) +
           ",\"valid\":" + std::to_string(summary.valid) + ",\"solving\":" + std::to_string(summary.solving) +
           ",\"fewest\":" + std::to_string(summary.fewest) + "}}\n";
}

}  // namespace checker
