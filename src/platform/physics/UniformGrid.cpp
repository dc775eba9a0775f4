/*
 * Sorts rects into cells and gathers the ids near a query. update() compares the new rects' cell
 * ranges with the kept ones and calls build() when an id or a range differs; build() must fix
 * origin, cell size and cell counts before it calls range(), which reads them. A gathered id may
 * be repeated or lie outside the query, so the caller has to test each one.
 */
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

uint32_t* UniformGrid::gatherMeeting(const Rect& r, uint32_t* out, bool withRoaming) const {
    if (!ids_.empty()) {
        const Range q = range(r);
        // A wide query, say 5 by 4 cells, takes each id once instead of walking 20 cells, which
        // also bounds this part of the output by ids_.size().
        if ((q.x1 - q.x0 + 1) * (q.z1 - q.z0 + 1) > kLargeCells) {
            out = std::copy(ids_.begin(), ids_.end(), out);
        } else {
            // A row of cells is one run of entries.
            for (int z = q.z0; z <= q.z1; ++z) {
                const uint32_t* row = &cellStart_[static_cast<size_t>(z) * static_cast<size_t>(nx_)];
                const uint32_t* from = entries_.data() + row[q.x0];
                // In the last column this reads the next row's first offset, and in the last row
                // the closing total.
                const uint32_t* to = entries_.data() + row[q.x1 + 1];
                while (from != to) *out++ = *from++;
            }
            for (size_t i = 0; i < large_.size(); ++i) {
                const Rect& l = largeRects_[i];
                *out = large_[i];
                // Adds 0 or 1, so a rect that does not meet r is overwritten by the next id
                // written.
                out += l.minX <= r.maxX && l.maxX >= r.minX && l.minZ <= r.maxZ && l.maxZ >= r.minZ;
            }
        }
    }
    if (withRoaming) out = std::copy(roaming_.begin(), roaming_.end(), out);
    return out;
}

void UniformGrid::update(const std::vector<Rect>& rects, const std::vector<uint32_t>& ids) {
    clearRoaming();
    // ids_ is empty after setCellSize(), so the comparison then fails and the new size takes
    // effect.
    if (ids.empty() || ids != ids_) return build(rects, ids);
    for (size_t i = 0; i < rects.size(); ++i)
        if (!(range(rects[i]) == ranges_[i])) return build(rects, ids);
}

void UniformGrid::build(const std::vector<Rect>& rects, const std::vector<uint32_t>& ids) {
    ids_ = ids;
    large_.clear();
    largeRects_.clear();
    clearRoaming();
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
    // Each build starts again from the set size. For 1000 m by 1000 m at 2 m, 501 * 501 cells are
    // too many; doubling twice gives 8 m and 126 * 126 = 15876, within kMaxCells.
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
            largeRects_.push_back(rects[i]);
            continue;
        }
        for (int z = r.z0; z <= r.z1; ++z) {
            uint32_t* row = &cellStart_[static_cast<size_t>(z) * static_cast<size_t>(nx_)];
            for (int x = r.x0; x <= r.x1; ++x) ++row[x];
        }
        total += static_cast<uint32_t>(covered);
    }
    // Counts 2, 0, 1 become end offsets 2, 2, 3, and the fill lowers them to the starts 0, 2, 2.
    uint32_t running = 0;
    for (size_t c = 0; c < cells; ++c) {
        running += cellStart_[c];
        cellStart_[c] = running;
    }
    cellStart_[cells] = total;
    entries_.resize(total);
    for (size_t i = 0; i < rects.size(); ++i) {
        const Range& r = ranges_[i];
        // Large rects were not counted above, so filling them in would take slots that belong to
        // others.
        if ((r.x1 - r.x0 + 1) * (r.z1 - r.z0 + 1) > kLargeCells) continue;
        const uint32_t id = ids[i];
        for (int z = r.z0; z <= r.z1; ++z) {
            uint32_t* row = &cellStart_[static_cast<size_t>(z) * static_cast<size_t>(nx_)];
            for (int x = r.x0; x <= r.x1; ++x) entries_[--row[x]] = id;
        }
    }
}

}  // namespace platform
