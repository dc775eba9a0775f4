// The amount a pick-up carries in its name: "Potion-050" holds 50 (percent of a full bar for potions and
// torches, seconds for the doll). The amount is the last three characters of a name with a dash in it.
#pragma once

#include <charconv>
#include <string_view>

struct PickUpAmount {
    enum class Kind {
        None,        // no dash: the pick-up gives its full measure
        Written,     // `value` holds the amount
        Unreadable,  // a dash, but the last three characters are not a number: the pick-up does nothing
    };
    Kind kind = Kind::None;
    int value = 0;

    static PickUpAmount of(std::string_view name) {
        if (name.find('-') == std::string_view::npos) return {};
        if (name.size() < 3) return {Kind::Unreadable};
        const char* first = name.data() + name.size() - 3;
        const char* last = name.data() + name.size();
        int amount = 0;
        auto [end, error] = std::from_chars(first, last, amount);
        if (error != std::errc() || end != last) return {Kind::Unreadable};
        return {Kind::Written, amount};
    }
};
