#pragma once

// How a level is named on screen, and whether moving on from it advances the level number.
// The values are stored in the level assets.
enum class Enum_LevelType { Name = 0, Bonus = 1, Id = 2 };
