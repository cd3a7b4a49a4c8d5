// One line of the store ticker, from the interface file
// "ShopMsgSingleView": one of three sentences, picked at random per line,
// naming who exchanged which good, with the names set off in colour. Held by
// the ticker while shown; main thread.
#pragma once

#include <memory>

#include "platform/uikit/UIView.h"

namespace kelvo {

class ShopScrollMsg;
class UILabel;

class ShopMsgSingleView : public UIView {
 public:
  static constexpr const char* kNibName = "ShopMsgSingleView";

  static void registerNib();
  // A new line from the interface file.
  static std::shared_ptr<ShopMsgSingleView> viewInstance();
  static std::shared_ptr<ShopMsgSingleView> create(CGRect frame) { return make<ShopMsgSingleView>(frame); }

  void setShopMsg(const std::shared_ptr<ShopScrollMsg>& msg);
  const std::shared_ptr<ShopScrollMsg>& msg() const { return msg_; }

  // Outlet.
  std::shared_ptr<UILabel> labelMsg;

 private:
  std::shared_ptr<ShopScrollMsg> msg_;
};

}  // namespace kelvo
