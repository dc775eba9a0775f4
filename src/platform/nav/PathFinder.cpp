#include "platform/nav/PathFinder.h"

#include <algorithm>
#include <cstdlib>

namespace platform {

namespace {
constexpr float kDiagonal = 1.41421356f;

// Heap order: the smallest f on top, then the smallest h (deeper along the way), then the lowest id.
// The order is total, so the heap pops the same entry under every standard library.
struct Later {
    template <class E>
    bool operator()(const E& a, const E& b) const {
        if (a.f != b.f) return a.f > b.f;
        if (a.h != b.h) return a.h > b.h;
        return a.cell > b.cell;
    }
};

float octile(int dx, int dz) {
    dx = std::abs(dx), dz = std::abs(dz);
    const int lo = std::min(dx, dz), hi = std::max(dx, dz);
    return float(hi - lo) + kDiagonal * float(lo);
}
}  // namespace

bool PathFinder::search(const NavGrid& grid, int start, int goal, std::vector<int>& cells) {
    cells.clear();
    expanded_ = 0;
    if (!grid.walkable(start) || !grid.walkable(goal)) return false;
    if (start == goal) {
        cells.push_back(start);
        return true;
    }
    const size_t n = grid.cellCount();
    if (seen_.size() != n) {
        seen_.assign(n, 0);
        closed_.assign(n, 0);
        g_.resize(n);
        parent_.resize(n);
        generation_ = 0;
    }
    if (++generation_ == 0) {  // the stamps wrapped: start them afresh
        std::fill(seen_.begin(), seen_.end(), 0u);
        std::fill(closed_.begin(), closed_.end(), 0u);
        generation_ = 1;
    }
    const uint32_t gen = generation_;
    const int pitch = grid.stride();
    const uint8_t* open = grid.walkableCells();
    const int gx = goal % pitch, gz = goal / pitch;
    // Neighbours: four straight steps, then four diagonals, each diagonal naming its two side steps.
    const int step[8] = {1, -1, pitch, -pitch, 1 + pitch, 1 - pitch, -1 + pitch, -1 - pitch};
    const int sideA[8] = {0, 0, 0, 0, 1, 1, -1, -1};
    const int sideB[8] = {0, 0, 0, 0, pitch, -pitch, pitch, -pitch};
    const float cost[8] = {1, 1, 1, 1, kDiagonal, kDiagonal, kDiagonal, kDiagonal};

    open_.clear();
    seen_[size_t(start)] = gen;
    g_[size_t(start)] = 0;
    parent_[size_t(start)] = -1;
    {
        const float h = octile(start % pitch - gx, start / pitch - gz);
        open_.push_back({h, h, start});
    }
    bool found = false;
    while (!open_.empty()) {
        std::pop_heap(open_.begin(), open_.end(), Later{});
        const Entry top = open_.back();
        open_.pop_back();
        const size_t c = size_t(top.cell);
        if (closed_[c] == gen) continue;  // a stale entry left behind by a cheaper one
        closed_[c] = gen;
        ++expanded_;
        if (top.cell == goal) {
            found = true;
            break;
        }
        const float gc = g_[c];
        for (int k = 0; k < 8; ++k) {
            const size_t m = size_t(top.cell + step[k]);
            if (!open[m] || closed_[m] == gen) continue;
            if (k >= 4 && (!open[size_t(top.cell + sideA[k])] || !open[size_t(top.cell + sideB[k])])) continue;
            const float gm = gc + cost[k];
            if (seen_[m] == gen && gm >= g_[m]) continue;
            seen_[m] = gen;
            g_[m] = gm;
            parent_[m] = top.cell;
            const int mc = int(m);
            const float h = octile(mc % pitch - gx, mc / pitch - gz);
            open_.push_back({gm + h, h, mc});
            std::push_heap(open_.begin(), open_.end(), Later{});
        }
    }
    if (!found) return false;
    for (int c = goal; c >= 0; c = parent_[size_t(c)]) cells.push_back(c);
    std::reverse(cells.begin(), cells.end());
    return true;
}

void PathFinder::smooth(const NavGrid& grid, Vec3 from, const std::vector<int>& cells, Vec3 to,
                        std::vector<Vec3>& corners) {
    const size_t n = cells.size();
    // A turning cell is one where the cell path changes direction; only those (and the last cell) can
    // be corners of the straightened path.
    auto turns = [&](size_t i) {
        if (i + 1 >= n) return true;
        if (i == 0) return false;
        return cells[i] - cells[i - 1] != cells[i + 1] - cells[i];
    };
    Vec3 anchor = from;
    size_t at = 0;
    while (!grid.lineOfSight(anchor, to)) {
        if (at + 1 >= n) break;  // already in the goal cell: go straight on
        size_t chosen = 0;
        for (size_t i = at + 1; i < n; ++i) {
            if (!turns(i)) continue;
            if (!grid.lineOfSight(anchor, grid.center(cells[i]))) break;
            chosen = i;
        }
        if (chosen == 0) chosen = at + 1;  // nothing in sight beyond: step to the next cell
        anchor = grid.center(cells[chosen]);
        corners.push_back(anchor);
        at = chosen;
    }
    corners.push_back(to);
}

}  // namespace platform
