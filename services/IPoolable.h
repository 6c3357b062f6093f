#pragma once

namespace Ostrale::Core::Pool {

// Implemented by a behaviour on the root of a pooled object that wants to hear when it is
// handed out or given back. Only the root object is asked, never its children.
class IPoolable {
public:
    virtual ~IPoolable() = default;
    virtual void OnPooled() = 0;   // going back to the pool, still active
    virtual void OnSpawned() = 0;  // handed out, already active, not yet placed
};

}  // namespace Ostrale::Core::Pool
