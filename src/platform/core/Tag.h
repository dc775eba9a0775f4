// A tag says what kind of thing an object is ("Player", "Coin"). A tag is the 64-bit hash of its name,
// worked out by the compiler for every tag the code names, so comparing tags and finding objects by tag
// compare numbers, never text, and no table shared by the whole process is needed: each engine keeps
// the names it has met and refuses two names that hash alike (see Engine::tag and docs/engine.md).
//
//     inline constexpr platform::Tag kCrate{"Crate"};   // once, in a header
//     object.setTag(kCrate);
//     if (other.compareTag(kCrate)) ...
//
// A tag read from text (a level file) is made by the engine: engine.tag(name).
#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>

namespace platform {

class Tag {
  public:
    // FNV-1a over the name's bytes.
    static constexpr uint64_t hash(std::string_view name) {
        uint64_t h = 14695981039346656037ull;
        for (char c : name) {
            h ^= static_cast<unsigned char>(c);
            h *= 1099511628211ull;
        }
        return h;
    }

    // An object's tag before any is set.
    constexpr Tag() : Tag(std::string_view("Untagged")) {}
    // A tag named in the code; the name is a literal, so it outlives every engine.
    template <size_t N>
    consteval explicit Tag(const char (&name)[N]) : Tag(std::string_view(name, N - 1)) {}

    constexpr uint64_t value() const { return value_; }
    // The name stays readable while the engine that made the tag lives (always, for a literal).
    constexpr std::string_view name() const { return name_; }

    friend constexpr bool operator==(Tag a, Tag b) { return a.value_ == b.value_; }

  private:
    friend class Engine;
    constexpr explicit Tag(std::string_view name) : value_(hash(name)), name_(name) {}

    uint64_t value_;
    std::string_view name_;
};

inline constexpr Tag kUntagged{"Untagged"};
// Engine::mainCamera prefers the camera on an object with this tag.
inline constexpr Tag kMainCameraTag{"MainCamera"};

// True when no two of the tags share a value: a list of tags defined together checks itself with it
// at compile time (static_assert(distinctTags(...))).
template <size_t N>
constexpr bool distinctTags(const Tag (&tags)[N]) {
    for (size_t i = 0; i < N; ++i)
        for (size_t j = i + 1; j < N; ++j)
            if (tags[i] == tags[j]) return false;
    return true;
}

}  // namespace platform
