/*
 * Owns the two simulated networks and hands them the same settings, queue and screen.
 */
#include "platform/ads/AdNetworks.h"

#include "platform/ads/SimulatedDisplayAdNetwork.h"
#include "platform/ads/SimulatedVideoAdNetwork.h"
#include "platform/core/Engine.h"

namespace platform {

AdNetworks::AdNetworks(Engine& engine)
    : engine_(engine),
      video_(std::make_unique<SimulatedVideoAdNetwork>(settings_, queue_, screen_, engine.time())),
      display_(std::make_unique<SimulatedDisplayAdNetwork>(settings_, queue_, screen_, engine.time())) {}

AdNetworks::~AdNetworks() {
    // Waiting answers are dropped while the networks and screen still exist, as members are
    // destroyed only after this body.
    queue_.clear();
}

VideoAdNetwork& AdNetworks::video() {
    return *video_;
}
DisplayAdNetwork& AdNetworks::display() {
    return *display_;
}

void AdNetworks::deliver() {
    const double now = engine_.time().realSeconds();
    // The screen gets the time first, so callbacks find it up to date.
    screen_.setNow(now);
    queue_.deliver(now);
}

}  // namespace platform
