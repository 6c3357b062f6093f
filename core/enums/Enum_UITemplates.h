#pragma once

// The UI template kinds; the game ships one.
enum class Enum_UITemplates { Default = 0 };
