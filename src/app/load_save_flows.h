// What the user does with files: load and save the picture, load and save the brush, reload the
// picture from its file, save it under its own name, and load a file dropped on the window or
// named on the command line. The flows choose the file, ask the questions, call load_file and
// save_file, and bring the screen up to date afterwards.
#pragma once

#include <optional>
#include <span>
#include <string>

#include "display/video_modes.h"

namespace kelvra::app {

// Load button (left, right) and Save button (left, right).
void load_picture();
void reload_picture();
void save_picture();
void quick_save();
// The brush keeps a file state of its own; these flows exchange it with the page's.
void load_brush();
void save_brush();

struct FlowState {
    // A dropped file waits here for the main loop: loading it inside a pump could pull the page
    // from under a dialog or a stroke.
    std::optional<std::string> dropped_file;
    bool drop_refused = false;  // several files were dropped at once
    bool starting_up = false;  // the load of the file named on the command line: the screen mode stays
};

FlowState& flow_state();
void reset_flow_state();

// Installed as the window's drop handlers.
void queue_dropped_file(const std::string& path);
void refuse_dropped_files();
// Called by the main loop: loads the waiting dropped file (or says why several are not loaded)
// when no window is open and no operation is under way.
void load_queued_dropped_file();
void load_dropped_file(const std::string& path);

// The picture named on the command line, at start-up.
void load_start_up_picture(const std::string& path);

// The video mode for the picture just loaded (from the screen size it recorded or its own size,
// as the settings say); the stored screen size is brought to what was looked for.
int choose_video_mode();
// The first available mode at least w - 8 x h - 4, else the largest available one within
// w + 8 x h + 4, else `current`.
int choose_video_mode(std::span<const display::VideoMode> modes, int w, int h, int current);

// Where the file at `path` is kept when a save replaces it: its own name with ".BAK" added
// (ART.png.BAK), so that saving ART.gif never replaces the backup of ART.png. Empty for a file
// that is a backup itself.
std::string backup_path(const std::string& path);

}  // namespace kelvra::app
