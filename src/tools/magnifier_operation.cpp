#include "tools/magnifier_operation.h"

#include "display/view.h"
#include "model/operation_numbers.h"
#include "platform/platform.h"

namespace kelvra::tools {

namespace {

constexpr std::uint8_t magnifier_area = model::magnifier_area_operation;

void magnify_here() {
    platform::wait_button_change();
    const platform::Input& in = platform::input();
    display::magnifier_on_at(in.mouse_x, in.mouse_y);
    tools::return_to_previous_operation();
}

constexpr tools::StepRow rows[] = {
    {magnifier_area, tools::both_buttons, 0, true, magnify_here},
};

}  // namespace

void register_magnifier_operation(tools::OperationTable& table) { tools::add_steps(table, rows); }

}  // namespace kelvra::tools
