#include "platform/nav/NavGrid.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace platform {

namespace {
constexpr float kMinCellSize = 0.05f;
constexpr float kMaxCellSize = 4.f;
constexpr size_t kMaxCells = size_t{4} << 20;  // a 200 x 200 m level at 0.1 m; far beyond any tomb
constexpr float kCornerEpsilon = 1e-6f;
}  // namespace

void NavGrid::clear() {
    width_ = depth_ = 0;
    walkableCount_ = 0;
    regionCount_ = 0;
    walkable_.clear();
    region_.clear();
    for (auto& r : runs_) r.clear();
}

bool NavGrid::build(const NavBuildSettings& s, std::string& error) {
    clear();
    if (!(s.cellSize >= kMinCellSize && s.cellSize <= kMaxCellSize)) {
        error = "cell size " + std::to_string(s.cellSize) + " m is outside 0.05-4 m";
        return false;
    }
    if (!(s.agentRadius >= 0) || !std::isfinite(s.agentRadius)) {
        error = "agent radius must be a finite number of at least 0";
        return false;
    }
    float minX = std::numeric_limits<float>::max(), minZ = minX;
    float maxX = std::numeric_limits<float>::lowest(), maxZ = maxX;
    int floors = 0;
    for (const NavFloor& f : s.floors) {
        if (!(f.maxX > f.minX && f.maxZ > f.minZ) || !std::isfinite(f.maxX - f.minX) ||
            !std::isfinite(f.maxZ - f.minZ))
            continue;  // an empty or inverted rectangle adds no floor
        minX = std::min(minX, f.minX);
        minZ = std::min(minZ, f.minZ);
        maxX = std::max(maxX, f.maxX);
        maxZ = std::max(maxZ, f.maxZ);
        ++floors;
    }
    if (floors == 0) {
        error = "no walkable floor rectangle";
        return false;
    }
    const float cs = s.cellSize;
    const double w = std::ceil((double(maxX) - minX) / cs), d = std::ceil((double(maxZ) - minZ) / cs);
    if ((w + 2) * (d + 2) > double(kMaxCells)) {
        error = "the level is too large to grid at " + std::to_string(cs) + " m cells";
        return false;
    }
    cellSize_ = cs;
    floorHeight_ = s.floorHeight;
    originX_ = minX;
    originZ_ = minZ;
    width_ = std::max(1, int(w));
    depth_ = std::max(1, int(d));
    const int pitch = stride();
    walkable_.assign(size_t(pitch) * size_t(depth_ + 2), 0);

    // Interior cells [first, last] whose centres lie inside [lo, hi] (inclusive, so that two rectangles
    // that share an edge leave no gap between them).
    auto span = [cs](float lo, float hi, float origin, int count, int& first, int& last) {
        const float a = std::ceil((lo - origin) / cs - 0.5f), b = std::floor((hi - origin) / cs - 0.5f);
        if (!(a <= b) || b < 0 || a > float(count - 1)) return false;  // also refuses NaN
        first = a < 0 ? 0 : int(a);
        last = b > float(count - 1) ? count - 1 : int(b);
        return true;
    };

    for (const NavFloor& f : s.floors) {
        if (!(f.maxX > f.minX && f.maxZ > f.minZ)) continue;
        int x0, x1, z0, z1;
        if (!span(f.minX, f.maxX, originX_, width_, x0, x1) ||
            !span(f.minZ, f.maxZ, originZ_, depth_, z0, z1))
            continue;
        for (int z = z0; z <= z1; ++z) {
            uint8_t* row = &walkable_[size_t(z + 1) * size_t(pitch) + 1];
            std::fill(row + x0, row + x1 + 1, uint8_t{1});
        }
    }

    const float r = s.agentRadius, r2 = r * r;
    const float low = s.floorHeight + s.stepHeight, high = s.floorHeight + s.agentHeight;
    for (const NavBox& b : s.walls) {
        const Vec3 half = glm::abs(b.size) * 0.5f;
        if (b.center.y + half.y <= low || b.center.y - half.y >= high) continue;  // underfoot or overhead
        const float bx0 = b.center.x - half.x, bx1 = b.center.x + half.x;
        const float bz0 = b.center.z - half.z, bz1 = b.center.z + half.z;
        int x0, x1, z0, z1;
        if (!span(bx0 - r, bx1 + r, originX_, width_, x0, x1) ||
            !span(bz0 - r, bz1 + r, originZ_, depth_, z0, z1))
            continue;
        for (int z = z0; z <= z1; ++z) {
            const float cz = originZ_ + (float(z) + 0.5f) * cs;
            const float dz = std::max({bz0 - cz, 0.f, cz - bz1});
            uint8_t* row = &walkable_[size_t(z + 1) * size_t(pitch) + 1];
            for (int x = x0; x <= x1; ++x) {
                const float cx = originX_ + (float(x) + 0.5f) * cs;
                const float dx = std::max({bx0 - cx, 0.f, cx - bx1});
                // Rounded growth: a cell diagonally off a wall's corner stays open when it is clear.
                if ((dx == 0 && dz == 0) || dx * dx + dz * dz < r2) row[x] = 0;
            }
        }
    }

    walkableCount_ = size_t(std::count(walkable_.begin(), walkable_.end(), uint8_t{1}));
    labelRegions();
    measureRuns();
    if (walkableCount_ == 0) error = "walls cover the whole floor";
    return walkableCount_ > 0;
}

void NavGrid::labelRegions() {
    region_.assign(walkable_.size(), -1);
    regionCount_ = 0;
    const int pitch = stride();
    const int steps[4] = {1, -1, pitch, -pitch};
    queue_.clear();
    queue_.reserve(walkableCount_);
    // Four-connected regions: a diagonal step is only allowed when both side cells are open, so
    // eight-connected reachability without corner cutting is exactly four-connected reachability.
    for (size_t seed = 0; seed < walkable_.size(); ++seed) {
        if (!walkable_[seed] || region_[seed] >= 0) continue;
        const int id = regionCount_++;
        queue_.clear();
        queue_.push_back(int32_t(seed));
        region_[seed] = id;
        for (size_t head = 0; head < queue_.size(); ++head) {
            const int c = queue_[head];
            for (int step : steps) {
                const size_t n = size_t(c + step);
                if (walkable_[n] && region_[n] < 0) {
                    region_[n] = id;
                    queue_.push_back(int32_t(n));
                }
            }
        }
    }
}

void NavGrid::measureRuns() {
    const int pitch = stride();
    const uint8_t* open = walkable_.data();
    // Measured from the far end of each row or column back, each cell from its neighbour's run. A run
    // stops on a cell beside which a side cell opens up whose neighbour behind was blocked (the rule of
    // PathFinder's straight runs).
    auto measure = [&](Direction dir, int step, int side) {
        std::vector<int32_t>& run = runs_[dir];
        run.assign(walkable_.size(), 0);
        auto one = [&](int c) {
            const int next = c + step;
            if (!open[next]) {
                run[size_t(c)] = 0;
            } else if ((open[next + side] && !open[c + side]) || (open[next - side] && !open[c - side])) {
                run[size_t(c)] = 1;
            } else {
                const int32_t d = run[size_t(next)];
                run[size_t(c)] = d > 0 ? d + 1 : d - 1;
            }
        };
        const bool alongX = step == 1 || step == -1;
        for (int a = 1; a <= (alongX ? depth_ : width_); ++a) {
            const int count = alongX ? width_ : depth_;
            for (int i = 0; i < count; ++i) {
                const int b = step > 0 ? count - i : i + 1;  // start at the end the run heads for
                one(alongX ? a * pitch + b : b * pitch + a);
            }
        }
    };
    measure(kPlusX, 1, pitch);
    measure(kMinusX, -1, pitch);
    measure(kPlusZ, pitch, 1);
    measure(kMinusZ, -pitch, 1);
}

int NavGrid::cellAt(Vec3 p) const {
    if (walkable_.empty()) return -1;
    const float u = std::floor(toU(p.x)), v = std::floor(toV(p.z));
    if (!(u >= 0 && v >= 0 && u < float(width_ + 2) && v < float(depth_ + 2))) return -1;
    return int(v) * stride() + int(u);
}

Vec3 NavGrid::center(int cell) const {
    const int x = cell % stride(), z = cell / stride();
    return {originX_ + (float(x) - 0.5f) * cellSize_, floorHeight_, originZ_ + (float(z) - 0.5f) * cellSize_};
}

bool NavGrid::lineOfSight(Vec3 a, Vec3 b) const {
    if (walkable_.empty()) return false;
    const float au = toU(a.x), av = toV(a.z), bu = toU(b.x), bv = toV(b.z);
    const float limU = float(width_ + 2), limV = float(depth_ + 2);
    if (!(au >= 0 && av >= 0 && bu >= 0 && bv >= 0 && au < limU && av < limV && bu < limU && bv < limV))
        return false;
    int x = int(au), z = int(av);
    const int x1 = int(bu), z1 = int(bv);
    if (!walkableXZ(x, z)) return false;
    const float du = bu - au, dv = bv - av;
    const int sx = du > 0 ? 1 : (du < 0 ? -1 : 0);
    const int sz = dv > 0 ? 1 : (dv < 0 ? -1 : 0);
    constexpr float inf = std::numeric_limits<float>::infinity();
    const float tdx = sx ? 1.f / std::abs(du) : inf, tdz = sz ? 1.f / std::abs(dv) : inf;
    float tmx = sx > 0 ? (float(x) + 1.f - au) * tdx : (sx < 0 ? (au - float(x)) * tdx : inf);
    float tmz = sz > 0 ? (float(z) + 1.f - av) * tdz : (sz < 0 ? (av - float(z)) * tdz : inf);
    // Walk the cells the segment crosses; the target cell bounds each axis, so rounding cannot overshoot.
    while (x != x1 || z != z1) {
        bool stepX, stepZ;
        if (x == x1) {
            stepX = false, stepZ = true;
        } else if (z == z1) {
            stepX = true, stepZ = false;
        } else if (tmx < tmz - kCornerEpsilon) {
            stepX = true, stepZ = false;
        } else if (tmz < tmx - kCornerEpsilon) {
            stepX = false, stepZ = true;
        } else {  // through a corner: both side cells must be open
            if (!walkableXZ(x + sx, z) || !walkableXZ(x, z + sz)) return false;
            stepX = stepZ = true;
        }
        if (stepX) x += sx, tmx += tdx;
        if (stepZ) z += sz, tmz += tdz;
        if (!walkableXZ(x, z)) return false;
    }
    return true;
}

int NavGrid::nearestWalkable(Vec3 p, int onlyRegion) const {
    if (walkableCount_ == 0 || !std::isfinite(p.x) || !std::isfinite(p.z)) return -1;
    const int pitch = stride();
    const float u = toU(p.x), v = toV(p.z);
    const int cx = int(std::clamp(std::floor(u), 1.f, float(width_)));
    const int cz = int(std::clamp(std::floor(v), 1.f, float(depth_)));
    const int start = cz * pitch + cx;
    if (walkable(start) && (onlyRegion < 0 || region_[size_t(start)] == onlyRegion) && cellAt(p) == start)
        return start;

    // Squared distance (in cells) from p to the square of cell (x, z).
    auto squareDistance = [u, v](int x, int z) {
        const float dx = std::max({float(x) - u, 0.f, u - float(x + 1)});
        const float dz = std::max({float(z) - v, 0.f, v - float(z + 1)});
        return dx * dx + dz * dz;
    };
    auto centreDistance = [u, v](int x, int z) {
        const float dx = float(x) + 0.5f - u, dz = float(z) + 0.5f - v;
        return dx * dx + dz * dz;
    };
    // Rings of growing Chebyshev radius round the start cell. A ring r square lies at least (r - 1)
    // cells from the start square, and p lies `offset` cells off the start square.
    const float offset = std::sqrt(squareDistance(cx, cz));
    const int maxRing = std::max(width_, depth_);
    int best = -1;
    float bestSquare = 0, bestCentre = 0;
    auto consider = [&](int x, int z) {
        const int c = z * pitch + x;
        if (!walkable_[size_t(c)] || (onlyRegion >= 0 && region_[size_t(c)] != onlyRegion)) return;
        const float sq = squareDistance(x, z), ce = centreDistance(x, z);
        if (best < 0 || sq < bestSquare ||
            (sq == bestSquare && (ce < bestCentre || (ce == bestCentre && c < best)))) {
            best = c, bestSquare = sq, bestCentre = ce;
        }
    };
    for (int r = 0; r <= maxRing; ++r) {
        const int z0 = std::max(1, cz - r), z1 = std::min(depth_, cz + r);
        const int x0 = std::max(1, cx - r), x1 = std::min(width_, cx + r);
        for (int z = z0; z <= z1; ++z) {
            if (z == cz - r || z == cz + r) {
                for (int x = x0; x <= x1; ++x) consider(x, z);
            } else {
                if (cx - r >= 1) consider(cx - r, z);
                if (r > 0 && cx + r <= width_) consider(cx + r, z);
            }
        }
        if (best >= 0) {
            const float next = float(r) - offset;  // nothing in ring r + 1 is nearer than this
            if (next > 0 && bestSquare < next * next) break;
        }
    }
    return best;
}

}  // namespace platform
