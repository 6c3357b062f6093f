#pragma once

#include <vector>

#include "engine/Component.h"
#include "engine/ui/OperationCall.h"

namespace engine {

// A UI button: a click calls its wired operations, each inside the error boundary, so one
// that fails does not keep the others from running.
class Button : public Component {
public:
    bool clickable = true;
    std::vector<OperationCall> onClick;

    // Refused (false, nothing called) unless the button is enabled, clickable and active
    // in the hierarchy.
    bool Click();
};

}  // namespace engine
