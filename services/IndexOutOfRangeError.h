#pragma once

#include <stdexcept>

namespace Ostrale::Scripts::Utilities {

// A random choice from a collection that has nothing to choose from.
class IndexOutOfRangeError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

}  // namespace Ostrale::Scripts::Utilities
