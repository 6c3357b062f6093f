/*
 * Registers a level's fields and checks a level's data for the two gaps that LevelBrain would
 * otherwise throw on while building it.
 */
#include "core/level/LevelData.h"

#include "engine/FieldContext.h"
#include "engine/TypeRegistry.h"

void Ostrale::Core::Level::LevelData::Validate(engine::ReadContext& context) const {
    context.field = "prefab";
    if (!prefab) context.Fail("a level needs the object template of its content");
    context.field = "levelNavmesh";
    // A mesh named while useNavmesh is false passes.
    if (useNavmesh && !levelNavmesh) context.Fail("the level uses a navigation mesh ('useNavmesh') but names none");
}

ENGINE_REFLECT(Ostrale::Core::Level::LevelData, "LevelData") {
    ENGINE_FIELDS(type, levelNameType, levelName, prefab, useNavmesh, levelNavmesh);
}
