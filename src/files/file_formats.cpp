#include "files/file_formats.h"

#include <cstdint>

#include "files/act.h"
#include "files/bmp_format.h"
#include "files/file_list.h"
#include "files/gif.h"
#include "files/gpl.h"
#include "files/hex_palette.h"
#include "files/img_scx.h"
#include "files/jasc_pal.h"
#include "files/kiss.h"
#include "files/lbm.h"
#include "files/pal.h"
#include "files/pcx_format.h"
#include "files/pi1_pc1.h"
#include "files/pkm.h"
#include "files/png_format.h"

namespace kelvra::files {

namespace {

// What each format holds: its largest width and height (the fields that store them), the one size
// of its files, the colours its pixels keep, and its transparency.
constexpr KeptTransparency opaque = KeptTransparency::none;
constexpr KeptTransparency one_clear = KeptTransparency::one_clear_colour;
constexpr KeptTransparency every_opacity = KeptTransparency::every_opacity;

constexpr std::array<FileFormat, format_count> registry{{
    {"PKM", "pkm", true, true, test_pkm, read_pkm, write_pkm, {32767, 32767, 0, 0, 256, opaque}},
    {"LBM", "lbm", true, false, test_lbm, read_lbm, write_lbm, {65535, 65535, 0, 0, 256, one_clear}},
    {"GIF", "gif", true, false, test_gif, read_gif, write_gif, {65535, 65535, 0, 0, 256, one_clear}},
    // The row length in pixels is rounded up to a multiple of 8 and stored as a signed 32-bit number.
    {"BMP", "bmp", true, false, test_bmp, read_bmp, write_bmp, {INT32_MAX / 8 * 8, INT32_MAX, 0, 0, 256, opaque}},
    // The row length, rounded up to even, and the last column and row are 16-bit numbers.
    {"PCX", "pcx", true, false, test_pcx, read_pcx, write_pcx, {65534, 65536, 0, 0, 256, opaque}},
    {"IMG", "img", true, false, test_img, read_img, write_img, {32767, 32767, 0, 0, 256, opaque}},
    {"SCx", "sc?", true, false, test_scx, read_scx, write_scx, {65535, 65535, 0, 0, 256, opaque}},
    {"PI1", "pi1", true, false, test_pi1, read_pi1, write_pi1, {any_size, any_size, 320, 200, 16, opaque}},
    {"PC1", "pc1", true, false, test_pc1, read_pc1, write_pc1, {any_size, any_size, 320, 200, 16, opaque}},
    // Colour 0 is a cell's clear colour: a picture's clear colour is written as 0.
    {"CEL", "cel", true, false, test_cel, read_cel, write_cel, {65535, 65535, 0, 0, 256, one_clear}},
    {"KCF", "kcf", false, false, test_kcf, read_kcf, write_kcf, {any_size, any_size, 0, 0, 0, opaque}},
    {"PAL", "pal", false, false, test_pal, read_pal, write_pal, {any_size, any_size, 0, 0, 0, opaque}},
    {"PNG", "png", true, true, test_png, read_png, write_png, {any_size, any_size, 0, 0, 256, every_opacity}},
    // The palette files of other programs. A ".pal" file is the program's own PAL unless its first
    // line makes it a JASC-PAL; that one is written when asked for by name.
    {"GPL", "gpl", false, false, test_gpl, read_gpl, write_gpl, {any_size, any_size, 0, 0, 0, opaque}},
    {"JASC-PAL", "pal", false, false, test_jasc_pal, read_jasc_pal, write_jasc_pal, {any_size, any_size, 0, 0, 0, opaque}},
    {"ACT", "act", false, false, test_act, read_act, write_act, {any_size, any_size, 0, 0, 0, one_clear}},
    {"HEX", "hex", false, false, test_hex_palette, read_hex_palette, write_hex_palette,
     {any_size, any_size, 0, 0, 0, opaque}},
}};

}  // namespace

const std::array<FileFormat, format_count>& file_formats() { return registry; }

bool is_picture_format(int number) {
    return number >= 1 && number <= format_count && file_formats()[static_cast<std::size_t>(number - 1)].is_picture;
}

bool format_holds_size(int format_number, int width, int height) {
    return format_number >= 1 && format_number <= format_count &&
           holds_size(registry[static_cast<std::size_t>(format_number - 1)].holds, width, height);
}

std::string file_name_problem(const std::string& directory, const std::string& name) {
    if (name.empty()) return "A name cannot be empty";
    if (name.find('/') != std::string::npos) return "A name cannot hold /";
    if (name.find('\0') != std::string::npos) return "A name cannot hold a NUL byte";
    if (name.size() > max_file_name_length)
        return "A name cannot be longer than " + std::to_string(max_file_name_length) + " bytes";
    if (directory.size() + 1 + name.size() > max_path_length)
        return "The folder and the name together cannot be longer than " + std::to_string(max_path_length) + " bytes";
    return {};
}

int format_of_name(std::string_view name) {
    for (int n = 1; n <= format_count; ++n)
        if (extension_matches(name, registry[static_cast<std::size_t>(n - 1)].extension)) return n;
    return 0;
}

SaveName name_for_saving(const std::string& name, int chosen_format) {
    const bool chosen = chosen_format >= 1 && chosen_format <= format_count;
    // Two formats share an extension ("pal"): a name that has it keeps the one chosen.
    if (chosen && extension_matches(name, registry[static_cast<std::size_t>(chosen_format - 1)].extension))
        return {name, chosen_format};
    if (const int format = format_of_name(name); format != 0) return {name, format};
    if (!chosen) return {name, chosen_format};
    std::string named = name;
    if (named.empty() || named.back() != '.') named += '.';
    return {named + registry[static_cast<std::size_t>(chosen_format - 1)].extension, chosen_format};
}

}  // namespace kelvra::files
