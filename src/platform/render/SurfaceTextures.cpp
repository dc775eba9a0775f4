/*
 * Appends pictures to a list that is never shortened, so an id is its picture's index plus one and
 * keeps its meaning.
 */
#include "platform/render/SurfaceTextures.h"

#include <cstddef>

namespace platform {

SurfaceTextures& SurfaceTextures::shared() {
    static SurfaceTextures set;
    return set;
}

int SurfaceTextures::add(TextureImage image) {
    constexpr size_t kBytes = size_t(TextureImage::kSize) * TextureImage::kSize * 4;
    if (image.rgba.size() != kBytes) return 0;
    images_.push_back(std::move(image));
    return static_cast<int>(images_.size());
}

}  // namespace platform
