#pragma once

#include <vector>

#include "engine/Component.h"
#include "engine/ui/OperationCall.h"

namespace engine {

template <class T>
class TypeBuilder;

// A UI switch. When its state changes it calls its wired operations, passing the new state to
// those that take a bool; each call runs inside the error boundary.
class Toggle : public Component {
public:
    bool clickable = true;
    std::vector<OperationCall> onChange;

    bool on() const { return on_; }
    // Calls the wiring when the state changes.
    void SetOn(bool value);
    void SetOnQuietly(bool value) { on_ = value; }
    // Flips the state; refused (false) unless enabled, clickable and active in the hierarchy.
    bool Click();

    static void Reflect(TypeBuilder<Toggle>& type);

private:
    bool on_ = true;
};

}  // namespace engine
