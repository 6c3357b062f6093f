#pragma once

#include <string>

#include "engine/Handle.h"
#include "engine/SceneObject.h"
#include "engine/TypeInfo.h"

namespace engine {

// One entry of a button's or toggle's wiring: call `operation` on the components of `target`
// that have it. Which argument goes along depends on the operation: the entry keeps one value
// of each kind, as designers fill them in, and the one the operation takes is passed.
//   {"target": 4, "operation": "RestartButton", "bool": true}
struct OperationCall {
    Handle<SceneObject> target;
    std::string operation;
    bool boolArgument = false;
    int intArgument = 0;
    float floatArgument = 0.0f;
    std::string stringArgument;

    // Calls every component of the target that has the operation; a bool operation gets
    // `boolOverride` when one is given (a toggle passes its state). Raises
    // std::invalid_argument when the target is gone or none of its components has the
    // operation.
    void Invoke(const bool* boolOverride = nullptr) const;
    Argument ArgumentFor(ArgumentKind kind, const bool* boolOverride) const;
};

}  // namespace engine
