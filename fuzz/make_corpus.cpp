// Writes the fuzzers' starting corpus: a few small pictures saved by the program's own writer of
// every format, the built skin, the shipped settings file and parts of the shipped keyboard file.
//   make_fuzz_corpus SKIN_PNG ASSETS_FOLDER CORPUS_FOLDER
// Only the files named "made-*" are written; inputs kept from fuzzing stay as they are.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "core/editing_state.h"
#include "core/program.h"
#include "files/file_io.h"
#include "pages/page_list.h"
#include "platform/headless_backend.h"

namespace {

namespace fs = std::filesystem;
using namespace kelvra;

struct Picture {
    const char* name;
    int width, height;
    std::uint8_t (*pixel)(int x, int y);
    const char* comment;
};

constexpr Picture pictures[] = {
    {"1x1", 1, 1, [](int, int) -> std::uint8_t { return 7; }, ""},
    {"9x4-runs", 9, 4, [](int x, int y) -> std::uint8_t { return static_cast<std::uint8_t>((x / 3 + y) % 4); }, ""},
    {"17x11-many", 17, 11,
     [](int x, int y) -> std::uint8_t { return static_cast<std::uint8_t>((x * 37 + y * 101) ^ (x * y)); },
     "made for the fuzzers"},
};

[[noreturn]] void fail(const std::string& what) {
    std::fprintf(stderr, "make_fuzz_corpus: %s\n", what.c_str());
    std::exit(1);
}

void make_picture(const Picture& picture) {
    if (!pages::new_main_page(true, picture.width, picture.height)) fail("no page for the picture");
    core::EditingState& s = core::editing();
    for (int y = 0; y < picture.height; ++y)
        for (int x = 0; x < picture.width; ++x)
            s.main_pixels[static_cast<std::size_t>(y) * picture.width + x] = picture.pixel(x, y);
    for (int i = 0; i < 256; ++i)
        s.main_palette[static_cast<std::size_t>(i)] = {i, (i * 37 + 11) & 255, 255 - i};
    s.main_comment = picture.comment;
}

void copy_file_to(const fs::path& from, const fs::path& to) {
    fs::create_directories(to.parent_path());
    fs::copy_file(from, to, fs::copy_options::overwrite_existing);
}

// The whole keyboard file takes long to read and write again, so the fuzzer starts from a few
// runs of its sections (with the comments at its top), spread over the file.
void write_keyboard_excerpts(const fs::path& from, const fs::path& folder) {
    std::ifstream file(from);
    std::string line, head;
    std::vector<std::string> sections;
    while (std::getline(file, line)) {
        if (!line.empty() && line[0] == '[') sections.emplace_back();
        (sections.empty() ? head : sections.back()) += line + "\n";
    }
    fs::create_directories(folder);
    constexpr std::size_t section_run = 4;
    for (const std::size_t first : {std::size_t{0}, sections.size() / 3, sections.size() - section_run}) {
        std::ofstream out(folder / ("made-sections-" + std::to_string(first + 1) + ".ini"));
        out << head;
        for (std::size_t n = first; n < first + section_run && n < sections.size(); ++n) out << sections[n];
    }
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 4) fail("usage: make_fuzz_corpus SKIN_PNG ASSETS_FOLDER CORPUS_FOLDER");
    const fs::path skin = argv[1], assets = argv[2], corpus = fs::absolute(argv[3]);
    char folder_name[] = "/tmp/kelvra-corpus-XXXXXX";
    if (!mkdtemp(folder_name)) fail("no folder for the program");
    const fs::path folder = folder_name;
    copy_file_to(skin, folder / "Skin" / "Default.png");
    {
        std::FILE* ini = std::fopen((folder / "KELVRA.INI").c_str(), "w");
        if (!ini) fail("cannot write the settings");
        std::fputs("[MISCELLANEOUS]\nFullScreen=no\nOpening_message=no\n", ini);
        std::fclose(ini);
    }
    platform::HeadlessSession session;
    session.backend().exe_path = (folder / "kelvra").string();
    core::reset_program_state();
    if (!core::start_up()) fail("the program did not start");

    const auto& formats = files::file_formats();
    for (int n = 0; n < files::format_count; ++n) {
        const files::FileFormat& format = formats[static_cast<std::size_t>(n)];
        if (!format.writer) continue;
        const std::string extension = std::string(format.extension) == "sc?" ? "scx" : format.extension;
        // Palette files hold the palette alone, and the Atari pictures are always 320 x 200: one
        // file of each is enough.
        const bool one_file = !format.is_picture || extension == "pi1" || extension == "pc1";
        fs::create_directories(corpus / extension);
        for (const Picture& picture : pictures) {
            if (one_file && &picture != &pictures[2]) continue;
            make_picture(picture);
            core::editing().main_file_format = static_cast<std::uint8_t>(n + 1);
            const fs::path file = corpus / extension / (std::string("made-") + picture.name + "." + extension);
            if (files::save_file(file.string(), true) != files::file_ok) fail("cannot save " + file.string());
        }
    }
    copy_file_to(skin, corpus / "skin" / "made-skin.png");
    copy_file_to(corpus / "png" / "made-9x4-runs.png", corpus / "skin" / "made-9x4-runs.png");
    copy_file_to(assets / "KELVRA.INI", corpus / "settings" / "made-KELVRA.INI");
    write_keyboard_excerpts(assets / "KelvraKeyboard.ini", corpus / "keyboard");

    core::shut_down();
    core::reset_program_state();
    std::error_code ignored;
    fs::remove_all(folder, ignored);
    return 0;
}
