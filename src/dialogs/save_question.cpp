/*
 * Decides whether the picture or the brush may be written in the chosen format. The size is tested
 * first, and a refusal ends in a warning with no question. Only when the size fits are the pixels
 * compared with what the format holds, and the user is asked only if that comparison finds a loss.
 */
#include "dialogs/save_question.h"

#include <string>
#include <vector>

#include "files/file_io.h"
#include "files/format_capacity.h"
#include "model/editing_state.h"
#include "ui/message_boxes.h"

namespace kelvra::dialogs {

namespace {

// The parts of a list of things said one per line: a comma after each but the last, which ends
// the sentence.
std::vector<std::string> as_sentence(std::vector<std::string> parts) {
    // Two parts "a" and "b" become "a," and "b."; an empty list stays empty.
    for (std::size_t i = 0; i < parts.size(); ++i) parts[i] += i + 1 < parts.size() ? "," : ".";
    return parts;
}

}  // namespace

bool format_may_take(bool picture) {
    const model::EditingState& s = model::editing();
    // A palette file holds the palette alone, as the user asked.
    if (!files::is_picture_format(s.main_file_format)) return true;
    // Format numbers start at 1 and the table at 0, so the test above must come before this index.
    const files::FileFormat& format = files::file_formats()[static_cast<std::size_t>(s.main_file_format - 1)];
    const files::SavedPixels saved = picture ? files::SavedPixels{s.main_pixels, s.main_width, s.main_height, s.main_transparency}
                                      : files::SavedPixels{s.brush.pixels.get(), s.brush.width, s.brush.height,
                                                    s.brush.transparency};
    const std::string what = picture ? "picture" : "brush";
    if (const std::string refusal = files::size_refusal(format.name, format.holds, saved.width, saved.height);
        !refusal.empty()) {
        ui::warn_lines({"This " + std::to_string(saved.width) + " x " + std::to_string(saved.height) + " " + what +
                            " is",
                        refusal});
        return false;
    }
    // An empty list means that nothing would be lost, and the save goes on without a question.
    const std::vector<std::string> lost =
        files::loss_phrases(format.holds, files::picture_loss(format.holds, saved), saved.width, saved.height);
    if (lost.empty()) return true;
    std::vector<std::string> lines{std::string(format.name) + " keeps only part of the " + what + ":"};
    for (const std::string& line : as_sentence(lost)) lines.push_back(line);
    lines.push_back("Save it anyway?");
    return ui::confirm_lines(lines);
}

}  // namespace kelvra::dialogs
