// The kinds of trace event that the engine records; docs/trace.md says what each holds and when.
#pragma once

#include "platform/core/TraceKind.h"

namespace platform::events {

inline constexpr TraceKind kLog{"log"};
inline constexpr TraceKind kSceneLoad{"scene_load"};
inline constexpr TraceKind kSceneActive{"scene_active"};
inline constexpr TraceKind kPrefSet{"pref_set"};
inline constexpr TraceKind kPrefDelete{"pref_delete"};
inline constexpr TraceKind kPrefDeleteAll{"pref_delete_all"};
inline constexpr TraceKind kPrefSave{"pref_save"};
inline constexpr TraceKind kButton{"button"};
inline constexpr TraceKind kUrl{"url"};
inline constexpr TraceKind kQuit{"quit"};
inline constexpr TraceKind kWatch{"watch"};
inline constexpr TraceKind kAd{"ad"};
inline constexpr TraceKind kClip{"clip"};
inline constexpr TraceKind kTweenStart{"tween_start"};
inline constexpr TraceKind kTweenEnd{"tween_end"};

}  // namespace platform::events
