#pragma once

namespace Ostrale::Core::Sounds {

// The sound names; a sound is found by the member's name, so each member must equal the
// audioName of a sound data asset (tools/sounds/make_sounds.py writes them). A value beyond
// the members goes by its decimal digits.
enum class Enum_Sounds : int { Click, GateGood, GateBad, Hit, Punch, Kick, Coin, Win, Lose, Music, MenuMusic, Bump };

}  // namespace Ostrale::Core::Sounds
