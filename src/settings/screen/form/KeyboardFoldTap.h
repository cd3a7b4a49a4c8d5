// The tap that folds the keyboard on a form screen: a recogniser on the
// screen's view that does not cancel the touches it sees (the form's
// controls still get them) and is enabled only while the keyboard shows,
// switched by the keyboard-will-show and keyboard-will-hide notifications
// between startObserving (each appearance) and stopObserving (before
// disappearing, or while a popup handles the keyboard). The screen holds
// it; main thread.
#pragma once

#include <functional>
#include <memory>
#include <vector>

namespace kelvo {

class UITapGestureRecognizer;
class UIView;

class KeyboardFoldTap : public std::enable_shared_from_this<KeyboardFoldTap> {
 public:
  using Fold = std::function<void()>;

  // A disabled recogniser on each of `views` whose tap runs `fold`.
  static std::shared_ptr<KeyboardFoldTap> create(const std::vector<std::shared_ptr<UIView>>& views, Fold fold);
  ~KeyboardFoldTap();

  void startObserving();
  void stopObserving();

  const std::shared_ptr<UITapGestureRecognizer>& recognizer() const { return recognizers_.front(); }
  bool isEnabled() const;

 private:
  KeyboardFoldTap() = default;
  void setEnabled(bool enabled);

  std::vector<std::shared_ptr<UITapGestureRecognizer>> recognizers_;
  Fold fold_;
};

}  // namespace kelvo
