// Where the program finds its data, and where an installed program keeps its settings.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <map>

#include "app/program.h"
#include "display/skin.h"
#include "model/editing_state.h"
#include "platform/platform.h"
#include "settings/keyboard_shortcuts.h"
#include "settings/settings.h"
#include "support/program_fixture.h"
#include "support/temp_directory.h"

namespace kelvra::platform {
namespace {

namespace fs = std::filesystem;

// Makes the folder and its parents as needed. copy_file throws when the target exists, so a folder
// can take the skin only once.
void place_skin(const fs::path& directory) {
    fs::create_directories(directory / "Skin");
    fs::copy_file(KELVRA_SKIN_PATH, directory / "Skin" / "Default.png");
}

// The skin's place decides the answer: the program's own folder wins when both have one, the
// shared folder counts only when the first has none, and with neither the program's folder is the
// answer again.
TEST(DataDirectoryTest, IsBesideTheProgramOrInTheSharedFolderOfItsPrefix) {
    // expected is joined to the root as plain text, so it is relative to the root and ends with a
    // slash.
    struct Case {
        const char* name;
        bool beside, shared;
        const char* expected;
    };
    constexpr Case cases[] = {
        {"a build folder", true, false, "usr/bin/"},
        {"a build folder inside a prefix", true, true, "usr/bin/"},
        {"an installed program", false, true, "usr/share/kelvra/"},
        {"no skin anywhere: the program's folder", false, false, "usr/bin/"},
    };
    for (const Case& c : cases) {
        // A new root for each case, or the skin beside the program from the first two cases would
        // still be found in the third.
        testing::TempDirectory root;
        HeadlessSession session;
        fs::create_directories(root.path() / "usr/bin");
        session.backend().exe_path = root.file("usr/bin/kelvra");
        if (c.beside) place_skin(root.path() / "usr/bin");
        if (c.shared) place_skin(root.path() / "usr/share/kelvra");
        EXPECT_EQ(data_directory(), root.directory() + c.expected) << c.name;
    }
}

// Every file under a folder with its contents.
std::map<std::string, std::string> tree(const fs::path& root) {
    // The map sorts by path, so two trees compare equal whatever order the directory was read in.
    // The keys hold the full path, so only trees of the same root can be compared.
    std::map<std::string, std::string> files;
    for (const auto& entry : fs::recursive_directory_iterator(root)) {
        // A folder is entered with empty contents, so that even a new empty folder makes a
        // difference.
        files[entry.path().string()] = entry.is_regular_file() ? testing::read_text_file(entry.path().string()) : "";
    }
    return files;
}

// The program installed into a prefix the test can write, as a user's own prefix (or root's) is:
// the folder being writable must not make the program write there.
class InstalledProgramTest : public testing::ProgramTest {
protected:
    void SetUp() override {
        ProgramTest::SetUp();
        const char* previous = std::getenv("XDG_CONFIG_HOME");
        // An unset variable and an empty one are different states, and the string alone could not
        // tell them apart in TearDown.
        had_config_home_ = previous != nullptr;
        // Copied before setenv, which may invalidate the pointer getenv returned.
        if (previous) saved_config_home_ = previous;
        setenv("XDG_CONFIG_HOME", config_.path().c_str(), 1);

        const fs::path data = prefix_.path() / "share/kelvra";
        fs::create_directories(prefix_.path() / "bin");
        place_skin(data);
        // The 7 marks the shipped settings; the test later writes 9, so the value read tells which
        // file it came from.
        testing::write_text_file((data / "KELVRA.INI").string(),
                                 "[MISCELLANEOUS]\nFullScreen=no\nOpening_message=no\nUndo_pages=7\n");
        fs::copy_file(KELVRA_KEYBOARD_FILE, data / "KelvraKeyboard.ini");
        backend().exe_path = prefix_.file("bin/kelvra");
    }
    // The base class goes first, so the variable still names the temporary folder while the
    // program is taken down.
    void TearDown() override {
        ProgramTest::TearDown();
        if (had_config_home_) setenv("XDG_CONFIG_HOME", saved_config_home_.c_str(), 1);
        else unsetenv("XDG_CONFIG_HOME");
    }

    testing::TempDirectory prefix_;
    testing::TempDirectory config_;

private:
    bool had_config_home_ = false;
    std::string saved_config_home_;
};

TEST_F(InstalledProgramTest, ReadsTheShippedFilesAndWritesItsOwnCopiesIntoTheUsersFolder) {
    // Taken before the program first runs, as the state that the prefix must still be in
    // afterwards.
    const auto installed = tree(prefix_.path());
    bool skin_loaded = false;
    int undo_pages = 0;
    std::string shipped_key;
    // Runs inside program_main(): it notes what was loaded, changes one setting so that the saved
    // file differs from the shipped one, and asks to quit so that program_main() returns.
    backend().queue_call([&] {
        skin_loaded = display::skin().loaded;
        undo_pages = settings::settings().undo_pages;
        // A missing shortcut becomes an empty text, which fails the comparison below instead of
        // reading an empty optional.
        shipped_key = settings::keyboard_shortcuts().texts[6].default_shortcut.value_or("");
        settings::settings().undo_pages = 9;
        model::editing().quit_requested = true;
    });
    ASSERT_EQ(app::program_main(), 0);
    EXPECT_TRUE(skin_loaded);
    EXPECT_EQ(undo_pages, 7);
    EXPECT_EQ(shipped_key, "Ctrl+PageDown");
    EXPECT_NE(testing::read_text_file(config_.file("kelvra/KELVRA.INI")).find("Undo_pages=9"), std::string::npos);
    EXPECT_NE(testing::read_text_file(config_.file("kelvra/KelvraKeyboard.ini")).find("Ctrl+PageDown"),
              std::string::npos);
    // Contents are compared as well as names, so a shipped file that was altered shows up just
    // like a new one.
    EXPECT_EQ(tree(prefix_.path()), installed) << "nothing is written into the prefix";

    // The next start reads the user's copy, not the shipped one.
    app::reset_program_state();
    // Set again after the reset, so that the second start has the same prefix, whose settings
    // still say 7.
    backend().exe_path = prefix_.file("bin/kelvra");
    backend().queue_call([&] {
        // The variable still holds 7 from the first run, so the 9 expected below also proves that
        // this call ran.
        undo_pages = settings::settings().undo_pages;
        model::editing().quit_requested = true;
    });
    ASSERT_EQ(app::program_main(), 0);
    EXPECT_EQ(undo_pages, 9);
}

}  // namespace
}  // namespace kelvra::platform
