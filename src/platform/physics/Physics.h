// Collision for one engine: the registered colliders, the rigid bodies it integrates, trigger entries
// after every fixed step, ray casts and the solid obstacles that character controllers slide along.
//
// Step (frame step 3, right after the physics-step hooks): rigid bodies move and are pushed out of
// solids, then every pair of colliders that began to overlap in this step is reported to both sides
// through Component::onTriggerEnter, if at least one of the two is a trigger and at least one belongs
// to a moving body (a Body: character controller, rigid body, navigation agent). Pairs are remembered
// by registration, so an overlap that merely continues is no new entry, while a collider that leaves
// the test (disabled, its object deactivated or destroyed) and comes back enters again. Colliders of
// the same body never pair. Nothing is recorded in the trace: the game logs its own events.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/core/Math.h"
#include "platform/core/Ref.h"
#include "platform/physics/Shape.h"
#include "platform/physics/UniformGrid.h"

namespace platform {

class Engine;
class Object;
class Body;
class Collider;
class Rigidbody;
class CharacterController;

// The first solid a ray meets. Pointers are for immediate use (this frame), like a find's result.
struct RayHit {
    Vec3 point{0};
    Vec3 normal{0};
    float distance = 0;
    Collider* collider = nullptr;
    Object* object = nullptr;  // the body's object if the collider belongs to one, else the collider's
};

class Physics {
public:
    static constexpr uint32_t kAllLayers = 0xffffffffu;

    explicit Physics(Engine& engine);
    ~Physics();
    Physics(const Physics&) = delete;
    Physics& operator=(const Physics&) = delete;

    void step(float dt);

    // The first collider along the ray within maxDistance, on the layers in `layerMask`. Triggers are
    // passed through unless `hitTriggers`. A collider that contains the origin (surface included)
    // is not hit, so a ray cast from a character's own position sees past the character.
    bool raycast(Vec3 origin, Vec3 direction, float maxDistance, RayHit& hit, uint32_t layerMask = kAllLayers,
                 bool hitTriggers = false);

    // Broad-phase cell edge in metres (default 2).
    void setCellSize(float metres) {
        statics_.setCellSize(metres);
        moving_.setCellSize(metres);
    }
    float cellSize() const { return statics_.cellSize(); }
    Vec3 gravity() const { return gravity_; }
    void setGravity(Vec3 g) { gravity_ = g; }
    // An endless floor that rigid bodies rest on and character controllers stand on, so that a level
    // without floor colliders still holds its bodies up. On at height 0 by default.
    bool hasGround() const { return ground_; }
    float groundHeight() const { return groundHeight_; }
    void setGround(bool enabled, float height = 0.f) {
        ground_ = enabled;
        groundHeight_ = height;
    }

    size_t colliderCount() const { return proxies_.size(); }

    // The nearest body on the object or an ancestor (enabled or not), or none.
    static Body* findBody(const Object& object);

private:
    friend class Collider;
    friend class Rigidbody;
    friend class CharacterController;

    struct Proxy {
        Collider* collider = nullptr;
        Body* body = nullptr;
        Rigidbody* rigid = nullptr;  // the body, when it is a rigid body
        Object* owner = nullptr;     // where its trigger events go
        Shape shape;
        uint32_t serial = 0;
        int32_t nextOfBody = -1;  // chains the colliders of one rigid body during a step
        bool trigger = false;
        bool resolved = false;
    };
    struct Pair {
        uint64_t key;
        uint32_t a, b;  // proxy indices, a registered before b
    };
    struct Entry {
        Handle a, b;  // the two colliders
        uint32_t serialA, serialB;
        Handle ownerA, ownerB;  // the objects told
    };

    void add(Collider& c);
    void remove(Collider& c);
    Body* bodyOf(const Collider& c);
    void add(Rigidbody& r);
    void remove(Rigidbody& r);
    // Current shapes of the solids whose bounds meet [min, max], except those whose events go to `skip`.
    const std::vector<Shape>& solidsNear(Vec3 min, Vec3 max, const Object* skip);

    static Collider* live(Handle collider, uint32_t serial);
    void resolveBodies();
    void refreshShapes();
    void buildGrids();
    template <class F>
    void forEachNear(const UniformGrid::Rect& r, F&& f) const {
        statics_.forEachNear(r, f);
        moving_.forEachNear(r, f);
    }
    void integrate(float dt);
    void pushOutRigidbodies();
    void findPairs();
    void deliver(const Entry& e);
    void tell(Handle ownerHandle, Handle selfHandle, uint32_t selfSerial, Handle otherHandle,
              uint32_t otherSerial);

    Engine& engine_;
    // Colliders without a body mostly stand still: their grid is kept while they stay in their cells.
    // Colliders of moving bodies are sorted afresh every step.
    UniformGrid statics_, moving_;
    Vec3 gravity_{0, -9.81f, 0};
    bool ground_ = true;
    float groundHeight_ = 0;

    std::vector<Proxy> proxies_;
    std::vector<Rigidbody*> rigidbodies_;
    uint32_t nextSerial_ = 1;
    uint64_t census_ = ~uint64_t{0};  // Body::census() when bodies were last resolved
    bool unresolved_ = false;

    // Scratch kept between steps so that a warm step allocates nothing.
    std::vector<UniformGrid::Rect> staticRects_, movingRects_;
    std::vector<uint32_t> staticIds_, movingIds_;
    std::vector<uint32_t> stamps_;
    uint32_t stamp_ = 0;
    std::vector<Pair> pairs_;
    std::vector<uint64_t> previous_, current_;
    std::vector<Entry> entries_;
    std::vector<Shape> solids_;
};

}  // namespace platform
