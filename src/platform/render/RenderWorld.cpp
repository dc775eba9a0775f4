#include "platform/render/RenderWorld.h"

#include <memory>
#include <unordered_map>

#include "platform/render/CharacterRig.h"
#include "platform/render/Light.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/ModelRenderer.h"
#include "platform/render/ParticleBurst.h"

namespace platform {

RenderWorld& RenderWorld::of(Engine& engine) {
    // An engine's components leave its world as they are disabled, which every engine does to all of
    // them when it shuts down, so an entry outliving its engine is empty. An engine runs on the thread
    // that made it, so each thread keeps the worlds of its own engines.
    static thread_local std::unordered_map<const Engine*, std::unique_ptr<RenderWorld>> worlds;
    auto& slot = worlds[&engine];
    if (!slot) slot = std::make_unique<RenderWorld>();
    return *slot;
}

template <class T>
void RenderWorld::List<T>::add(T& item) {
    if (item.renderSlot_.index >= 0) return;
    item.renderSlot_.index = static_cast<int32_t>(items.size());
    items.push_back(&item);
}

template <class T>
void RenderWorld::List<T>::remove(T& item) {
    int32_t i = item.renderSlot_.index;
    if (i < 0) return;
    T* last = items.back();
    items[static_cast<size_t>(i)] = last;
    last->renderSlot_.index = i;
    items.pop_back();
    item.renderSlot_.index = -1;
}

void RenderWorld::add(MeshRenderer& r) {
    renderers_.add(r);
}
void RenderWorld::remove(MeshRenderer& r) {
    renderers_.remove(r);
}
void RenderWorld::add(Light& l) {
    lights_.add(l);
}
void RenderWorld::remove(Light& l) {
    lights_.remove(l);
}
void RenderWorld::add(ParticleBurst& b) {
    bursts_.add(b);
}
void RenderWorld::remove(ParticleBurst& b) {
    bursts_.remove(b);
}
void RenderWorld::add(CharacterRig& r) {
    rigs_.add(r);
}
void RenderWorld::remove(CharacterRig& r) {
    rigs_.remove(r);
}
void RenderWorld::add(ModelRenderer& m) {
    models_.add(m);
}
void RenderWorld::remove(ModelRenderer& m) {
    models_.remove(m);
}

}  // namespace platform
