#include "support/refused_arrays.h"

#include <new>

namespace kelvra::testing {
namespace {

// Global because operator new is: the one place the replacement below can look.
struct Refusal {
    bool active = false;
    std::size_t from = 0, to = 0;
    int count = 0;
};

Refusal& refusal() {
    static Refusal state;
    return state;
}

}  // namespace

RefusedArrays::RefusedArrays(std::size_t from, std::size_t to) { refusal() = {true, from, to, 0}; }
RefusedArrays::~RefusedArrays() { refusal() = {}; }
int RefusedArrays::refusals() const { return refusal().count; }

}  // namespace kelvra::testing

// The standard nothrow form, which calls the ordinary one and turns its failure into nullptr, with
// the refusal in front; its blocks go back through the ordinary operator delete[].
void* operator new[](std::size_t size, const std::nothrow_t&) noexcept {
    kelvra::testing::Refusal& r = kelvra::testing::refusal();
    if (r.active && size >= r.from && size <= r.to) {
        ++r.count;
        return nullptr;
    }
    try {
        return ::operator new[](size);
    } catch (...) {
        return nullptr;
    }
}
