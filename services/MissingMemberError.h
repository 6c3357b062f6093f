#pragma once

#include <stdexcept>

namespace Ostrale::Core {

// A service was asked for something by name (a pool, an object in a pool) that it does not have.
class MissingMemberError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

}  // namespace Ostrale::Core
