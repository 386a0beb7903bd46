#include "ui/window.h"

namespace kelvra::ui {

namespace {
Windows state;
}

Windows& windows() { return state; }
void reset_windows() { state = Windows{}; }

}  // namespace kelvra::ui
