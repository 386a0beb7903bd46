/*
 * Tests the file dialog that is run as a separate program, from the argument lists up to the
 * answer. The argument builders are compared with literal lists, and the process runner is tried
 * with real commands. The remaining tests put shell scripts named zenity and kdialog on a private
 * PATH, then check which one ran, what it received and how its exit status and output became a
 * result. PATH belongs to the whole process, so the fixture saves it and puts it back.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "platform/child_process.h"
#include "platform/desktop_file_dialog.h"
#include "support/temp_directory.h"

namespace kelvra::platform {
namespace {

FileDialogRequest save_request() {
    FileDialogRequest r;
    r.save = true;
    r.title = "Save picture";
    // Has no trailing slash on purpose: the zenity list must add one, so that the name is taken as
    // a folder to open in. The root folder "/" in the load case must not get a second one.
    r.directory = "/home/ann/my pictures";
    r.filters = {{"All formats", {"*.pkm", "*.png"}}, {"All files", {"*"}}};
    return r;
}

TEST(DesktopFileDialog, EachChooserGetsItsOwnArgumentList) {
    EXPECT_EQ(zenity_arguments(save_request()),
              (std::vector<std::string>{"zenity", "--file-selection", "--title=Save picture",
                                        "--filename=/home/ann/my pictures/", "--save",
                                        "--file-filter=All formats | *.pkm *.png", "--file-filter=All files | *"}));
    FileDialogRequest load = save_request();
    load.save = false;
    load.directory = "/";
    // The two programs want filters in opposite order: zenity takes the name before the patterns,
    // one option per filter, while kdialog takes the patterns first and all filters in one
    // argument, separated by newlines.
    EXPECT_EQ(kdialog_arguments(load), (std::vector<std::string>{"kdialog", "--title", "Save picture",
                                                                 "--getopenfilename", "/",
                                                                 "*.pkm *.png|All formats\n*|All files"}));
}

TEST(ChildProcess, RunsAProgramWithItsArgumentsUntouchedByAnyShell) {
    std::string output;
    EXPECT_EQ(run_program({"printf", "%s|", "a b", "$(echo no); rm -rf /", "*"}, output), 0);
    EXPECT_EQ(output, "a b|$(echo no); rm -rf /|*|");
    // A program that ran and failed gives its own exit status, which must stay distinct from
    // program_not_started.
    EXPECT_EQ(run_program({"false"}, output), 1);
    EXPECT_EQ(run_program({"kelvra-no-such-program"}, output), program_not_started);
    EXPECT_EQ(run_program({}, output), program_not_started);
}

// Fake choosers on a PATH of their own.
class ChooserTest : public ::testing::Test {
protected:
    void SetUp() override {
        const char* path = std::getenv("PATH");
        saved_path_ = path ? path : "";
        // Only the fakes: a chooser installed on this machine must not answer.
        setenv("PATH", folder_.path().c_str(), 1);
    }
    void TearDown() override { setenv("PATH", saved_path_.c_str(), 1); }
    // A chooser that records its arguments, prints `answer` and ends with `status`.
    void install(const std::string& name, const std::string& answer, int status) {
        // The script writes each argument on its own line to a file named after it with ".args"
        // added. The answer is pasted between single quotes, so it must not contain one.
        const std::string script = folder_.file(name);
        testing::write_text_file(script, "#!/bin/sh\nprintf '%s\\n' \"$@\" > '" + folder_.file(name + ".args") +
                                             "'\nprintf '%s' '" + answer + "'\nexit " + std::to_string(status) + "\n");
        // Without the execute permission the script could not be started and would look like a
        // chooser that is not installed.
        std::filesystem::permissions(script, std::filesystem::perms::owner_all);
    }
    // The redirection creates the file as soon as the script runs, so its existence proves the run
    // whatever the exit status.
    bool ran(const std::string& name) const { return std::filesystem::exists(folder_.file(name + ".args")); }
    testing::TempDirectory folder_;
    std::string saved_path_;
};

TEST_F(ChooserTest, TheFirstChooserThatWorksAnswers) {
    struct Case {
        const char* name;
        int zenity_status;  // -1: not installed
        int kdialog_status;
        // Status 0 means chosen and 1 cancelled, and both end the search. Other failures, such as
        // 5 or 255, move on to the next chooser, as a missing program does.
        FileDialogResult result;
        std::string path;
        bool kdialog_runs;
    };
    const Case cases[] = {
        {"zenity chooses", 0, 0, FileDialogResult::chosen, "/pics/from zenity.png", false},
        {"zenity is cancelled", 1, 0, FileDialogResult::cancelled, "", false},
        {"no zenity: kdialog chooses", -1, 0, FileDialogResult::chosen, "/pics/from kdialog.png", true},
        {"zenity fails: kdialog chooses", 5, 0, FileDialogResult::chosen, "/pics/from kdialog.png", true},
        {"neither is installed", -1, -1, FileDialogResult::unavailable, "", false},
        {"both fail", 255, 255, FileDialogResult::unavailable, "", true},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        // Scripts and ".args" files of the previous case would falsify this one. The folder is
        // made again under the same path because PATH points to it.
        std::filesystem::remove_all(folder_.path());
        std::filesystem::create_directory(folder_.path());
        if (k.zenity_status >= 0) install("zenity", "/pics/from zenity.png\n", k.zenity_status);
        if (k.kdialog_status >= 0) install("kdialog", "/pics/from kdialog.png\n", k.kdialog_status);
        std::string path;
        EXPECT_EQ(run_desktop_file_dialog(save_request(), path), k.result);
        // The fakes print a newline after the path, which must be gone here. Without a choice the
        // path stays empty, even when the cancelled chooser printed one.
        EXPECT_EQ(path, k.path);
        EXPECT_EQ(ran("kdialog"), k.kdialog_runs);
    }
}

TEST_F(ChooserTest, TheChooserGetsTheArgumentsOneByOne) {
    install("zenity", "/x.png\n", 0);
    std::string path;
    ASSERT_EQ(run_desktop_file_dialog(save_request(), path), FileDialogResult::chosen);
    // One line per argument shows that values with spaces arrived whole. The program name is not
    // among them, since "$@" leaves it out.
    EXPECT_EQ(testing::read_text_file(folder_.file("zenity.args")),
              "--file-selection\n--title=Save picture\n--filename=/home/ann/my pictures/\n--save\n"
              "--file-filter=All formats | *.pkm *.png\n--file-filter=All files | *\n");
}

}  // namespace
}  // namespace kelvra::platform
