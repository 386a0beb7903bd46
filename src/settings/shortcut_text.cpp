/*
 * Converts a shortcut between its text and its key code, where the low byte is the key and the
 * modifiers are bits beside it. Reading walks the text once and ORs in the codes it recognises;
 * writing puts the modifiers first, then looks the low byte up in the same key_names table. The
 * reader folds quoted letters in the caller's own string.
 */
#include "settings/shortcut_text.h"

#include <cstring>

namespace kelvra::settings {

namespace {

// Codes in key_names that the reader swaps for modifier bits: ORed in as it stands, the 0x10 of
// Shift would land in the key's own byte.
constexpr int shift_name = 0x10;
constexpr int ctrl_name = 0x11;
constexpr int alt_name = 0x12;

char fold(char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c; }

bool ends_text(char c) { return c == '\n' || c == '\r'; }
bool separates(char c) { return c == '\t' || c == ' ' || c == '+'; }

bool name_at(const std::string& text, std::size_t at, const char* name) {
    const std::size_t length = std::strlen(name);
    if (at + length > text.size()) return false;
    for (std::size_t i = 0; i < length; ++i) {
        if (fold(text[at + i]) != fold(name[i])) return false;
    }
    return true;
}

}  // namespace

std::optional<platform::KeyCode> read_shortcut_text(std::string& text) {
    // Only an empty text gives nullopt; one holding just separators or unknown words gives key
    // code 0.
    if (text.empty()) return std::nullopt;
    platform::KeyCode key = 0;
    std::size_t i = 0;
    while (i < text.size() && text[i] != '\0' && !ends_text(text[i])) {
        const char c = text[i];
        if (separates(c)) {
            ++i;
        } else if (c == '\'') {
            if (i + 1 >= text.size()) {
                key |= '\'';
                break;
            }
            text[i + 1] = fold(text[i + 1]);
            key |= static_cast<unsigned char>(text[i + 1]);
            // Passes the opening quote, the character and the closing quote. This may overshoot a
            // text cut short, where the loop's bound ends the reading. For Ctrl+'z' the letter
            // becomes 'Z', 0x5A, beside the Ctrl bit.
            i += 3;
        } else {
            const KeyName* found = nullptr;
            for (const KeyName& k : key_names) {
                if (name_at(text, i, k.name)) {
                    found = &k;
                    break;
                }
            }
            if (found) {
                key |= found->code == shift_name  ? platform::key_shift
                       : found->code == ctrl_name ? platform::key_ctrl
                       : found->code == alt_name  ? platform::key_alt
                                                  : static_cast<platform::KeyCode>(found->code);
                i += std::strlen(found->name);
            } else {
                // A word that names no key is passed over whole, so that no key name inside it
                // (the "F1" of "xF1") binds a key the user never wrote.
                while (i < text.size() && text[i] != '\0' && !ends_text(text[i]) && !separates(text[i]) &&
                       text[i] != '\'')
                    ++i;
            }
        }
    }
    return key;
}

std::string shortcut_text_of(platform::KeyCode key) {
    std::string text;
    if (key & platform::key_shift) text += "Shift+";
    if (key & platform::key_ctrl) text += "Ctrl+";
    if (key & platform::key_alt) text += "Alt+";
    // Shift with 0x70 has "Shift+" by now, and the low byte then finds "F1".
    const int code = static_cast<int>(key & 0xFF);
    if (code == 0) {
        // Modifiers alone (or nothing): "Shift+Ctrl" reads back as the same bits.
        if (!text.empty()) text.pop_back();
        return text;
    }
    for (const KeyName& k : key_names) {
        if (k.code == code) return text + k.name;
    }
    text += '\'';
    text += fold(static_cast<char>(code));
    text += '\'';
    return text;
}

}  // namespace kelvra::settings
