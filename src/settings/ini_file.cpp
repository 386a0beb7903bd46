/*
 * Looks up and edits values in INI text, and keeps that text in memory between calls so that the
 * disk is touched rarely. Reads go through an index of the last file read; writes change a
 * separate pending text, which reaches the disk at flush_setting_file() or when a write names
 * another path. The two texts are independent, so a written value is not seen by readers before
 * the flush, which also makes the reader load that file afresh. Positions are byte offsets into
 * the text, and a search that runs out stops at the text's or section's end.
 */
#include "settings/ini_file.h"

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <climits>
#include <cstdio>
#include <fcntl.h>
#include <unistd.h>
#include <vector>

#include "platform/file_replacement.h"
#include "platform/system_causes.h"

namespace kelvra::settings {

namespace {

bool is_blank(char c) { return c == ' ' || c == '\t'; }
bool is_line_end(char c) { return c == '\n' || c == '\r'; }
// A space does not end a value, so "Key=a b" keeps both words, and blanks before a "#" or ";" stay
// in the value.
bool ends_value(char c) { return c == '\t' || is_line_end(c) || c == '#' || c == ';'; }

// Letter case is folded for ASCII letters only: the files hold code page 437 bytes, whose upper
// half must compare as it is.
char fold(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

// Compares a prefix only: "Info" also matches at the start of "Information". Callers must
// therefore check what follows the name, a "]" or "=", or compare the lengths first.
bool same_letters(std::string_view text, std::size_t at, std::string_view name) {
    if (at + name.size() > text.size()) return false;
    for (std::size_t i = 0; i < name.size(); ++i) {
        if (fold(text[at + i]) != fold(name[i])) return false;
    }
    return true;
}

std::size_t skip_blanks(std::string_view text, std::size_t i, std::size_t end) {
    while (i < end && is_blank(text[i])) ++i;
    return i;
}

std::size_t skip_to_line_end(std::string_view text, std::size_t i) {
    while (i < text.size() && !is_line_end(text[i])) ++i;
    return i;
}

// The start of the line after the one that holds `i`.
std::size_t next_line(std::string_view text, std::size_t i) {
    // The loop after this skips a whole run of line ends, so "\r\n" and empty lines count as one
    // step. The result is text.size() after the last line, which ends the callers' loops.
    i = skip_to_line_end(text, i);
    while (i < text.size() && is_line_end(text[i])) ++i;
    return i;
}

// Section headers and keys are recognised only at the start of a line (after blanks), so that a
// "[" or "key=" inside a value (a description, a quoted shortcut) is never taken for one.

using Header = IniIndex::Header;

// Every section header of the text, in order: found once, so that looking up many keys of a long
// file (the keyboard file has hundreds) does not read the whole text for each.
std::vector<Header> section_headers(std::string_view text) {
    std::vector<Header> headers;
    for (std::size_t line = 0; line < text.size(); line = next_line(text, line)) {
        const std::size_t j = skip_blanks(text, line, text.size());
        // Both offsets are needed: `line` ends the section before it, and `name` lets "[ MOUSE ]"
        // match as "[MOUSE]" does.
        if (j < text.size() && text[j] == '[') headers.push_back({line, skip_blanks(text, j + 1, text.size())});
    }
    return headers;
}

// Where the text of a section begins: after its "]" and any blanks, and where it ends: at the
// start of the next line that opens a section.
struct SectionSpan {
    std::size_t start;
    std::size_t end;
};

// Where the section's text begins when the header whose name begins at `name` is the section's.
std::optional<std::size_t> start_after_header(std::string_view text, std::size_t name, std::string_view section) {
    if (!same_letters(text, name, section)) return std::nullopt;
    const std::size_t j = skip_blanks(text, name + section.size(), text.size());
    // The "]" makes the match exact: looking for "MOUSE" in "[MOUSE2]" passes the prefix test but
    // stops here at the "2".
    if (j >= text.size() || text[j] != ']') return std::nullopt;
    return skip_blanks(text, j + 1, text.size());
}

std::optional<SectionSpan> find_section(std::string_view text, const std::vector<Header>& headers, std::string_view section) {
    // The first header of that name wins; a second section of the same name is not searched. The
    // next header ends the span whatever its name is.
    for (std::size_t h = 0; h < headers.size(); ++h) {
        if (const auto start = start_after_header(text, headers[h].name, section))
            return SectionSpan{*start, h + 1 < headers.size() ? headers[h + 1].line : text.size()};
    }
    return std::nullopt;
}

// Scans the text itself instead of using stored headers, because store_ini_value changes the text
// and would leave their offsets stale.
std::optional<std::size_t> section_start(std::string_view text, std::string_view section) {
    for (std::size_t line = 0; line < text.size(); line = next_line(text, line)) {
        const std::size_t j = skip_blanks(text, line, text.size());
        if (j >= text.size() || text[j] != '[') continue;
        if (const auto start = start_after_header(text, skip_blanks(text, j + 1, text.size()), section)) return start;
    }
    return std::nullopt;
}

// A section ends at the start of the next line that opens a section.
std::size_t section_end(std::string_view text, std::size_t start) {
    for (std::size_t line = next_line(text, start); line < text.size(); line = next_line(text, line)) {
        const std::size_t j = skip_blanks(text, line, text.size());
        if (j < text.size() && text[j] == '[') return line;
    }
    return text.size();
}

// The start of the key's value inside [start, end); the value never reaches past the "=" line.
std::optional<std::size_t> value_start(std::string_view text, std::size_t start, std::size_t end, std::string_view key) {
    // The view is cut at `end` but still begins at 0, so no comparison reads into the next section
    // and the offsets found are valid in `text` too.
    const std::string_view section = text.substr(0, end);
    // The search begins on the line after the header, so anything behind the "]" on the header's
    // own line is not taken for a key.
    for (std::size_t line = next_line(section, start); line < end; line = next_line(section, line)) {
        const std::size_t i = skip_blanks(section, line, end);
        if (!same_letters(section, i, key)) continue;
        const std::size_t j = skip_blanks(section, i + key.size(), end);
        // A name without "=" does not end the search, and the first line that has one wins. With
        // nothing after the "=", the value is found but empty, which differs from a missing key.
        if (j < end && section[j] == '=') return skip_blanks(section, j + 1, end);
    }
    return std::nullopt;
}

std::size_t value_end(std::string_view text, std::size_t from, std::size_t end) {
    while (from < end && !ends_value(text[from])) ++from;
    return from;
}

// Reads an optionally signed decimal number at `i`, clamped to the int range, and moves past it.
std::optional<int> read_number(std::string_view text, std::size_t& i) {
    std::size_t j = i;
    bool negative = false;
    // Works on the copy `j`, so that a sign without digits returns nothing and leaves `i` where it
    // was.
    if (j < text.size() && (text[j] == '-' || text[j] == '+')) negative = text[j++] == '-';
    if (j >= text.size() || !std::isdigit(static_cast<unsigned char>(text[j]))) return std::nullopt;
    long long value = 0;
    while (j < text.size() && std::isdigit(static_cast<unsigned char>(text[j]))) {
        // Digits past the limit are still consumed but no longer counted, so a long number cannot
        // overflow: "99999999999" stops growing at 9999999999 and is clamped to INT_MAX. The
        // largest value reachable is 21474836489, well inside long long.
        if (value <= static_cast<long long>(INT_MAX) + 1) value = value * 10 + (text[j] - '0');
        ++j;
    }
    i = j;
    if (negative) value = -value;
    if (value > INT_MAX) return INT_MAX;
    if (value < INT_MIN) return INT_MIN;
    return static_cast<int>(value);
}

struct SettingCache {
    std::string read_path;
    IniIndex read_index;
    int read_error = ENOENT;
    bool read_loaded = false;
    std::string write_path;
    std::string write_text;
    bool write_pending = false;
};

// One object serves all the functions below without a lock, so calls from several threads must not
// overlap.
SettingCache cache;

// 0 when the whole file was read, else the errno of the failure.
int read_file(const std::string& path, std::string& text) {
    const int file = open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (file < 0) return errno;
    text.clear();
    char block[65536];
    int error = 0;
    for (;;) {
        const ssize_t got = read(file, block, sizeof block);
        if (got == 0) break;
        if (got < 0) {
            // A signal can interrupt a read before any byte arrives; that is no failure, and the
            // read is repeated.
            if (errno == EINTR) continue;
            error = errno;
            break;
        }
        text.append(block, static_cast<std::size_t>(got));
    }
    close(file);
    // Part of a file is dropped, so that no caller indexes it or writes it back as if it were the
    // whole. The errno was saved before close(), which may change it.
    if (error != 0) text.clear();
    return error;
}

const IniIndex& index_for_reading(const std::string& path, bool& exists) {
    // A failed read is remembered like a good one, so asking a missing file for many keys opens it
    // once. The reference returned holds the new file's text once another path is asked for.
    if (!cache.read_loaded || cache.read_path != path) {
        cache.read_path = path;
        std::string text;
        cache.read_error = read_file(path, text);
        cache.read_index = IniIndex(std::move(text));
        cache.read_loaded = true;
    }
    exists = cache.read_error == 0;
    return cache.read_index;
}

bool begin_writing(const std::string& path) {
    bool ok = true;
    // The writer holds one file at a time. The flush clears write_pending even when it fails, so
    // the new path is always opened below, and `ok` tells only how the previous file fared.
    if (cache.write_pending && cache.write_path != path) ok = flush_setting_file();
    // Further writes to the same path skip this and add to the pending text, so many keys cost one
    // read and one write. A missing file starts from an empty text.
    if (!cache.write_pending) {
        cache.write_path = path;
        cache.write_text.clear();
        read_file(path, cache.write_text);
        cache.write_pending = true;
    }
    return ok;
}

}  // namespace

// The headers are taken from text_, not from the moved-from parameter, so text_ must stay declared
// before headers_. They hold offsets, not pointers, and so remain right when the index is moved.
IniIndex::IniIndex(std::string text) : text_(std::move(text)), headers_(section_headers(text_)) {}

std::optional<std::string> IniIndex::find(std::string_view section, std::string_view key) const {
    const auto span = find_section(text_, headers_, section);
    if (!span) return std::nullopt;
    const auto value = value_start(text_, span->start, span->end, key);
    if (!value) return std::nullopt;
    return text_.substr(*value, value_end(text_, *value, span->end) - *value);
}

std::optional<std::string> find_ini_value(std::string_view text, std::string_view section, std::string_view key) {
    return IniIndex(std::string(text)).find(section, key);
}

void store_ini_value(std::string& text, std::string_view section, std::string_view key, std::string_view value) {
    auto start = section_start(text, section);
    if (!start) {
        // This line end closes a last line that has none, or else leaves an empty line before the
        // new section.
        if (!text.empty()) text += "\n";
        text += "[";
        text += section;
        text += "]\n";
        start = section_start(text, section);
    }
    const std::size_t end = section_end(text, *start);
    if (const auto old = value_start(text, *start, end, key)) {
        // Only the value is replaced, so "Undo_pages=8\t; note" becomes "Undo_pages=16\t; note".
        // The new value goes in unescaped: a tab, line end, "#" or ";" in it would end it at the
        // next read.
        text.replace(*old, value_end(text, *old, end) - *old, value);
        return;
    }
    // A new key goes after the section's last non-empty line.
    std::size_t last = end;
    while (last > *start && std::isspace(static_cast<unsigned char>(text[last - 1]))) --last;
    // Adding B=2 to "[MENU]\nA=1\n\n[LOADING]" finds the line end right after "A=1" and gives
    // "[MENU]\nA=1\nB=2\n\n[LOADING]", so the empty line stays between the sections.
    std::size_t insert = skip_to_line_end(text, last);
    if (insert == text.size()) text += '\n';
    // Steps over the "\r" of a "\r\n" pair, which the new line would otherwise split.
    if (text[insert] == '\r' && insert + 1 < text.size() && text[insert + 1] == '\n') ++insert;
    ++insert;
    std::string line(key);
    line += '=';
    line += value;
    line += '\n';
    text.insert(insert, line);
}

int parse_ini_int(std::string_view value) {
    std::size_t i = 0;
    return read_number(value, i).value_or(0);
}

bool parse_ini_bool(std::string_view value) {
    for (const char* word : {"yes", "true", "1"}) {
        const std::string_view w(word);
        // The length test is needed because same_letters accepts a prefix: without it "10" would
        // read as "1".
        if (value.size() == w.size() && same_letters(value, 0, w)) return true;
    }
    return false;
}

int parse_ini_rgb(std::string_view value) {
    int components[3] = {0, 0, 0};
    std::size_t i = 0;
    for (int k = 0; k < 3; ++k) {
        // Each component is clamped before packing, so that none spills into its neighbour.
        // "300,5" gives 255, 5 and an absent third that stays 0, packed as 16712960.
        components[k] = std::clamp(read_number(value, i).value_or(0), 0, 255);
        while (i < value.size() && value[i] != ',') ++i;
        if (i >= value.size()) break;
        ++i;
    }
    return components[0] * 65536 + components[1] * 256 + components[2];
}

bool read_setting_text(std::string_view section, std::string_view key, std::string& value, std::size_t size,
                       const std::string& path, const char* fallback) {
    bool exists = false;
    const IniIndex& index = index_for_reading(path, exists);
    const auto found = exists ? index.find(section, key) : std::nullopt;
    if (!found) {
        if (fallback) value = fallback;
        return false;
    }
    // `size` counts a closing zero as a C buffer would: 32 keeps at most 31 characters. When the
    // key is not found and there is no fallback, `value` is left untouched.
    value = found->substr(0, size > 0 ? size - 1 : 0);
    return true;
}

bool read_setting_bool(std::string_view section, std::string_view key, const std::string& path, bool fallback) {
    std::string value;
    return read_setting_text(section, key, value, 32, path) ? parse_ini_bool(value) : fallback;
}

int read_setting_int(std::string_view section, std::string_view key, const std::string& path, int fallback) {
    std::string value;
    // The fallback serves only a key that is not found; a key that is there without a number gives
    // 0.
    return read_setting_text(section, key, value, 32, path) ? parse_ini_int(value) : fallback;
}

int read_setting_rgb(std::string_view section, std::string_view key, const std::string& path, int fallback) {
    std::string value;
    return read_setting_text(section, key, value, 32, path) ? parse_ini_rgb(value) : fallback;
}

bool write_setting_text(std::string_view section, std::string_view key, const std::string& path, std::string_view text) {
    // Must come before the store, since it makes write_text the text of `path`. The value is
    // stored even when this returns false.
    const bool ok = begin_writing(path);
    store_ini_value(cache.write_text, section, key, text);
    return ok;
}

bool write_setting_bool(std::string_view section, std::string_view key, const std::string& path, bool value) {
    return write_setting_text(section, key, path, value ? "yes" : "no");
}

bool write_setting_int(std::string_view section, std::string_view key, const std::string& path, int value) {
    return write_setting_text(section, key, path, std::to_string(value));
}

bool write_setting_rgb(std::string_view section, std::string_view key, const std::string& path, int rgb) {
    char text[40];
    // The inverse of parse_ini_rgb: 16712960 gives "255,5,0". Bits above the lowest 24 are
    // dropped.
    std::snprintf(text, sizeof text, "%d,%d,%d", (rgb >> 16) & 255, (rgb >> 8) & 255, rgb & 255);
    return write_setting_text(section, key, path, text);
}

bool flush_setting_file(std::string* cause) {
    if (!cache.write_pending) return true;
    // Cleared before the attempt, so a failed text is not tried again when the caller turns to
    // another path, as save_with_fallback does.
    cache.write_pending = false;
    const bool ok = write_file_atomically(cache.write_path, cache.write_text, cause);
    // The reader's copy is dropped after a failure too, so the next read shows what the disk
    // really holds.
    if (cache.read_path == cache.write_path) cache.read_loaded = false;
    return ok;
}

int setting_file_error(const std::string& path) {
    bool exists = false;
    // Loads the file if it is not the cached one, so the reads of the same path that follow use
    // the very text this result describes.
    index_for_reading(path, exists);
    return cache.read_error;
}

// Pending writes are discarded, not saved; flush first to keep them.
void reset_setting_cache() { cache = SettingCache{}; }

bool write_file_atomically(const std::string& path, std::string_view text, std::string* cause) {
    // Once this succeeds, each way out must go through either abandon_replacing or
    // finish_replacing.
    const std::optional<platform::FileReplacement> replacement = platform::begin_replacing(path, cause);
    if (!replacement) return false;
    std::FILE* file = std::fopen(replacement->temporary.c_str(), "wb");
    bool ok = file != nullptr;
    int error = ok ? 0 : errno;
    if (file) {
        if (std::fwrite(text.data(), 1, text.size(), file) != text.size()) {
            ok = false;
            error = errno;
        }
        // Buffered bytes may reach the disk only here, so a full disk can show up at closing even
        // though fwrite succeeded. An earlier error is kept as the cause.
        if (std::fclose(file) != 0) {
            if (ok) error = errno;
            ok = false;
        }
    }
    if (!ok) {
        if (cause) *cause = platform::writing_cause(error);
        platform::abandon_replacing(*replacement);
        return false;
    }
    return platform::finish_replacing(*replacement, {}, cause);
}

}  // namespace kelvra::settings
