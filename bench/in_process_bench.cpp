// Every format's load, save and conversion of the 4096 x 4096 sample picture inside the process:
// our reader into a picture of its own (as the converter reads), our writer from the page, and
// the converter's whole read and save (which puts the file on the disk before it takes the old
// one's place). Beside them in the same run, the Python imaging library doing the same on the
// same files, timed inside Python (the mean of five runs after a first one):
// `Image.open().load()`, `save()`, and both.
// The formats that no other program here knows (PKM, IMG, SCx, CEL) stand beside a plain read
// and write of the same number of bytes, a PNG save beside zlib packing the same rows alone (the
// bytes written must stay the same, so zlib's level and settings are as they were); PI1 and PC1
// hold 320 x 200 pictures only.
// scripts/bench prints every kelvra_ figure beside the baselines of the same name and the ratio.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <unistd.h>
#include <vector>
#include <zlib.h>

#include "app/batch_convert.h"
#include "bench_program.h"
#include "external_command.h"
#include "files/file_io.h"
#include "model/editing_state.h"
#include "pages/page_list.h"
#include "sample_picture.h"

namespace {

using namespace kelvra;

struct Format {
    const char* extension;
    int number;
    bool pil_knows;  // the Python imaging library reads and writes it
    const char* written_by = "";  // the file is picture-by-NAME.EXT, written by another program
};

constexpr Format formats[] = {
    {"pkm", 1, false}, {"lbm", 2, false}, {"gif", 3, true}, {"bmp", 4, true}, {"pcx", 5, true},
    {"img", 6, false}, {"scx", 7, false}, {"pi1", 8, false}, {"pc1", 9, false}, {"cel", 10, false},
    {"png", 13, true}, {"png", 13, true, "pil"},
};

// The file of the format that the figures read: ours, or the other program's.
std::string picture_name(const Format& f) {
    return std::string(*f.written_by ? "picture-by-" : "picture") + f.written_by + "." + f.extension;
}
// The figure's name: the extension, and the program that wrote the file when it was not ours.
std::string tag(const Format& f) {
    return std::string(f.extension) + (*f.written_by ? std::string("_by_") + f.written_by : std::string());
}

bool atari(const Format& f) { return f.number == 8 || f.number == 9; }

// Times inside Python: one line "name milliseconds" per figure.
const char* const pil_timing_script = R"(
import sys, time
from PIL import Image
folder = sys.argv[1]
def mean_time(action):
    action()
    times = []
    for _ in range(5):
        start = time.perf_counter()
        action()
        times.append(time.perf_counter() - start)
    return sum(times) / len(times) * 1000
for name in sys.argv[2:]:
    source = folder + name
    stem, extension = name.split('.')
    tag = extension + stem[len('picture'):].replace('-', '_')
    print('pil_load_%s %.3f' % (tag, mean_time(lambda: Image.open(source).load())))
    picture = Image.open(source)
    picture.load()
    print('pil_save_%s %.3f' % (tag, mean_time(lambda: picture.save(folder + 'pil-saved.' + extension))))
    print('pil_convert_%s %.3f' % (tag, mean_time(lambda: Image.open(source).save(folder + 'pil-converted.' + extension))))
)";

// A PNG as the Python imaging library writes it, from the sample's bytes and palette.
const char* const pil_png_script = R"(
import sys
from PIL import Image
folder = sys.argv[1]
picture = Image.frombytes('P', (4096, 4096), open(folder + 'picture.raw', 'rb').read())
picture.putpalette(open(folder + 'palette.raw', 'rb').read())
picture.save(folder + 'picture-by-pil.png')
)";

// The program with the sample as its main page, each format's file written from it by our
// writers, and the Python figures for the formats it knows.
class Workbench {
public:
    Workbench() {
        pixels_ = bench::sample_pixels();
        show_sample();
        std::ofstream(file("picture.raw"), std::ios::binary)
            .write(reinterpret_cast<const char*>(pixels_.data()), static_cast<std::streamsize>(pixels_.size()));
        for (const Format& f : formats) {
            if (atari(f) || *f.written_by) continue;
            model::editing().main_file_format = static_cast<std::uint8_t>(f.number);
            if (files::save_file(file(std::string("picture.") + f.extension), true) != files::file_ok) std::abort();
        }
        show_atari_sample();
        for (const Format& f : formats) {
            if (!atari(f)) continue;
            model::editing().main_file_format = static_cast<std::uint8_t>(f.number);
            if (files::save_file(file(std::string("picture.") + f.extension), true) != files::file_ok) std::abort();
        }
        show_sample();
        std::ofstream palette(file("palette.raw"), std::ios::binary);
        for (int i = 0; i < 256; ++i)
            palette << char(bench::sample_red(i)) << char(bench::sample_green(i)) << char(bench::sample_blue(i));
        palette.close();
        std::ofstream(file("pil_png.py")) << pil_png_script;
        bench::run_command("/usr/bin/python3 " + file("pil_png.py") + " " + folder());
        std::ofstream(file("timing.py")) << pil_timing_script;
        std::string command = "/usr/bin/python3 " + file("timing.py") + " " + folder() +
                              " picture.gif picture.bmp picture.pcx picture.png picture-by-pil.png > " +
                              file("pil-times.txt");
        bench::run_command(command);
        std::ifstream times(file("pil-times.txt"));
        std::string name;
        double ms = 0;
        while (times >> name >> ms) pil_ms_[name] = ms;
    }
    std::string file(const std::string& name) const { return program_.file(name); }
    std::string folder() const { return program_.folder().string() + "/"; }
    double pil_ms(const std::string& name) const {
        const auto found = pil_ms_.find(name);
        return found == pil_ms_.end() ? -1 : found->second;
    }
    // The sample as the main page, with its palette.
    void show_sample() { show(bench::sample_side, bench::sample_side); }
    // Its top-left 320 x 200 pixels, in 16 colours.
    void show_atari_sample() { show(320, 200, 15); }

private:
    void show(int width, int height, std::uint8_t mask = 255) {
        if (!pages::new_main_page(true, width, height)) std::abort();
        model::EditingState& s = model::editing();
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x)
                s.main_pixels[static_cast<std::size_t>(y) * width + x] =
                    pixels_[static_cast<std::size_t>(y) * bench::sample_side + x] & mask;
        for (int i = 0; i < 256; ++i)
            s.main_palette[static_cast<std::size_t>(i)] = {bench::sample_red(i), bench::sample_green(i),
                                                           bench::sample_blue(i)};
        s.main_transparency = {};
    }
    bench::BenchProgram program_;
    std::vector<std::uint8_t> pixels_;
    std::map<std::string, double> pil_ms_;
};

Workbench& workbench() {
    static Workbench bench;
    return bench;
}

// Our reader, into a picture of its own as the converter reads.
void BM_Load(benchmark::State& state, Format format) {
    Workbench& bench = workbench();
    const std::string path = bench.file(picture_name(format));
    files::FileIo& io = files::file_io();
    for (auto _ : state) {
        io.target = files::LoadTarget::conversion;
        const int error = files::load_file(path, false);
        io.target = files::LoadTarget::picture;
        if (error != files::file_ok) state.SkipWithError("load failed");
    }
    io.converted_pixels.reset();
    model::editing().main_pixels = nullptr;
    bench.show_sample();
}

// Our writer, from the page, into a file of its own.
void BM_Save(benchmark::State& state, Format format) {
    Workbench& bench = workbench();
    if (atari(format)) bench.show_atari_sample();
    else bench.show_sample();
    const std::string path = bench.file(std::string("saved.") + format.extension);
    files::FileIo& io = files::file_io();
    const files::FileFormat& f = files::file_formats()[static_cast<std::size_t>(format.number - 1)];
    for (auto _ : state) {
        io.pixel_source = files::picture_source;
        io.transparency = {};
        io.write_error = 0;
        f.writer(path);
        if (io.file_error != files::file_ok) state.SkipWithError("save failed");
    }
    if (atari(format)) bench.show_sample();
}

// The converter's read and save, as `kelvra --convert` runs them.
void BM_Convert(benchmark::State& state, Format format) {
    Workbench& bench = workbench();
    const std::string from = bench.file(picture_name(format));
    const std::string to = bench.file(std::string("converted.") + format.extension);
    for (auto _ : state) {
        std::string message;
        if (app::convert_file(from, to, "", message) != app::converted) state.SkipWithError("conversion failed");
    }
    bench.show_sample();
}

void BM_Pil(benchmark::State& state, std::string name) {
    const double ms = workbench().pil_ms(name);
    for (auto _ : state) {
        if (ms < 0) {
            state.SkipWithError("no figure from Python");
            break;
        }
        state.SetIterationTime(ms / 1000.0);
    }
}

// The floor under a format no other program knows: its bytes read and written plainly, and
// written and put on the disk as a save does.
std::size_t file_bytes(const std::string& path) {
    std::FILE* file = std::fopen(path.c_str(), "rb");
    if (!file) return 0;
    std::fseek(file, 0, SEEK_END);
    const long size = std::ftell(file);
    std::fclose(file);
    return static_cast<std::size_t>(size);
}

void BM_PlainRead(benchmark::State& state, Format format) {
    const std::string path = workbench().file(picture_name(format));
    std::vector<std::uint8_t> bytes(file_bytes(path));
    for (auto _ : state) {
        std::FILE* file = std::fopen(path.c_str(), "rb");
        benchmark::DoNotOptimize(std::fread(bytes.data(), 1, bytes.size(), file));
        std::fclose(file);
    }
}

void BM_PlainWrite(benchmark::State& state, Format format, bool synced) {
    const std::string path = workbench().file(picture_name(format));
    const std::string out = workbench().file("plain.out");
    std::vector<std::uint8_t> bytes(file_bytes(path), 1);
    for (auto _ : state) {
        const int file = open(out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        benchmark::DoNotOptimize(write(file, bytes.data(), bytes.size()));
        if (synced) fsync(file);
        close(file);
    }
}

// The floor under a PNG save of the same bytes: zlib alone packing the picture's rows (each led by
// its filter byte) at the level the writer uses, in memory.
void BM_ZlibOnly(benchmark::State& state) {
    const std::vector<std::uint8_t> pixels = bench::sample_pixels();
    std::vector<std::uint8_t> rows;
    rows.reserve(pixels.size() + bench::sample_side);
    for (int y = 0; y < bench::sample_side; ++y) {
        rows.push_back(0);
        rows.insert(rows.end(), pixels.begin() + static_cast<std::ptrdiff_t>(y) * bench::sample_side,
                    pixels.begin() + static_cast<std::ptrdiff_t>(y + 1) * bench::sample_side);
    }
    std::vector<std::uint8_t> packed(compressBound(static_cast<uLong>(rows.size())));
    for (auto _ : state) {
        uLongf size = static_cast<uLongf>(packed.size());
        if (compress2(packed.data(), &size, rows.data(), static_cast<uLong>(rows.size()), Z_DEFAULT_COMPRESSION) != Z_OK)
            state.SkipWithError("zlib failed");
    }
}

const bool registered = [] {
    for (const Format& f : formats) {
        const std::string e = tag(f);
        const auto unit = [](benchmark::internal::Benchmark* b) { b->Unit(benchmark::kMillisecond)->UseRealTime(); };
        unit(benchmark::RegisterBenchmark(("kelvra_load_" + e).c_str(), BM_Load, f));
        // Our writer's file is the same whoever wrote the one read.
        if (!*f.written_by) unit(benchmark::RegisterBenchmark(("kelvra_save_" + e).c_str(), BM_Save, f));
        unit(benchmark::RegisterBenchmark(("kelvra_convert_" + e).c_str(), BM_Convert, f));
        if (f.pil_knows) {
            for (const std::string job : {"load_", "save_", "convert_"}) {
                if (job == "save_" && *f.written_by) continue;
                benchmark::RegisterBenchmark(("pil_" + job + e).c_str(), BM_Pil, "pil_" + job + e)
                    ->Unit(benchmark::kMillisecond)
                    ->UseManualTime()
                    ->Iterations(1);
            }
        } else {
            unit(benchmark::RegisterBenchmark(("plain_load_" + e).c_str(), BM_PlainRead, f));
            unit(benchmark::RegisterBenchmark(("plain_save_" + e).c_str(), BM_PlainWrite, f, false));
            unit(benchmark::RegisterBenchmark(("plain_synced_save_" + e).c_str(), BM_PlainWrite, f, true));
        }
    }
    benchmark::RegisterBenchmark("plain_save_png", BM_ZlibOnly)->Unit(benchmark::kMillisecond)->UseRealTime();
    return true;
}();

}  // namespace
