// What a renderer reads from a running engine: the shape renderers, lights, particle bursts and rigs that are
// active and enabled, registered by the components themselves. Free of any graphics API, so a desktop
// and a web renderer read the same lists.
#pragma once

#include <cstdint>
#include <vector>

namespace platform {

class Engine;
class MeshRenderer;
class Light;
class ParticleBurst;
class CharacterRig;
class ModelRenderer;

class RenderWorld {
  public:
    // The world of `engine`, made on first use. Kept beside the engine rather than inside it so that
    // the engine core knows nothing of drawing.
    static RenderWorld& of(Engine& engine);

    const std::vector<MeshRenderer*>& renderers() const { return renderers_.items; }
    const std::vector<Light*>& lights() const { return lights_.items; }
    const std::vector<ParticleBurst*>& bursts() const { return bursts_.items; }
    const std::vector<CharacterRig*>& rigs() const { return rigs_.items; }
    const std::vector<ModelRenderer*>& models() const { return models_.items; }

    void add(MeshRenderer& r);
    void remove(MeshRenderer& r);
    void add(Light& l);
    void remove(Light& l);
    void add(ParticleBurst& b);
    void remove(ParticleBurst& b);
    void add(CharacterRig& r);
    void remove(CharacterRig& r);
    void add(ModelRenderer& m);
    void remove(ModelRenderer& m);

    // Slot of a registered item, kept by the item so that removal is constant time.
    // A copied component starts unregistered.
    struct Slot {
        int32_t index = -1;
        Slot() = default;
        Slot(const Slot&) {}
        Slot& operator=(const Slot&) { return *this; }
    };

  private:
    template <class T>
    struct List {
        std::vector<T*> items;
        void add(T& item);
        void remove(T& item);
    };
    List<MeshRenderer> renderers_;
    List<Light> lights_;
    List<ParticleBurst> bursts_;
    List<CharacterRig> rigs_;
    List<ModelRenderer> models_;
};

}  // namespace platform
