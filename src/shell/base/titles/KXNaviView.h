// A navigation bar drawn by the screen itself: a title, a back button whose
// skin follows the back text's length (1 or 2 characters the 2-character
// skin, 3 the 3-character one, else the 4-character one; counted in UTF-16
// units) and a background picture. The back tap goes to the delegate when
// there is one, else to the handler block. Made from the interface file
// "KXNaviView". Main thread.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "platform/uikit/UIView.h"

namespace kelvo {

class KXNaviViewProtocol;
class UIButton;
class UIControl;
class UIImage;
class UIImageView;
class UILabel;

class KXNaviView : public UIView {
 public:
  static constexpr std::int64_t kEventBack = 1;
  using Handler = std::function<void(std::int64_t event, UIControl& control)>;

  // Registers the interface file. Part of the library's registration.
  static void registerNib();
  // From the interface file, with the title and the back text.
  static std::shared_ptr<KXNaviView> createWithTitle(const std::string& title, const std::string& backText);
  static std::shared_ptr<KXNaviView> create(CGRect frame) { return make<KXNaviView>(frame); }

  void setTitle(const std::string& title);
  void setBackText(const std::string& text);
  void setBackgroundImage(std::shared_ptr<UIImage> image);
  void setHander(Handler handler) { hander_ = std::move(handler); }
  void setDelegate(const std::shared_ptr<KXNaviViewProtocol>& delegate) { delegate_ = delegate; }
  // The back button's action.
  void back(UIControl& button);

  // Outlets.
  const std::shared_ptr<UIButton>& buttonBack() const { return buttonBack_; }
  const std::shared_ptr<UILabel>& titleLabel() const { return titleLabel_; }
  const std::shared_ptr<UIImageView>& bgImageView() const { return bgImageView_; }
  void setOutlets(std::shared_ptr<UIButton> buttonBack, std::shared_ptr<UILabel> titleLabel,
                  std::shared_ptr<UIImageView> bgImageView);

 private:
  std::shared_ptr<UIButton> buttonBack_;
  std::shared_ptr<UILabel> titleLabel_;
  std::shared_ptr<UIImageView> bgImageView_;
  std::weak_ptr<KXNaviViewProtocol> delegate_;
  Handler hander_;
};

}  // namespace kelvo
