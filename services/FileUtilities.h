#pragma once

namespace Ostrale::Scripts::Utilities {

// Kept for the editor tooling's file helpers; it has no run-time members.
class FileUtilities {
public:
    FileUtilities() = delete;
};

}  // namespace Ostrale::Scripts::Utilities
