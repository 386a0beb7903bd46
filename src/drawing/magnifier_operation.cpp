/*
 * A click in this operation opens the magnifier at the mouse, then hands control back to the
 * previous operation.
 */
#include "drawing/magnifier_operation.h"

#include "core/operation_numbers.h"
#include "display/view.h"
#include "platform/platform.h"

namespace kelvra::drawing {

namespace {

constexpr std::uint8_t magnifier_area = core::magnifier_area_operation;

void magnify_here() {
    // The mouse is read only after this wait, so the centre is its position once the buttons have
    // changed.
    platform::wait_button_change();
    const platform::Input& in = platform::input();
    display::magnifier_on_at(in.mouse_x, in.mouse_y);
    core::return_to_previous_operation();
}

constexpr core::StepRow rows[] = {
    {magnifier_area, core::both_buttons, 0, true, magnify_here},
};

}  // namespace

void register_magnifier_operation(core::OperationTable& table) { core::add_steps(table, rows); }

}  // namespace kelvra::drawing
