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

// A straight run from (x, z) (excluded) in one of the four directions, read from the grid's measured
// runs. It stops on the goal, on a wall (-1), or on a cell beside which a side cell opens up whose own
// neighbour behind was blocked: that side cell can only be reached through this one, since diagonal
// steps may not cut the blocked corner.
int PathFinder::runStraight(const Search& s, int cell, int x, int z, int dir) {
    const int32_t d = s.runs[dir][cell];
    const int reach = d > 0 ? d : -d;
    int k = 0;
    switch (dir) {
        case NavGrid::kPlusX:
            k = z == s.goalZ ? s.goalX - x : 0;
            break;
        case NavGrid::kMinusX:
            k = z == s.goalZ ? x - s.goalX : 0;
            break;
        case NavGrid::kPlusZ:
            k = x == s.goalX ? s.goalZ - z : 0;
            break;
        default:
            k = x == s.goalX ? z - s.goalZ : 0;
            break;
    }
    if (k >= 1 && k <= reach) return s.goal;
    if (d <= 0) return -1;
    return cell + d * s.steps[dir];
}

// A diagonal run: each step needs both side cells open. It stops on the goal, on a wall (-1), or where
// one of its two straight runs finds something.
int PathFinder::runDiagonal(const Search& s, int cell, int x, int z, int dx, int dz) {
    const int stepX = dx, stepZ = dz * s.pitch;
    const int dirX = dx > 0 ? NavGrid::kPlusX : NavGrid::kMinusX,
              dirZ = dz > 0 ? NavGrid::kPlusZ : NavGrid::kMinusZ;
    for (;;) {
        if (!s.open[cell + stepX] || !s.open[cell + stepZ] || !s.open[cell + stepX + stepZ]) return -1;
        cell += stepX + stepZ;
        x += dx, z += dz;
        if (cell == s.goal) return cell;
        if (runStraight(s, cell, x, z, dirX) >= 0 || runStraight(s, cell, x, z, dirZ) >= 0) return cell;
    }
}

bool PathFinder::search(const NavGrid& grid, int start, int goal, std::vector<int>& cells) {
    cells.clear();
    expanded_ = 0;
    if (!grid.walkable(start) || !grid.walkable(goal)) return false;
    if (start == goal) {
        cells.push_back(start);
        return true;
    }
    const uint32_t gen = nextGeneration(grid.cellCount());
    const int pitch = grid.stride();
    const int gx = goal % pitch, gz = goal / pitch;
    Search s{grid.walkableCells(),
             {grid.runs(NavGrid::kPlusX), grid.runs(NavGrid::kMinusX), grid.runs(NavGrid::kPlusZ),
              grid.runs(NavGrid::kMinusZ)},
             {1, -1, pitch, -pitch},
             pitch,
             goal,
             gx,
             gz};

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
        const int c = top.cell;
        if (closed_[size_t(c)] == gen) continue;  // a stale entry left behind by a cheaper one
        closed_[size_t(c)] = gen;
        ++expanded_;
        if (c == goal) {
            found = true;
            break;
        }
        expand(s, c, gen);
    }
    if (!found) return false;
    for (int c = goal; c >= 0; c = parent_[size_t(c)]) cells.push_back(c);
    std::reverse(cells.begin(), cells.end());
    return true;
}

uint32_t PathFinder::nextGeneration(size_t n) {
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
    return generation_;
}

// Directions worth following from cell c, given the direction we came in by from its parent (all eight
// at the start): straight on, the two sides (forced openings) and the two forward diagonals after a
// straight run; the diagonal and its two straight parts after a diagonal run.
int PathFinder::directions(int pitch, int c, int parent, int (&dirs)[8][2]) {
    int count = 0;
    if (parent < 0) {
        const int all[8][2] = {{1, 0}, {-1, 0}, {0, 1}, {0, -1}, {1, 1}, {1, -1}, {-1, 1}, {-1, -1}};
        for (auto& d : all) dirs[count][0] = d[0], dirs[count][1] = d[1], ++count;
        return count;
    }
    const int cx = c % pitch, cz = c / pitch;
    const int dx = (cx > parent % pitch) - (cx < parent % pitch),
              dz = (cz > parent / pitch) - (cz < parent / pitch);
    auto add = [&](int x, int z) { dirs[count][0] = x, dirs[count][1] = z, ++count; };
    if (dx != 0 && dz != 0) {
        add(dx, 0), add(0, dz), add(dx, dz);
    } else if (dx != 0) {
        add(dx, 0), add(0, 1), add(0, -1), add(dx, 1), add(dx, -1);
    } else {
        add(0, dz), add(1, 0), add(-1, 0), add(1, dz), add(-1, dz);
    }
    return count;
}

// The jump points reached from c along its directions enter the open list, or cheapen their place in it.
void PathFinder::expand(const Search& s, int c, uint32_t gen) {
    const int pitch = s.pitch;
    const int cx = c % pitch, cz = c / pitch;
    int dirs[8][2];
    const int count = directions(pitch, c, parent_[size_t(c)], dirs);
    const float gc = g_[size_t(c)];
    for (int k = 0; k < count; ++k) {
        const int dx = dirs[k][0], dz = dirs[k][1];
        int j;
        if (dx != 0 && dz != 0)
            j = runDiagonal(s, c, cx, cz, dx, dz);
        else
            j = runStraight(s, c, cx, cz,
                            dx > 0   ? NavGrid::kPlusX
                            : dx < 0 ? NavGrid::kMinusX
                            : dz > 0 ? NavGrid::kPlusZ
                                     : NavGrid::kMinusZ);
        if (j < 0 || closed_[size_t(j)] == gen) continue;
        const int jx = j % pitch, jz = j / pitch;
        const float gj = gc + octile(jx - cx, jz - cz);
        if (seen_[size_t(j)] == gen && gj >= g_[size_t(j)]) continue;
        seen_[size_t(j)] = gen;
        g_[size_t(j)] = gj;
        parent_[size_t(j)] = c;
        const float h = octile(jx - s.goalX, jz - s.goalZ);
        open_.push_back({gj + h, h, j});
        std::push_heap(open_.begin(), open_.end(), Later{});
    }
}

void PathFinder::smooth(const NavGrid& grid, Vec3 from, const std::vector<int>& cells, Vec3 to,
                        std::vector<Vec3>& corners) {
    const size_t n = cells.size();
    Vec3 anchor = from;
    size_t at = 0;
    while (!grid.lineOfSight(anchor, to)) {
        if (at + 1 >= n) break;  // already in the goal cell: go straight on
        size_t chosen = at + 1;  // the next waypoint is always in sight of the last
        for (size_t i = at + 2; i < n; ++i) {
            if (!grid.lineOfSight(anchor, grid.center(cells[i]))) break;
            chosen = i;
        }
        anchor = grid.center(cells[chosen]);
        corners.push_back(anchor);
        at = chosen;
    }
    corners.push_back(to);
}

}  // namespace platform
