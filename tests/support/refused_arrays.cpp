#include "support/refused_arrays.h"

#include <cstdlib>
#include <new>

namespace kelvra::testing {
namespace {

// Global because operator new is: the one place the replacement below can look.
struct Refusal {
    bool active = false;
    std::size_t from = 0, to = 0;
    int count = 0;
    bool every_block = false;
};

Refusal& refusal() {
    static Refusal state;
    return state;
}

bool refuses(std::size_t size, bool throwing) {
    Refusal& r = refusal();
    if (!r.active || size < r.from || size > r.to || (throwing && !r.every_block)) return false;
    ++r.count;
    return true;
}

}  // namespace

RefusedArrays::RefusedArrays(std::size_t from, std::size_t to, Forms forms) {
    refusal() = {true, from, to, 0, forms == every_block};
}
RefusedArrays::~RefusedArrays() { refusal() = {}; }
int RefusedArrays::refusals() const { return refusal().count; }

}  // namespace kelvra::testing

namespace {

void* take_or_throw(std::size_t size) {
    if (kelvra::testing::refuses(size, true)) throw std::bad_alloc();
    if (void* block = std::malloc(size ? size : 1)) return block;
    throw std::bad_alloc();
}

}  // namespace

// The ordinary forms, on malloc as the standard library's own are; every form that pairs with
// the deletes below is replaced, so that no block goes back to an allocator it did not come from.
void* operator new(std::size_t size) { return take_or_throw(size); }
void* operator new[](std::size_t size) { return take_or_throw(size); }
void* operator new(std::size_t size, const std::nothrow_t&) noexcept {
    if (kelvra::testing::refuses(size, true)) return nullptr;
    return std::malloc(size ? size : 1);
}
void operator delete(void* block) noexcept { std::free(block); }
void operator delete[](void* block) noexcept { std::free(block); }
void operator delete(void* block, std::size_t) noexcept { std::free(block); }
void operator delete[](void* block, std::size_t) noexcept { std::free(block); }
void operator delete(void* block, const std::nothrow_t&) noexcept { std::free(block); }
void operator delete[](void* block, const std::nothrow_t&) noexcept { std::free(block); }

// The standard nothrow form, which calls the ordinary one and turns its failure into nullptr, with
// the refusal in front; its blocks go back through the ordinary operator delete[].
void* operator new[](std::size_t size, const std::nothrow_t&) noexcept {
    if (kelvra::testing::refuses(size, false)) return nullptr;
    try {
        return ::operator new[](size);
    } catch (...) {
        return nullptr;
    }
}
