// A* over a walkability grid (eight neighbours, octile distance, no corner cutting) and the string
// pulling that turns its cell path into a few corners. The node arrays are stamped with a search
// generation and kept between searches, so a search allocates nothing once the arrays have grown.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/core/Math.h"
#include "platform/nav/NavGrid.h"

namespace platform {

class PathFinder {
public:
    // Cells from `start` to `goal`, both included; false when the goal cannot be reached. Ties are
    // broken by the smaller remaining estimate, then the lower cell id, so equal inputs give equal paths.
    bool search(const NavGrid& grid, int start, int goal, std::vector<int>& cells);
    // Corners after `from` along the cell path, ending with `to`: from each corner the path runs
    // straight to the furthest turning cell still in sight. Appends to `corners`.
    static void smooth(const NavGrid& grid, Vec3 from, const std::vector<int>& cells, Vec3 to,
                       std::vector<Vec3>& corners);

    size_t lastExpanded() const { return expanded_; }

private:
    struct Entry {
        float f;
        float h;
        int32_t cell;
    };
    std::vector<uint32_t> seen_;    // == generation_: g_ and parent_ hold this search's values
    std::vector<uint32_t> closed_;  // == generation_: expanded in this search
    std::vector<float> g_;
    std::vector<int32_t> parent_;
    std::vector<Entry> open_;
    uint32_t generation_ = 0;
    size_t expanded_ = 0;
};

}  // namespace platform
