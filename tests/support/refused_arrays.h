// Lets a test refuse the program's nothrow array allocations of a range of sizes, to reach the
// paths that handle an allocation the system turns down: memory the free-memory figure of the
// headless backend does not govern. With `every_block` the ordinary forms of new are refused too,
// by throwing std::bad_alloc as they do when the system has no memory: the standard containers'
// blocks (a vector of a picture's size) are refused as well.
#pragma once

#include <cstddef>

namespace kelvra::testing {

// While it lives, every `new (std::nothrow) T[n]` of `from` to `to` bytes (bounds included, the
// array's own bookkeeping counted) gives back nullptr.
class RefusedArrays {
public:
    enum Forms { nothrow_arrays, every_block };
    RefusedArrays(std::size_t from, std::size_t to, Forms forms = nothrow_arrays);
    ~RefusedArrays();
    RefusedArrays(const RefusedArrays&) = delete;
    RefusedArrays& operator=(const RefusedArrays&) = delete;
    int refusals() const;
};

}  // namespace kelvra::testing
