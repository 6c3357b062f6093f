#pragma once

namespace Ostrale::Core::Pool {

// The pool names; a pool is found by the member's name, so these must match the poolName
// of the pool data assets.
enum class Enum_PoolObject : int {
    zero = 0,
    MoneyText = 1,
};

}  // namespace Ostrale::Core::Pool
