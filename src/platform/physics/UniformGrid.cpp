#include "platform/physics/UniformGrid.h"

#include <algorithm>
#include <cmath>

namespace platform {

namespace {
constexpr float kWorldLimit = 1e5f;
}  // namespace

void UniformGrid::range(const Rect& r, int& x0, int& z0, int& x1, int& z1) const {
    auto cell = [&](float v, float origin, int n) {
        float c = std::floor((v - origin) * inverse_);
        if (!(c >= 0)) return 0;  // also catches NaN
        if (c >= static_cast<float>(n - 1)) return n - 1;
        return static_cast<int>(c);
    };
    x0 = cell(r.minX, originX_, nx_);
    x1 = cell(r.maxX, originX_, nx_);
    z0 = cell(r.minZ, originZ_, nz_);
    z1 = cell(r.maxZ, originZ_, nz_);
}

void UniformGrid::build(const std::vector<Rect>& rects) {
    count_ = static_cast<uint32_t>(rects.size());
    large_.clear();
    if (rects.empty()) {
        nx_ = nz_ = 0;
        return;
    }
    float minX = rects[0].minX, minZ = rects[0].minZ, maxX = rects[0].maxX, maxZ = rects[0].maxZ;
    for (const Rect& r : rects) {
        minX = std::min(minX, r.minX);
        minZ = std::min(minZ, r.minZ);
        maxX = std::max(maxX, r.maxX);
        maxZ = std::max(maxZ, r.maxZ);
    }
    // Colliders at wild positions must not blow the grid up: they land in border cells instead.
    auto sane = [](float v, float fallback) { return v >= -kWorldLimit && v <= kWorldLimit ? v : fallback; };
    minX = sane(minX, -kWorldLimit);
    minZ = sane(minZ, -kWorldLimit);
    maxX = sane(maxX, kWorldLimit);
    maxZ = sane(maxZ, kWorldLimit);
    const float width = std::max(maxX - minX, 0.f), depth = std::max(maxZ - minZ, 0.f);
    cell_ = cellSize_;
    auto cellsFor = [&](float extent) { return static_cast<double>(extent / cell_) + 1.0; };
    while (cellsFor(width) * cellsFor(depth) > kMaxCells) cell_ *= 2.f;
    inverse_ = 1.f / cell_;
    nx_ = static_cast<int>(cellsFor(width));
    nz_ = static_cast<int>(cellsFor(depth));
    originX_ = minX;
    originZ_ = minZ;

    const size_t cells = static_cast<size_t>(nx_) * static_cast<size_t>(nz_);
    cellStart_.assign(cells + 1, 0);
    // Count, then turn counts into end offsets, then fill backwards so each offset ends at its start.
    uint32_t total = 0;
    for (uint32_t i = 0; i < count_; ++i) {
        int x0, z0, x1, z1;
        range(rects[i], x0, z0, x1, z1);
        int covered = (x1 - x0 + 1) * (z1 - z0 + 1);
        if (covered > kLargeCells) {
            large_.push_back(i);
            continue;
        }
        for (int z = z0; z <= z1; ++z)
            for (int x = x0; x <= x1; ++x) ++cellStart_[static_cast<size_t>(z) * nx_ + static_cast<size_t>(x)];
        total += static_cast<uint32_t>(covered);
    }
    uint32_t running = 0;
    for (size_t c = 0; c < cells; ++c) {
        running += cellStart_[c];
        cellStart_[c] = running;
    }
    cellStart_[cells] = total;
    entries_.resize(total);
    size_t nextLarge = 0;
    for (uint32_t i = 0; i < count_; ++i) {
        if (nextLarge < large_.size() && large_[nextLarge] == i) {
            ++nextLarge;
            continue;
        }
        int x0, z0, x1, z1;
        range(rects[i], x0, z0, x1, z1);
        for (int z = z0; z <= z1; ++z)
            for (int x = x0; x <= x1; ++x)
                entries_[--cellStart_[static_cast<size_t>(z) * nx_ + static_cast<size_t>(x)]] = i;
    }
}

}  // namespace platform
