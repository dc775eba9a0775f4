/*
 * pose leaves both arguments untouched; the void casts silence unused-parameter warnings.
 */
#include "frontends/desktop/CharacterPoser.h"

#include "platform/core/Engine.h"
#include "platform/render/RenderList.h"

namespace desktop {

void CharacterPoser::pose(platform::Engine& engine, platform::RenderList& list) {
    (void)engine;
    (void)list;
}

}  // namespace desktop
