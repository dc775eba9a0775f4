// Collision for one engine: the registered colliders, the rigid bodies it integrates, trigger entries
// after every fixed step, ray casts and the solid obstacles that character controllers slide along.
//
// Step (frame step 3, right after the physics-step hooks): rigid bodies move and are pushed out of
// solids, then every pair of colliders that began to overlap in this step is reported to both sides
// through Component::onEnterTrigger, if at least one of the two is a trigger and at least one belongs
// to a moving body (a Body: character controller, rigid body, navigation agent). Pairs are remembered
// by registration, so an overlap that merely continues is no new entry, while a collider that leaves
// the test (disabled, its object deactivated or destroyed) and comes back enters again. Colliders of
// the same body never pair. Entries of one step come pair by pair in the order the two colliders last
// joined the test (the earlier one's, then the later one's), the earlier one's object told first; the
// game's traces depend on it. Nothing is recorded in the trace: the game logs its own events.
//
// World shapes are kept between steps and made again only for colliders whose object or an ancestor
// moved (Object::transformVersion), or, at a step, whose form fields changed (see Collider). Colliders
// without a body sit in a grid that is kept while they stay in their cells. Body colliders are few and
// most of them move: queries look at each one's bounds, and pairs with bodies are found from each
// body's box, against the grid and, by sort and sweep, against the other bodies. Ray casts walk the
// grid piece by piece along the ray, moves ask it for their swept bounds. Before answering, a query
// catches up with the transforms changed since the physics last looked: nothing to do when none
// changed, or when the only one was a body's own move that it reported (bodyMoved). Results are those
// of testing every collider, as the kept shapes are those every collider would give.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/core/Math.h"
#include "platform/core/Ref.h"
#include "platform/physics/Collider.h"
#include "platform/physics/CollisionShape.h"
#include "platform/physics/PairSet.h"
#include "platform/physics/UniformGrid.h"

namespace platform {

class Engine;
class Object;
class Body;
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

    // For a body that moves its own object (a controller's move, an agent's step): true when every kept
    // shape is current; read it just before the move and hand it to bodyMoved() just after, so that the
    // next query need not look at every collider again. Without these calls queries are just as right.
    bool shapesCurrent() const;
    void bodyMoved(Body& body, bool shapesWereCurrent);

    // Broad-phase cell edge in metres (default 2).
    void setCellSize(float metres) {
        statics_.setCellSize(metres);
        pushGrid_.setCellSize(metres);
        membership_ = true;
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

    // What the step and the queries read of every collider near them, in one cache line; kept in step
    // with proxies_.
    struct Hot {
        CollisionShape shape;
        const Body* body = nullptr;
        bool trigger = false;  // as of the last step
        uint32_t serial = 0;   // the collider's, as in its Proxy
    };
    static_assert(sizeof(Hot) <= 64);
    struct Proxy {
        Collider* collider = nullptr;
        const Object* object = nullptr;  // the collider's, whose transform version is watched
        uint64_t version = 0;            // its transform version when the shape was made; 0: not yet
        Collider::Form form;             // the fields the shape was made from
        Body* body = nullptr;
        Rigidbody* rigid = nullptr;  // the body, when it is a rigid body
        Object* owner = nullptr;     // where its trigger events go
        uint32_t serial = 0;
        uint32_t cell = 0;        // its place in the static grid's last build, or in bodyIds_
        uint32_t roamingEra = 0;  // the static grid's era() when it was put on the roaming list
        int32_t nextOfBody = -1;  // chains the colliders of one body (Body::firstCollider_)
        uint8_t kind = 0;         // which collider it is, to compare its form fields without a call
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
    const std::vector<CollisionShape>& solidsNear(Vec3 min, Vec3 max, const Object* skip);

    static Collider* live(Handle collider, uint32_t serial);
    void resolveBodies();
    // Catches up with changed transforms and, at a step, changed form fields.
    void refreshShapes(bool fields);
    void remake(size_t i, uint64_t version);
    void buildGrids();
    void chainBodies();
    void prepareQuery();
    int32_t firstCollider(const Body& b) const;
    void nextStamp();
    // Offers each collider once: false when it was already offered to this query.
    bool firstVisit(uint32_t i) {
        if (stamps_[i] == stamp_) return false;
        stamps_[i] = stamp_;
        return true;
    }
    // Calls f(i) for every body collider whose bounds meet `r` (edges included).
    template <class F>
    void forEachBodyMeeting(const UniformGrid::Rect& r, F&& f) const {
        for (size_t k = 0; k < bodyRects_.size(); ++k) {
            const UniformGrid::Rect& b = bodyRects_[k];
            if ((b.minX <= r.maxX) & (b.maxX >= r.minX) & (b.minZ <= r.maxZ) & (b.maxZ >= r.minZ))
                f(bodyIds_[k]);
        }
    }
    void integrate(float dt);
    void pushOutRigidbodies();
    void settle(Body& b);
    void findPairs();
    void addPair(uint32_t i, uint32_t j);
    void deliver(const Entry& e);
    void tell(Handle ownerHandle, Handle selfHandle, uint32_t selfSerial, Handle otherHandle,
              uint32_t otherSerial);

    Engine& engine_;
    Vec3 gravity_{0, -9.81f, 0};
    bool ground_ = true;
    float groundHeight_ = 0;

    // Per collider, in the same order.
    std::vector<Proxy> proxies_;
    std::vector<Hot> hot_;
    std::vector<uint8_t> triggers_;  // as in hot_, where the pair search can read them at little cost
    std::vector<uint32_t> stamps_;   // the query that last offered each one
    uint32_t stamp_ = 0;

    // Colliders without a body mostly stand still: their grid is kept while they stay in their cells.
    UniformGrid statics_;
    std::vector<UniformGrid::Rect> staticRects_;
    std::vector<uint32_t> staticIds_;
    // Body colliders, in list order, with their bounds now. A grid of them is sorted only for the
    // push-out of falling rigid bodies, whose order of pushes follows its cells, from pushRects_.
    std::vector<uint32_t> bodyIds_;
    std::vector<UniformGrid::Rect> bodyRects_, pushRects_;
    UniformGrid pushGrid_;
    bool pushStale_ = true;  // body colliders moved since pushGrid_ was sorted
    // The bodies that have colliders, the first collider of each one's chain, and (scratch of the
    // pair search) their boxes, their order by the boxes' left edges, the boxes in that order and
    // the colliders of each body side by side.
    std::vector<const Body*> bodies_;
    std::vector<int32_t> heads_;
    struct Box {
        UniformGrid::Rect rect;
        float left;            // rect.minX, or -inf when that is not a number
        uint32_t first, last;  // its colliders in members_
        bool trigger;
    };
    std::vector<Box> boxes_, sweep_;
    std::vector<uint32_t> order_, members_, close_;
    uint32_t chainBuild_ = 1;

    std::vector<Rigidbody*> rigidbodies_;
    uint32_t falling_ = 0;  // of them not kinematic, as of the last step
    uint32_t nextSerial_ = 1;
    uint64_t census_ = ~uint64_t{0};  // Body::census() when bodies were last resolved
    bool unresolved_ = false;
    // Colliders came or went, or bodies were resolved again: grids and chains are made afresh.
    bool membership_ = true;
    bool staticsMoved_ = false;  // a collider without a body left its cells since the last build
    uint64_t syncedEpoch_ = 0;   // Object::transformEpoch() when every kept shape was last current

    // Scratch kept between steps so that a warm step allocates nothing.
    std::vector<Pair> pairs_, fresh_;
    PairSet overlapping_;  // the pairs overlapping after the last step, and when they last did
    std::vector<Entry> entries_;
    std::vector<CollisionShape> solids_;
    std::vector<uint32_t> near_;
    std::vector<Rigidbody*> pushed_;
};

}  // namespace platform
