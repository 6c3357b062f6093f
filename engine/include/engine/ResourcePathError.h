#pragma once

#include <stdexcept>

namespace engine {

// A resource path that could reach outside the resource roots or is not in the portable form.
class ResourcePathError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

}  // namespace engine
