/*
 * Manages one shared vertex buffer: it is taken when an operation starts, filled point by point
 * and then released. Taking it again first drops whatever was collected before.
 */
#include "tools/vertex_array.h"

#include <cstdint>
#include <new>

#include "display/view.h"
#include "model/page_memory.h"
#include "settings/settings.h"
#include "tools/page_commands.h"

namespace kelvra::tools {

namespace {

VertexArray state;

}  // namespace

VertexArray& vertex_array() { return state; }
void reset_vertex_array() { state = VertexArray{}; }

bool allocate_vertex_array(int capacity) {
    free_vertex_array();
    if (capacity <= 0) return false;
    // The setting has no upper bound: a size that new cannot meet is refused like any other
    // shortage instead of ending the program.
    state.vertices.reset(new (std::nothrow) drawing::Vertex[static_cast<std::size_t>(capacity)]);
    if (!state.vertices) return false;
    // The capacity is set only once the memory is there, so a failed attempt leaves the empty
    // state.
    state.capacity = capacity;
    return true;
}

bool append_vertex(int x, int y) {
    if (!state.vertices || state.full()) return false;
    state.vertices[static_cast<std::size_t>(state.count++)] = {x, y};
    return true;
}

void free_vertex_array() { state = VertexArray{}; }

bool take_vertex_array() {
    const int capacity = settings::settings().vertices_per_polygon;
    // Multiplied in 64 bits, because a large setting could overflow an int and slip past the
    // memory check.
    const std::int64_t bytes = static_cast<std::int64_t>(capacity) * static_cast<std::int64_t>(sizeof(drawing::Vertex));
    if (capacity > 0 && bytes <= model::available_memory() && allocate_vertex_array(capacity)) return true;
    warn_not_enough_memory();
    return false;
}

void abandon_collected_vertices() {
    free_vertex_array();
    display::redraw_views();
}

}  // namespace kelvra::tools
