// Text files of [sections] and key=value lines: the settings file and the keyboard file.
// A "#" or ";" starts a comment that runs to the end of its line; names match without regard to
// letter case; a value ends at a tab, a line end, "#" or ";".
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace kelvra::settings {

// Pure text operations.
std::optional<std::string> find_ini_value(std::string_view text, std::string_view section, std::string_view key);

// A text whose section headers are found once, for the many look-ups of a long file (the keyboard
// file has hundreds).
class IniIndex {
public:
    IniIndex() = default;
    explicit IniIndex(std::string text);
    std::optional<std::string> find(std::string_view section, std::string_view key) const;

    struct Header {
        std::size_t line;  // where the header's line starts
        std::size_t name;  // where its name begins, after the "[" and blanks
    };

private:
    std::string text_;
    std::vector<Header> headers_;
};

// Replaces the key's value in place (keeping the rest of its line), or adds the key at the end of
// its section, or adds the section at the end of the text.
void store_ini_value(std::string& text, std::string_view section, std::string_view key, std::string_view value);

// Number forms of the settings file.
int parse_ini_int(std::string_view value);                 // sign and digits; no number reads 0
bool parse_ini_bool(std::string_view value);               // "yes", "true" or "1" in any case
int parse_ini_rgb(std::string_view value);                 // "R,G,B" packed as R * 65536 + G * 256 + B

// File operations. The reader keeps the text of the last file it read until another is asked
// for; the writer edits the text of its file in memory until flush_setting_file().
bool read_setting_text(std::string_view section, std::string_view key, std::string& value, std::size_t size,
                       const std::string& path, const char* fallback = nullptr);
bool read_setting_bool(std::string_view section, std::string_view key, const std::string& path, bool fallback);
int read_setting_int(std::string_view section, std::string_view key, const std::string& path, int fallback);
int read_setting_rgb(std::string_view section, std::string_view key, const std::string& path, int fallback);
// False when the file named before this one could not be written.
bool write_setting_text(std::string_view section, std::string_view key, const std::string& path, std::string_view text);
bool write_setting_bool(std::string_view section, std::string_view key, const std::string& path, bool value);
bool write_setting_int(std::string_view section, std::string_view key, const std::string& path, int value);
bool write_setting_rgb(std::string_view section, std::string_view key, const std::string& path, int rgb);
// Why the file could not be read at the last read of it: 0 when it was read, ENOENT when it is not
// there, another errno when it is there but cannot be read (no permission, a folder, a read error).
int setting_file_error(const std::string& path);
// Writes the pending text to its file: a new file beside it is renamed over the old one only when
// it was written completely, so a failure never leaves a cut file. False on failure, with the
// reason in `cause` when one is given.
bool flush_setting_file(std::string* cause = nullptr);
// Forgets both cached texts (tests, and before a reload).
void reset_setting_cache();

// Writes `text` to `path` through a temporary file beside the file itself (a symbolic link is
// followed and kept), keeping the file's mode. A file that is not writable or is marked read-only
// is refused and left as it is. False on failure, with the reason in `cause` when one is given.
bool write_file_atomically(const std::string& path, std::string_view text, std::string* cause = nullptr);

}  // namespace kelvra::settings
