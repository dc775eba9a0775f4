// The broad phase: a uniform grid over the ground plane (x, z), rebuilt every step from the colliders'
// bounds with a counting sort. Colliders that cover many cells (a floor, a long wall) are kept aside
// and offered to every query instead of being written into each cell. Nothing is allocated once the
// arrays have grown to the level's size.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace platform {

class UniformGrid {
public:
    struct Rect {
        float minX, minZ, maxX, maxZ;
    };

    // Edge of a cell in metres; the grid coarsens itself when a level is too wide for kMaxCells.
    void setCellSize(float size) { cellSize_ = size > 0.01f ? size : 0.01f; }
    float cellSize() const { return cellSize_; }

    void build(const std::vector<Rect>& rects);

    // Calls f(index) for every rect that may overlap `r`; an index may come more than once.
    template <class F>
    void forEachNear(const Rect& r, F&& f) const {
        if (count_ == 0) return;
        int x0, z0, x1, z1;
        range(r, x0, z0, x1, z1);
        if ((x1 - x0 + 1) * (z1 - z0 + 1) > kLargeCells) {
            for (uint32_t i = 0; i < count_; ++i) f(i);
            return;
        }
        for (int z = z0; z <= z1; ++z)
            for (int x = x0; x <= x1; ++x) {
                size_t c = static_cast<size_t>(z) * static_cast<size_t>(nx_) + static_cast<size_t>(x);
                for (uint32_t k = cellStart_[c]; k < cellStart_[c + 1]; ++k) f(entries_[k]);
            }
        for (uint32_t i : large_) f(i);
    }

private:
    static constexpr int kMaxCells = 1 << 14;
    static constexpr int kLargeCells = 16;

    void range(const Rect& r, int& x0, int& z0, int& x1, int& z1) const;

    float cellSize_ = 2.f;
    float cell_ = 2.f;  // the size in use for this build
    float inverse_ = 0.5f;
    float originX_ = 0, originZ_ = 0;
    int nx_ = 0, nz_ = 0;
    uint32_t count_ = 0;
    std::vector<uint32_t> cellStart_;  // nx*nz + 1 offsets into entries_
    std::vector<uint32_t> entries_;
    std::vector<uint32_t> large_;
};

}  // namespace platform
