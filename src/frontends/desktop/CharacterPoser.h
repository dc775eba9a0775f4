// Poses the characters for drawing from their animation players' current clips and times.
#pragma once

namespace platform {
class Engine;
class RenderList;
}  // namespace platform

namespace desktop {

class CharacterPoser {
public:
    void pose(platform::Engine& engine, platform::RenderList& list);
};

}  // namespace desktop
