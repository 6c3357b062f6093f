#pragma once

#include "services/MissingMemberError.h"

namespace Ostrale::Core {

// The narrower case of a missing member: an entry that should be in a service's list is not.
class MissingFieldError : public MissingMemberError {
public:
    using MissingMemberError::MissingMemberError;
};

}  // namespace Ostrale::Core
