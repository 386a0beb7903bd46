// Every file of the fuzz corpus, cut short at every length and with bytes changed: the load
// reports damage or refuses the file, never crashes, and what it delivers of a cut file is what
// the whole file holds.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <vector>

#include "app/batch_convert.h"
#include "files/file_io.h"
#include "model/editing_state.h"
#include "support/format_fixture.h"

namespace kelvra::files {
namespace {

namespace fs = std::filesystem;
using testing::Bytes;

constexpr int not_delivered = -1;

// What a load delivered through a sink of our own: the size it began and every pixel.
struct Delivery {
    int error = file_ok;
    int width = 0, height = 0;
    std::vector<int> pixels;  // row by row; not_delivered where no pixel came
    bool any = false;
    bool too_large = false;  // the corpus holds small pictures: a larger size is a reader's fault
    // A true-colour picture comes through the reduction, after the reader: its pixels are compared
    // by colour, and what a cut file did not hold is black.
    bool true_colour = false;
    model::Palette palette{};
};

Delivery recording;

void record_pixel(int x, int y, std::uint8_t colour) {
    recording.any = true;
    if (file_io().needs_reduction) recording.true_colour = true;
    const FileIo& io = file_io();
    if (static_cast<long long>(io.picture_width) * io.picture_height > 1 << 22) recording.too_large = true;
    if (recording.too_large) return;
    if (recording.pixels.empty())
        recording.pixels.assign(static_cast<std::size_t>(io.picture_width) * io.picture_height, not_delivered);
    recording.pixels[static_cast<std::size_t>(y) * io.picture_width + x] = colour;
}

struct CorpusFile {
    std::string name;  // folder/file, for the messages
    int format = 0;
    Bytes bytes;
};

// The files of one format's corpus folder, named by the format's name in small letters.
std::vector<CorpusFile> corpus_files(const std::string& folder) {
    std::vector<CorpusFile> files;
    const int format = app::format_named(folder);
    for (const auto& file : fs::directory_iterator(fs::path(KELVRA_TEST_DATA) / "corpus" / folder))
        files.push_back({folder + "/" + file.path().filename().string(), format, testing::read_file_bytes(file.path())});
    std::sort(files.begin(), files.end(), [](const CorpusFile& a, const CorpusFile& b) { return a.name < b.name; });
    return files;
}

class DamagedFilesTest : public testing::FormatTest, public ::testing::WithParamInterface<const char*> {
protected:
    void SetUp() override {
        FormatTest::SetUp();
        files_ = corpus_files(GetParam());
        ASSERT_FALSE(files_.empty());
    }

    // Loads the bytes as the program loads a file, with the folder's format chosen first, into a
    // sink that records every pixel, or into the system dialog's preview, which takes a damaged
    // header's largest picture without room or a reduction for it.
    Delivery load_bytes(const Bytes& bytes, int format, LoadTarget target = LoadTarget::custom) {
        const std::string file = path("input");
        testing::write_file_bytes(file, bytes);
        FileIo& io = file_io();
        recording = Delivery{};
        io.target = target;
        io.custom_sink = record_pixel;
        io.selector_format = format;
        recording.error = load_file(file, false);
        recording.width = io.picture_width;
        recording.height = io.picture_height;
        recording.palette = model::editing().main_palette;
        io.target = LoadTarget::picture;
        io.selector_format = 0;
        return recording;
    }

    std::vector<CorpusFile> files_;
};

// Every length within the first and the last 256 bytes, where headers and the ends of packed data
// lie, and a spread of lengths between.
std::vector<std::size_t> cut_lengths(std::size_t size) {
    std::vector<std::size_t> lengths;
    constexpr std::size_t edge = 256, stride = 61;
    for (std::size_t n = 0; n < size; ++n)
        if (n < edge || n + edge >= size || n % stride == 0) lengths.push_back(n);
    return lengths;
}

TEST_P(DamagedFilesTest, ACutFileIsDamagedOrRefusedAndDeliversOnlyWhatTheWholeFileHolds) {
    for (const CorpusFile& file : files_) {
        // An input kept from fuzzing is damaged already; the preview tells it cheaply.
        if (load_bytes(file.bytes, file.format, LoadTarget::dialog_preview).error != file_ok) continue;
        const Delivery whole = load_bytes(file.bytes, file.format);
        ASSERT_EQ(whole.error, file_ok) << file.name;
        ASSERT_FALSE(whole.too_large) << file.name;
        for (const std::size_t length : cut_lengths(file.bytes.size())) {
            const Delivery cut = load_bytes(Bytes(file.bytes.begin(), file.bytes.begin() + static_cast<long>(length)),
                                            file.format);
            SCOPED_TRACE(file.name + " cut to " + std::to_string(length) + " bytes");
            ASSERT_FALSE(cut.too_large);
            // What follows the last byte a reader needs may be missing without loss.
            if (cut.error == file_ok) {
                ASSERT_EQ(cut.pixels, whole.pixels);
                continue;
            }
            ASSERT_TRUE(cut.error == file_unusable || cut.error == file_damaged) << cut.error;
            if (!cut.any) continue;
            ASSERT_EQ(cut.width, whole.width);
            ASSERT_EQ(cut.height, whole.height);
            for (std::size_t n = 0; n < cut.pixels.size(); ++n) {
                if (cut.pixels[n] == not_delivered) continue;
                if (cut.true_colour) {
                    const platform::RgbColour got = cut.palette[static_cast<std::size_t>(cut.pixels[n])];
                    const platform::RgbColour wanted = whole.palette[static_cast<std::size_t>(whole.pixels[n])];
                    const bool black = got.r == 0 && got.g == 0 && got.b == 0;
                    ASSERT_TRUE(black || (got.r == wanted.r && got.g == wanted.g && got.b == wanted.b))
                        << "pixel " << n % cut.width << "," << n / cut.width;
                    continue;
                }
                ASSERT_EQ(cut.pixels[n], whole.pixels[n]) << "pixel " << n % cut.width << "," << n / cut.width;
            }
        }
    }
}

TEST_P(DamagedFilesTest, AFileWithChangedBytesLoadsOrIsDamagedOrRefused) {
    for (const CorpusFile& file : files_) {
        if (load_bytes(file.bytes, file.format, LoadTarget::dialog_preview).error != file_ok) continue;
        // Every byte of the start, where the headers are, the last bytes, and a spread between.
        std::vector<std::size_t> places;
        const std::size_t size = file.bytes.size(), stride = std::max<std::size_t>(size / 32, 1);
        for (std::size_t n = 0; n < size; ++n)
            if (n < 48 || n % stride == 0 || n + 8 >= size) places.push_back(n);
        for (const std::size_t at : places) {
            for (const int change : {0x00, 0xFF, 0x80, 0x01}) {
                Bytes changed = file.bytes;
                changed[at] = change == 0x80 || change == 0x01 ? static_cast<std::uint8_t>(changed[at] ^ change)
                                                                 : static_cast<std::uint8_t>(change);
                const Delivery damaged = load_bytes(changed, file.format, LoadTarget::dialog_preview);
                SCOPED_TRACE(file.name + " changed at " + std::to_string(at));
                ASSERT_GE(damaged.error, file_ok);
                ASSERT_LE(damaged.error, file_damaged);
            }
        }
    }
}

INSTANTIATE_TEST_SUITE_P(EveryFormat, DamagedFilesTest,
                         ::testing::Values("pkm", "lbm", "gif", "bmp", "pcx", "img", "scx", "pi1", "pc1", "cel", "kcf", "pal", "png",
                                           "gpl", "jasc-pal", "act", "hex"),
                         [](const ::testing::TestParamInfo<const char*>& info) {
                             std::string name = info.param;
                             std::erase(name, '-');
                             return name;
                         });

}  // namespace
}  // namespace kelvra::files
