#include "platform/physics/UniformGrid.h"

#include <algorithm>
#include <cmath>

namespace platform {

namespace {
constexpr float kWorldLimit = 1e5f;
}  // namespace

void UniformGrid::setCellSize(float size) {
    cellSize_ = size > 0.01f ? size : 0.01f;
    ids_.clear();  // the next update builds afresh
}

UniformGrid::Range UniformGrid::range(const Rect& r) const {
    auto cell = [&](float v, float origin, int n) {
        float c = (v - origin) * inverse_;
        if (!(c >= 0)) return 0;  // also catches NaN; from here truncation is the floor
        if (c >= static_cast<float>(n - 1)) return n - 1;
        return static_cast<int>(c);
    };
    return {cell(r.minX, originX_, nx_), cell(r.minZ, originZ_, nz_), cell(r.maxX, originX_, nx_),
            cell(r.maxZ, originZ_, nz_)};
}

void UniformGrid::update(const std::vector<Rect>& rects, const std::vector<uint32_t>& ids) {
    roaming_.clear();
    if (ids.empty() || ids != ids_) return build(rects, ids);
    for (size_t i = 0; i < rects.size(); ++i) {
        if (rects[i] == rects_[i]) continue;  // most stand still: no need to find their cells
        if (!(range(rects[i]) == ranges_[i])) return build(rects, ids);
        rects_[i] = rects[i];
    }
}

void UniformGrid::build(const std::vector<Rect>& rects, const std::vector<uint32_t>& ids) {
    ids_ = ids;
    rects_ = rects;
    large_.clear();
    roaming_.clear();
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
    ranges_.resize(rects.size());
    // Count, turn the counts into end offsets, then fill backwards so that each offset ends at its start.
    uint32_t total = 0;
    for (size_t i = 0; i < rects.size(); ++i) {
        const Range r = ranges_[i] = range(rects[i]);
        const int covered = (r.x1 - r.x0 + 1) * (r.z1 - r.z0 + 1);
        if (covered > kLargeCells) {
            large_.push_back(ids[i]);
            continue;
        }
        for (int z = r.z0; z <= r.z1; ++z)
            for (int x = r.x0; x <= r.x1; ++x)
                ++cellStart_[static_cast<size_t>(z) * nx_ + static_cast<size_t>(x)];
        total += static_cast<uint32_t>(covered);
    }
    uint32_t running = 0;
    for (size_t c = 0; c < cells; ++c) {
        running += cellStart_[c];
        cellStart_[c] = running;
    }
    cellStart_[cells] = total;
    entries_.resize(total);
    for (size_t i = 0; i < rects.size(); ++i) {
        const Range& r = ranges_[i];
        if ((r.x1 - r.x0 + 1) * (r.z1 - r.z0 + 1) > kLargeCells) continue;
        for (int z = r.z0; z <= r.z1; ++z)
            for (int x = r.x0; x <= r.x1; ++x)
                entries_[--cellStart_[static_cast<size_t>(z) * nx_ + static_cast<size_t>(x)]] = ids[i];
    }
}

}  // namespace platform
