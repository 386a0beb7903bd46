// What loading and saving a 4096 x 4096 picture costs in PKM, LBM and GIF through the program's
// load and save (a save puts its file on the disk), beside the same files read and written by the
// Python imaging library and ImageMagick (GIF) and by netpbm (LBM, which neither of the others
// knows), each run as a program of its own (named _process_; bench/in_process_bench times them
// inside Python). Baselines in the same run: a memcpy of the picture, a plain write and read of its
// bytes, and the start-up of each program.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <string>
#include <vector>

#include "bench_program.h"
#include "external_command.h"
#include "files/file_io.h"
#include "files/gif.h"
#include "files/lbm.h"
#include "files/pkm.h"
#include "model/editing_state.h"
#include "pages/page_list.h"
#include "sample_picture.h"

namespace {

using namespace kelvra;

constexpr int side = bench::sample_side;
constexpr std::size_t picture_bytes = bench::sample_bytes;

// The program started in a folder of its own with the 4096 x 4096 picture as its main page, and
// the files every benchmark works on.
class Workbench {
public:
    Workbench() {
        if (!pages::new_main_page(true, side, side)) std::abort();
        model::EditingState& s = model::editing();
        picture_ = bench::sample_pixels();
        std::copy(picture_.begin(), picture_.end(), s.main_pixels);
        for (int i = 0; i < 256; ++i)
            s.main_palette[static_cast<std::size_t>(i)] = {bench::sample_red(i), bench::sample_green(i), bench::sample_blue(i)};
        std::ofstream(file("picture.raw"), std::ios::binary).write(reinterpret_cast<const char*>(picture_.data()),
                                                                    static_cast<std::streamsize>(picture_bytes));
        std::ofstream palette(file("palette.raw"), std::ios::binary);
        for (const platform::RgbColour& c : s.main_palette) palette << char(c.r) << char(c.g) << char(c.b);
        palette.close();
        save("picture.pkm", files::pkm_format_number);
        save("picture.lbm", files::lbm_format_number);
        save("picture.gif", files::gif_format_number);
        bench::run_command("/usr/bin/convert " + file("picture.gif") + " ppm:" + file("picture.ppm"));
    }
    std::string file(const std::string& name) const { return program_.file(name); }
    std::string folder_path() const { return program_.folder().string() + "/"; }
    const std::vector<std::uint8_t>& picture() const { return picture_; }
    void save(const std::string& name, int format) {
        model::editing().main_file_format = static_cast<std::uint8_t>(format);
        if (files::save_file(file(name), true) != files::file_ok) std::abort();
    }
    void load(const std::string& name) {
        if (files::load_file(file(name), true) != files::file_ok) std::abort();
    }

private:
    bench::BenchProgram program_;
    std::vector<std::uint8_t> picture_;
};

Workbench& workbench() {
    // Built on the first call, not while the benchmarks are registered, and then shared by all of
    // them. The benchmarks call this before their timed loops, so the costly set-up is not
    // measured.
    static Workbench bench;
    return bench;
}

void BM_MemcpyPicture(benchmark::State& state) {
    const std::vector<std::uint8_t>& picture = workbench().picture();
    std::vector<std::uint8_t> copy(picture_bytes);
    for (auto _ : state) {
        std::memcpy(copy.data(), picture.data(), picture_bytes);
        // Makes the compiler treat the copy as read, so that it can't drop the memcpy.
        benchmark::ClobberMemory();
    }
}

void BM_WriteRawFile(benchmark::State& state) {
    const std::vector<std::uint8_t>& picture = workbench().picture();
    // A name of its own, because `picture.raw` is still read by other benchmarks.
    const std::string path = workbench().file("written.raw");
    for (auto _ : state) {
        std::FILE* file = std::fopen(path.c_str(), "wb");
        std::fwrite(picture.data(), 1, picture_bytes, file);
        // Closing flushes the stream's buffer to the system, so it belongs in the timed part;
        // nothing here waits for the disk itself.
        std::fclose(file);
    }
}

void BM_ReadRawFile(benchmark::State& state) {
    const std::string path = workbench().file("picture.raw");
    std::vector<std::uint8_t> bytes(picture_bytes);
    for (auto _ : state) {
        std::FILE* file = std::fopen(path.c_str(), "rb");
        benchmark::DoNotOptimize(std::fread(bytes.data(), 1, picture_bytes, file));
        std::fclose(file);
    }
}

void BM_SaveOurs(benchmark::State& state, int format, const char* name) {
    Workbench& bench = workbench();
    // The "saved-" prefix keeps the `picture.*` files, which other benchmarks load, from being
    // overwritten.
    for (auto _ : state) bench.save(std::string("saved-") + name, format);
}

void BM_LoadOurs(benchmark::State& state, const char* name) {
    Workbench& bench = workbench();
    for (auto _ : state) bench.load(name);
}

// A command of another program; "@" stands for the bench folder.
void BM_Program(benchmark::State& state, const std::string& command) {
    // The "@" signs are replaced once, before the timing. Each iteration then includes the shell
    // and the start of the process, which is what the start-up cases are there to compare with.
    bench::time_command(state, bench::in_folder(command, workbench().folder_path()));
}

// The shell quote is left open on purpose: each command built from this adds its statements and
// the closing quote. It has to stay above those strings, which are initialised from it in order.
const std::string python = "/usr/bin/python3 -c \"from PIL import Image";
const std::string pil_startup = python + "\"";
// `Image.open` reads only the header; `load` forces the pixels to be decoded.
const std::string pil_load_gif = python + "; Image.open('@picture.gif').load()\"";
// Reading the raw picture and its palette is part of the time measured here.
const std::string pil_save_gif = python +
                                 "; i = Image.frombytes('P', (4096, 4096), open('@picture.raw', 'rb').read()); "
                                 "i.putpalette(open('@palette.raw', 'rb').read()); i.save('@pil.gif')\"";

// Wall-clock time is needed because the work of a child process does not show in this process's
// CPU time. Our own loads and saves use it too, so that the figures compare.
#define FILE_BENCHMARK(...) BENCHMARK_CAPTURE(__VA_ARGS__)->Unit(benchmark::kMillisecond)->UseRealTime()

BENCHMARK(BM_MemcpyPicture)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_WriteRawFile)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ReadRawFile)->Unit(benchmark::kMillisecond);
FILE_BENCHMARK(BM_SaveOurs, pkm, files::pkm_format_number, "pkm");
FILE_BENCHMARK(BM_LoadOurs, pkm, "picture.pkm");
FILE_BENCHMARK(BM_SaveOurs, lbm, files::lbm_format_number, "lbm");
FILE_BENCHMARK(BM_LoadOurs, lbm, "picture.lbm");
FILE_BENCHMARK(BM_Program, netpbm_startup, "/usr/bin/ilbmtoppm -version");
FILE_BENCHMARK(BM_Program, netpbm_process_save_lbm_from_ppm, "/usr/bin/ppmtoilbm @picture.ppm > @netpbm.lbm");
FILE_BENCHMARK(BM_Program, netpbm_process_load_lbm, "/usr/bin/ilbmtoppm @picture.lbm > /dev/null");
FILE_BENCHMARK(BM_SaveOurs, gif, files::gif_format_number, "gif");
FILE_BENCHMARK(BM_LoadOurs, gif, "picture.gif");
FILE_BENCHMARK(BM_Program, pil_startup, pil_startup);
FILE_BENCHMARK(BM_Program, pil_process_save_gif_from_raw, pil_save_gif);
FILE_BENCHMARK(BM_Program, pil_process_load_gif, pil_load_gif);
FILE_BENCHMARK(BM_Program, imagemagick_startup, "/usr/bin/convert -version");
FILE_BENCHMARK(BM_Program, imagemagick_process_load_gif, "/usr/bin/convert @picture.gif null:");
FILE_BENCHMARK(BM_Program, imagemagick_process_load_and_save_gif, "/usr/bin/convert @picture.gif @im.gif");
FILE_BENCHMARK(BM_Program, netpbm_process_load_gif, "/usr/bin/giftopnm @picture.gif > /dev/null");

}  // namespace
