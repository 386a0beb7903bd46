// Loading and saving a 4096 x 4096 palette PNG as the program does (through the file glue into a
// new page), against libpng decoding and encoding the same image into plain memory.
#include <benchmark/benchmark.h>

#include <png.h>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "bench_program.h"
#include "files/file_io.h"
#include "model/editing_state.h"

namespace {

using namespace kelvra;

constexpr int side = 4096;

// A picture with the runs and the noise of pixel work: flat blocks, gradients and scattered dots.
std::vector<std::uint8_t> sample_picture() {
    std::vector<std::uint8_t> pixels(static_cast<std::size_t>(side) * side);
    // The fixed start value gives the same picture on each call, so timings of separate runs
    // compare; the unsigned arithmetic below wraps modulo 2^32 by design.
    std::uint32_t random = 12345;
    for (int y = 0; y < side; ++y) {
        for (int x = 0; x < side; ++x) {
            random = random * 1103515245u + 12345u;
            // Blocks of 16 x 16 pixels: x = 32, y = 16 gives 2 * 7 + 1 * 13 = 27. Sums above 255
            // wrap in the cast, so the last block's 5100 becomes 236.
            std::uint8_t c = static_cast<std::uint8_t>((x / 16) * 7 + (y / 16) * 13);
            // About one pixel in eight becomes a dot. Bits 16 to 18 decide whether, bits 24 to 31
            // give the colour, so the two choices share no bits; the low bits of such a generator
            // repeat too soon to be used.
            if ((random >> 16) % 8 == 0) c = static_cast<std::uint8_t>(random >> 24);
            pixels[static_cast<std::size_t>(y) * side + x] = c;
        }
    }
    return pixels;
}

std::vector<png_color> sample_palette() {
    std::vector<png_color> palette(256);
    // The blue ramp wraps: entry 100 is red 100, green 155, blue 300 - 256 = 44.
    for (int i = 0; i < 256; ++i)
        palette[static_cast<std::size_t>(i)] = {static_cast<png_byte>(i), static_cast<png_byte>(255 - i),
                                                static_cast<png_byte>(i * 3)};
    return palette;
}

bool plain_encode(const std::string& path, const std::vector<std::uint8_t>& pixels) {
    std::FILE* file = std::fopen(path.c_str(), "wb");
    if (!file) return false;
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png_create_info_struct(png);
    // With no error handler given above, libpng reports a failure in a later call by jumping back
    // here, where the structures and the file are released.
    if (setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, &info);
        std::fclose(file);
        return false;
    }
    png_init_io(png, file);
    png_set_IHDR(png, info, side, side, 8, PNG_COLOR_TYPE_PALETTE, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
                 PNG_FILTER_TYPE_DEFAULT);
    const std::vector<png_color> palette = sample_palette();
    // The palette must be set before png_write_info, which writes the chunks that stand ahead of
    // the pixels.
    png_set_PLTE(png, info, palette.data(), 256);
    png_write_info(png, info);
    for (int y = 0; y < side; ++y) png_write_row(png, pixels.data() + static_cast<std::size_t>(y) * side);
    png_write_end(png, info);
    png_destroy_write_struct(&png, &info);
    // Closing flushes what stdio still buffers, so a write that fails this late, as on a full
    // disk, also counts as a failure.
    return std::fclose(file) == 0;
}

// The pixels arrive through rows, which the caller must have pointed into pixels beforehand;
// pixels itself is used here only for the size check at the end.
bool plain_decode(const std::string& path, std::vector<std::uint8_t>& pixels, std::vector<png_bytep>& rows) {
    std::FILE* file = std::fopen(path.c_str(), "rb");
    if (!file) return false;
    png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png_create_info_struct(png);
    if (setjmp(png_jmpbuf(png))) {
        png_destroy_read_struct(&png, &info, nullptr);
        std::fclose(file);
        return false;
    }
    png_init_io(png, file);
    png_read_info(png, info);
    // No conversion is requested, so the 8-bit palette indices stay one byte per pixel and a row
    // fills exactly side bytes.
    png_read_update_info(png, info);
    png_read_image(png, rows.data());
    png_read_end(png, info);
    png_destroy_read_struct(&png, &info, nullptr);
    std::fclose(file);
    return pixels.size() == static_cast<std::size_t>(side) * side;
}

// The program started in a folder of its own with one undo page, and the sample saved there by libpng.
class Fixture {
public:
    Fixture() {
        // program_ is built before this body runs, so its folder can already be asked for the
        // path.
        if (!plain_encode(sample_path(), sample_picture())) std::abort();
    }
    std::string sample_path() const { return program_.file("sample.png"); }
    std::string saved_path() const { return program_.file("saved.png"); }

private:
    bench::BenchProgram program_{{.extra_ini_lines = "Undo_pages=1\n"}};
};

void BM_PlainLibpngDecode(benchmark::State& state) {
    Fixture fixture;
    std::vector<std::uint8_t> pixels(static_cast<std::size_t>(side) * side);
    std::vector<png_bytep> rows(side);
    // Set up once outside the timed loop, so the decoding figure leaves out allocating the
    // picture.
    for (int y = 0; y < side; ++y) rows[static_cast<std::size_t>(y)] = pixels.data() + static_cast<std::size_t>(y) * side;
    for (auto _ : state) {
        if (!plain_decode(fixture.sample_path(), pixels, rows)) state.SkipWithError("decode failed");
        benchmark::ClobberMemory();
    }
}

void BM_LoadPng(benchmark::State& state) {
    Fixture fixture;
    for (auto _ : state) {
        if (files::load_file(fixture.sample_path(), true) != files::file_ok) state.SkipWithError("load failed");
        benchmark::ClobberMemory();
    }
}

void BM_PlainLibpngEncode(benchmark::State& state) {
    Fixture fixture;
    const std::vector<std::uint8_t> pixels = sample_picture();
    for (auto _ : state) {
        if (!plain_encode(fixture.saved_path(), pixels)) state.SkipWithError("encode failed");
    }
}

void BM_SavePng(benchmark::State& state) {
    Fixture fixture;
    // Saving needs a page to save, so the sample is loaded first, outside the timed loop.
    if (files::load_file(fixture.sample_path(), true) != files::file_ok) state.SkipWithError("load failed");
    for (auto _ : state) {
        if (files::save_file(fixture.saved_path(), true) != files::file_ok) state.SkipWithError("save failed");
    }
}

BENCHMARK(BM_PlainLibpngDecode)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LoadPng)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PlainLibpngEncode)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SavePng)->Unit(benchmark::kMillisecond);

}  // namespace
