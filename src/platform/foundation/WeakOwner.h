// Whether two weak references name the same object, by the object they were
// made from rather than by locking them: the answer holds while that object
// is being destroyed, so a caller going away can ask whether a slot still
// holds it. An empty reference names nothing. Any thread (no state).
#pragma once

#include <memory>

namespace kelvo {

template <typename T, typename U>
bool sameWeakOwner(const std::weak_ptr<T>& a, const std::weak_ptr<U>& b) {
  const std::weak_ptr<void> none;
  const bool aEmpty = !a.owner_before(none) && !none.owner_before(a);
  if (aEmpty) return false;
  return !a.owner_before(b) && !b.owner_before(a);
}

}  // namespace kelvo
