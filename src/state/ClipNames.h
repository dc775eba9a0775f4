// The names of the animation clips each kind of character or thing carries (built in
// src/scenes/CharacterClips.cpp) and the actors and scenes play by name. Each stands once here.
#pragma once

namespace clips {

// The explorer, man or woman.
namespace explorer {
inline constexpr const char* Idle = "Keth_Idle";
inline constexpr const char* IdleLong = "Keth_Idle_Long";
inline constexpr const char* Walk = "Keth_Walk";
inline constexpr const char* Run = "Keth_Run";
inline constexpr const char* Jump = "Player_Jump";
// The combo's three strikes with bare hands and with a weapon.
inline constexpr const char* PunchA = "Unarmed_Attack_A";
inline constexpr const char* PunchB = "Unarmed_Attack_B";
inline constexpr const char* PunchC = "Unarmed_Attack_C";
inline constexpr const char* StrikeA = "Armed_Attack_A";
inline constexpr const char* StrikeB = "Armed_Attack_B";
inline constexpr const char* StrikeC = "Armed_Attack_C";
inline constexpr const char* WeaponSwitch = "Weapon_Switch";
inline constexpr const char* GotHit = "Keth_GotHit";
inline constexpr const char* Death = "Keth_Death";
}  // namespace explorer

// Every enemy kind carries the same names.
namespace enemy {
inline constexpr const char* Idle = "Mook_Idle";
inline constexpr const char* Run = "Mook_Run";
inline constexpr const char* Attack = "Mook_Attack";
inline constexpr const char* Death1 = "Mook_Death_1";
inline constexpr const char* Death2 = "Mook_Death_2";
inline constexpr const char* Break = "Break";  // out of a standing coffin
inline constexpr const char* Rise = "Rise";    // up from a lying coffin
inline constexpr const char* GotHit = "Player_GotHit";
}  // namespace enemy

namespace merchant {
inline constexpr const char* Idle = "Merchant_Idle";
inline constexpr const char* Greeting = "Interact";
}  // namespace merchant

namespace chest {
inline constexpr const char* Open = "Activate";
}  // namespace chest

// Both kinds of coffin: the lid falls or slides away.
namespace coffin {
inline constexpr const char* Open = "Take 001";
}  // namespace coffin

namespace treasure {
inline constexpr const char* Hover = "Hover";
inline constexpr const char* Picked = "Activate";
}  // namespace treasure

}  // namespace clips
