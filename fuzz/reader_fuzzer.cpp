// A libFuzzer target for one of the program's readers, chosen when it is built
// (KELVRA_FUZZ_TARGET: a format's name in small letters, "skin", "settings" or "keyboard"). Each
// input is written to a file in a folder in memory (/dev/shm when there is one) and read from
// there as the program reads a file, so the readers run unchanged, through their own file access.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <string>
#include <string_view>
#include <unistd.h>

#include "app/batch_convert.h"
#include "app/program.h"
#include "display/skin.h"
#include "files/file_io.h"
#include "files/skin_file.h"
#include "model/editing_state.h"
#include "pages/page_list.h"
#include "platform/headless_backend.h"
#include "platform/platform.h"
#include "settings/ini_file.h"
#include "settings/keyboard_file.h"
#include "settings/keyboard_shortcuts.h"
#include "settings/settings.h"

#ifndef KELVRA_FUZZ_TARGET
#error "KELVRA_FUZZ_TARGET names the reader to fuzz"
#endif

namespace {

using namespace kelvra;

struct Harness {
    std::string folder;  // the program's folder for the run: the input, the skin and the settings
};

Harness harness;

[[noreturn]] void fail(const char* what) {
    std::fprintf(stderr, "reader fuzzer: %s\n", what);
    std::abort();
}

void remove_folder() {
    std::error_code ignored;
    std::filesystem::remove_all(harness.folder, ignored);
}

void write_input(const std::string& path, const std::uint8_t* data, std::size_t size) {
    const int file = open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    if (file < 0) fail("cannot write the input file");
    for (std::size_t done = 0; done < size;) {
        const ssize_t written = write(file, data + done, size - done);
        if (written <= 0) fail("cannot write the input file");
        done += static_cast<std::size_t>(written);
    }
    close(file);
}

// The format's test, then the load as the program runs it (with the true-colour reduction) when
// the test takes the file, or the reader alone when it does not: a file may change between the
// test and the read, so a reader never relies on its test. The pixels go to a new main page (as
// a picture opened by the user, its history and all), to the brush or to the system dialog's
// preview, by the input's length.
void read_format(std::string_view name, const std::string& path, std::size_t size) {
    const auto& formats = files::file_formats();
    // A target is named for its format, as the converter names formats: "pal" is PAL's, the
    // JASC-PAL files of the same extension have "jasc-pal".
    const int number = app::format_named(name);
    if (number == 0 || !formats[static_cast<std::size_t>(number - 1)].reader) fail("no reader for this format");
    const files::FileFormat& format = formats[static_cast<std::size_t>(number - 1)];
    files::FileIo& io = files::file_io();
    constexpr files::LoadTarget targets[] = {files::LoadTarget::picture, files::LoadTarget::brush,
                                             files::LoadTarget::dialog_preview};
    io.target = targets[size % 3];
    const bool to_page = io.target == files::LoadTarget::picture;
    model::EditingState& s = model::editing();
    const int kept_width = s.main_width, kept_height = s.main_height;
    io.selector_format = number;
    int error = files::file_unusable;
    if (format.test(path)) {
        error = files::load_file(path, to_page);
    } else {
        io.file_error = files::file_ok;
        io.picture_width = io.picture_height = 0;
        io.needs_reduction = false;
        format.reader(path);
        error = io.file_error;
        io.needs_reduction = false;
        io.true_colour.release();
    }
    if (error < files::file_ok || error > files::file_no_memory) fail("the reader left an unknown error");
    io.target = files::LoadTarget::picture;
    io.selector_format = 0;
    // A brush or a preview is read with the main page's size standing for the file's; the
    // program's callers give the page its own back afterwards, and so does this one.
    if (!to_page) {
        s.main_width = kept_width;
        s.main_height = kept_height;
    }
}

void read_skin() {
    display::reset_skin();
    files::load_skin();
}

// The settings are read, then written back as the program does at every exit.
void read_settings() {
    settings::reset_setting_cache();
    settings::Settings read;
    settings::load_settings(read);
    settings::save_settings(read);
    settings::file_notices().clear();
}

// The keyboard file is only read: writing its 132 sections back costs far more than reading, and
// the settings target already writes back whatever text was read, through the same code.
void read_keyboard() {
    settings::reset_setting_cache();
    settings::reset_keyboard_shortcuts();
    settings::read_keyboard_file();
    settings::file_notices().clear();
}

std::string input_path() {
    const std::string_view target = KELVRA_FUZZ_TARGET;
    if (target == "skin") return harness.folder + "Skin/Default.png";
    if (target == "settings") return harness.folder + settings::settings_file_name;
    if (target == "keyboard") return harness.folder + settings::keyboard_file_name;
    return harness.folder + "input." + std::string(target);
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    const char* shm = "/dev/shm";
    const char* tmp = std::getenv("TMPDIR");
    std::string base = access(shm, W_OK) == 0 ? shm : tmp && *tmp ? tmp : "/tmp";
    std::string folder = base + "/kelvra-fuzz-XXXXXX";
    if (!mkdtemp(folder.data())) fail("cannot make a folder for the inputs");
    harness.folder = folder + "/";
    std::filesystem::create_directories(harness.folder + "Skin");
    std::atexit(remove_folder);
    static platform::HeadlessBackend backend;
    platform::set_backend(&backend);
    app::reset_program_state();
    // The messages of refused inputs are taken and dropped: a million of them on the error
    // output would tell nothing and cost time.
    platform::hooks().show_error = [](const std::string&) { return true; };
    backend.exe_path = harness.folder + "kelvra";
    // The free memory the program is told of: 4 MB, room for every picture of the corpus many
    // times over. A damaged header asking for more is refused as on a machine with that much free
    // (display::ready is off here, so no window waits for a click), and the fuzzer spends its time
    // on many inputs instead of reducing a few pictures of millions of true-colour pixels.
    backend.memory = std::uint64_t{4} << 20;
    if (!pages::allocate_page_lists(4, 64, 64)) fail("no room for the page lists");
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string path = input_path();
    write_input(path, data, size);
    const std::string_view target = KELVRA_FUZZ_TARGET;
    if (target == "skin") read_skin();
    else if (target == "settings") read_settings();
    else if (target == "keyboard") read_keyboard();
    else read_format(target, path, size);
    return 0;
}
