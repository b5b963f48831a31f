// Text and JSON renderings of verdicts and of the summary.
#include "verdict_format.h"

#include "fewest_clicks.h"

#include <cstdio>

namespace checker {
namespace {

std::string clicksText(std::uint64_t clicks) {
    return std::to_string(clicks) + (clicks == 1 ? " click" : " clicks");
}

struct TrimmedName {
    Trimmed bit;
    std::string_view text;
    std::string_view code;
};
constexpr TrimmedName kTrimmedNames[] = {
    {kByteOrderMark, "byte-order mark", "byte-order-mark"},
    {kSurroundingBlanks, "surrounding blanks", "blanks"},
    {kCarriageReturn, "CRLF", "crlf"},
};

// The length of the UTF-8 sequence at the start of `text`, or 0 when it is not valid UTF-8.
std::size_t validUtf8Length(std::string_view text) {
    const auto unit = [&](std::size_t at) { return static_cast<unsigned char>(text[at]); };
    const unsigned char lead = unit(0);
    std::size_t length = 0;
    unsigned char low = 0x80;
    unsigned char high = 0xBF;
    if (lead < 0x80) return 1;
    if (lead >= 0xC2 && lead <= 0xDF) length = 2;
    else if (lead >= 0xE0 && lead <= 0xEF) length = 3;
    else if (lead >= 0xF0 && lead <= 0xF4) length = 4;
    else return 0;
    if (lead == 0xE0) low = 0xA0;
    if (lead == 0xED) high = 0x9F;
    if (lead == 0xF0) low = 0x90;
    if (lead == 0xF4) high = 0x8F;
    if (text.size() < length) return 0;
    if (unit(1) < low || unit(1) > high) return 0;
    for (std::size_t at = 2; at < length; ++at)
        if (unit(at) < 0x80 || unit(at) > 0xBF) return 0;
    return length;
}

}  // namespace

void Summary::add(const Verdict& verdict) {
    ++lines;
    if (!verdict.valid) return;
    ++valid;
    if (verdict.solves) ++solving;
    if (verdict.fewest) ++fewest;
}

std::string describe(const Verdict& verdict) {
    if (!verdict.valid)
        return "invalid at column " + std::to_string(verdict.column) + ": " + verdict.reason;
    std::string text = "valid";
    if (verdict.trimmed != 0) {
        text += " (trimmed ";
        bool first = true;
        for (const TrimmedName& name : kTrimmedNames) {
            if ((verdict.trimmed & name.bit) == 0) continue;
            if (!first) text += ", ";
            text += name.text;
            first = false;
        }
        text += ")";
    }
    if (!verdict.solves) return text + ", does not solve (" + clicksText(verdict.clicks) + ")";
    if (verdict.fewest) return text + ", solves, fewest (" + clicksText(verdict.clicks) + ")";
    return text + ", solves, not fewest (" + clicksText(verdict.clicks) + "; fewest is " +
           std::to_string(fewestClicks()) + ")";
}

std::string describe(const Summary& summary) {
    return "summary: " + std::to_string(summary.lines) + (summary.lines == 1 ? " line, " : " lines, ") +
           std::to_string(summary.valid) + " valid, " + std::to_string(summary.solving) +
           " solving, " + std::to_string(summary.fewest) + " fewest";
}

void appendJsonString(std::string& out, std::string_view text) {
    out += '"';
    while (!text.empty()) {
        const auto unit = static_cast<unsigned char>(text.front());
        if (unit == '"' || unit == '\\') {
            out += '\\';
            out += static_cast<char>(unit);
        } else if (unit < 0x20 || unit == 0x7F) {
            char escaped[8];
            std::snprintf(escaped, sizeof escaped, "\\u%04x", static_cast<unsigned>(unit));
            out += escaped;
        } else if (unit >= 0x80) {
            const std::size_t length = validUtf8Length(text);
            if (length == 0) {
                out += "\\ufffd";
                text.remove_prefix(1);
                continue;
            }
            out.append(text.substr(0, length));
            text.remove_prefix(length);
            continue;
        } else {
            out += static_cast<char>(unit);
        }
        text.remove_prefix(1);
    }
    out += '"';
}

void appendJson(std::string& out, std::string_view file, std::uint64_t lineNumber,
                const Verdict& verdict) {
    out += "{\"file\":";
    appendJsonString(out, file);
    out += ",\"line\":" + std::to_string(lineNumber);
    if (!verdict.valid) {
        out += ",\"valid\":false,\"column\":" + std::to_string(verdict.column) + ",\"problem\":";
        appendJsonString(out, problemCode(verdict.problem));
        out += ",\"reason\":";
        appendJsonString(out, verdict.reason);
        out += "}\n";
        return;
    }
    out += ",\"valid\":true,\"clicks\":" + std::to_string(verdict.clicks);
    out += verdict.solves ? ",\"solves\":true" : ",\"solves\":false";
    out += verdict.fewest ? ",\"fewest\":true" : ",\"fewest\":false";
    out += ",\"trimmed\":[";
    bool first = true;
    for (const TrimmedName& name : kTrimmedNames) {
        if ((verdict.trimmed & name.bit) == 0) continue;
        if (!first) out += ',';
        appendJsonString(out, name.code);
        first = false;
    }
    out += "]}\n";
}

void appendJson(std::string& out, const Summary& summary) {
    out += "{\"summary\":{\"lines\":" + std::to_string(summary.lines) +
           ",\"valid\":" + std::to_string(summary.valid) +
           ",\"solving\":" + std::to_string(summary.solving) +
           ",\"fewest\":" + std::to_string(summary.fewest) + "}}\n";
}

}  // namespace checker
