// Placeholder; replaced by the full module.
#pragma once
namespace platform {
class PreferenceStore {};
}  // namespace platform
