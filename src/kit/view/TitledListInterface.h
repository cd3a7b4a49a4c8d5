// The interface of a plain titled list screen, built in code: a title bar
// with a back button and a centred title, and under it the content holding
// the table and the empty-list tip (a picture over a two-line text). The
// message lists and the user's own lists share it. Main thread.
#pragma once

#include <memory>

#include "platform/uikit/Geometry.h"

namespace kelvo {

class KXTableView;
class UIButton;
class UIImageView;
class UILabel;
class UIView;

struct TitledListInterface {
  std::shared_ptr<UIView> root;
  std::shared_ptr<UIView> titleBar;
  std::shared_ptr<UIButton> back;
  std::shared_ptr<UILabel> title;
  std::shared_ptr<UIView> content;
  std::shared_ptr<KXTableView> table;
  std::shared_ptr<UIView> tips;
  std::shared_ptr<UIImageView> tipImage;
  std::shared_ptr<UILabel> tipLabel;

  // A screen-sized interface; the hidden tip sits `tipsTop` points into the
  // content.
  static TitledListInterface make(CGFloat titleBarHeight, CGFloat tipsTop);
};

}  // namespace kelvo
