// Shortest paths on a walkability grid: A* over eight neighbours with the octile distance and no
// corner cutting, made fast by jump points (straight and diagonal runs are scanned cell by cell and
// only the cells where a path may turn enter the open list; the paths found are the same length as
// plain A*'s). Then string pulling turns the turning cells into a few corners. The node arrays are
// stamped with a search generation and kept, so a search allocates nothing once they have grown.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/core/Math.h"
#include "platform/nav/NavGrid.h"

namespace platform {

class PathFinder {
  public:
    // The cells where the path turns, from `start` to `goal`, both included (between two of them the
    // path runs straight or diagonally); false when the goal cannot be reached. Ties are broken by the
    // smaller remaining estimate, then the lower cell id, so equal inputs give equal paths.
    bool search(const NavGrid& grid, int start, int goal, std::vector<int>& cells);
    // Corners after `from` along those cells, ending with `to`: from each corner the path runs straight
    // to the furthest of the cells still in sight. Appends to `corners`.
    static void smooth(const NavGrid& grid, Vec3 from, const std::vector<int>& cells, Vec3 to,
                       std::vector<Vec3>& corners);

    size_t lastExpanded() const { return expanded_; }

  private:
    struct Search {
        const uint8_t* open;
        const int32_t* runs[4];
        int steps[4];
        int pitch;
        int goal, goalX, goalZ;
    };
    static int runStraight(const Search& s, int cell, int x, int z, int dir);
    static int runDiagonal(const Search& s, int cell, int x, int z, int dx, int dz);
    // The stamp of a new search over `cells` cells (the node arrays grow to the grid's size first).
    uint32_t nextGeneration(size_t cells);
    static int directions(int pitch, int cell, int parent, int (&dirs)[8][2]);
    void expand(const Search& s, int cell, uint32_t generation);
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
