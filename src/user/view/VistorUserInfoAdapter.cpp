#include "user/view/VistorUserInfoAdapter.h"

#include <string>

#include "analytics/KXUMSAgent.h"
#include "platform/foundation/Dispatch.h"
#include "platform/uikit/UIColor.h"
#include "platform/uikit/UIImage.h"
#include "platform/uikit/UINib.h"
#include "platform/uikit/UIScreen.h"
#include "user/view/UserOperationListCell.h"
#include "user/view/VistorInfoCell.h"

namespace kelvo {
namespace {

Value visitorRow(const char* image, const char* title, const char* content, const char* eventId,
                 const char* laterEventId, const char* otherImage = nullptr) {
  Value row = {{"imgName", image}, {"title", title}, {"content", content}};
  if (otherImage) row["otherImgName"] = otherImage;
  row["umsEventId"] = eventId;
  row["umsEventIdNoLogin"] = laterEventId;
  return row;
}

void logVisitorEvent(const std::string& eventId) { KXUMSAgent::getInstance()->logEvent(eventId, eventId); }

std::shared_ptr<UIView> clearStrip(CGFloat height) {
  auto strip = UIView::create(CGRectMake(0, 0, UIScreen::mainScreen()->bounds().size.width, height));
  strip->setBackgroundColor(UIColor::clearColor());
  return strip;
}

template <typename Cell>
std::shared_ptr<Cell> dequeueOrLoad(UITableView& tableView, const char* name) {
  if (auto reused = std::dynamic_pointer_cast<Cell>(tableView.dequeueReusableCellWithIdentifier(name))) return reused;
  for (const auto& object : loadNibNamed(name, nullptr)) {
    if (auto cell = std::dynamic_pointer_cast<Cell>(object)) return cell;
  }
  return nullptr;
}

}  // namespace

VistorUserInfoAdapter::VistorUserInfoAdapter()
    : operationCellsConfig_(Value::array({
          Value::array({visitorRow("image_user_fresh_icon", "我的任务", "", "1119", "4914", "image_pibbets_icon_two32x36"),
                        visitorRow("image_user_qs_icon", "我的提问", "0条", "1105", "4915"),
                        visitorRow("image_user_answer_icon", "我的回答", "0条", "1106", "4916"),
                        visitorRow("image_user_collect_icon", "我的收藏", "0条", "1117", "4917"),
                        visitorRow("image_user_community_icon", "Tindlo", "0条", "1118", "4918")}),
          Value::array({visitorRow("image_user_master_icon", "达人之路", "", "1107", "4919")}),
          Value::array({visitorRow("image_user_item_icon", "我的物品", "", "1125", "4920")}),
          Value::array({visitorRow("image_user_friend_icon", "我的好友", "", "1124", "4921")}),
      })) {}

std::int64_t VistorUserInfoAdapter::numberOfSectionsInTableView(UITableView&) {
  return static_cast<std::int64_t>(operationCellsConfig_.size()) + 1;
}

std::int64_t VistorUserInfoAdapter::tableViewNumberOfRowsInSection(UITableView&, std::int64_t section) {
  if (section == 0) return 1;
  const auto index = static_cast<std::size_t>(section - 1);
  return index < operationCellsConfig_.size() ? static_cast<std::int64_t>(operationCellsConfig_[index].size()) : 0;
}

std::shared_ptr<UITableViewCell> VistorUserInfoAdapter::tableViewCellForRowAtIndexPath(UITableView& tableView,
                                                                                       const NSIndexPath& indexPath) {
  if (indexPath.section == 0) return dequeueOrLoad<VistorInfoCell>(tableView, VistorInfoCell::kName);
  auto cell = dequeueOrLoad<UserOperationListCell>(tableView, UserOperationListCell::kName);
  if (!cell) return nullptr;
  const Value& row = operationCellsConfig_[static_cast<std::size_t>(indexPath.section - 1)]
                                          [static_cast<std::size_t>(indexPath.row)];
  cell->setContentWithIconImage(UIImage::imageNamed(row.value("imgName", "")), row.value("title", ""),
                                row.value("content", ""));
  if (row.contains("otherImgName")) cell->setOtherImage(UIImage::imageNamed(row.value("otherImgName", "")));
  return cell;
}

CGFloat VistorUserInfoAdapter::tableViewHeightForRowAtIndexPath(UITableView&, const NSIndexPath& indexPath) {
  return indexPath.section == 0 ? kHeaderRowHeight : kMenuRowHeight;
}

CGFloat VistorUserInfoAdapter::tableViewHeightForHeaderInSection(UITableView&, std::int64_t section) {
  return section <= 1 ? 0 : kSectionGap;
}

std::shared_ptr<UIView> VistorUserInfoAdapter::tableViewViewForHeaderInSection(UITableView&, std::int64_t section) {
  return section <= 1 ? nullptr : clearStrip(kSectionGap);
}

CGFloat VistorUserInfoAdapter::tableViewHeightForFooterInSection(UITableView&, std::int64_t section) {
  return section == static_cast<std::int64_t>(operationCellsConfig_.size()) ? kFooterHeight : 0;
}

std::shared_ptr<UIView> VistorUserInfoAdapter::tableViewViewForFooterInSection(UITableView&, std::int64_t section) {
  return section == static_cast<std::int64_t>(operationCellsConfig_.size()) ? clearStrip(kFooterHeight) : nullptr;
}

bool VistorUserInfoAdapter::tableViewShouldHighlightRowAtIndexPath(UITableView&, const NSIndexPath& indexPath) {
  return indexPath.section != 0;
}

std::optional<NSIndexPath> VistorUserInfoAdapter::tableViewWillSelectRowAtIndexPath(UITableView& tableView,
                                                                                    const NSIndexPath& indexPath) {
  if (!tableViewShouldHighlightRowAtIndexPath(tableView, indexPath)) return std::nullopt;
  return indexPath;
}

void VistorUserInfoAdapter::tableViewDidSelectRowAtIndexPath(UITableView& tableView, const NSIndexPath& indexPath) {
  tableView.deselectRowAtIndexPath(indexPath, false);
  if (indexPath.section >= 1) {
    const Value& row = operationCellsConfig_[static_cast<std::size_t>(indexPath.section - 1)]
                                            [static_cast<std::size_t>(indexPath.row)];
    logVisitorEvent(row.value("umsEventId", ""));
    dispatchMainAfter(kNoLoginEventSeconds, [later = row.value("umsEventIdNoLogin", "")] { logVisitorEvent(later); });
  }
  VistorInfoCell::showSignInToast();
  VistorInfoCell::openLogin();
}

void VistorUserInfoAdapter::tableViewDidDeselectRowAtIndexPath(UITableView&, const NSIndexPath&) {}

}  // namespace kelvo
