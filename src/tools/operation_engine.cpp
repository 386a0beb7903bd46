/*
 * Runs the drawing tools as small state machines: a table indexed by operation, mouse button and
 * stack size gives the action to run. Actions push and pop their working values, and the size they
 * leave selects the next phase. build_operation_table must fill the table before steps run.
 * start_operation and return_to_previous_operation first abandon unfinished work, then change the
 * current operation with an empty stack. The engine also keeps the chain of operations to return
 * to and the user settings that an operation overrides for its duration.
 */
#include "tools/operation_engine.h"

#include <algorithm>
#include <cassert>

#include "display/cursor.h"
#include "display/menu_bar.h"
#include "display/number_text.h"
#include "display/text_output.h"
#include "display/view.h"
#include "effects/mirror_painting.h"
#include "effects/stamp_paintbrush.h"
#include "model/editing_state.h"
#include "model/operation_numbers.h"
#include "platform/platform.h"
#include "settings/settings.h"
#include "tools/adjust_picture_operation.h"
#include "tools/brush_operations.h"
#include "tools/curve_operations.h"
#include "tools/fill_operations.h"
#include "tools/freehand_operations.h"
#include "tools/gradation_operations.h"
#include "tools/line_operations.h"
#include "tools/magnifier_operation.h"
#include "tools/page_commands.h"
#include "tools/pipette_operation.h"
#include "tools/polygon_operations.h"
#include "tools/shape_operations.h"
#include "tools/spray_operation.h"

namespace kelvra::tools {

namespace {

// Room for the longest chain without repeats: one ordinary operation and the five temporary ones
// other than the current, out of the six in is_temporary_operation.
constexpr int temporary_count = 6;

// What the engine keeps besides the table: the families' abandon work, the chain of operations
// that the temporary ones return to, and what an operation under way changed for its duration.
struct Engine {
    std::array<model::Action, operation_count> abandon{};
    // Oldest first; the last entry is previous_operation while a temporary operation is current.
    std::array<std::uint8_t, temporary_count> returns{};
    int return_depth = 0;
    bool kind_forced = false;
    bool hide_cursor_overridden = false;
    bool saved_hide_cursor = false;
    bool in_step = false;
};

OperationTable table;
Engine engine;

// The cursor shape of each operation.
constexpr std::uint8_t operation_cursor[operation_count] = {
    1, 1, 1, 1, 1, 1, 8, 8, 1, 1, 1, 1, 1, 1, 8, 1, 2, 9, 1, 1, 1, 1, 1, 1, 1, 4, 1, 1, 10, 8, 1, 0,
};

// Fills the cells that no row claims. has_steps_at recognises an empty cell by comparing with it,
// so a row with this same action and no hiding would count as no step.
constexpr OperationStep default_step{false, display::show_coordinates};

// The return chain must be up to date before this call, since previous_operation is read from its
// top; with an empty chain it is the operation itself. The number must already be in range,
// because it indexes the cursor table unchecked.
void set_current(int n) {
    model::EditingState& s = model::editing();
    s.current_operation = static_cast<std::uint8_t>(n);
    s.previous_operation =
        engine.return_depth > 0 ? engine.returns[static_cast<std::size_t>(engine.return_depth - 1)] : s.current_operation;
    s.cursor_shape = operation_cursor[n];
    s.rotation_in_progress = false;
    s.operation_stack.size = 0;
}

// A temporary operation started from one already in the chain goes back to where that one was,
// so that no two of them can return to each other.
void enter_temporary(int n) {
    const model::EditingState& s = model::editing();
    if (n == s.current_operation) return;
    // Example: line, pipette, magnifier area, then pipette again. The chain holds [line, pipette];
    // pipette is found at index 1, so the depth becomes 1 and the pipette returns to line.
    for (int i = 0; i < engine.return_depth; ++i) {
        if (engine.returns[static_cast<std::size_t>(i)] == n) {
            engine.return_depth = i;
            return;
        }
    }
    // A full chain gives up its oldest entry, so the nearest return is kept.
    if (engine.return_depth == temporary_count) {
        std::rotate(engine.returns.begin(), engine.returns.begin() + 1, engine.returns.end());
        --engine.return_depth;
    }
    engine.returns[static_cast<std::size_t>(engine.return_depth++)] = s.current_operation;
}

void write_status(int column, std::string_view text) { display::status_text(column, text); }

// The table's row for a button.
std::size_t row_of(platform::MouseButton button) { return static_cast<std::size_t>(button); }

// "X:" plus-minus "   0   Y:" plus-minus "   0".
constexpr char relative_template[] = {'X', ':', '\xF1', ' ', ' ', ' ', '0', ' ', ' ', ' ',
                                      'Y', ':', '\xF1', ' ', ' ', ' ', '0', '\0'};

}  // namespace

OperationTable& operation_table() { return table; }

// Copies rows into the table; a row for both buttons fills two cells, and a later row for the same
// cell replaces the earlier one. Operation and stack size are used as indexes unchecked, so rows
// must stay within the table.
void add_steps(OperationTable& t, std::span<const StepRow> rows) {
    for (const StepRow& row : rows) {
        const OperationStep step{row.hide, row.action};
        auto& by_button = t[row.operation];
        if (row.buttons.none()) by_button[row_of(platform::MouseButton::none)][row.stack_size] = step;
        for (const platform::MouseButton b : {platform::MouseButton::left, platform::MouseButton::right})
            if (row.buttons.holds(b)) by_button[row_of(b)][row.stack_size] = step;
    }
}

void set_abandon_hook(int operation, model::Action hook) {
    if (operation >= 0 && operation < operation_count) engine.abandon[static_cast<std::size_t>(operation)] = hook;
}

void build_operation_table() {
    for (auto& operation : table)
        for (auto& buttons : operation)
            for (OperationStep& step : buttons) step = default_step;
    // The reset comes before the registrations because they store their abandon hooks in this
    // object; resetting afterwards would lose them.
    engine = Engine{};
    register_freehand_operations(table);
    register_line_operations(table);
    register_spray_operation(table);
    register_magnifier_operation(table);
    register_brush_operations(table);
    register_pipette_operation(table);
    register_adjust_picture_operation(table);
    register_shape_operations(table);
    register_fill_operations(table);
    register_gradation_operations(table);
    register_curve_operations(table);
    register_polygon_operations(table);
    model::editing().colour_under_cursor = -1;
}

bool is_temporary_operation(int n) {
    return n == model::brush_grab_operation || n == model::lasso_operation || n == model::pipette_operation ||
           n == model::magnifier_area_operation || n == model::any_angle_rotation_operation ||
           n == model::brush_stretch_operation;
}

void start_operation(int n) {
    if (n < 0 || n >= operation_count) return;
    // The abandon hook is looked up by current_operation and reads the stack, so it has to run
    // before set_current changes the one and empties the other.
    abandon_operation();
    if (is_temporary_operation(n)) enter_temporary(n);
    else engine.return_depth = 0;
    set_current(n);
}

void return_to_previous_operation() {
    abandon_operation();
    // With nothing to return to, the current operation is simply restarted at stack size 0.
    if (engine.return_depth == 0) return set_current(model::editing().current_operation);
    const int target = engine.returns[static_cast<std::size_t>(--engine.return_depth)];
    set_current(target);
}

bool has_steps_at(int operation, int stack_size) {
    if (operation < 0 || operation >= operation_count || stack_size < 0 || stack_size >= stack_sizes) return false;
    for (const auto& buttons : table[static_cast<std::size_t>(operation)]) {
        const OperationStep& step = buttons[static_cast<std::size_t>(stack_size)];
        if (step.hide != default_step.hide || step.action != default_step.action) return true;
    }
    return false;
}

const OperationStep& current_step() {
    const model::EditingState& s = model::editing();
    const platform::MouseButton button = platform::input().mouse_buttons.acting();
    // A stack deeper than the table uses the last column, and the modulo below keeps the operation
    // number within the table.
    const int size = s.operation_stack.size < stack_sizes ? s.operation_stack.size : stack_sizes - 1;
    return table[s.current_operation % operation_count][row_of(button)][static_cast<std::size_t>(size)];
}

void run_current_step() {
    const OperationStep& step = current_step();
    if (!step.action) return;
    engine.in_step = true;
    // A step draws at most one filled shape, so with a mirror on each point is painted once
    // however the shape and its images overlap.
    const effects::MirrorBatch painted_once;
    // Steps marked for hiding draw with the cursor and its preview off the screen. The others run
    // as they are and hide it themselves where they need to, as continue_line does when the
    // paintbrush has moved.
    if (step.hide) {
        display::hide_cursor_and_preview();
        step.action();
        display::show_cursor();
    } else {
        step.action();
    }
    engine.in_step = false;
    // Every phase of an operation has its own stack size; a step never leaves another one.
    assert(model::editing().operation_stack.size == 0 ||
           has_steps_at(model::editing().current_operation, model::editing().operation_stack.size));
}

bool step_running() { return engine.in_step; }

// The size is also the index of the top value, and slot 0 stays unused, so an array of n slots
// holds n - 1 values. A push onto a full stack asserts, or is dropped where asserts are off.
void push(std::int32_t value) {
    model::OperationStack& stack = model::editing().operation_stack;
    assert(stack.size + 1 < static_cast<int>(stack.values.size()));
    if (stack.size + 1 >= static_cast<int>(stack.values.size())) return;
    stack.values[++stack.size] = value;
}

// An empty stack asserts, or yields 0 and stays empty where asserts are off.
std::int32_t pop() {
    model::OperationStack& stack = model::editing().operation_stack;
    assert(stack.size > 0);
    if (stack.size == 0) return 0;
    return stack.values[stack.size--];
}

// Counts down from the top: with six values, peek(0) reads slot 6 and peek(5) slot 1, the first
// one pushed.
std::int32_t peek(int k) {
    const model::OperationStack& stack = model::editing().operation_stack;
    assert(k >= 0 && k < stack.size);
    if (k < 0 || k >= stack.size) return 0;
    return stack.values[static_cast<std::size_t>(stack.size - k)];
}

// Replaces a value in place. The size, and so the phase, does not change, which suits steps that
// only follow the mouse.
void poke(int k, std::int32_t value) {
    model::OperationStack& stack = model::editing().operation_stack;
    assert(k >= 0 && k < stack.size);
    if (k < 0 || k >= stack.size) return;
    stack.values[static_cast<std::size_t>(stack.size - k)] = value;
}

void abandon_operation() {
    model::EditingState& s = model::editing();
    // An empty stack alone does not mean there is nothing to undo: the paintbrush kind or the
    // cursor setting may still be overridden.
    if (s.operation_stack.size == 0 && !engine.kind_forced && !engine.hide_cursor_overridden) return;
    const bool cursor_was_shown = display::cursor().shown;
    display::hide_cursor_and_preview();
    if (s.operation_stack.size != 0) {
        // The hook runs with the stack intact and the cursor hidden, since it needs the stacked
        // coordinates to erase its preview from the screen. The stack is emptied further down,
        // whatever the hook leaves on it.
        const model::Action hook = engine.abandon[s.current_operation % operation_count];
        if (hook) hook();
        // The drag may have left its relative coordinates in the status line.
        if (display::menu_bar().menu_visible) {
            display::draw_status_template();
            display::show_coordinates();
        }
    }
    restore_paintbrush_kind();
    restore_hide_cursor();
    s.hide_paintbrush_preview = false;
    s.operation_stack.size = 0;
    if (cursor_was_shown) display::show_cursor();
}

void force_point_paintbrush() {
    model::Paintbrush& p = model::editing().paintbrush;
    // The user's kind is saved on the first call only. Saving again while the point is in force
    // would store the point itself and lose the user's choice.
    if (!engine.kind_forced) model::editing().saved_paintbrush_kind = p.kind;
    p.kind = model::paintbrush_point;
    engine.kind_forced = true;
}

// Does nothing unless a kind was forced, so the finish and abandon paths can both call it.
void restore_paintbrush_kind() {
    if (!engine.kind_forced) return;
    model::editing().paintbrush.kind = model::editing().saved_paintbrush_kind;
    engine.kind_forced = false;
}

void override_hide_cursor(bool value) {
    model::EditingState& s = model::editing();
    // Repeated calls may change the value, but the setting saved by the first one is what
    // restore_hide_cursor brings back.
    if (!engine.hide_cursor_overridden) engine.saved_hide_cursor = s.hide_cursor;
    s.hide_cursor = value;
    engine.hide_cursor_overridden = true;
}

void restore_hide_cursor() {
    if (!engine.hide_cursor_overridden) return;
    model::editing().hide_cursor = engine.saved_hide_cursor;
    engine.hide_cursor_overridden = false;
}

// Any button other than left, none included, gives the back colour.
std::uint8_t button_colour(platform::MouseButton button) {
    return button == platform::MouseButton::left ? model::editing().fore_colour : model::editing().back_colour;
}

void start_stroke_in_view() {
    const display::View& v = display::view();
    // Decided once from where the stroke begins: at or right of magnifier_x with the magnifier on
    // counts as inside it.
    model::editing().stroke_in_magnifier = v.magnifier_on && platform::input().mouse_x >= v.magnifier_x;
    effects::restart_smear();
}

bool start_stroke(platform::MouseButton button) {
    start_stroke_in_view();
    // The backup is taken before the page is marked modified or anything is drawn. On false the
    // caller must return without pushing, so that the operation stays at its first phase.
    if (!backup_page_or_warn()) return false;
    model::editing().main_modified = true;
    effects::begin_stroke(button);
    return true;
}

bool relative_coordinates_shown() {
    return settings::settings().coordinates != 0 && display::menu_bar().menu_visible;
}

// With coordinates set to 0 the plain display is used instead; with the menu hidden nothing is
// written.
void show_relative_coordinates(int x0, int y0) {
    if (settings::settings().coordinates == 0) return display::show_coordinates();
    if (!display::menu_bar().menu_visible) return;
    const model::EditingState& s = model::editing();
    const auto field = [](int value, int origin) {
        if (value == origin) return static_cast<char>(241) + display::right_aligned(0, 4);  // the plus-minus sign
        // Sign first, then the distance in a field of four: origin 100 and paintbrush 87 give '-'
        // and 13. Columns 2 and 12 are where the template has its two plus-minus signs.
        return (value > origin ? '+' : '-') + display::right_aligned(value > origin ? value - origin : origin - value, 4);
    };
    write_status(2, field(s.paintbrush_x, x0));
    write_status(12, field(s.paintbrush_y, y0));
}

void show_relative_template() {
    if (!relative_coordinates_shown()) return;
    write_status(0, relative_template);
}

void show_plain_template() {
    // The trailing blanks reach past column 16, where the relative text ends, so none of it is
    // left behind.
    if (relative_coordinates_shown()) write_status(0, "X:       Y:             ");
    display::show_coordinates();
}

}  // namespace kelvra::tools
