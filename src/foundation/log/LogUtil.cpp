#include "foundation/log/LogUtil.h"

#include <algorithm>
#include <utility>

#include "foundation/log/LogViewDataSet.h"
#include "foundation/log/LogViewItem.h"
#include "foundation/log/LoggerItem.h"
#include "platform/device/DeviceFacts.h"
#include "platform/foundation/Json.h"
#include "platform/foundation/Text.h"
#include "platform/uikit/UIView.h"
#include "platform/uikit/UIViewController.h"
#include "platform/uikit/UIWindow.h"

namespace kelvo {
namespace {

LogUtil::ClientPropsReader& clientPropsReader() {
  static LogUtil::ClientPropsReader reader;
  return reader;
}

}  // namespace

UIColor LogUtil::requestColor() { return UIColor::colorWithRed(0, 72 / 255.0, 1, 1); }

UIColor LogUtil::responseColor() { return UIColor::colorWithRed(108 / 255.0, 1, 0, 1); }

std::shared_ptr<LogUtil> LogUtil::getInstance() {
  static const std::shared_ptr<LogUtil> instance(new LogUtil);
  return instance;
}

void LogUtil::setLogWindow(std::shared_ptr<UIWindow> window, std::shared_ptr<UIViewController> content) {
  logWindow_ = std::move(window);
  logUnfoldViewController_ = std::move(content);
  if (logWindow_) logWindow_->setHidden(!isLogViewOpen_);
}

void LogUtil::setClientPropsReader(ClientPropsReader reader) { clientPropsReader() = std::move(reader); }

void LogUtil::resetForTesting() {
  close();
  logWindow_.reset();
  logUnfoldViewController_.reset();
  clientPropsReader() = nullptr;
}

void LogUtil::logDidReceived(const std::shared_ptr<LoggerItem>& item) {
  if (!item) return;
  switch (item->loggerItemType()) {
    case LoggerItem::kPlain: logOnView(item->content()); break;
    case LoggerItem::kRequest: logRequestOnView(item->content()); break;
    case LoggerItem::kResponse: logResponseOnView(item->content()); break;
    case LoggerItem::kError: logItemOnView(std::make_shared<LogViewItem>(item->content(), UIColor::redColor())); break;
    default: break;
  }
}

void LogUtil::logOnView(const std::string& text) { LogViewDataSet::getInstance()->pushLog(text); }

void LogUtil::logRequestOnView(const std::string& text) {
  LogViewDataSet::getInstance()->pushLogItem(
      std::make_shared<LogViewItem>(text, LogViewItem::kLineTypeFolded, requestColor()));
}

void LogUtil::logResponseOnView(const std::string& text) {
  LogViewDataSet::getInstance()->pushLogItem(
      std::make_shared<LogViewItem>(text, LogViewItem::kLineTypeFolded, responseColor()));
}

void LogUtil::logItemOnView(std::shared_ptr<LogViewItem> item) {
  LogViewDataSet::getInstance()->pushLogItem(std::move(item));
}

void LogUtil::open() {
  isLogViewOpen_ = true;
  if (logWindow_) logWindow_->setHidden(false);
}

void LogUtil::close() {
  isLogViewOpen_ = false;
  if (logWindow_) logWindow_->setHidden(true);
}

void LogUtil::tryOpen() {
  const auto& reader = clientPropsReader();
  if (!reader) return;
  const std::string key = getClientPropLogKey();
  std::weak_ptr<LogUtil> weak = weak_from_this();
  reader({key}, static_cast<const void*>(this), [weak, key](std::int64_t resultCode, const Value& props) {
    auto self = weak.lock();
    if (!self || resultCode != 0 || !props.is_object()) return;
    const auto it = props.find(key);
    if (it != props.end() && it->is_string() && it->get<std::string>() == "1") self->open();
  });
}

std::string LogUtil::getClientPropLogKey() {
  return filterUUID(Text::uppercase(DeviceFacts::sharedFacts()->identifierForVendor().value_or(std::string()))) +
         "_log";
}

std::string LogUtil::filterUUID(std::string_view text) {
  std::string filtered(text);
  std::replace(filtered.begin(), filtered.end(), '_', '-');
  return filtered;
}

}  // namespace kelvo
