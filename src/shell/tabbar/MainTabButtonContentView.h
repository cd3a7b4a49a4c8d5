// The face of an ordinary tab button: a 25-point image above a small title,
// the unread badge and the red point at the image's top right. It has a
// state (0 normal, 1 highlighted or selected) with an image and a title
// colour for each. Every touch goes to the button.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <optional>

#include "platform/uikit/UIColor.h"
#include "platform/uikit/UIView.h"

namespace kelvo {

class UIImage;
class UIImageView;
class UILabel;

class MainTabButtonContentView : public UIView {
 public:
  static std::shared_ptr<MainTabButtonContentView> create(CGRect frame) { return make<MainTabButtonContentView>(frame); }

  std::int64_t state() const { return state_; }
  // Applies the image and the colour stored for the state, when present.
  void setState(std::int64_t state);
  // Stored under `state`, applied at once when it is the current state. A
  // null image or colour is ignored.
  void setImage(std::shared_ptr<UIImage> image, std::int64_t state);
  std::shared_ptr<UIImage> imageForState(std::int64_t state) const;
  void setColor(std::optional<UIColor> color, std::int64_t state);
  std::optional<UIColor> colorForState(std::int64_t state) const;
  // 0 hides the badge; otherwise the count, "···" above 99.
  void setBadge(std::uint64_t badge);
  std::uint64_t badge() const { return badge_; }

  const std::shared_ptr<UIImageView>& imageView() const { return imageView_; }
  const std::shared_ptr<UILabel>& label() const { return label_; }
  const std::shared_ptr<UILabel>& labelBadge() const { return labelBadge_; }
  const std::shared_ptr<UIView>& redPoint() const { return redPoint_; }

  std::shared_ptr<UIView> hitTest(CGPoint point, UIEvent* event) override;
  void layoutSubviews() override;

 protected:
  void initWithFrame(CGRect frame) override;

 private:
  std::shared_ptr<UIImageView> imageView_;
  std::shared_ptr<UILabel> label_;
  std::shared_ptr<UILabel> labelBadge_;
  std::shared_ptr<UIView> redPoint_;
  std::uint64_t badge_ = 0;
  std::int64_t state_ = 0;
  std::map<std::int64_t, std::shared_ptr<UIImage>> images_;
  std::map<std::int64_t, UIColor> colors_;
};

}  // namespace kelvo
