// A libFuzzer target for one of the program's readers, chosen when it is built
// (KELVRA_FUZZ_TARGET: a format's extension, "skin", "settings" or "keyboard"). Each input is
// written to a file in a folder in memory (/dev/shm when there is one) and read from there as the
// program reads a file, so the readers run unchanged, through their own file access.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <string>
#include <string_view>
#include <unistd.h>

#include "core/program.h"
#include "display/skin.h"
#include "files/file_io.h"
#include "platform/headless_backend.h"
#include "platform/platform.h"
#include "settings/ini_file.h"
#include "settings/settings.h"
#include "ui/keyboard_file.h"
#include "ui/keyboard_shortcuts.h"

#ifndef KELVRA_FUZZ_TARGET
#error "KELVRA_FUZZ_TARGET names the reader to fuzz"
#endif

namespace {

using namespace kelvra;

struct Harness {
    std::string folder;  // the program's folder for the run: the input, the skin and the settings
    platform::HeadlessBackend* backend = nullptr;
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

std::uint64_t delivered_sum = 0;  // keeps the sink's work observable
void summing_sink(int x, int y, std::uint8_t colour) { delivered_sum += static_cast<std::uint64_t>(x) * 31 + y + colour; }

// The format's test, then the load as the program runs it (with the true-colour reduction) when
// the test takes the file, or the reader alone when it does not: a file may change between the
// test and the read, so a reader never relies on its test. The pixels go to a sink of our own, to
// the brush or to the system dialog's preview, by the input's length.
void read_format(std::string_view extension, const std::string& path, std::size_t size) {
    const auto& formats = files::file_formats();
    int number = 0;
    for (int n = 0; n < files::format_count; ++n) {
        const std::string_view own = formats[static_cast<std::size_t>(n)].extension;
        if (own == extension || (own == "sc?" && extension == "scx")) number = n + 1;
    }
    if (number == 0 || !formats[static_cast<std::size_t>(number - 1)].reader) fail("no reader for this format");
    const files::FileFormat& format = formats[static_cast<std::size_t>(number - 1)];
    files::FileIo& io = files::file_io();
    constexpr files::LoadTarget targets[] = {files::LoadTarget::custom, files::LoadTarget::brush,
                                             files::LoadTarget::dialog_preview};
    io.target = targets[size % 3];
    io.custom_sink = summing_sink;
    io.selector_format = number;
    int error = files::file_unusable;
    if (format.test(path)) {
        error = files::load_file(path, false);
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
}

void read_skin() {
    display::reset_skin();
    display::load_skin();
    harness.backend->message_boxes.clear();
}

// The settings are read, then written back as the program does at every exit.
void read_settings() {
    settings::reset_setting_cache();
    settings::Settings read;
    settings::load_settings(read);
    settings::save_settings(read);
}

// The keyboard file is only read: writing its 132 sections back costs far more than reading, and
// the settings target already writes back whatever text was read, through the same code.
void read_keyboard() {
    settings::reset_setting_cache();
    ui::reset_keyboard_shortcuts();
    ui::read_keyboard_file();
}

std::string input_path() {
    const std::string_view target = KELVRA_FUZZ_TARGET;
    if (target == "skin") return harness.folder + "Skin/Default.png";
    if (target == "settings") return harness.folder + settings::settings_file_name;
    if (target == "keyboard") return harness.folder + ui::keyboard_file_name;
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
    harness.backend = &backend;
    platform::set_backend(&backend);
    core::reset_program_state();
    backend.exe_path = harness.folder + "kelvra";
    // The free memory the program is told of: what the fuzzer lets it take. True-colour pictures
    // always fit in it (the "Not enough memory!" window they would show waits for a click); a
    // brush beyond it is refused, as it would be on a machine with that much free.
    backend.memory = std::uint64_t{1536} << 20;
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
