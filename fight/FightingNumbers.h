#pragma once

#include "engine/Behaviour.h"
#include "engine/Handle.h"
#include "engine/SceneObject.h"

// The boxing gloves of one digit model; the fight start puts them on.
class FightingNumbers : public engine::Behaviour {
public:
    engine::Handle<engine::SceneObject> rGloves;
    engine::Handle<engine::SceneObject> lGloves;
};
