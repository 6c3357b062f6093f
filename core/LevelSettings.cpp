/*
 * Checks the authored level list for gaps and registers it under the name data files use.
 */
#include "core/LevelSettings.h"

#include <string>

#include "engine/FieldContext.h"
#include "engine/TypeRegistry.h"

void Ostrale::Core::LevelSettings::Validate(engine::ReadContext& context) const {
    context.field = "Levels";
    if (Levels.empty()) context.Fail("the list is empty: the game has no level to start");
    for (std::size_t i = 0; i < Levels.size(); ++i) {
        // Set before the test so a failure names its entry: the third is Levels[2].
        context.field = "Levels[" + std::to_string(i) + "]";
        if (!Levels[i]) context.Fail("the entry is empty: there is no level to play there");
    }
}

ENGINE_REFLECT(Ostrale::Core::LevelSettings, "LevelSettings") {
    ENGINE_FIELDS(type, Levels);
}
