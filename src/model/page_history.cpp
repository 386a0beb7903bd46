/*
 * Keeps the undo history of a picture as a chain in which just the current page has its pixels and
 * each link stores what differs on its far side. A change is opened by begin_change_step or
 * begin_change_in_place, which make the backup equal to the current page; note_change then widens
 * the box that drawing touched, and settling compares that box with the backup and hands the old
 * tiles to the neighbouring links. turn_history walks the chain by swapping pixels with the links,
 * so undo and redo use the same data. When the ring is full or memory runs short, drop_oldest
 * merges the oldest page away.
 */
#include "model/page_history.h"

#include <algorithm>
#include <cstring>
#include <iterator>
#include <new>
#include <utility>

#include "model/page_memory.h"

namespace kelvra::model {

namespace {

// Tile buffers the pool keeps for later steps: 4 MB.
constexpr std::size_t pooled_tiles = 1024;

// Cuts a picture into tiles numbered row by row. Sizes are rounded up, so a width of 2 * tile_size
// + 1 gives 3 columns, the last 1 pixel wide. A tile index has a meaning just for the picture size
// it was made with.
struct TileGrid {
    int width = 0;
    int height = 0;
    int columns = 0;
    int rows = 0;
    TileGrid(int w, int h)
        : width(std::max(w, 0)), height(std::max(h, 0)), columns((width + tile_size - 1) / tile_size),
          rows((height + tile_size - 1) / tile_size) {}
    // The max keeps the division defined for a picture of zero width, which has no columns.
    int left(int index) const { return index % std::max(columns, 1) * tile_size; }
    int top(int index) const { return index / std::max(columns, 1) * tile_size; }
    int tile_width(int index) const { return std::min(tile_size, width - left(index)); }
    int tile_height(int index) const { return std::min(tile_size, height - top(index)); }
    std::size_t offset(int index) const {
        return static_cast<std::size_t>(top(index)) * static_cast<std::size_t>(width) +
               static_cast<std::size_t>(left(index));
    }
};

// Hands out a buffer of tile_bytes whatever the tile's real size, so that a pooled buffer fits
// edge tiles as well. A pooled one still holds old pixels, and the result can be null when memory
// is short.
std::unique_ptr<std::uint8_t[]> take_tile() {
    std::vector<std::unique_ptr<std::uint8_t[]>>& free = editing().tile_pool.free;
    if (free.empty()) return allocate_pixels(tile_bytes);
    std::unique_ptr<std::uint8_t[]> tile = std::move(free.back());
    free.pop_back();
    return tile;
}

void give_back(std::unique_ptr<std::uint8_t[]> tile) {
    std::vector<std::unique_ptr<std::uint8_t[]>>& free = editing().tile_pool.free;
    // A null buffer or one beyond the pool's limit is not kept; the unique_ptr frees it on return.
    if (tile && free.size() < pooled_tiles) free.push_back(std::move(tile));
}

// Leaves the link empty, which reads as no difference between its two pages. Whole pictures are
// freed rather than pooled, since the pool holds buffers of tile size.
void give_back(PageLink& link) {
    for (PageTile& tile : link.tiles) give_back(std::move(tile.pixels));
    link.tiles.clear();
    link.whole.reset();
}

std::int64_t link_bytes(const PageLink& link) {
    if (link.is_whole()) return pixel_count(link.whole_width, link.whole_height);
    // Edge tiles count in full, because their buffers are allocated in full.
    return static_cast<std::int64_t>(link.tiles.size()) * tile_bytes;
}

// Copies a tile of the picture into its buffer (stride: the tile's width), or back.
void copy_out(const TileGrid& grid, const std::uint8_t* picture, int index, std::uint8_t* tile) {
    const int w = grid.tile_width(index), h = grid.tile_height(index);
    const std::uint8_t* from = picture + grid.offset(index);
    for (int y = 0; y < h; ++y) std::memcpy(tile + static_cast<std::size_t>(y) * w, from + static_cast<std::size_t>(y) * grid.width, static_cast<std::size_t>(w));
}

void copy_in(const TileGrid& grid, std::uint8_t* picture, int index, const std::uint8_t* tile) {
    // The grid must have the size of the picture the tile was cut from, as this width is also the
    // stride inside the tile's buffer.
    const int w = grid.tile_width(index), h = grid.tile_height(index);
    std::uint8_t* to = picture + grid.offset(index);
    for (int y = 0; y < h; ++y) std::memcpy(to + static_cast<std::size_t>(y) * grid.width, tile + static_cast<std::size_t>(y) * w, static_cast<std::size_t>(w));
}

void copy_tile_between(const TileGrid& grid, const std::uint8_t* from, std::uint8_t* to, int index) {
    const int w = grid.tile_width(index), h = grid.tile_height(index);
    const std::size_t offset = grid.offset(index);
    for (int y = 0; y < h; ++y) {
        const std::size_t row = offset + static_cast<std::size_t>(y) * grid.width;
        std::memcpy(to + row, from + row, static_cast<std::size_t>(w));
    }
}

// Exchanges the pixels instead of copying them, so a second swap puts both sides back; cross
// relies on this to make a step reversible.
void swap_tile(const TileGrid& grid, std::uint8_t* picture, int index, std::uint8_t* tile) {
    const int w = grid.tile_width(index), h = grid.tile_height(index);
    std::uint8_t* at = picture + grid.offset(index);
    for (int y = 0; y < h; ++y)
        std::swap_ranges(at + static_cast<std::size_t>(y) * grid.width, at + static_cast<std::size_t>(y) * grid.width + w,
                         tile + static_cast<std::size_t>(y) * w);
}

bool tile_differs(const TileGrid& grid, const std::uint8_t* a, const std::uint8_t* b, int index) {
    const int w = grid.tile_width(index), h = grid.tile_height(index);
    const std::size_t offset = grid.offset(index);
    for (int y = 0; y < h; ++y) {
        const std::size_t row = offset + static_cast<std::size_t>(y) * grid.width;
        if (std::memcmp(a + row, b + row, static_cast<std::size_t>(w)) != 0) return true;
    }
    return false;
}

// Writes what a link holds of the page beyond it into a picture of that page's size.
void apply_link(const PageLink& link, std::vector<std::uint8_t>& picture, int& width, int& height) {
    // Works on a copy and leaves the link as it is, unlike cross. A whole page brings its own
    // size, while tiles imply that both pages have the same size.
    if (link.is_whole()) {
        width = link.whole_width;
        height = link.whole_height;
        picture.assign(link.whole.get(), link.whole.get() + pixel_count(width, height));
        return;
    }
    const TileGrid grid(width, height);
    for (const PageTile& tile : link.tiles) copy_in(grid, picture.data(), tile.index, tile.pixels.get());
}

// Crosses a link from the current page to the page beyond it: the picture takes that page's
// pixels and the link keeps the ones it had, so that it still tells the farther page.
void cross(PageLink& link, std::unique_ptr<std::uint8_t[]>& picture, int& width, int& height) {
    // Swapping the buffers copies no pixels, but the picture is then in another buffer, so
    // pointers to the old one now show the farther page.
    if (link.is_whole()) {
        std::swap(picture, link.whole);
        std::swap(width, link.whole_width);
        std::swap(height, link.whole_height);
        return;
    }
    const TileGrid grid(width, height);
    for (PageTile& tile : link.tiles) swap_tile(grid, picture.get(), tile.index, tile.pixels.get());
}

bool holds_tile(const PageLink& link, int index) {
    // The binary search needs the tiles sorted by index. settle_and_keep collects them in rising
    // order and merged_tiles keeps that order.
    const auto at = std::lower_bound(link.tiles.begin(), link.tiles.end(), index,
                                     [](const PageTile& tile, int i) { return tile.index < i; });
    return at != link.tiles.end() && at->index == index;
}

// The union of two sorted tile lists, taking a tile from `first` where both have it; the
// duplicates of `second` go back to the pool.
std::vector<PageTile> merged_tiles(std::vector<PageTile> first, std::vector<PageTile> second) {
    std::vector<PageTile> result;
    result.reserve(first.size() + second.size());
    auto a = first.begin(), b = second.begin();
    // Tiles {2, 5} merged with {5, 7} give {2, 5, 7}: the 5 comes from first, and the buffer of
    // the other 5 returns to the pool.
    while (a != first.end() || b != second.end()) {
        if (b == second.end() || (a != first.end() && a->index < b->index)) {
            result.push_back(std::move(*a++));
        } else if (a == first.end() || b->index < a->index) {
            result.push_back(std::move(*b++));
        } else {
            result.push_back(std::move(*a++));
            give_back(std::move((b++)->pixels));
        }
    }
    return result;
}

// Gives up the oldest pages until none is left behind the current one.
void give_up_history(PageList& list) {
    while (list.count >= 2) drop_oldest(list);
}

std::unique_ptr<std::uint8_t[]>& current_buffer(PageList& list) { return list.pages[0].pixels; }

// The backup made to hold the current page as it is.
void bring_backup_up_to_date(PageList& list) {
    const Page& page = list.pages[0];
    const std::int64_t n = pixel_count(page.width, page.height);
    if (list.before_page == list.current) return;
    const std::uint8_t* picture = page.pixels.get();
    // The backup and the current page can differ just in the tiles held by the links between their
    // chain positions. With the backup at 3 and the current page at 1, links 1 and 2 name them
    // all.
    const int from = std::min(list.before_page, list.current), to = std::max(list.before_page, list.current);
    // Position -1 says nothing is known of the backup's contents, and a whole link does not say
    // which tiles differ; either way the full picture is copied.
    bool by_tiles = list.before_page >= 0 && list.before_page < list.count;
    for (int j = from; by_tiles && j < to; ++j) by_tiles = !list.links[static_cast<std::size_t>(j)].is_whole();
    if (by_tiles) {
        const TileGrid grid(page.width, page.height);
        for (int j = from; j < to; ++j)
            for (const PageTile& tile : list.links[static_cast<std::size_t>(j)].tiles)
                copy_tile_between(grid, picture, list.before.get(), tile.index);
    } else if (n > 0) {
        // The backup must already have room for n bytes; both callers make sure of its size first.
        std::memcpy(list.before.get(), picture, static_cast<std::size_t>(n));
    }
    list.before_page = list.current;
}

// Room for n bytes by the figures, giving up the oldest pages of `list`, then of `other`; false,
// with none given up, when even that would not make it.
bool room_by_figures(std::int64_t n, PageList& list, PageList& other) {
    const std::int64_t available = available_memory();
    if (available >= n) return true;
    // The drops are counted before any is made, so a failure costs neither list a page.
    int from_list = 0, from_other = 0;
    std::int64_t freed = 0;
    while (available + freed < n) {
        // Each list keeps at least its current page.
        if (list.count - from_list >= 2) ++from_list;
        else if (other.count - from_other >= 2) ++from_other;
        else return false;
        // Worked out afresh for the whole number of drops, because merging links makes the gain of
        // one page depend on those dropped before it.
        freed = bytes_freed_by_dropping(list, from_list) + bytes_freed_by_dropping(other, from_other);
    }
    for (; from_list > 0; --from_list) drop_oldest(list);
    for (; from_other > 0; --from_other) drop_oldest(other);
    return true;
}

// Settles the change under way and brings the backup up to date with the current page. The
// caller goes on to leave the current page behind (a new step, a new page, undo or redo): at rest
// the backup never claims to hold the current page, which anything may write to.
void settle_and_keep(PageList& list, PageList& other) {
    if (!list.changing) return;
    list.changing = false;
    const Page& page = list.pages[0];
    const TileGrid grid(page.width, page.height);
    // Without a backup of the right size there is nothing to compare with, and the links could no
    // longer be kept true, so the history goes.
    if (!list.before || list.before_pixels != pixel_count(page.width, page.height) || !page.pixels) {
        list.before_page = -1;
        give_up_history(list);
        return;
    }
    // The noted box may reach beyond the picture and is cut to it. A box still at its starting
    // values, with right and bottom at -1, yields no tiles.
    const int left = std::max(list.changed_left, 0), top = std::max(list.changed_top, 0);
    const int right = std::min(list.changed_right, grid.width - 1), bottom = std::min(list.changed_bottom, grid.height - 1);
    std::vector<int> changed;
    if (left <= right && top <= bottom) {
        // The edges are inclusive: a box from x = tile_size - 1 to x = tile_size touches columns 0
        // and 1.
        for (int ty = top / tile_size; ty <= bottom / tile_size; ++ty)
            for (int tx = left / tile_size; tx <= right / tile_size; ++tx) {
                const int index = ty * grid.columns + tx;
                // The box is just an outer bound, so tiles that drawing left unaltered are weeded
                // out here.
                if (tile_differs(grid, page.pixels.get(), list.before.get(), index)) changed.push_back(index);
            }
    }
    // Link current - 1 leads to the page before the current one in the chain and link current to
    // the page after it. They are looked up anew at each use, since making room can remove links
    // and shift the position.
    const auto neighbours = [&list] {
        std::vector<PageLink*> result;
        if (list.current >= 1) result.push_back(&list.links[static_cast<std::size_t>(list.current - 1)]);
        if (list.current < list.count - 1) result.push_back(&list.links[static_cast<std::size_t>(list.current)]);
        return result;
    };
    const auto tiles_needed = [&] {
        std::int64_t needed = 0;
        // An upper figure: each missing tile counts as a new buffer, even where the pool could
        // supply it.
        for (const PageLink* link : neighbours())
            if (!link->is_whole())
                for (int index : changed) needed += holds_tile(*link, index) ? 0 : tile_bytes;
        return needed;
    };
    if (!changed.empty() && !room_by_figures(tiles_needed(), list, other)) give_up_history(list);
    // Each link beside the current page learns the tiles it did not hold yet: there the page
    // beyond it was the current page as it was, which the backup holds.
    for (PageLink* link : neighbours()) {
        // A whole page does not depend on the current page's pixels, so the change cannot make it
        // wrong.
        if (link->is_whole()) continue;
        std::vector<PageTile> added;
        for (int index : changed) {
            // A tile already held has the farther page's own colours, and those must not be
            // replaced by the backup's.
            if (holds_tile(*link, index)) continue;
            PageTile tile{index, take_tile()};
            if (!tile.pixels) {
                // Half a set of tiles would rebuild a wrong page, so the ones gathered go back and
                // the history is given up.
                for (PageTile& t : added) give_back(std::move(t.pixels));
                added.clear();
                give_up_history(list);
                break;
            }
            copy_out(grid, list.before.get(), index, tile.pixels.get());
            added.push_back(std::move(tile));
        }
        // Giving up the history cleared the links, so this pointer must not be used again.
        if (list.count < 2) break;
        link->tiles = merged_tiles(std::move(link->tiles), std::move(added));
    }
    if (list.count < 2) return;  // the history was given up, and the backup with it
    // Copying the changed tiles is enough to make the backup equal to the current page, as the
    // rest did not differ.
    for (int index : changed) copy_tile_between(grid, page.pixels.get(), list.before.get(), index);
    list.before_page = list.current;
}

void forget_current_in_backup(PageList& list) {
    // With -1 the next use of the backup starts with a full copy, so writes made outside a change
    // cannot be missed.
    if (list.before_page == list.current) list.before_page = -1;
}

}  // namespace

std::int64_t history_bytes(const PageList& list) {
    // The current page's own pixels and the pooled tiles are not part of this figure.
    std::int64_t total = list.before ? list.before_pixels : 0;
    for (const PageLink& link : list.links) total += link_bytes(link);
    return total;
}

void note_change(PageList& list, int left, int top, int right, int bottom) {
    if (!list.changing || left > right || top > bottom) return;
    // An empty box is replaced, not united: joining (0, 0, -1, -1) with columns 10 to 20 would
    // give columns 0 to 20.
    if (list.changed_left > list.changed_right || list.changed_top > list.changed_bottom) {
        list.changed_left = left;
        list.changed_top = top;
        list.changed_right = right;
        list.changed_bottom = bottom;
        return;
    }
    // One rectangle covers every note, so two distant dots also take in what lies between them;
    // the tile comparison on settling sorts that out.
    list.changed_left = std::min(list.changed_left, left);
    list.changed_top = std::min(list.changed_top, top);
    list.changed_right = std::max(list.changed_right, right);
    list.changed_bottom = std::max(list.changed_bottom, bottom);
}

void note_whole_change(PageList& list) {
    if (list.count > 0) note_change(list, 0, 0, list.pages[0].width - 1, list.pages[0].height - 1);
}

void settle_change(PageList& list, PageList& other) {
    settle_and_keep(list, other);
    forget_current_in_backup(list);
}

// Opens a change that becomes a new undo step. False means that there is no picture or no room for
// a backup, and no change is opened. With a capacity below 2 it returns true without opening one,
// and later notes are ignored.
bool begin_change_step(PageList& list, PageList& other) {
    if (list.count == 0 || !list.pages[0].pixels) return false;
    if (list.capacity < 2) return true;
    const Page& page = list.pages[0];
    const std::int64_t n = pixel_count(page.width, page.height);
    const auto has_backup = [&list, n] { return list.before && list.before_pixels == n; };
    std::unique_ptr<std::uint8_t[]> buffer;
    if (!has_backup()) {
        // Asked for before anything is given up, as a new page's buffer is.
        buffer = allocate_pixels(n);
        // A refusal here comes before the earlier change is settled and leaves both histories
        // whole.
        if (!buffer || !room_by_figures(n, list, other)) return false;
    }
    // The earlier change must reach the links before the pages and links shift below.
    settle_and_keep(list, other);
    // Frees the last slot for the shift below. At a capacity of 2 this leaves a single page and
    // takes the backup with it, hence the second check.
    if (list.count == list.capacity) drop_oldest(list);
    if (!has_backup()) {
        // Settling, or the full ring, may have given up the whole history and the backup with it.
        if (!buffer) buffer = allocate_pixels(n);
        if (!buffer) return false;
        list.before = std::move(buffer);
        list.before_pixels = n;
        list.before_page = -1;
    }
    bring_backup_up_to_date(list);
    Page behind;
    behind.width = list.pages[0].width;
    behind.height = list.pages[0].height;
    behind.palette = list.pages[0].palette;
    behind.transparency = list.pages[0].transparency;
    behind.comment = list.pages[0].comment;
    behind.directory = list.pages[0].directory;
    behind.file_name = list.pages[0].file_name;
    behind.file_format = list.pages[0].file_format;
    behind.modified = list.pages[0].modified;
    // The new current page is the old one's buffer: the old one is now told by the link.
    std::swap(behind.pixels, list.pages[0].pixels);
    // After both swaps pages[0] has the copied fields and the same pixel buffer as before, so
    // pointers to that buffer stay valid. The record left in behind has no pixels, as slots past 0
    // require.
    std::swap(behind, list.pages[0]);
    // Runs from the end so that no record is overwritten before it has moved on.
    for (int k = list.capacity - 1; k >= 2; --k) list.pages[k] = std::move(list.pages[k - 1]);
    list.pages[1] = std::move(behind);
    ++list.count;
    // The new link is empty because both pages are still equal. With current = 1 it becomes link
    // 1, and the old link 1 moves to 2, where it joins the page left behind to the one after it.
    list.links.insert(list.links.begin() + list.current, PageLink{});
    // The page that the backup equals has moved one place along the chain.
    list.before_page = list.current + 1;
    list.changing = true;
    list.changed_left = list.changed_top = 0;
    list.changed_right = list.changed_bottom = -1;
    return true;
}

// Opens a change that adds no undo step: the current page itself changes, and its neighbours must
// still be told correctly afterwards.
void begin_change_in_place(PageList& list, PageList& other) {
    // The backup already holds the picture from the start of the open change and must not be
    // refreshed halfway.
    if (list.changing) return;
    if (list.count < 2) return forget_current_in_backup(list);
    const Page& page = list.pages[0];
    const std::int64_t n = pixel_count(page.width, page.height);
    if (!list.before || list.before_pixels != n) {
        std::unique_ptr<std::uint8_t[]> buffer = allocate_pixels(n);
        // The change goes ahead in any case, so without a backup it is the history that has to
        // yield.
        if (!buffer || !room_by_figures(n, list, other)) return give_up_history(list);
        list.before = std::move(buffer);
        list.before_pixels = n;
        list.before_page = -1;
    }
    bring_backup_up_to_date(list);
    list.changing = true;
    list.changed_left = list.changed_top = 0;
    list.changed_right = list.changed_bottom = -1;
}

bool add_page(Page page, PageList& list, PageList& other) {
    if (list.capacity < 1 || !list.pages) return false;
    const std::int64_t n = pixel_count(page.width, page.height);
    if (list.count == 0) {
        // A page may come without pixels, and then a buffer is found for it here.
        if (!page.pixels) page.pixels = room_giving_up_oldest(n, list, other, false);
        if (!page.pixels) return false;
        list.pages[0] = std::move(page);
        list.count = 1;
        list.current = 0;
        for (PageLink& link : list.links) give_back(link);
        list.links.clear();
        list.before.reset();
        list.before_pixels = 0;
        list.before_page = -1;
        list.changing = false;
        return true;
    }
    settle_and_keep(list, other);
    const bool keeps_history = list.capacity >= 2;
    const bool ring_full = keeps_history && list.count == list.capacity;
    if (!page.pixels) {
        if (list.before && list.before_pixels == n) {
            // Reuses the backup's buffer when the size fits, with its old pixels still in it. It
            // is taken before the oldest page is dropped, because dropping the last page behind
            // frees the backup.
            page.pixels = std::move(list.before);
            list.before_pixels = 0;
            list.before_page = -1;
            if (ring_full) drop_oldest(list);
        } else if (!keeps_history && pixel_count(list.pages[0].width, list.pages[0].height) == n) {
            // With room for one page the old picture is not kept, so its buffer can serve the new
            // one.
            page.pixels = std::move(current_buffer(list));
        } else {
            page.pixels = room_giving_up_oldest(n, list, other, ring_full);
            if (!page.pixels) return false;
        }
    } else if (ring_full) {
        drop_oldest(list);
    }
    if (!keeps_history) {
        list.pages[0] = std::move(page);
        list.before.reset();
        list.before_pixels = 0;
        list.before_page = -1;
        return true;
    }
    Page& old = list.pages[0];
    // The page on the other side of the old current one was told by the tiles where it differs
    // from it; beside a page of other pixels it must be kept whole.
    if (list.current >= 1 && !list.links[static_cast<std::size_t>(list.current - 1)].is_whole()) {
        PageLink& left = list.links[static_cast<std::size_t>(list.current - 1)];
        const std::int64_t old_pixels = pixel_count(old.width, old.height);
        // The page before the old current one is that picture with the link's tiles laid over it,
        // so it is rebuilt from a copy. If there is no memory for it, pages are dropped until the
        // current one is first in the chain.
        std::unique_ptr<std::uint8_t[]> whole = allocate_pixels(old_pixels);
        if (whole) {
            if (old_pixels > 0) std::memcpy(whole.get(), old.pixels.get(), static_cast<std::size_t>(old_pixels));
            const TileGrid grid(old.width, old.height);
            for (const PageTile& tile : left.tiles) copy_in(grid, whole.get(), tile.index, tile.pixels.get());
            give_back(left);
            left.whole = std::move(whole);
            left.whole_width = old.width;
            left.whole_height = old.height;
        } else {
            while (list.current >= 1 && list.count >= 2) drop_oldest(list);
        }
    }
    PageLink link;
    // The old picture moves into the link without a copy; its record in slot 1 keeps the other
    // fields.
    link.whole = std::move(list.pages[0].pixels);
    link.whole_width = list.pages[0].width;
    link.whole_height = list.pages[0].height;
    for (int k = list.capacity - 1; k >= 1; --k) list.pages[k] = std::move(list.pages[k - 1]);
    list.pages[0] = std::move(page);
    ++list.count;
    list.links.insert(list.links.begin() + list.current, std::move(link));
    // Positions from current onwards move up by one: with current = 1 a backup of page 1 now
    // belongs to 2, while one of page 0 stays.
    if (list.before_page >= list.current) ++list.before_page;
    // A backup of another size is of no use for changes to the new page.
    if (list.before && list.before_pixels != n) {
        list.before.reset();
        list.before_pixels = 0;
        list.before_page = -1;
    }
    return true;
}

void turn_history(PageList& list, PageList& other, bool towards_older) {
    settle_and_keep(list, other);
    if (list.count <= 1) return forget_current_in_backup(list);
    std::unique_ptr<std::uint8_t[]> picture = std::move(current_buffer(list));
    // These follow the picture through whole links, so that each tile link is crossed on a grid of
    // the size it was cut from.
    int width = list.pages[0].width, height = list.pages[0].height;
    const int last = list.count - 1;
    int& k = list.current;
    if (towards_older) {
        if (k < last) {
            cross(list.links[static_cast<std::size_t>(k)], picture, width, height);
            ++k;
        } else {
            // Past the end of the chain the step wraps to the other end. With 4 pages it crosses
            // links 2, 1 and 0 in that order, since each link can be crossed just from the page
            // next to it.
            for (int j = last - 1; j >= 0; --j) cross(list.links[static_cast<std::size_t>(j)], picture, width, height);
            k = 0;
        }
        // The records turn with the position, so that slot i stays at chain position (current + i)
        // mod count: A, B, C becomes B, C, A.
        std::rotate(list.pages.get(), list.pages.get() + 1, list.pages.get() + list.count);
    } else {
        if (k > 0) {
            cross(list.links[static_cast<std::size_t>(k - 1)], picture, width, height);
            --k;
        } else {
            // The wrap the other way, from position 0 to the last, crosses the links in rising
            // order.
            for (int j = 0; j < last; ++j) cross(list.links[static_cast<std::size_t>(j)], picture, width, height);
            k = last;
        }
        std::rotate(list.pages.get(), list.pages.get() + last, list.pages.get() + list.count);
    }
    // The picture joins its new record here. It may be in another buffer if a whole link was
    // crossed, so the working set has to be loaded again.
    list.pages[0].pixels = std::move(picture);
}

void drop_oldest(PageList& list) {
    if (list.count <= 0) return;
    // A change under way needs no settling first: a link that loses a page keeps the tiles it
    // held, and the change's tiles are still told by the backup.
    const int n = list.count;
    if (n == 2) {
        // The last page behind the current one: no history is left to tell, nor a backup to keep.
        for (PageLink& link : list.links) give_back(link);
        list.links.clear();
        list.current = 0;
        list.before.reset();
        list.before_pixels = 0;
        list.before_page = -1;
        // With no neighbour left to tell, an open change has nothing to record.
        list.changing = false;
    } else if (n > 2) {
        const int k = list.current;
        // The oldest page is the one just before the current in the ring: of 4 pages, position 1
        // when current is 2, and 3 when current is 0.
        const int far = k == 0 ? n - 1 : k - 1;
        auto& links = list.links;
        // At either end of the chain one link touches the page, and it goes with it. In the middle
        // two links have to become one.
        if (far == n - 1) {
            give_back(links[static_cast<std::size_t>(n - 2)]);
            links.pop_back();
        } else if (far == 0) {
            give_back(links.front());
            links.erase(links.begin());
        } else {
            PageLink& beyond = links[static_cast<std::size_t>(far - 1)];  // holds the page past the far one
            PageLink& near = links[static_cast<std::size_t>(far)];        // holds the far page
            if (beyond.is_whole()) {
                // The page beyond is whole and needs nothing from the page that goes.
                give_back(near);
            } else if (near.is_whole()) {
                const TileGrid grid(near.whole_width, near.whole_height);
                // Laying the beyond tiles over the whole far page turns it into the page beyond,
                // in the same buffer.
                for (const PageTile& tile : beyond.tiles) copy_in(grid, near.whole.get(), tile.index, tile.pixels.get());
                give_back(beyond);
                beyond = std::move(near);
            } else {
                // The beyond tiles win. From {1, 4} and {4, 6} the result takes 1 and 4 from
                // beyond and 6 from near, where the far page and the one beyond it agree.
                beyond.tiles = merged_tiles(std::move(beyond.tiles), std::move(near.tiles));
            }
            links.erase(links.begin() + far);
        }
        // Taking out a lower position moves the later ones down by one, and the backup's position
        // follows the same rule.
        if (far < k) --list.current;
        if (list.before_page == far) list.before_page = -1;
        else if (list.before_page > far) --list.before_page;
    } else {
        list.links.clear();
        list.current = 0;
        list.before_page = -1;
    }
    list.pages[n - 1] = Page{};
    --list.count;
}

// Rehearses drop_oldest on sizes and tile numbers without touching the list. The two must choose
// the same page and merge links alike, or room_by_figures will drop too many pages or too few.
std::int64_t bytes_freed_by_dropping(const PageList& list, int pages) {
    // The links as index lists, given up one page at a time as drop_oldest does.
    struct Link {
        bool whole;
        std::int64_t bytes;
        std::vector<int> tiles;
    };
    std::vector<Link> links;
    for (const PageLink& link : list.links) {
        Link l{link.is_whole(), link_bytes(link), {}};
        if (!l.whole)
            for (const PageTile& tile : link.tiles) l.tiles.push_back(tile.index);
        links.push_back(std::move(l));
    }
    std::int64_t freed = 0;
    int n = list.count, k = list.current;
    for (; pages > 0 && n >= 2; --pages, --n) {
        if (n == 2) {
            // The last page behind the current one takes all remaining links and the backup with
            // it, so further drops add nothing.
            for (const Link& link : links) freed += link.bytes;
            freed += list.before ? list.before_pixels : 0;
            break;
        }
        const int far = k == 0 ? n - 1 : k - 1;
        if (far == n - 1) {
            freed += links.back().bytes;
            links.pop_back();
        } else if (far == 0) {
            freed += links.front().bytes;
            links.erase(links.begin());
        } else {
            Link& beyond = links[static_cast<std::size_t>(far - 1)];
            Link& near = links[static_cast<std::size_t>(far)];
            if (beyond.whole) {
                freed += near.bytes;
            } else if (near.whole) {
                // The whole picture lives on as the merged link, so the gain is the tiles laid
                // over it.
                freed += beyond.bytes;
                beyond = std::move(near);
            } else {
                std::vector<int> both;
                // Both lists must be sorted. Links of 2 and 3 tiles with 1 in common merge into 4,
                // which frees one tile.
                std::set_union(beyond.tiles.begin(), beyond.tiles.end(), near.tiles.begin(), near.tiles.end(),
                               std::back_inserter(both));
                const std::int64_t merged = static_cast<std::int64_t>(both.size()) * tile_bytes;
                freed += beyond.bytes + near.bytes - merged;
                beyond.tiles = std::move(both);
                beyond.bytes = merged;
            }
            links.erase(links.begin() + far);
        }
        if (far < k) --k;
    }
    return freed;
}

// Rebuilds the page of a slot as a copy by applying the links between it and the current page. The
// result is empty for a slot out of range.
std::vector<std::uint8_t> page_pixels_at(const PageList& list, int slot) {
    if (list.count <= 0 || slot < 0 || slot >= list.count || !list.pages[0].pixels) return {};
    int width = list.pages[0].width, height = list.pages[0].height;
    // While a change is under way the links tell the pages beside the current one as it was.
    const std::uint8_t* start = slot > 0 && list.changing ? list.before.get() : list.pages[0].pixels.get();
    std::vector<std::uint8_t> picture(start, start + pixel_count(width, height));
    // With 4 pages and current = 2, slot 1 is position 3, reached over link 2, and slot 3 is
    // position 1, reached over link 1. At most one of the two loops runs.
    const int target = (list.current + slot) % list.count;
    for (int j = list.current; j < target; ++j) apply_link(list.links[static_cast<std::size_t>(j)], picture, width, height);
    for (int j = list.current - 1; j >= target; --j) apply_link(list.links[static_cast<std::size_t>(j)], picture, width, height);
    return picture;
}

const std::uint8_t* whole_page_behind(const PageList& list) {
    if (list.count < 2 || list.changing) return nullptr;
    const PageLink& link = list.links[static_cast<std::size_t>(list.current)];
    return link.is_whole() ? link.whole.get() : nullptr;
}

// Gives the backup when it holds the page in slot 1 at the current size, as it does during a
// change opened by begin_change_step, and null otherwise. The list keeps ownership.
const std::uint8_t* backup_buffer(const PageList& list) {
    if (list.count < 2 || !list.before) return nullptr;
    const Page& current = list.pages[0];
    const Page& behind = list.pages[1];
    if (behind.width != current.width || behind.height != current.height) return nullptr;
    if (list.before_pixels != pixel_count(current.width, current.height)) return nullptr;
    // The remainder covers a current page at the end of the chain, whose slot 1 is position 0.
    if (list.before_page != (list.current + 1) % list.count) return nullptr;
    return list.before.get();
}

}  // namespace kelvra::model
