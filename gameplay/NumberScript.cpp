#include "gameplay/NumberScript.h"

#include "engine/TypeRegistry.h"

ENGINE_REFLECT(NumberScript, "NumberScript") {
    type.Field("myNumber", &NumberScript::myNumber);
}
