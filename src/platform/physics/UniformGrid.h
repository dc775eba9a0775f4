// The broad phase: a uniform grid over the ground plane (x, z), filled from the colliders' bounds with a
// counting sort. Rects that cover many cells (a floor, a long wall) are kept aside and offered to every
// query instead of being written into each cell. Nothing is allocated once the arrays have grown to the
// level's size. A grid is kept while its rects stay in the cells they were sorted into; a rect that
// left them is offered to every query ("roaming") until the next build.
#pragma once

#include <algorithm>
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

    // Sorts rects[k] under the caller's id ids[k]; k is the rect's place in this build.
    void build(const std::vector<Rect>& rects, const std::vector<uint32_t>& ids);
    // The same, but keeps the grid when the ids are those of the last build and every rect still
    // covers the same cells (a level whose walls and pick-ups stand still).
    void update(const std::vector<Rect>& rects, const std::vector<uint32_t>& ids);
    // True when `r` covers the cells that rect k of the last build was sorted into.
    bool sameCells(size_t k, const Rect& r) const { return k < ranges_.size() && range(r) == ranges_[k]; }
    // A rect that moved after the build: offered to every query until the next build or clearRoaming().
    void addRoaming(uint32_t id) { roaming_.push_back(id); }
    void clearRoaming() {
        roaming_.clear();
        ++era_;
    }
    const std::vector<uint32_t>& roaming() const { return roaming_; }
    // Moves on whenever the roaming list is emptied, so that callers can tell whether an id they added
    // is still on it.
    uint32_t era() const { return era_; }
    // The cell edge of the last build (coarser than cellSize() on a very wide level).
    float cellInUse() const { return cell_; }

    // Calls f(id) for every rect that may overlap `r`; an id may come more than once.
    template <class F>
    void forEachNear(const Rect& r, F&& f) const {
        if (!forEachInCells(r, f)) {
            for (uint32_t id : ids_) f(id);
        } else {
            for (uint32_t id : large_) f(id);
        }
        for (uint32_t id : roaming_) f(id);
    }
    // The same, but of the large rects only those that meet `r` (edges included), and the roaming
    // ones only `withRoaming`.
    template <class F>
    void forEachMeeting(const Rect& r, F&& f, bool withRoaming = true) const {
        if (!forEachInCells(r, f)) {
            for (uint32_t id : ids_) f(id);
        } else {
            forEachLarge(r, f);
        }
        if (withRoaming)
            for (uint32_t id : roaming_) f(id);
    }
    // Writes to `out` what forEachMeeting offers and returns the end, for callers whose test is too big
    // to be repeated at every place the walk offers an id; `out` must hold gatherLimit() ids.
    uint32_t* gatherMeeting(const Rect& r, uint32_t* out, bool withRoaming = true) const;
    size_t gatherLimit() const {
        return std::max(entries_.size() + large_.size(), ids_.size()) + roaming_.size();
    }
    // The same in two parts, for a query made of many small rects (a ray): the large rects that meet
    // `bounds` and the roaming ones, once, and those sorted into the cells under each small rect. The
    // latter returns false, having offered nothing, when `r` covers too many cells: use forEachNear.
    template <class F>
    void forEachWide(const Rect& bounds, F&& f) const {
        forEachLarge(bounds, f);
        for (uint32_t id : roaming_) f(id);
    }
    template <class F>
    bool forEachInCells(const Rect& r, F&& f) const {
        if (ids_.empty()) return true;
        const Range q = range(r);
        if ((q.x1 - q.x0 + 1) * (q.z1 - q.z0 + 1) > kLargeCells) return false;
        for (int z = q.z0; z <= q.z1; ++z) {
            const size_t row = static_cast<size_t>(z) * static_cast<size_t>(nx_);
            for (size_t c = row + static_cast<size_t>(q.x0); c <= row + static_cast<size_t>(q.x1); ++c)
                for (uint32_t k = cellStart_[c]; k < cellStart_[c + 1]; ++k) f(entries_[k]);
        }
        return true;
    }

  private:
    static constexpr int kMaxCells = 1 << 14;
    static constexpr int kLargeCells = 16;

    struct Range {
        int x0, z0, x1, z1;
        friend bool operator==(const Range&, const Range&) = default;
    };
    Range range(const Rect& r) const {
        return {cell(r.minX, originX_, nx_), cell(r.minZ, originZ_, nz_), cell(r.maxX, originX_, nx_),
                cell(r.maxZ, originZ_, nz_)};
    }
    int cell(float v, float origin, int n) const {
        float c = (v - origin) * inverse_;
        c = c >= 0 ? c : 0.f;  // also catches NaN; from here truncation is the floor
        const float last = static_cast<float>(n - 1);
        return static_cast<int>(c < last ? c : last);
    }
    template <class F>
    void forEachLarge(const Rect& r, F&& f) const {
        for (size_t i = 0; i < large_.size(); ++i) {
            const Rect& l = largeRects_[i];
            if (l.minX <= r.maxX && l.maxX >= r.minX && l.minZ <= r.maxZ && l.maxZ >= r.minZ) f(large_[i]);
        }
    }

    float cellSize_ = 2.f;
    float cell_ = 2.f;  // the size in use for this build
    float inverse_ = 0.5f;
    float originX_ = 0, originZ_ = 0;
    int nx_ = 0, nz_ = 0;
    std::vector<uint32_t> ids_;        // of the last build
    std::vector<Range> ranges_;        // per rect of the last build
    std::vector<uint32_t> cellStart_;  // nx*nz + 1 offsets into entries_
    std::vector<uint32_t> entries_;
    std::vector<uint32_t> large_;
    std::vector<Rect> largeRects_;
    std::vector<uint32_t> roaming_;
    uint32_t era_ = 1;
};

}  // namespace platform
