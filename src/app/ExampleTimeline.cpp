#include "app/ExampleTimeline.h"

#include "platform/core/Engine.h"
#include "platform/core/Trace.h"
#include "platform/prefs/PreferenceStore.h"

namespace app {

void ExampleTimeline::start() {
    beatWait_ = platform::Wait(beat);
    startSequence(Narrate());
}

platform::Sequence ExampleTimeline::Narrate() {
    platform::Trace::get().record("sequence", {{"object", object().name()}, {"stage", "begin"}});
    for (int i = 1; i <= 3; ++i) {
        co_await beatWait_;
        platform::Trace::get().record("sequence", {{"object", object().name()}, {"stage", "beat"}, {"beat", i}});
    }
    platform::Trace::get().record("sequence", {{"object", object().name()}, {"stage", "end"}});
    // Progress is saved at once, in the step that changed it, as the game does.
    platform::PreferenceStore& prefs = engine().preferences();
    prefs.setInt(kVisitsKey, prefs.getInt(kVisitsKey, 0) + 1);
    prefs.save();
}

}  // namespace app
