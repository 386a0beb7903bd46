/*
 * Looks up and runs one step of the current operation, chosen by the mouse buttons and the number
 * of values on the operation stack. A step moves its operation on by pushing or popping, since the
 * new size selects another step next time. Starting an operation empties the stack, so it begins
 * in the column for size 0.
 */
#include "core/operation_engine.h"

#include "core/editing_state.h"
#include "display/cursor.h"
#include "display/menu_bar.h"
#include "platform/platform.h"

namespace kelvra::core {

namespace {

OperationTable table;

// The cursor shape of each operation.
constexpr std::uint8_t operation_cursor[operation_count] = {
    1, 1, 1, 1, 1, 1, 8, 8, 1, 1, 1, 1, 1, 1, 8, 1, 2, 9, 1, 1, 1, 1, 1, 1, 1, 4, 1, 1, 10, 8, 1, 0,
};

}  // namespace

OperationTable& operation_table() { return table; }

// Overwrites the whole table, so tools must enter their own steps after this call.
void build_operation_table() {
    for (auto& operation : table)
        for (auto& buttons : operation)
            for (OperationStep& step : buttons) step = {false, display::show_coordinates};
    editing().colour_under_cursor = -1;
}

bool is_temporary_operation(int n) { return n == 14 || n == 15 || n == 16 || n == 17 || n == 28 || n == 29; }

void start_operation(int n) {
    EditingState& s = editing();
    if (n < 0 || n >= operation_count) return;
    if (is_temporary_operation(n)) {
        // Keeps the interrupted operation so that it can be resumed; a lasting operation sets both
        // fields to itself instead.
        s.previous_operation = s.current_operation;
        s.current_operation = static_cast<std::uint8_t>(n);
    } else {
        s.current_operation = s.previous_operation = static_cast<std::uint8_t>(n);
    }
    s.cursor_shape = operation_cursor[n];
    s.rotation_in_progress = false;
    s.operation_stack.size = 0;
}

const OperationStep& current_step() {
    const EditingState& s = editing();
    int buttons = platform::input().mouse_buttons;
    if (buttons > 2) buttons = 2;
    // Stack sizes of 16 and more share the last column, which keeps the index inside the table.
    const int size = s.operation_stack.size < stack_sizes ? s.operation_stack.size : stack_sizes - 1;
    return table[s.current_operation % operation_count][static_cast<std::size_t>(buttons)][static_cast<std::size_t>(size)];
}

void run_current_step() {
    const OperationStep& step = current_step();
    if (!step.action) return;
    if (step.hide) {
        display::hide_cursor_and_preview();
        step.action();
        display::show_cursor();
    } else {
        step.action();
    }
}

void push(std::int32_t value) {
    OperationStack& stack = editing().operation_stack;
    // A push onto a full stack is dropped. The size is raised before storing, so the first value
    // goes to values[1] and values[0] stays unused.
    if (stack.size + 1 >= static_cast<int>(stack.values.size())) return;
    stack.values[++stack.size] = value;
}

std::int32_t pop() {
    OperationStack& stack = editing().operation_stack;
    // An empty stack yields 0, which a caller cannot tell from a pushed 0.
    if (stack.size == 0) return 0;
    return stack.values[stack.size--];
}

}  // namespace kelvra::core
