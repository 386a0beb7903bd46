#include "ui/number_text.h"

namespace kelvra::ui {

std::string right_aligned(int value, int places) {
    std::string text = std::to_string(value < 0 ? 0 : value);
    const auto width = static_cast<std::size_t>(places < 0 ? 0 : places);
    if (text.size() > width) return text.substr(text.size() - width);
    return std::string(width - text.size(), ' ') + text;
}

}  // namespace kelvra::ui
