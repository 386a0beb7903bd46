#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "platform/child_process.h"
#include "platform/sdl_library.h"
#include "support/png_fixture.h"
#include "support/scoped_environment.h"
#include "support/temp_directory.h"

namespace kelvra::platform {
namespace {

TEST(SdlLibraryTest, TheWindowLibraryIsFoundWhenTheWindowOpens) {
    std::string error;
    EXPECT_TRUE(load_sdl_library(error)) << error;
    EXPECT_TRUE(load_sdl_library(error)) << "loaded twice, kept: " << error;
}

TEST(SdlLibraryTest, ALibraryThatCannotServeIsRefusedWithItsCause) {
    const struct {
        const char* file;
        const char* cause;
    } cases[] = {
        {"libkelvra-no-such-library.so.0", "the SDL library cannot be loaded (libkelvra-no-such-library.so.0"},
        // A library without SDL's functions, as a wrong file of that name would be.
        {"libz.so.1", "the SDL library libz.so.1 is too old: it has no SDL_SetHint"},
    };
    for (const auto& c : cases) {
        std::string error;
        EXPECT_FALSE(load_sdl_library(error, c.file)) << c.file;
        EXPECT_EQ(error.rfind(c.cause, 0), 0u) << error;
    }
}

// The libraries the dynamic loader brought into one run of the program, as it reports them.
std::string libraries_loaded_by(const std::vector<std::string>& arguments, testing::TempDirectory& folder) {
    const std::string log = folder.file("loader");
    std::string printed;
    {
        testing::ScopedEnvironment debug("LD_DEBUG", "libs");
        testing::ScopedEnvironment output("LD_DEBUG_OUTPUT", log);
        std::vector<std::string> line{KELVRA_PROGRAM};
        line.insert(line.end(), arguments.begin(), arguments.end());
        EXPECT_EQ(run_program(line, printed), 0);
    }
    std::string loaded;
    for (const auto& entry : std::filesystem::directory_iterator(folder.path())) {
        if (entry.path().filename().string().rfind("loader.", 0) != 0) continue;
        std::ifstream file(entry.path());
        loaded.append(std::istreambuf_iterator<char>(file), {});
        std::filesystem::remove(entry.path());
    }
    return loaded;
}

// The uses of the command line need no window: SDL, and the sound, X and Wayland libraries it
// brings, stay out of them, and the program starts as fast as a small program does.
TEST(SdlLibraryTest, TheCommandLineUsesStartWithoutTheWindowLibraries) {
    testing::TempDirectory folder;
    testing::PngLayout picture;
    picture.samples = {0};
    picture.palette = {10, 20, 30};
    testing::write_png_file(folder.file("in.png"), picture);
    const std::vector<std::vector<std::string>> uses = {
        {"--version"}, {"--help"}, {"--convert", folder.file("in.png"), folder.file("out.gif")}};
    for (const auto& use : uses) {
        const std::string loaded = libraries_loaded_by(use, folder);
        EXPECT_NE(loaded.find("libpng16"), std::string::npos) << use[0] << ": the loader's report is read";
        EXPECT_EQ(loaded.find("libSDL2"), std::string::npos) << use[0];
    }
}

// A system whose SDL is missing or broken still converts, and the program that would open its
// window ends at once with its cause instead of waiting unseen.
TEST(SdlLibraryTest, WithoutAWorkingSdlOnlyTheWindowIsGivenUp) {
    testing::TempDirectory folder;
    testing::write_text_file(folder.file("libSDL2-2.0.so.0"), "");  // no library at all
    testing::ScopedEnvironment libraries("LD_LIBRARY_PATH", folder.path().string());
    testing::ScopedEnvironment display("DISPLAY", std::nullopt);
    testing::ScopedEnvironment wayland("WAYLAND_DISPLAY", std::nullopt);
    std::string printed;
    EXPECT_EQ(run_program({KELVRA_PROGRAM, "--version"}, printed), 0);
    EXPECT_EQ(printed, "Kelvra 2.00 a96.5%\n");
    EXPECT_EQ(run_program({KELVRA_PROGRAM}, printed), 1) << "the window is given up";
}

}  // namespace
}  // namespace kelvra::platform
