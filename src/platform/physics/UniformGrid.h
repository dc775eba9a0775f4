// The broad phase: a uniform grid over the ground plane (x, z), filled from the colliders' bounds with a
// counting sort. Rects that cover many cells (a floor, a long wall) are kept aside and offered to every
// query instead of being written into each cell. Nothing is allocated once the arrays have grown to the
// level's size, and a grid whose rects all still fall in the same cells is kept as it is.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace platform {

class UniformGrid {
public:
    struct Rect {
        float minX, minZ, maxX, maxZ;
        friend bool operator==(const Rect&, const Rect&) = default;
    };

    // Edge of a cell in metres; the grid coarsens itself when a level is too wide for kMaxCells.
    void setCellSize(float size);
    float cellSize() const { return cellSize_; }

    // Sorts rects[k] under the caller's id ids[k].
    void build(const std::vector<Rect>& rects, const std::vector<uint32_t>& ids);
    // The same, but keeps the grid when the ids are those of the last build and every rect still
    // covers the same cells (a level whose walls and pick-ups stand still).
    void update(const std::vector<Rect>& rects, const std::vector<uint32_t>& ids);
    // A rect that moved after the build: offered to every query until the next build.
    void addRoaming(uint32_t id) { roaming_.push_back(id); }

    // Calls f(id) for every rect that may overlap `r`; an id may come more than once.
    template <class F>
    void forEachNear(const Rect& r, F&& f) const {
        if (ids_.empty()) {
            for (uint32_t id : roaming_) f(id);
            return;
        }
        Range q = range(r);
        if ((q.x1 - q.x0 + 1) * (q.z1 - q.z0 + 1) > kLargeCells) {
            for (uint32_t id : ids_) f(id);
        } else {
            for (int z = q.z0; z <= q.z1; ++z)
                for (int x = q.x0; x <= q.x1; ++x) {
                    size_t c = static_cast<size_t>(z) * static_cast<size_t>(nx_) + static_cast<size_t>(x);
                    for (uint32_t k = cellStart_[c]; k < cellStart_[c + 1]; ++k) f(entries_[k]);
                }
            for (uint32_t id : large_) f(id);
        }
        for (uint32_t id : roaming_) f(id);
    }

private:
    static constexpr int kMaxCells = 1 << 14;
    static constexpr int kLargeCells = 16;

    struct Range {
        int x0, z0, x1, z1;
        friend bool operator==(const Range&, const Range&) = default;
    };
    Range range(const Rect& r) const;

    float cellSize_ = 2.f;
    float cell_ = 2.f;  // the size in use for this build
    float inverse_ = 0.5f;
    float originX_ = 0, originZ_ = 0;
    int nx_ = 0, nz_ = 0;
    std::vector<uint32_t> ids_;        // of the last build
    std::vector<Rect> rects_;          // as last seen
    std::vector<Range> ranges_;        // per rect of the last build
    std::vector<uint32_t> cellStart_;  // nx*nz + 1 offsets into entries_
    std::vector<uint32_t> entries_;
    std::vector<uint32_t> large_;
    std::vector<uint32_t> roaming_;
};

}  // namespace platform
