#include "social/screen/InvitingList.h"

#include <utility>

#include "account/config/NumericalManager.h"
#include "kit/modal/KXLoadingView.h"
#include "platform/uikit/NSAttributedString.h"
#include "platform/uikit/UIColor.h"
#include "platform/uikit/UIImage.h"
#include "platform/uikit/UIImageView.h"
#include "platform/uikit/UILabel.h"
#include "platform/uikit/UIScreen.h"
#include "platform/uikit/UITableViewCell.h"

namespace kelvo::inviting {
namespace {

constexpr CGFloat kPagesTop = 104;

}  // namespace

std::shared_ptr<UIView> pageRoot() {
  const CGRect bounds = UIScreen::mainScreen()->bounds();
  auto root = UIView::create(CGRectMake(0, 0, bounds.size.width, bounds.size.height - kPagesTop));
  root->setBackgroundColor(UIColor::whiteColor());
  return root;
}

std::int32_t reward(std::int64_t kind) { return NumericalManager::sharedManager()->getNumericalValueWithType(kind); }

std::shared_ptr<UITableViewCell> rewardHintCell(const std::string& identifier, CGFloat width, CGFloat height,
                                                const NSAttributedString& text) {
  auto cell = UITableViewCell::create(UITableViewCellStyle::Default, identifier);
  cell->setSelectionStyle(UITableViewCellSelectionStyle::None);
  auto band = UIImageView::create(CGRectMake(0, 0, width, height));
  band->setImage(UIImage::imageNamed("image_bind_weibo_top"));
  cell->contentView()->addSubview(band);
  auto label = UILabel::create(CGRectMake(15, 10, 290, 20));
  label->setBackgroundColor(UIColor::clearColor());
  label->setAttributedText(text);
  cell->contentView()->addSubview(label);
  return cell;
}

void LoadingSlot::show(const std::string& title) {
  auto loading = KXLoadingView::initWithTitle(title);
  loading->show();
  loading_ = loading;
}

void LoadingSlot::dismiss() {
  if (auto loading = std::exchange(loading_, {}).lock()) loading->dismiss();
}

}  // namespace kelvo::inviting
