// The tools as operations: small state machines whose state is the operation stack. The main loop
// runs the step that the table holds for the current operation, mouse buttons and stack size.
#pragma once

#include <array>
#include <cstdint>

#include "core/menu_buttons.h"

namespace kelvra::core {

inline constexpr int operation_count = 32;
inline constexpr int stack_sizes = 16;

struct OperationStep {
    bool hide = false;  // run between hiding and showing the cursor
    Action action = nullptr;
};

using OperationTable = std::array<std::array<std::array<OperationStep, stack_sizes>, 3>, operation_count>;
OperationTable& operation_table();

// Every step shows the coordinates until a tool sets its own; colour_under_cursor becomes -1.
void build_operation_table();
bool is_temporary_operation(int n);
void start_operation(int n);
// The step for the current operation, mouse buttons and stack size; both buttons held count as
// the right one, so the table is never read outside its three rows.
const OperationStep& current_step();
void run_current_step();

void push(std::int32_t value);
std::int32_t pop();

}  // namespace kelvra::core
