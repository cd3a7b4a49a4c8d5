// The tap that folds the keyboard on a form screen: a recogniser on the
// screen's view that does not cancel the touches it sees (the form's
// controls still get them) and is enabled only while the keyboard shows,
// switched by the keyboard-will-show and keyboard-will-hide notifications
// between startObserving (each appearance) and stopObserving (before
// disappearing, or while a popup handles the keyboard). Its tap runs the
// screen's own named fold action, so an analytics rule can watch it. The
// screen holds it; main thread.
#pragma once

#include <memory>
#include <vector>

#include "platform/uikit/UITapGestureRecognizer.h"
#include "shell/base/ScreenActions.h"

namespace kelvo {

class UIView;

class KeyboardFoldTap : public std::enable_shared_from_this<KeyboardFoldTap> {
 public:
  // A disabled recogniser on each of `views` whose tap runs `screen`'s
  // `action` (held weakly), reported under the name the screen gave it.
  template <typename T, typename M>
  static std::shared_ptr<KeyboardFoldTap> create(const std::vector<std::shared_ptr<UIView>>& views,
                                                 const std::shared_ptr<T>& screen, M action) {
    auto tap = createDisabled(views);
    for (const auto& recognizer : tap->recognizers_) addScreenAction(*recognizer, screen, action);
    return tap;
  }
  ~KeyboardFoldTap();

  void startObserving();
  void stopObserving();

  const std::shared_ptr<UITapGestureRecognizer>& recognizer() const { return recognizers_.front(); }
  bool isEnabled() const;

 private:
  KeyboardFoldTap() = default;
  static std::shared_ptr<KeyboardFoldTap> createDisabled(const std::vector<std::shared_ptr<UIView>>& views);
  void setEnabled(bool enabled);

  std::vector<std::shared_ptr<UITapGestureRecognizer>> recognizers_;
};

}  // namespace kelvo
