#include "engine/EnumNames.h"

#include "core/enums/Enum_LevelType.h"
#include "core/enums/Enum_Tutorials.h"
#include "core/enums/Enum_UITemplates.h"

// The names data files use for these values; their order is the stored numbering.
ENGINE_ENUM_NAMES(Enum_LevelType, "Name", "Bonus", "Id");
ENGINE_ENUM_NAMES(Enum_Tutorials, "TapToPlay", "Swerve", "TapAndHold", "SlingAndRelease");
ENGINE_ENUM_NAMES(Enum_UITemplates, "Default");
