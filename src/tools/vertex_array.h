// The vertices that the filled polygon, the filled polyform and the lasso collect: room for the
// Vertices_per_polygon setting's count, taken when such an operation starts and given back at its
// end or when it is abandoned.
#pragma once

#include <cstddef>
#include <memory>
#include <span>

#include "drawing/polygon.h"

namespace kelvra::tools {

struct VertexArray {
    std::unique_ptr<drawing::Vertex[]> vertices;
    int capacity = 0;
    int count = 0;

    bool full() const { return count >= capacity; }
    std::span<const drawing::Vertex> used() const { return {vertices.get(), static_cast<std::size_t>(count)}; }
};

VertexArray& vertex_array();
void reset_vertex_array();

// Room for `capacity` vertices, none in use; false, with no array held, when the size is not
// positive or the memory cannot be had.
[[nodiscard]] bool allocate_vertex_array(int capacity);
// Adds a vertex unless the array is full; false when it was full.
bool append_vertex(int x, int y);
void free_vertex_array();

// Room for the Vertices_per_polygon setting's count of vertices, or the user is told and the
// operation does not start (false).
[[nodiscard]] bool take_vertex_array();
// The abandon hook of the operations that collect vertices: their inverted edges go with a
// redraw, and the vertex array is given back.
void abandon_collected_vertices();

}  // namespace kelvra::tools
