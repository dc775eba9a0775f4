/*
 * Runs one sequence that records a begin, three beats and an end in the trace, then adds one to a
 * stored visit count. The first beat also raises the lamp through a tween, which finishes on its
 * own time while the sequence goes on. start() has to build beatWait_ before it starts the
 * sequence, which awaits it on each beat.
 */
#include "ExampleTimeline.h"

#include <string>

#include "ExampleScene.h"
#include "platform/core/Engine.h"
#include "platform/core/Trace.h"
#include "platform/prefs/PreferenceStore.h"
#include "platform/tween/Tweens.h"

namespace example {

void ExampleTimeline::start() {
    // Built here so that a value given to beat before start() counts; at 0.5 the third beat comes
    // about 1.5 seconds in.
    beatWait_ = platform::Wait(beat);
    startSequence(Narrate());
}

platform::Sequence ExampleTimeline::Narrate() {
    engine().trace().record(ExampleEvents::kSequence, [&] {
        return nlohmann::json{{"object", object().name()}, {"stage", "begin"}};
    });
    for (int i = 1; i <= 3; ++i) {
        co_await beatWait_;
        engine().trace().record(ExampleEvents::kSequence, [&] {
            return nlohmann::json{{"object", object().name()}, {"stage", "beat"}, {"beat", i}};
        });
        if (i == 1) raiseLamp();
    }
    engine().trace().record(ExampleEvents::kSequence, [&] {
        return nlohmann::json{{"object", object().name()}, {"stage", "end"}};
    });
    // Progress is saved at once, in the step that changed it, as the game does.
    platform::PreferenceStore& prefs = engine().preferences();
    prefs.setInt(kVisitsKey, prefs.getInt(kVisitsKey, 0) + 1);
    prefs.save();
}

void ExampleTimeline::raiseLamp() {
    if (!lamp) return;
    platform::TweenArgs args;
    args.value.y = lamp->position().y + 1.5f;
    args.duration = 1.f;
    // The callback may run after this component is gone: it holds the lamp's name, not a pointer.
    args.onComplete = [name = lamp->name()] {
        platform::engine().trace().record(ExampleEvents::kTween, [&] {
            return nlohmann::json{{"object", name}, {"stage", "complete"}};
        });
    };
    // Read before args is moved from on the next line; a lamp at y = 2 gives 3.5.
    const float height = *args.value.y;
    engine().tweens().moveTo(*lamp, std::move(args));
    engine().trace().record(ExampleEvents::kTween, [&] {
        return nlohmann::json{{"object", lamp->name()}, {"stage", "start"}, {"height", height}};
    });
}

}  // namespace example
