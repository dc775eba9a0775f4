/*
 * Runs the engine's life from construction to teardown: makes the systems, keeps the objects,
 * calls component hooks and steps each frame. Objects enter through newObject, get components
 * through attachComponent, and run hooks once onActiveChanged or createObject makes them active in
 * the hierarchy. enableComponent queues a first-timer for the start pass, which then puts it in
 * the tick lists that frame walks. Destroyed objects move to a graveyard and are freed between
 * passes, so pointers held by a running loop stay valid until then. Hooks may create, disable or
 * destroy things at nearly every step, so flags are set before hooks are called and tested again
 * after them.
 */
#include "platform/core/Engine.h"

#include <algorithm>
#include <unordered_map>

#include "platform/ads/AdNetworks.h"
#include "platform/animation/AnimationSystem.h"
#include "platform/app/Application.h"
#include "platform/audio/AudioSystem.h"
#include "platform/core/Log.h"
#include "platform/core/Misuse.h"
#include "platform/core/Trace.h"
#include "platform/input/Input.h"
#include "platform/nav/Navigation.h"
#include "platform/physics/Physics.h"
#include "platform/prefs/PreferenceStore.h"
#include "platform/render/Camera.h"
#include "platform/scene/SceneManager.h"
#include "platform/tween/Tweens.h"
#include "platform/ui/Ui.h"

namespace platform {

namespace {
// Each thread has its own current engine, so engines on different threads never see each other.
constinit thread_local Engine* tCurrent = nullptr;

// The thread's own current-engine slot, whose address tells the threads apart.
const void* thisThread() {
    return &tCurrent;
}

[[noreturn]] void tagsCollide(std::string_view first, std::string_view second) {
    fatalMisuse("the tags '" + std::string(first) + "' and '" + std::string(second) +
                "' have the same value: rename one of them");
}
}  // namespace

// The engine becomes the thread's current one before the systems are made, so their constructors
// can already reach it through Engine::current(). The trace comes first because later systems may
// record to it, and the preference store is handed its pointer.
Engine::Engine(EngineConfig config) : random_(config.seed), config_(config), sequences_(time_) {
    previous_ = tCurrent;
    tCurrent = this;
    thread_ = thisThread();
    trace_ = std::make_unique<Trace>();
    physics_ = std::make_unique<Physics>(*this);
    navigation_ = std::make_unique<Navigation>(*this);
    animation_ = std::make_unique<AnimationSystem>(*this);
    tweens_ = std::make_unique<Tweens>(*this);
    audio_ = std::make_unique<AudioSystem>(*this);
    input_ = std::make_unique<Input>(*this);
    ui_ = std::make_unique<Ui>(*this);
    scenes_ = std::make_unique<SceneManager>(*this);
    preferences_ = std::make_unique<PreferenceStore>(trace_.get());
    application_ = std::make_unique<Application>(*this);
    adNetworks_ = std::make_unique<AdNetworks>(*this);
}

Engine::~Engine() {
    if (thread_ != thisThread())
        fatalMisuse("an engine is destroyed on another thread than the one that made it and runs it");
    {
        // Tear the world down with its hooks, as a scene unload would, persistent objects included.
        const Scope scope(*this);
        // The scope must close before the chain is mended below: its destructor puts back the
        // engine that was current, which may be this one, and would undo the unlinking.
        tearDown();
    }
    // Out of the thread's chain of current engines, wherever it stands in it (engines need not go in
    // the reverse order of their making).
    if (tCurrent == this) {
        tCurrent = previous_;
    } else {
        for (Engine* e = tCurrent; e; e = e->previous_)
            if (e->previous_ == this) {
                // With engines A, B and C made in that order, C is current; destroying B finds C
                // pointing at B and makes C point at A, so C's own end later restores A.
                e->previous_ = previous_;
                break;
            }
    }
}

void Engine::tearDown() {
    // unloadScene spares persistent roots, so the mark is cleared first to make it take
    // everything.
    for (auto& o : objects_) o->persistent_ = false;
    unloadScene();
    discardStaged();
    // Frees the destroyed objects while the systems still exist, since component destructors may
    // call into them. For the same reason the systems are reset only after objects_ is empty. The
    // trace is not reset here: it goes with the engine's members, after all of this.
    releaseDestroyed();
    sequences_.cancelAll();
    objects_.clear();
    adNetworks_.reset();
    application_.reset();
    scenes_.reset();
    ui_.reset();
    input_.reset();
    audio_.reset();
    tweens_.reset();
    animation_.reset();
    navigation_.reset();
    physics_.reset();
    preferences_.reset();
}

Engine& Engine::current() {
    if (!tCurrent) fatalMisuse("the game asked for the running engine, and none is running on this thread");
    return *tCurrent;
}

bool Engine::hasCurrent() {
    return tCurrent != nullptr;
}

// Scopes on one thread must end in the reverse order of their making, because each puts back the
// engine it found.
Engine::Scope::Scope(Engine& engine) : outer_(tCurrent) {
    tCurrent = &engine;
}

Engine::Scope::~Scope() {
    tCurrent = outer_;
}

bool Engine::firstTime(std::string_view key) {
    if (saidOnce_.contains(key)) return false;
    saidOnce_.emplace(key);
    return true;
}

// ---- tags ------------------------------------------------------------------------------------------
// A tag named in the code views one literal wherever it is used, so the name check is a pointer
// comparison; the text is compared only when the views differ (a tag first met in a level file).

Tag Engine::tag(std::string_view name) {
    // The probe views the caller's text, which may be gone soon, so the tag handed back views the
    // kept name instead.
    const Tag probe(name);
    auto it = byTag_.find(probe.value());
    if (it != byTag_.end()) {
        if (it->second.name != name) tagsCollide(it->second.name, name);
        return Tag(it->second.name);
    }
    // A deque does not move its elements when it grows at the end, so views of earlier names stay
    // valid, short strings included.
    const std::string_view kept = tagNames_.emplace_back(name);
    byTag_.emplace(probe.value(), TagEntry{kept, {}});
    return Tag(kept);
}

// Adds the entry when the value is new, so the first name met becomes the one later names are
// checked against. The reference survives later insertions, since unordered_map does not move its
// elements.
Engine::TagEntry& Engine::tagEntry(Tag tag) {
    auto [it, added] = byTag_.try_emplace(tag.value(), TagEntry{tag.name(), {}});
    const std::string_view known = it->second.name;
    if (!added && known.data() != tag.name().data() && known != tag.name()) tagsCollide(known, tag.name());
    return it->second;
}

// The const twin for the finds: an unknown tag gives null and leaves no entry behind, but a
// clashing name still stops the game.
const Engine::TagEntry* Engine::findTagEntry(Tag tag) const {
    auto it = byTag_.find(tag.value());
    if (it == byTag_.end()) return nullptr;
    const std::string_view known = it->second.name;
    if (known.data() != tag.name().data() && known != tag.name()) tagsCollide(known, tag.name());
    return &it->second;
}

// ---- objects ---------------------------------------------------------------------------------------

Object& Engine::newObject(std::string name, Object* parent, bool active, bool asTemplate) {
    if (parent && parent->destroyed_) {
        // Its memory goes at the end of the frame; a child left under it would point at nothing.
        misuse("create.destroyedParent." + name,
               "creating '" + name + "' under '" + parent->name_ +
                   "', which is destroyed: it is made a root object instead");
        parent = nullptr;
    }
    auto owned = std::unique_ptr<Object>(new Object(*this, std::move(name)));
    Object& o = *owned;
    ++Object::hierarchyEpoch_;
    // The object remembers its index in objects_, so destroyTree can take it out without a search.
    o.slot_ = objects_.size();
    objects_.push_back(std::move(owned));
    o.activeSelf_ = active;
    // Objects built while staging count as templates, which keeps hooks and finds away from them.
    // What tells them from real templates is declaredTemplate_, set only by createTemplate;
    // swapInStagedScene relies on the difference.
    o.template_ = asTemplate || staging_ || (parent && parent->template_);
    if (parent) {
        o.parent_ = parent;
        o.persistent_ = parent->persistent_;
        // Only roots go into staged_ or roots_; a child is reached through its parent.
        parent->children_.push_back(&o);
    } else if (staging_) {
        staged_.push_back(&o);
    } else if (!o.template_) {
        roots_.push_back(&o);
    }
    if (!o.template_) {
        o.inScene_ = true;
        indexObject(o);
    }
    return o;
}

// The active flag is set directly, without activateTree, because a new object has no components or
// children to run hooks on. Components added later get their hooks from attachComponent.
Object& Engine::createObject(std::string name, Object* parent, bool active) {
    Object& o = newObject(std::move(name), parent, active, false);
    if (!o.template_ && active && (!o.parent_ || o.parent_->activeInHierarchy_)) o.activeInHierarchy_ = true;
    return o;
}

Object& Engine::createTemplate(std::string name, Object* parent, bool persistent) {
    Object& o = newObject(std::move(name), parent, true, true);
    o.persistent_ = persistent || (parent && parent->persistent_);
    o.declaredTemplate_ = true;
    // newObject puts a template root in staged_ while staging and in no list otherwise, so it is
    // listed here in the second case.
    if (!parent && !staging_) templates_.push_back(&o);
    return o;
}

// On an active owner the created and enabled hooks run before this returns. On an inactive one the
// component just waits, and activateTree runs them later.
void Engine::attachComponent(Object& owner, std::unique_ptr<Component> component) {
    if (owner.destroyed_)
        misuse("addComponent.destroyed." + owner.name_,
               "adding a component to '" + owner.name_ +
                   "', which is destroyed: it goes with the object and never runs");
    Component& c = *component;
    c.object_ = &owner;
    c.handle_ = Registry::components().add(&c);
    owner.components_.push_back(std::move(component));
    owner.forgetMisses();
    if (owner.activeInHierarchy_) {
        // Set before the hook, so that an activation started inside onCreate does not call it a
        // second time.
        c.created_ = true;
        c.onCreate();
        // onCreate may have switched the object off, or off and on again. The first case must not
        // enable the component, and in the second it is live already.
        if (c.enabled_ && owner.activeInHierarchy_ && !c.live_) enableComponent(c);
    }
}

namespace {
struct CopyMap {
    std::unordered_map<uint32_t, std::pair<Handle, Handle>> objects;  // old index -> (old, new)
    std::unordered_map<uint32_t, std::pair<Handle, Handle>> components;
};

class Remapper : public RefVisitor {
  public:
    explicit Remapper(const CopyMap& map) : map_(map) {}
    void visit(RefBase& ref) override {
        const auto& table = ref.refersToComponent() ? map_.components : map_.objects;
        auto it = table.find(ref.handle().index);
        // The index finds the entry and the whole old handle confirms it, so a reference that
        // merely shares the index is left alone. References to things outside the copied hierarchy
        // have no entry and keep their target.
        if (it != table.end() && it->second.first == ref.handle()) ref.setHandle(it->second.second);
    }

  private:
    const CopyMap& map_;
};
}  // namespace

// Works in stages: copy the whole tree without hooks, remap references, place the root, then
// activate. A component on the root that refers to its third child can only be remapped once that
// child's copy exists, and no hook may run while references still point into the original.
Object& Engine::instantiate(const Object& original, Vec3 position, Quat rotation, Object* parent) {
    if (original.destroyed_)
        misuse(
            "instantiate.destroyed." + original.name_,
            "instantiating '" + original.name_ + "', which is destroyed: its copy holds what was left of it");
    CopyMap map;
    std::vector<Component*> copies;
    // Copy the hierarchy with no hooks: every copy starts outside the hierarchy's activity.
    struct Copier {
        Engine& e;
        CopyMap& map;
        std::vector<Component*>& copies;
        Object& copy(const Object& src, Object* parent) {
            // The copy takes the original's own active flag but not its template state: a copy of
            // a template is a scene object, unless it is made while staging or under a template
            // parent.
            Object& o = e.newObject(src.name_, parent, src.activeSelf_, false);
            // Made untagged, it moves to its tag's list (it is the last of its name either way).
            if (src.tag_ != o.tag_) e.retagObject(o, src.tag_);
            o.localPosition_ = src.localPosition_;
            o.localRotation_ = src.localRotation_;
            o.localScale_ = src.localScale_;
            map.objects[src.handle_.index] = {src.handle_, o.handle_};
            for (auto& c : src.components_) {
                std::unique_ptr<Component> dup = c->clone();
                Component& d = *dup;
                d.object_ = &o;
                d.handle_ = Registry::components().add(&d);
                o.components_.push_back(std::move(dup));
                map.components[c->handle_.index] = {c->handle_, d.handle_};
                copies.push_back(&d);
            }
            o.forgetMisses();
            for (auto* child : src.children_) copy(*child, &o);
            return o;
        }
    } copier{*this, map, copies};

    Object& root = copier.copy(original, parent);
    Remapper remap(map);
    for (Component* c : copies) c->visitRefs(remap);
    root.setPosition(position);
    root.setRotation(rotation);
    // A copy made while staging or under a template stays silent; swapInStagedScene activates the
    // staged ones later.
    if (!root.template_) onActiveChanged(root);
    return root;
}

// Compares what the state should be with what it is and acts only on a difference, so calling it
// again does nothing. An object switched on under an inactive parent stays inactive until that
// parent is activated.
void Engine::onActiveChanged(Object& o) {
    bool should =
        !o.template_ && !o.destroyed_ && o.activeSelf_ && (!o.parent_ || o.parent_->activeInHierarchy_);
    if (should && !o.activeInHierarchy_)
        activateTree(o);
    else if (!should && o.activeInHierarchy_)
        deactivateTree(o);
}

void Engine::activateTree(Object& o) {
    o.activeInHierarchy_ = true;
    // Walks by index because a hook may add components and so move the vector's storage. One added
    // that way has been created and enabled by attachComponent, and the flags below skip it.
    for (size_t i = 0; i < o.components_.size(); ++i) {
        Component& c = *o.components_[i];
        if (!c.created_) {
            c.created_ = true;
            c.onCreate();
        }
        if (!o.activeInHierarchy_) return;  // a hook deactivated the object
        if (c.enabled_ && !c.live_) enableComponent(c);
        if (!o.activeInHierarchy_) return;
    }
    for (size_t i = 0; i < o.children_.size(); ++i) {
        Object& child = *o.children_[i];
        if (!child.destroyed_ && child.activeSelf_ && !child.activeInHierarchy_) activateTree(child);
        // If a child's hook switched this object off, deactivateTree has already dealt with the
        // children that were active, and the rest must stay asleep.
        if (!o.activeInHierarchy_) return;
    }
}

void Engine::deactivateTree(Object& o) {
    // Cleared before the hooks, so onDisable sees the object as inactive, and an activateTree
    // still running further up the call stack notices and stops.
    o.activeInHierarchy_ = false;
    for (size_t i = 0; i < o.components_.size(); ++i) {
        Component& c = *o.components_[i];
        if (c.live_) disableComponent(c);
    }
    // Sequences and tweens owned by the object end here; activateTree does not bring them back.
    sequences_.cancelOwnedBy(o);
    if (o.tweens_ > 0) tweens_->stopOwnedBy(o);
    for (size_t i = 0; i < o.children_.size(); ++i) {
        Object& child = *o.children_[i];
        if (child.activeInHierarchy_) deactivateTree(child);
    }
}

void Engine::enableComponent(Component& c) {
    // Set before onEnable, so a component that disables itself in that hook is seen as live by
    // disableComponent and properly taken out again.
    c.live_ = true;
    // Nothing ticks before its start hook has run; the start pass registers first-timers.
    if (c.started_)
        for (int k = 0; k < 3; ++k)
            if (c.ticks_ & (1 << k)) addTick(c, k);
    // startQueued_ keeps a component that is disabled and enabled again before the start pass from
    // being queued twice.
    if (!c.started_ && !c.startQueued_) {
        c.startQueued_ = true;
        startQueue_.push_back(&c);
    }
    c.onEnable();
}

void Engine::disableComponent(Component& c) {
    if (!c.live_) return;
    c.live_ = false;
    for (int k = 0; k < 3; ++k) removeTick(c, k);
    c.onDisable();
}

void Engine::addTick(Component& c, int kind) {
    // A slot of -1 means not in the list, so adding twice is harmless.
    if (c.tickSlot_[kind] >= 0) return;
    c.tickSlot_[kind] = static_cast<int32_t>(ticks_[kind].size());
    ticks_[kind].push_back(&c);
}

void Engine::removeTick(Component& c, int kind) {
    int32_t slot = c.tickSlot_[kind];
    if (slot < 0) return;
    // The place is emptied, not erased, because runTicks may be walking this list and erasing
    // would shift later components past its index. A component removed and added again during a
    // pass gets a new place at the end, beyond that pass's count.
    ticks_[kind][static_cast<size_t>(slot)] = nullptr;
    c.tickSlot_[kind] = -1;
    ++tickHoles_[kind];
}

// Closes the holes and keeps the order: [A, null, B] becomes [A, B], and B's slot changes from 2
// to 1. It must not run during a pass, whose index would then point at other components.
void Engine::compactTicks() {
    for (int k = 0; k < 3; ++k) {
        if (tickHoles_[k] == 0) continue;
        auto& list = ticks_[k];
        size_t out = 0;
        for (Component* c : list) {
            if (!c) continue;
            c->tickSlot_[k] = static_cast<int32_t>(out);
            list[out++] = c;
        }
        list.resize(out);
        tickHoles_[k] = 0;
    }
}

void Engine::runTicks(int kind) {
    auto& list = ticks_[kind];
    const size_t n = list.size();  // components added during the pass wait for the next frame
    for (size_t i = 0; i < n; ++i) {
        Component* c = list[i];
        if (!c) continue;
        switch (kind) {
            case 0:
                c->update();
                break;
            case 1:
                c->lateUpdate();
                break;
            default:
                c->physicsStep();
                break;
        }
    }
}

void Engine::runStartPass() {
    if (startQueue_.empty()) return;
    std::vector<Component*> queue;
    // Taking the queue out first means that components enabled by a start hook join the next
    // frame's start pass, not this one.
    queue.swap(startQueue_);
    for (size_t i = 0; i < queue.size(); ++i) {
        Component* c = queue[i];
        if (!c) continue;
        // Cleared even when the component turns out to be disabled; otherwise enableComponent
        // would never queue it again.
        c->startQueued_ = false;
        if (c->started_) continue;
        // This also skips a component destroyed by an earlier start hook in this pass: its
        // deactivation cleared live_, and its memory is still held by the graveyard.
        if (!c->live_) continue;  // disabled again before its first frame: starts when next enabled
        c->started_ = true;
        c->start();
        // start may have disabled the component, so live_ is read again. Those still live are
        // registered now and get their first update in this same frame. If start switched it off
        // and on, enableComponent has registered it already and addTick ignores the repeat.
        if (c->live_)
            for (int k = 0; k < 3; ++k)
                if (c->ticks_ & (1 << k)) addTick(*c, k);
    }
}

// The whole tree is deactivated first, so every onDisable in it has run before the first
// onDestroy. Destroying an object twice does nothing.
void Engine::destroy(Object& o) {
    if (o.destroyed_) return;
    if (o.activeInHierarchy_) deactivateTree(o);
    destroyTree(o);
}

void Engine::destroyTree(Object& o) {
    // Children go before their parent, so a component's onDestroy runs when the objects below it
    // are already destroyed. They stay in children_ until releaseDestroyed, so the list does not
    // shift during the walk.
    for (size_t i = 0; i < o.children_.size(); ++i)
        if (!o.children_[i]->destroyed_) destroyTree(*o.children_[i]);
    for (auto& c : o.components_) {
        if (c->startQueued_) {
            // The memory is freed at the end of the frame but the queue may be read in the next
            // one, so the entry is nulled here.
            std::replace(startQueue_.begin(), startQueue_.end(), c.get(), static_cast<Component*>(nullptr));
            c->startQueued_ = false;
        }
        // A component whose object was never active has had no onCreate, so it gets no onDestroy
        // either.
        if (c->created_) c->onDestroy();
        Registry::components().remove(c->handle_);
    }
    sequences_.cancelOwnedBy(o);
    if (o.tweens_ > 0) tweens_->stopOwnedBy(o);
    o.destroyed_ = true;
    ++Object::hierarchyEpoch_;
    if (o.inScene_) unindexObject(o);
    Registry::objects().remove(o.handle_);
    if (!o.parent_ && !unloading_) {
        std::erase(roots_, &o);
        std::erase(templates_, &o);
        std::erase(staged_, &o);
    }
    // Move ownership to the graveyard; the memory stays valid until the end of the frame.
    size_t slot = o.slot_;
    // Removal by moving the last object into the gap: with five objects and slot 1 destroyed, the
    // object at 4 moves to 1 and its slot_ becomes 1. This is why objects_ has no particular
    // order.
    std::unique_ptr<Object> owned = std::move(objects_[slot]);
    if (slot + 1 != objects_.size()) {
        objects_[slot] = std::move(objects_.back());
        objects_[slot]->slot_ = slot;
    }
    objects_.pop_back();
    graveyard_.push_back(std::move(owned));
}

void Engine::releaseDestroyed() {
    if (graveyard_.empty()) return;
    ++Object::hierarchyEpoch_;
    // Detach from living parents first; the dead are freed together.
    for (auto& o : graveyard_)
        if (o->parent_ && !o->parent_->destroyed_) std::erase(o->parent_->children_, o.get());
    // Freeing a component may destroy more objects (destructors do not, but be safe): loop.
    std::vector<std::unique_ptr<Object>> dead;
    // Whatever is destroyed while these are being freed lands in the emptied graveyard_ and waits
    // for the next call.
    dead.swap(graveyard_);
    dead.clear();
}

// Climbs to the root first, since unloadScene decides by the root's mark alone; calling this on a
// child therefore keeps the whole tree. Children created later take the mark from their parent in
// newObject.
void Engine::keepAcrossScenes(Object& o) {
    Object* root = &o;
    while (root->parent_) root = root->parent_;
    struct Mark {
        static void run(Object& x) {
            x.persistent_ = true;
            for (auto* c : x.children_) run(*c);
        }
    };
    Mark::run(*root);
}

void Engine::setParent(Object& o, Object* parent) {
    ++Object::hierarchyEpoch_;
    if (o.parent_) {
        std::erase(o.parent_->children_, &o);
    } else {
        std::erase(roots_, &o);
        std::erase(templates_, &o);
    }
    o.parent_ = parent;
    if (parent) {
        parent->children_.push_back(&o);
    } else if (o.template_) {
        templates_.push_back(&o);
    } else {
        roots_.push_back(&o);
    }
    // The new parent may change whether the object is active: moved from an active parent to an
    // inactive one, its tree is deactivated and its sequences are cancelled.
    onActiveChanged(o);
}

// ---- finds -----------------------------------------------------------------------------------------

void Engine::join(ObjectList& list, Object& o, uint32_t Object::*place) {
    // `place` selects the object's namePlace_ or tagPlace_, so the same code serves both kinds of
    // list.
    o.*place = static_cast<uint32_t>(list.objects.size());
    list.objects.push_back(&o);
}

void Engine::leave(ObjectList& list, Object& o, uint32_t Object::*place) {
    auto& objects = list.objects;
    objects[o.*place] = nullptr;
    ++list.left;
    // Places left at the end go at once; the others once they are half of the list.
    while (!objects.empty() && !objects.back()) {
        objects.pop_back();
        --list.left;
    }
    // From [A, B, C, D], B and then A leave: two empty places of four is exactly half, and the
    // list stays. When C leaves too, three of four are empty, so D moves to place 0 and the list
    // shrinks to one.
    if (list.left * 2 <= objects.size()) return;
    size_t kept = 0;
    for (Object* other : objects) {
        if (!other) continue;
        other->*place = static_cast<uint32_t>(kept);
        objects[kept++] = other;
    }
    objects.resize(kept);
    list.left = 0;
}

void Engine::indexObject(Object& o) {
    if (o.indexed_) return;  // already in: it keeps its place
    o.indexed_ = true;
    join(byName_[o.name_], o, &Object::namePlace_);
    join(tagEntry(o.tag_).objects, o, &Object::tagPlace_);
}

void Engine::unindexObject(Object& o) {
    if (!o.indexed_) return;
    o.indexed_ = false;
    auto it = byName_.find(o.name_);
    if (it != byName_.end()) {
        leave(it->second, o, &Object::namePlace_);
        // An empty name entry is dropped, so names no longer in use do not pile up. The tag entry
        // below stays even when empty, because it holds the name that later tags are checked
        // against.
        if (it->second.empty()) byName_.erase(it);
    }
    auto tagged = byTag_.find(o.tag_.value());
    if (tagged != byTag_.end()) leave(tagged->second.objects, o, &Object::tagPlace_);
}

void Engine::renameObject(Object& o, std::string name) {
    // The object must leave under its old name, because unindexObject looks the list up by name_;
    // after the change it would search the wrong one. retagObject keeps the same order for the
    // same reason.
    if (o.inScene_ && !o.destroyed_) unindexObject(o);
    o.name_ = std::move(name);
    if (o.inScene_ && !o.destroyed_) indexObject(o);
}

void Engine::retagObject(Object& o, Tag tag) {
    tagEntry(tag);  // the name is checked for templates too
    if (o.inScene_ && !o.destroyed_) unindexObject(o);
    o.tag_ = tag;
    if (o.inScene_ && !o.destroyed_) indexObject(o);
}

// Of several objects sharing a name or a tag, the finds answer the one that joined the list first.
Object* Engine::find(std::string_view name) const {
    auto it = byName_.find(name);
    if (it == byName_.end()) return nullptr;
    // Inactive objects stay in the list and are passed over, so an object switched off and on
    // keeps its rank among its namesakes.
    for (Object* o : it->second.objects)
        if (o && o->activeInHierarchy_) return o;
    return nullptr;
}

Object* Engine::findTagged(Tag tag) const {
    const TagEntry* entry = findTagEntry(tag);
    if (!entry) return nullptr;
    for (Object* o : entry->objects.objects)
        if (o && o->activeInHierarchy_) return o;
    return nullptr;
}

std::vector<Object*> Engine::findAllTagged(Tag tag) const {
    // The result is a list of its own, so the caller may destroy or retag objects while walking
    // it.
    std::vector<Object*> out;
    const TagEntry* entry = findTagEntry(tag);
    if (!entry) return out;
    for (Object* o : entry->objects.objects)
        if (o && o->activeInHierarchy_) out.push_back(o);
    return out;
}

// ---- cameras ---------------------------------------------------------------------------------------

Camera* Engine::mainCamera() const {
    // Remembers the first enabled camera in order of registration as the fallback, while the
    // search goes on for one with the main camera tag.
    Camera* first = nullptr;
    for (Camera* c : cameras_) {
        if (!c->isActiveAndEnabled()) continue;
        if (c->object().compareTag(kMainCameraTag)) return c;
        if (!first) first = c;
    }
    return first;
}

void Engine::registerCamera(Camera* camera) {
    cameras_.push_back(camera);
}
void Engine::unregisterCamera(Camera* camera) {
    std::erase(cameras_, camera);
}

// ---- scenes ----------------------------------------------------------------------------------------

void Engine::beginStaging() {
    staging_ = true;
}
void Engine::endStaging() {
    staging_ = false;
}

void Engine::discardStaged() {
    std::vector<Object*> staged;
    // Swapped out because destroyTree erases roots from staged_, which would upset the walk.
    // destroyTree is called directly since staged objects were never active and have nothing to
    // deactivate.
    staged.swap(staged_);
    for (Object* o : staged)
        if (!o->destroyed_) destroyTree(*o);
}

void Engine::unloadScene() {
    // The doomed are gathered before anything is destroyed, because hooks may create or destroy
    // roots and change the lists being read. One that a hook destroys early is skipped by destroy
    // itself.
    std::vector<Object*> doomed;
    for (Object* o : roots_)
        if (!o->persistent_) doomed.push_back(o);
    for (Object* o : templates_)
        if (!o->persistent_) doomed.push_back(o);
    // The doomed leave the root lists in one pass at the end, not one search each: a level keeps
    // thousands of objects at its top.
    unloading_ = true;
    for (Object* o : doomed) destroy(*o);
    unloading_ = false;
    // Reading destroyed_ here is valid only while the graveyard still holds the objects, so
    // releaseDestroyed must not run before these erasures.
    const auto gone = [](const Object* o) { return o->destroyed_; };
    std::erase_if(roots_, gone);
    std::erase_if(templates_, gone);
    std::erase_if(staged_, gone);
    // Persistent roots keep their place; children of persistent objects that were not marked go too.
}

void Engine::swapInStagedScene() {
    unloadScene();
    ++Object::hierarchyEpoch_;
    std::vector<Object*> staged;
    staged.swap(staged_);
    struct Convert {
        Engine& e;
        void run(Object& o) {
            // A declared template inside the staged scene stays one, together with everything
            // below it.
            if (o.declaredTemplate_) return;
            o.template_ = false;
            o.inScene_ = true;
            e.indexObject(o);
            for (auto* c : o.children_) run(*c);
        }
    } convert{*this};
    std::vector<Object*> sceneRoots;
    for (Object* o : staged) {
        if (o->destroyed_) continue;
        if (o->declaredTemplate_) {
            templates_.push_back(o);
        } else {
            convert.run(*o);
            roots_.push_back(o);
            sceneRoots.push_back(o);
        }
    }
    // Activation waits until every staged root is converted and listed, so the first hook already
    // meets a complete scene. A hook may destroy a later root, hence the test.
    for (Object* o : sceneRoots)
        if (!o->destroyed_) onActiveChanged(*o);
}

// ---- the frame -------------------------------------------------------------------------------------

void Engine::frame(double realDeltaTime) {
    // Objects and references are kept per thread (core/Ref.h): an engine runs where it was made.
    if (thread_ != thisThread())
        fatalMisuse("an engine runs a frame on another thread than the one that made it");
    const Scope scope(*this);

    if (realDeltaTime < 0) realDeltaTime = 0;
    ++time_.frame_;
    time_.realFrameSeconds_ = static_cast<float>(realDeltaTime);
    time_.realSeconds_ += realDeltaTime;
    // Only game time is scaled: a 0.1 s frame at time scale 0.5 advances it by 0.05 s. At scale 0
    // no physics time builds up, but the update and late update hooks still run.
    const double scaled = realDeltaTime * time_.timeScale_;
    time_.frameSeconds_ = static_cast<float>(scaled);
    time_.time_ += scaled;
    trace_->setClock(time_.time_, time_.frame_);

    // 1. Input.
    input_->beginFrame();
    ui_->beginFrame();
    // 2. Start hooks.
    runStartPass();
    // 3. Physics steps.
    physicsAccumulator_ += scaled;
    // With steps of 0.02 s, a 0.05 s frame runs two and carries 0.01 s over to the next frame.
    // With the default limit of five, a 0.5 s frame runs five and drops the other 0.4 s.
    int steps = 0;
    const double fixed = Time::kPhysicsStepSeconds;
    while (physicsAccumulator_ + Time::kClockTolerance >= fixed) {
        if (steps == config_.maxPhysicsStepsPerFrame) {
            physicsAccumulator_ = 0;  // too far behind: drop the rest rather than spiral
            break;
        }
        physicsAccumulator_ -= fixed;
        ++steps;
        time_.inPhysicsStep_ = true;
        runTicks(2);
        physics_->step(Time::kPhysicsStepSeconds);
        time_.inPhysicsStep_ = false;
    }
    // The tolerance lets a step run when rounding leaves the sum just short of it, and the
    // subtraction can then end slightly below zero.
    if (physicsAccumulator_ < 0) physicsAccumulator_ = 0;
    // 4. Navigation agents.
    navigation_->advance(time_.frameSeconds_);
    // 5. Update hooks.
    runTicks(0);
    // 6. Timed sequences.
    sequences_.resumeDue();
    // 7. Tweens, animation, audio play positions.
    tweens_->advance();
    animation_->advance(time_.frameSeconds_);
    audio_->advance(time_.frameSeconds_);
    // 8. Late update hooks.
    runTicks(1);
    // 9. Draw.
    if (presenter_) presenter_->draw(*this);
    // 10. End-of-frame sequences.
    sequences_.resumeEndOfFrame();
    // 11. Release the destroyed; scene changes.
    compactTicks();
    // The first release frees what this frame's hooks destroyed; the one after
    // scenes_->endOfFrame() frees what a scene change has just unloaded, so the old scene does not
    // linger through another frame.
    releaseDestroyed();
    scenes_->endOfFrame();
    releaseDestroyed();
    adNetworks_->deliver();
    trace_->checkWatches();
    input_->endFrame();
}

}  // namespace platform
