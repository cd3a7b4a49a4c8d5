// Calls back whenever a view is moved by its frame or its center, for as long
// as the observation lives: the guide panels of the discussion screens stay
// glued to the composer this way, whoever moves it (the keyboard, folding).
// Main thread.
#pragma once

#include <functional>
#include <memory>

namespace kelvo {

class UIView;

class ViewMoveObservation {
 public:
  ViewMoveObservation(const std::shared_ptr<UIView>& view, std::function<void()> moved);
  ~ViewMoveObservation();
  ViewMoveObservation(const ViewMoveObservation&) = delete;
  ViewMoveObservation& operator=(const ViewMoveObservation&) = delete;

  // The view observed; null once it is gone.
  std::shared_ptr<UIView> view() const { return view_.lock(); }

 private:
  std::weak_ptr<UIView> view_;
};

}  // namespace kelvo
