// build_manual: writes the manual page from its template and the shipped keyboard file, so that
// the keys the page lists are the keys the program starts with.
//
//   build_manual <kelvra.1.in> <KelvraKeyboard.ini> <kelvra.1>
//
// The template's line "@KEYS@" becomes two lists: the keys of the special actions, then the keys
// of the menu buttons, each key with its action's description as the keyboard window shows it.
//
// Needs only the standard library.

#include <fstream>
#include <iostream>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

// The keyboard window shows descriptions in lines of this many characters, so a word may end one
// line and the next begin without a space between them.
constexpr std::size_t description_line = 33;

struct Action {
    std::string name, description, info, key;
};

std::string trim(const std::string& text) {
    const std::size_t first = text.find_first_not_of(" \t");
    if (first == std::string::npos) return {};
    return text.substr(first, text.find_last_not_of(" \t\r") - first + 1);
}

std::vector<Action> read_actions(std::istream& in) {
    std::vector<Action> actions;
    std::string line;
    while (std::getline(in, line)) {
        if (!line.empty() && line.back() == '\r') line.pop_back();
        if (line.empty() || line[0] == ';' || line[0] == '#') continue;
        if (line[0] == '[') {
            const std::size_t end = line.find(']');
            if (end == std::string::npos) throw std::runtime_error("unclosed section: " + line);
            actions.push_back({line.substr(1, end - 1), {}, {}, {}});
            continue;
        }
        const std::size_t equals = line.find('=');
        if (equals == std::string::npos || actions.empty()) continue;
        const std::string key = line.substr(0, equals), value = line.substr(equals + 1);
        Action& action = actions.back();
        if (key == "Description") action.description = value;
        else if (key == "Info") action.info = value;
        else if (key == "DefaultShortCut") action.key = value;
    }
    return actions;
}

// The description's lines joined into one sentence.
std::string joined_description(const std::string& text) {
    std::string out;
    for (std::size_t at = 0; at < text.size(); at += description_line) {
        const std::string part = trim(text.substr(at, description_line));
        if (part.empty()) continue;
        if (!out.empty()) out += ' ';
        out += part;
    }
    std::string single;
    for (const char c : out) {
        if (c == ' ' && !single.empty() && single.back() == ' ') continue;
        single += c;
    }
    return single;
}

// The key as a reader types it: the file quotes letters and digits ('Q'), the page does not.
std::string key_text(const std::string& key) {
    std::string out;
    for (std::size_t n = 0; n < key.size(); ++n) {
        if (key[n] == '\'' && n + 2 < key.size() && key[n + 2] == '\'') {
            out += key[n + 1];
            n += 2;
        } else {
            out += key[n];
        }
    }
    return out;
}

// Text made safe for a troff line: backslashes escaped, no control character at the start, and
// the keyboard file's one non-ASCII character (the code page 437 degree sign) named.
std::string troff(const std::string& text) {
    std::string out = "\\&";
    for (const char c : text) {
        if (c == '\\') out += "\\e";
        else if (c == '-') out += "\\-";
        else if (static_cast<unsigned char>(c) == 0xF8) out += "\\(de";
        else if (static_cast<unsigned char>(c) >= 0x80) out += '?';
        else out += c;
    }
    return out;
}

void write_list(std::ostream& out, const std::vector<Action>& actions, bool special) {
    for (const Action& a : actions) {
        if (a.key.empty() || (a.info == "Special action") != special) continue;
        out << ".TP\n.B " << troff(key_text(a.key)) << "\n";
        const std::string description = joined_description(a.description);
        out << troff(description.empty() ? a.name : description) << "\n";
    }
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 4) {
        std::cerr << "usage: build_manual <kelvra.1.in> <KelvraKeyboard.ini> <kelvra.1>\n";
        return 2;
    }
    try {
        std::ifstream page(argv[1]), keys(argv[2], std::ios::binary);
        if (!page) throw std::runtime_error(std::string("cannot read ") + argv[1]);
        if (!keys) throw std::runtime_error(std::string("cannot read ") + argv[2]);
        const std::vector<Action> actions = read_actions(keys);
        std::ostringstream out;
        std::string line;
        bool placed = false;
        while (std::getline(page, line)) {
            if (line != "@KEYS@") {
                out << line << "\n";
                continue;
            }
            out << ".SS \"Special keys\"\n";
            write_list(out, actions, true);
            out << ".SS \"Keys of the menu buttons\"\n";
            write_list(out, actions, false);
            placed = true;
        }
        if (!placed) throw std::runtime_error("the template has no @KEYS@ line");
        std::ofstream file(argv[3], std::ios::binary);
        file << out.str();
        if (!file.flush()) throw std::runtime_error(std::string("cannot write ") + argv[3]);
    } catch (const std::exception& e) {
        std::cerr << "build_manual: " << e.what() << "\n";
        return 1;
    }
    return 0;
}
