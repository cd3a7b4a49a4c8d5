// Extra values attached to any object under a key, as a text view keeps its
// input length limit and that limit's delegate. The key is an object's
// identity (its address), not its contents: keep each key in one constant,
// e.g. `inline constexpr char kLimitKey[] = "limit";`, and pass that.
// The value is retained (copied in) until replaced, cleared or its object is
// gone; a gone object's values are released at the next call here. One
// process-wide table; main thread only, with no locking.
#pragma once

#include <any>
#include <memory>

namespace kelvo::DynamicKey {

// Attaches `value` to `object` under `key`, replacing what was there; an
// empty `value` removes it. Null `object` does nothing.
void setValue(const std::shared_ptr<const void>& object, std::any value, const void* key);
// The value attached to `object` under `key`; empty when none.
std::any valueForDynamicKey(const std::shared_ptr<const void>& object, const void* key);

}  // namespace kelvo::DynamicKey
