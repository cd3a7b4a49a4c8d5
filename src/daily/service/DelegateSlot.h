// One delegate slot of an older facade, not retained: the caller sets itself
// just before it starts a request. Requests remember the delegate that held
// the slot when they started (holder), so that a caller going away cancels
// only its own requests and clears the slot only while it still holds it.
// A value inside its facade; main thread.
#pragma once

#include <memory>

namespace kelvo {

template <typename Delegate>
class DelegateSlot {
 public:
  void set(const std::shared_ptr<Delegate>& delegate) { delegate_ = delegate; }
  std::shared_ptr<Delegate> get() const { return delegate_.lock(); }
  // The caller the requests started now are sent for; null when empty.
  const void* holder() const { return delegate_.lock().get(); }
  // Empties the slot only while it holds `holder`.
  void clear(const Delegate* holder) {
    if (const auto held = delegate_.lock(); held && held.get() == holder) delegate_.reset();
  }

 private:
  std::weak_ptr<Delegate> delegate_;
};

}  // namespace kelvo
