// The colour reduction of a 4096 x 4096 true-colour picture, and loading and saving 4096 x 4096
// BMP and PCX files as the program does (through the file glue into a new page), each beside the
// same job done by ImageMagick and the Python Imaging Library, run as subprocesses, and a memcpy
// of the picture as the floor. ImageMagick is timed as a whole process, with a run that only
// reads and writes the picture as its own floor (its saves start from reading the BMP, whose time
// is its load of the same file); PIL times the job itself inside the process.
// The reductions report their mean error (distance in RGB) as a counter.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "bench_program.h"
#include "files/bmp_format.h"
#include "files/colour_reduction.h"
#include "files/file_io.h"
#include "files/pcx_format.h"
#include "model/editing_state.h"

namespace {

using namespace kelvra;

// A picture has 16,777,216 pixels, which is 50,331,648 bytes as RGB. The count is widened to
// size_t before the multiplication, so sizes derived from it are computed in that type.
constexpr int side = 4096;
constexpr std::size_t pixel_count = static_cast<std::size_t>(side) * side;
const std::string image_magick = "/usr/bin/convert";
const std::string python = "/usr/bin/python3";

// Gradients, soft discs and fine noise: millions of colours. Made once for the whole run.
const std::vector<std::uint8_t>& true_colour_picture() {
    // The lambda runs at the first call and its result lives until the process ends, so the
    // benchmarks can hold references to the picture and pay for making it once.
    static const std::vector<std::uint8_t> picture = [] {
    std::vector<std::uint8_t> rgb(pixel_count * 3);
    std::uint32_t random = 2024;
    for (int y = 0; y < side; ++y)
        for (int x = 0; x < side; ++x) {
            // A linear congruential step whose unsigned overflow wraps by definition. With the
            // fixed seed the picture is the same in every run, so times and mean errors can be
            // compared between runs.
            random = random * 1103515245u + 12345u;
            // The low bits of such a generator repeat quickly, so the higher ones are used. The
            // remainder 0 to 16, less 8, gives noise from -8 to 8.
            const int noise = static_cast<int>((random >> 16) % 17) - 8;
            double r = x / 16.0, g = y / 16.0, b = 128 + 100 * std::sin(x / 200.0) * std::cos(y / 150.0);
            // The distance from (2500, 1200) in units of a 900-pixel radius: 0 at the centre, 1 at
            // the rim. Inside, the gradient is mixed with the colour (250, 190, 30) by that share,
            // so the rim joins the gradient without an edge. At x = 2950, y = 1200, d is 0.5 and
            // red becomes 184.375 * 0.5 + 250 * 0.5 = 217.1875.
            const double d = std::hypot(x - 2500, y - 1200) / 900;
            if (d < 1) {
                r = r * d + 250 * (1 - d);
                g = g * d + 190 * (1 - d);
                b = b * d + 30 * (1 - d);
            }
            std::uint8_t* p = &rgb[(static_cast<std::size_t>(y) * side + x) * 3];
            // The clamp comes before the cast because converting a double outside the range of
            // uint8_t is undefined. At x = 4095 outside the disc, red with a noise of 8 is 263.94
            // and is stored as 255.
            p[0] = static_cast<std::uint8_t>(std::clamp(r + noise, 0.0, 255.0));
            p[1] = static_cast<std::uint8_t>(std::clamp(g + noise, 0.0, 255.0));
            // Blue takes the noise with the opposite sign, so the noise shifts the hue as well as
            // the brightness and yields more distinct colours.
            p[2] = static_cast<std::uint8_t>(std::clamp(b - noise, 0.0, 255.0));
        }
    return rgb;
    }();
    return picture;
}

void write_ppm(const std::string& path, const std::vector<std::uint8_t>& rgb) {
    std::ofstream file(path, std::ios::binary);
    // The header of a binary PPM: a maximum of 255 means one byte per sample, so the RGB bytes can
    // follow exactly as they lie in memory.
    file << "P6\n" << side << " " << side << "\n255\n";
    file.write(reinterpret_cast<const char*>(rgb.data()), static_cast<std::streamsize>(rgb.size()));
}

// Reads back what another program wrote. Any other kind, size or depth, and a file that is missing
// or cut short, gives an empty vector, which mean_error then reports as -1.
std::vector<std::uint8_t> read_ppm(const std::string& path) {
    std::ifstream file(path, std::ios::binary);
    std::string magic;
    int width = 0, height = 0, maximum = 0;
    file >> magic >> width >> height >> maximum;
    // The extraction of the maximum stops before the single whitespace byte that ends the header.
    // Left unread, it would become the first sample and shift all the colours by one byte.
    file.get();
    if (magic != "P6" || width != side || height != side || maximum != 255) return {};
    std::vector<std::uint8_t> rgb(pixel_count * 3);
    file.read(reinterpret_cast<char*>(rgb.data()), static_cast<std::streamsize>(rgb.size()));
    return file ? rgb : std::vector<std::uint8_t>{};
}

// The mean over the pixels of the Euclidean distance in RGB; -1 marks pictures that cannot be
// compared. A pixel (10, 20, 30) against (13, 24, 30) adds the root of 9 + 16 + 0, which is 5.
double mean_error(const std::vector<std::uint8_t>& a, const std::vector<std::uint8_t>& b) {
    if (a.size() != b.size() || a.empty()) return -1;
    double total = 0;
    for (std::size_t i = 0; i < a.size(); i += 3) {
        const double dr = a[i] - b[i], dg = a[i + 1] - b[i + 1], db = a[i + 2] - b[i + 2];
        total += std::sqrt(dr * dr + dg * dg + db * db);
    }
    return total / static_cast<double>(a.size() / 3);
}

// Wall time of a shell command; negative when it failed.
double run_seconds(const std::string& command) {
    const auto start = std::chrono::steady_clock::now();
    // The parentheses make the redirection cover the whole command, whatever it consists of. The
    // time includes starting the shell and the program.
    const int status = std::system(("(" + command + ") >/dev/null 2>&1").c_str());
    const std::chrono::duration<double> elapsed = std::chrono::steady_clock::now() - start;
    return status == 0 ? elapsed.count() : -1;
}

// A Python program that prints the seconds its job took; negative when it failed.
double python_seconds(const std::string& program) {
    // The program stands between double quotes on the shell's command line, so it must write its
    // own strings with single quotes and hold no double quote, dollar sign or backtick.
    const std::string command = python + " -c \"" + program + "\"";
    std::FILE* pipe = popen(command.c_str(), "r");
    if (!pipe) return -1;
    double seconds = -1;
    if (std::fscanf(pipe, "%lf", &seconds) != 1) seconds = -1;
    // pclose waits for the process to end, so files the program writes after printing its time are
    // complete when this returns. It is called even when no number was read, to close the pipe and
    // reap the child; a number followed by a failing exit still counts as a failure.
    return pclose(pipe) == 0 ? seconds : -1;
}

// The program started in a folder of its own with one undo page, and the pictures of the run:
// the true-colour picture as PPM and 24-bit BMP, and an indexed picture saved as BMP and PCX.
class Fixture {
public:
    std::string file(const std::string& name) const { return program_.file(name); }

    // Makes sure source.ppm is in the folder for the other programs to read. The reference
    // returned is to the picture shared by the whole run, so it does not depend on the life of the
    // fixture.
    const std::vector<std::uint8_t>& source() {
        if (!std::filesystem::exists(file("source.ppm"))) write_ppm(file("source.ppm"), true_colour_picture());
        return true_colour_picture();
    }
    // An indexed 4096 x 4096 picture in the page, saved as BMP and PCX.
    void make_indexed_files() {
        // The PCX is written last, so its presence means that the BMP is there too.
        if (std::filesystem::exists(file("indexed.pcx"))) return;
        // Clears the error state first, so that an error left by earlier file work is not taken
        // for one of this picture.
        files::file_io().file_error = files::file_ok;
        files::begin_picture(side, side, 0, files::png_format_number, false);
        model::EditingState& s = model::editing();
        std::uint32_t random = 12345;
        for (std::size_t i = 0; i < pixel_count; ++i) {
            random = random * 1103515245u + 12345u;
            const int x = static_cast<int>(i % side), y = static_cast<int>(i / side);
            // About one pixel in eight is noise; the others take one value per 16 x 16 tile, which
            // gives run-length coding both runs and breaks in them. At x = 160, y = 320 the value
            // is 10 * 7 + 20 * 13 = 330, stored as 74 because the cast keeps the low eight bits.
            s.main_pixels[i] = (random >> 16) % 8 == 0 ? static_cast<std::uint8_t>(random >> 24)
                                                       : static_cast<std::uint8_t>((x / 16) * 7 + (y / 16) * 13);
        }
        // Red equals the index, so all 256 entries are distinct.
        for (int i = 0; i < 256; ++i) s.main_palette[static_cast<std::size_t>(i)] = {i, 255 - i, (i * 3) % 256};
        // The format is part of the page's state and not an argument of the save, so it must be
        // set before each of the two saves.
        s.main_file_format = files::bmp_format_number;
        if (files::save_file(file("indexed.bmp"), true) != files::file_ok) std::abort();
        s.main_file_format = files::pcx_format_number;
        if (files::save_file(file("indexed.pcx"), true) != files::file_ok) std::abort();
    }
    void make_true_colour_bmp() {
        // Called for its effect: the conversion below reads the source.ppm that it writes.
        source();
        // The type option asks for full RGB and the BMP3 prefix fixes the BMP variant, so neither
        // is left to ImageMagick's own choice.
        if (!std::filesystem::exists(file("rgb.bmp")) &&
            run_seconds(image_magick + " " + file("source.ppm") + " -type truecolor BMP3:" + file("rgb.bmp")) < 0)
            std::abort();
    }

private:
    // The suffix makes the shift 64 bits wide; 8 << 30 is 8,589,934,592, which does not fit in an
    // int.
    bench::BenchProgram program_{{.extra_ini_lines = "Undo_pages=1\n", .memory = 8ull << 30}};
};

void BM_MemcpyOfThePicture(benchmark::State& state) {
    const std::vector<std::uint8_t> from(pixel_count * 3, 7);
    std::vector<std::uint8_t> to(from.size());
    for (auto _ : state) {
        std::memcpy(to.data(), from.data(), from.size());
        // The target is never read, so without this barrier the optimiser could drop the copy.
        benchmark::ClobberMemory();
    }
}

void BM_ReduceTrueColour(benchmark::State& state) {
    const std::vector<std::uint8_t>& source = true_colour_picture();
    files::TrueColourBuffer buffer;
    std::vector<std::uint8_t> pixels(pixel_count);
    platform::PaletteColours palette{};
    for (auto _ : state) {
        // Refilling the buffer stays outside the timing, and each turn starts from the untouched
        // source, so nothing a reduction does to the buffer reaches the next one.
        state.PauseTiming();
        if (!buffer.allocate(side, side)) state.SkipWithError("no memory");
        std::memcpy(buffer.rgb.get(), source.data(), source.size());
        state.ResumeTiming();
        if (!files::reduce_true_colour(pixels.data(), buffer, palette, std::size_t{1} << 30))
            state.SkipWithError("reduction failed");
    }
    // Expands the last turn's indices through its palette back to RGB, after the timed loop, so
    // that the error is measured against the source in the same form as for the other programs.
    std::vector<std::uint8_t> reduced(pixel_count * 3);
    for (std::size_t i = 0; i < pixel_count; ++i) {
        const platform::RgbColour& c = palette[pixels[i]];
        reduced[3 * i] = static_cast<std::uint8_t>(c.r);
        reduced[3 * i + 1] = static_cast<std::uint8_t>(c.g);
        reduced[3 * i + 2] = static_cast<std::uint8_t>(c.b);
    }
    state.counters["mean_error"] = mean_error(source, reduced);
}

void BM_ImageMagickReadWritePpm(benchmark::State& state) {
    Fixture fixture;
    // The input must exist before the loop, or the first turn would fail; writing it is not part
    // of the time.
    fixture.source();
    for (auto _ : state)
        state.SetIterationTime(run_seconds(image_magick + " " + fixture.file("source.ppm") + " " + fixture.file("copy.ppm")));
}

void BM_ImageMagickColours256(benchmark::State& state) {
    Fixture fixture;
    const std::vector<std::uint8_t>& source = fixture.source();
    const std::string out = fixture.file("magick.ppm");
    for (auto _ : state)
        state.SetIterationTime(run_seconds(image_magick + " " + fixture.file("source.ppm") + " -colors 256 " + out));
    // Reads the file left by the last turn; one that is missing or malformed shows up as a mean
    // error of -1.
    state.counters["mean_error"] = mean_error(source, read_ppm(out));
}

void BM_PilQuantize256(benchmark::State& state) {
    Fixture fixture;
    const std::vector<std::uint8_t>& source = fixture.source();
    const std::string out = fixture.file("pil.ppm");
    // Opening an image in PIL does not decode it, so load() is called before the clock starts. The
    // time is printed before the conversion and the save, which therefore do not count.
    const std::string program = "import time; from PIL import Image; im = Image.open('" + fixture.file("source.ppm") +
                                "'); im.load(); t = time.perf_counter(); q = im.quantize(256); "
                                "print(time.perf_counter() - t); q.convert('RGB').save('" + out + "')";
    for (auto _ : state) state.SetIterationTime(python_seconds(program));
    state.counters["mean_error"] = mean_error(source, read_ppm(out));
}

void load_ours(benchmark::State& state, const std::string& name) {
    Fixture fixture;
    // Makes just the family of files that the name belongs to, before the loop. Any name other
    // than rgb.bmp is taken to be one of the indexed pair.
    if (name == "rgb.bmp") fixture.make_true_colour_bmp();
    else fixture.make_indexed_files();
    for (auto _ : state)
        if (files::load_file(fixture.file(name), true) != files::file_ok) state.SkipWithError("load failed");
}

void save_ours(benchmark::State& state, int format, const std::string& name) {
    Fixture fixture;
    fixture.make_indexed_files();
    if (files::load_file(fixture.file("indexed.bmp"), true) != files::file_ok) state.SkipWithError("load failed");
    // Set after the load, so that the format asked for is the last one written to the page before
    // the saves. The turns then write the same page to the same file again and again.
    model::editing().main_file_format = static_cast<std::uint8_t>(format);
    for (auto _ : state)
        if (files::save_file(fixture.file(name), true) != files::file_ok) state.SkipWithError("save failed");
}

void load_image_magick(benchmark::State& state, const std::string& name) {
    Fixture fixture;
    if (name == "rgb.bmp") fixture.make_true_colour_bmp();
    else fixture.make_indexed_files();
    // The null: output discards the picture, so the time is that of starting the program and
    // reading the file, with no encoding.
    for (auto _ : state) state.SetIterationTime(run_seconds(image_magick + " " + fixture.file(name) + " null:"));
}

void save_image_magick(benchmark::State& state, const std::string& kind) {
    Fixture fixture;
    fixture.make_indexed_files();
    const std::string in = fixture.file("indexed.bmp");
    // The kind is a format prefix such as BMP3: or PCX:, which decides the encoding because the
    // name magick.out says nothing about it. The palette type keeps the output indexed.
    for (auto _ : state)
        state.SetIterationTime(run_seconds(image_magick + " " + in + " -type palette " + kind + fixture.file("magick.out")));
}

void load_pil(benchmark::State& state, const std::string& name) {
    Fixture fixture;
    if (name == "rgb.bmp") fixture.make_true_colour_bmp();
    else fixture.make_indexed_files();
    // Here the clock starts before the open, and load() forces the decoding that the open puts
    // off; the imports stay outside the time.
    const std::string program = "import time; from PIL import Image; t = time.perf_counter(); im = Image.open('" +
                                fixture.file(name) + "'); im.load(); print(time.perf_counter() - t)";
    for (auto _ : state) state.SetIterationTime(python_seconds(program));
}

void save_pil(benchmark::State& state, const std::string& extension) {
    Fixture fixture;
    fixture.make_indexed_files();
    // The picture is decoded before the clock starts, so only the save counts. PIL picks the
    // format from the extension of the file name.
    const std::string program = "import time; from PIL import Image; im = Image.open('" + fixture.file("indexed.bmp") +
                                "'); im.load(); t = time.perf_counter(); im.save('" + fixture.file("pil." + extension) +
                                "'); print(time.perf_counter() - t)";
    for (auto _ : state) state.SetIterationTime(python_seconds(program));
}

BENCHMARK(BM_MemcpyOfThePicture)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ReduceTrueColour)->Unit(benchmark::kMillisecond)->Iterations(3);
// Manual time makes the library report the values given to SetIterationTime. It belongs on every
// benchmark that calls that function, and the fixed iteration count limits how often the slow
// subprocess is started.
BENCHMARK(BM_ImageMagickReadWritePpm)->Unit(benchmark::kMillisecond)->Iterations(3)->UseManualTime();
BENCHMARK(BM_ImageMagickColours256)->Unit(benchmark::kMillisecond)->Iterations(3)->UseManualTime();
BENCHMARK(BM_PilQuantize256)->Unit(benchmark::kMillisecond)->Iterations(3)->UseManualTime();

// The second argument becomes the end of the benchmark's name, as in load_ours/bmp_8bit, and those
// after it are passed to the function. Our own loads run in this process and use the library's
// clock.
BENCHMARK_CAPTURE(load_ours, bmp_8bit, std::string("indexed.bmp"))->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK_CAPTURE(load_image_magick, bmp_8bit, std::string("indexed.bmp"))->Unit(benchmark::kMillisecond)->Iterations(5)->UseManualTime();
BENCHMARK_CAPTURE(load_pil, bmp_8bit, std::string("indexed.bmp"))->Unit(benchmark::kMillisecond)->Iterations(5)->UseManualTime();
BENCHMARK_CAPTURE(load_ours, pcx_8bit, std::string("indexed.pcx"))->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK_CAPTURE(load_image_magick, pcx_8bit, std::string("indexed.pcx"))->Unit(benchmark::kMillisecond)->Iterations(5)->UseManualTime();
BENCHMARK_CAPTURE(load_pil, pcx_8bit, std::string("indexed.pcx"))->Unit(benchmark::kMillisecond)->Iterations(5)->UseManualTime();
BENCHMARK_CAPTURE(load_ours, bmp_24bit_reduced, std::string("rgb.bmp"))->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK_CAPTURE(load_image_magick, bmp_24bit, std::string("rgb.bmp"))->Unit(benchmark::kMillisecond)->Iterations(3)->UseManualTime();
BENCHMARK_CAPTURE(load_pil, bmp_24bit, std::string("rgb.bmp"))->Unit(benchmark::kMillisecond)->Iterations(3)->UseManualTime();

// The format number and the file name are passed separately and must agree: the number is what is
// stored in the page, the name just says where the file goes.
BENCHMARK_CAPTURE(save_ours, bmp, files::bmp_format_number, std::string("saved.bmp"))->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK_CAPTURE(save_image_magick, bmp_with_read, std::string("BMP3:"))->Unit(benchmark::kMillisecond)->Iterations(5)->UseManualTime();
BENCHMARK_CAPTURE(save_pil, bmp, std::string("bmp"))->Unit(benchmark::kMillisecond)->Iterations(5)->UseManualTime();
BENCHMARK_CAPTURE(save_ours, pcx, files::pcx_format_number, std::string("saved.pcx"))->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK_CAPTURE(save_image_magick, pcx_with_read, std::string("PCX:"))->Unit(benchmark::kMillisecond)->Iterations(5)->UseManualTime();
BENCHMARK_CAPTURE(save_pil, pcx, std::string("pcx"))->Unit(benchmark::kMillisecond)->Iterations(5)->UseManualTime();

}  // namespace
