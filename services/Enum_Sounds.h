#pragma once

namespace Ostrale::Core::Sounds {

// The sound names; a sound is found by the member's name, so members added here must match
// the audioName of the sound data assets. The game has none yet: every value then goes by
// its decimal digits.
enum class Enum_Sounds : int {};

}  // namespace Ostrale::Core::Sounds
