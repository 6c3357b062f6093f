#pragma once

namespace engine {

// The common base of everything the type registry can create by name: components and data
// assets. Plain records (value types inside lists) are registered too but need no base.
class Reflected {
public:
    Reflected() = default;
    Reflected(const Reflected&) = default;
    Reflected& operator=(const Reflected&) = default;
    virtual ~Reflected() = default;
};

}  // namespace engine
