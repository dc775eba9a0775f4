// The walkability grid of a level: its floor rasterised into square cells, with the solid boxes grown
// by the agent radius cut out of it, labelled into connected regions. Answers line-of-sight and
// nearest-walkable-cell queries; the path finder searches it.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/core/Math.h"
#include "platform/nav/NavBuildSettings.h"

namespace platform {

class NavGrid {
  public:
    // Rasterises the level. On bad settings (no floor, a cell size out of range, a level too large to
    // grid) the grid stays empty, `error` says why and the result is false.
    bool build(const NavBuildSettings& settings, std::string& error);
    void clear();

    // Built with at least one walkable cell.
    bool ready() const { return walkableCount_ > 0; }
    float cellSize() const { return cellSize_; }
    float floorHeight() const { return floorHeight_; }
    int width() const { return width_; }  // cells along x, without the blocked border
    int depth() const { return depth_; }  // cells along z
    size_t walkableCount() const { return walkableCount_; }
    int regionCount() const { return regionCount_; }

    // Cells are addressed by an id into a grid padded with one blocked cell on every side, so that the
    // neighbours of a walkable cell always exist. -1 is "no cell".
    size_t cellCount() const { return walkable_.size(); }
    int stride() const { return width_ + 2; }
    int cellAt(Vec3 p) const;
    bool walkable(int cell) const { return cell >= 0 && walkable_[static_cast<size_t>(cell)] != 0; }
    bool walkableAt(Vec3 p) const { return walkable(cellAt(p)); }
    int region(int cell) const { return cell >= 0 ? region_[static_cast<size_t>(cell)] : -1; }
    Vec3 center(int cell) const;
    const uint8_t* walkableCells() const { return walkable_.data(); }
    // Straight runs from each cell in the four directions (kPlusX, kMinusX, kPlusZ, kMinusZ): k > 0, the
    // run stops on a turning cell k cells on; k <= 0, |k| open cells and then a wall. See PathFinder.
    enum Direction { kPlusX, kMinusX, kPlusZ, kMinusZ };
    const int32_t* runs(Direction d) const { return runs_[d].data(); }

    // True when the segment a-b on the floor crosses only walkable cells; it may not squeeze between
    // two blocked cells that touch at a corner. Heights are ignored.
    bool lineOfSight(Vec3 a, Vec3 b) const;

    // The walkable cell nearest to p (distance to the cell's square, then to its centre, then the lower
    // id), optionally only among the cells of one region; -1 when there is none.
    int nearestWalkable(Vec3 p, int onlyRegion = -1) const;

  private:
    float toU(float x) const { return (x - originX_) / cellSize_ + 1.f; }
    float toV(float z) const { return (z - originZ_) / cellSize_ + 1.f; }
    bool walkableXZ(int x, int z) const { return walkable_[static_cast<size_t>(z * stride() + x)] != 0; }
    void labelRegions();
    void measureRuns();

    float cellSize_ = 0.4f;
    float floorHeight_ = 0;
    float originX_ = 0, originZ_ = 0;  // world x/z of the first interior cell's corner
    int width_ = 0, depth_ = 0;
    size_t walkableCount_ = 0;
    int regionCount_ = 0;
    std::vector<uint8_t> walkable_;
    std::vector<int32_t> region_;
    std::vector<int32_t> runs_[4];
    std::vector<int32_t> queue_;  // flood-fill scratch, kept between builds
};

}  // namespace platform
