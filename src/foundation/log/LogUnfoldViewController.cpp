#include "foundation/log/LogUnfoldViewController.h"

#include <string>

#include "foundation/log/LogFoldViewCell.h"
#include "foundation/log/LogFoldViewController.h"
#include "foundation/log/LogPanelParts.h"
#include "foundation/log/LogUnfoldViewCell.h"
#include "foundation/log/LogUtil.h"
#include "foundation/log/LogViewDataSet.h"
#include "foundation/log/LogViewItem.h"
#include "foundation/log/LogWindow.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/uikit/UIButton.h"
#include "platform/uikit/UIColor.h"
#include "platform/uikit/UIFont.h"
#include "platform/uikit/UINib.h"
#include "platform/uikit/UITapGestureRecognizer.h"
#include "platform/uikit/UITouch.h"

namespace kelvo {
namespace {

constexpr CGFloat kSide = 300;
constexpr CGFloat kBarHeight = 40;

// The interface file: a bar with the icon, the filter field and the lock,
// fold and clear buttons over the list, on a dark see-through ground. The
// background recogniser waits for the icon's triple tap to fail, so that
// tapping the icon is not taken for a tap on the background.
NibObjects buildView(const std::shared_ptr<KVCObject>& ownerObject) {
  auto view = log_panel::makeGround(CGRectMake(0, 0, kSide, kSide));
  auto tripleTap = log_panel::addIcon(*view);

  auto field = UITextField::create(CGRectMake(50, 5, 100, 30));
  field->setBackgroundColor(UIColor::whiteColor());
  field->setFont(UIFont::systemFontOfSize(14));
  field->setPlaceholder("filter");
  view->addSubview(field);

  auto lock = log_panel::makeButton(CGRectMake(155, 5, 45, 30), "Lock");
  lock->setTitle(std::string("Locked"), UIControlStateSelected);
  lock->setTitleColor(UIColor::greenColor(), UIControlStateSelected);
  view->addSubview(lock);
  auto fold = log_panel::makeButton(CGRectMake(205, 5, 45, 30), "Fold");
  view->addSubview(fold);
  auto clear = log_panel::makeButton(CGRectMake(255, 5, 40, 30), "Clear");
  view->addSubview(clear);

  auto table = UITableView::create(CGRectMake(0, kBarHeight, kSide, kSide - kBarHeight));
  table->setBackgroundColor(UIColor::clearColor());
  table->setSeparatorStyle(UITableViewCellSeparatorStyle::None);
  view->addSubview(table);

  auto backgroundTap = std::make_shared<UITapGestureRecognizer>();
  backgroundTap->requireGestureRecognizerToFail(tripleTap);
  view->addGestureRecognizer(backgroundTap);

  if (auto owner = std::dynamic_pointer_cast<LogUnfoldViewController>(ownerObject)) {
    owner->setView(view);
    owner->buttonLock = lock;
    owner->tableView = table;
    owner->textField = field;
    table->setDataSource(owner);
    table->setDelegate(owner);
    field->setDelegate(owner);
    lock->addTarget(owner, &LogUnfoldViewController::clickedButtonLock, UIControlEventTouchUpInside);
    fold->addTarget(owner, &LogUnfoldViewController::clickedButtonFold, UIControlEventTouchUpInside);
    clear->addTarget(owner, &LogUnfoldViewController::clickedButtonClear, UIControlEventTouchUpInside);
    log_panel::addHookedAction(*tripleTap, owner, LogUnfoldViewController::kNibName, "tripleTapIcon:",
                               &LogUnfoldViewController::tripleTapIcon);
    log_panel::addHookedAction(*backgroundTap, owner, LogUnfoldViewController::kNibName, "tapBackground:",
                               &LogUnfoldViewController::tapBackground);
    backgroundTap->setDelegate(owner);
  }
  return {view};
}

std::shared_ptr<LogViewItem> itemAt(const std::vector<std::shared_ptr<LogViewItem>>& items, std::int64_t row) {
  if (row < 0 || static_cast<std::size_t>(row) >= items.size()) return nullptr;
  return items[static_cast<std::size_t>(row)];
}

bool isUnfolded(const std::shared_ptr<LogViewItem>& item) {
  return item && item->logLineType == LogViewItem::kLineTypeUnfolded;
}

}  // namespace

void LogUnfoldViewController::registerNibs() {
  if (!UINib::isRegistered(kNibName)) UINib::registerBuilder(kNibName, buildView);
  // The gesture actions, hookable by name from the start (the interface
  // file is named after the class).
  MethodHooks::declare(kNibName, {"tripleTapIcon:", "tapBackground:"});
  // The folded handle's too, though it is made only at the first folding.
  LogFoldViewController::registerNib();
  LogFoldViewCell::registerNib();
  LogUnfoldViewCell::registerNib();
}

LogUnfoldViewController::LogUnfoldViewController() : UIViewController(kNibName) { registerNibs(); }

LogUnfoldViewController::~LogUnfoldViewController() {
  NotificationCenter::defaultCenter()->removeObserver(static_cast<const void*>(this));
}

void LogUnfoldViewController::viewDidLoad() {
  UIViewController::viewDidLoad();
  auto center = NotificationCenter::defaultCenter();
  const auto observer = static_cast<const void*>(this);
  std::weak_ptr<LogUnfoldViewController> weak = sharedFromThisAs<LogUnfoldViewController>();
  center->addObserver(observer, UITextFieldTextDidChangeNotification, static_cast<const void*>(textField.get()),
                      [weak](const Notification&) {
                        if (auto self = weak.lock()) self->textFieldDidChange();
                      });
  center->addObserver(observer, kNotificationLogViewDataSetChange, nullptr, [weak](const Notification&) {
    if (auto self = weak.lock()) self->onLogViewDataSetChange();
  });
  if (tableView) {
    tableView->registerNib(LogFoldViewCell::kNibName, kCellReuseIdentifierLogFoldViewCell);
    tableView->registerNib(LogUnfoldViewCell::kNibName, kCellReuseIdentifierLogUnfoldViewCell);
  }
}

void LogUnfoldViewController::onLogViewDataSetChange() { updateTableView(); }

void LogUnfoldViewController::textFieldDidChange() { updateTableView(); }

void LogUnfoldViewController::updateTableView() {
  dataSource = LogViewDataSet::getInstance()->getDisplayLogs(textField ? textField->text() : std::string());
  if (!tableView) return;
  tableView->reloadData();
  if (buttonLock && buttonLock->isSelected() && dataSource.size() >= 2) {
    const auto last = static_cast<std::int64_t>(dataSource.size()) - 1;
    tableView->scrollToRowAtIndexPath(NSIndexPath::indexPathForRow(last, 0), UITableViewScrollPosition::Bottom, true);
  }
}

std::int64_t LogUnfoldViewController::tableViewNumberOfRowsInSection(UITableView& /*tableView*/,
                                                                     std::int64_t /*section*/) {
  return static_cast<std::int64_t>(dataSource.size());
}

std::shared_ptr<UITableViewCell> LogUnfoldViewController::tableViewCellForRowAtIndexPath(
    UITableView& tableView, const NSIndexPath& indexPath) {
  const auto item = itemAt(dataSource, indexPath.row);
  if (isUnfolded(item)) {
    auto cell = tableView.dequeueReusableCellWithIdentifier(kCellReuseIdentifierLogUnfoldViewCell, indexPath);
    if (auto unfold = std::dynamic_pointer_cast<LogUnfoldViewCell>(cell)) unfold->setLogItem(item);
    return cell;
  }
  auto cell = tableView.dequeueReusableCellWithIdentifier(kCellReuseIdentifierLogFoldViewCell, indexPath);
  if (auto fold = std::dynamic_pointer_cast<LogFoldViewCell>(cell)) fold->setLogItem(item);
  return cell;
}

CGFloat LogUnfoldViewController::tableViewHeightForRowAtIndexPath(UITableView& /*tableView*/,
                                                                  const NSIndexPath& indexPath) {
  const auto item = itemAt(dataSource, indexPath.row);
  return isUnfolded(item) ? LogUnfoldViewCell::getCellHeight(item) : LogFoldViewCell::getCellHeight(item);
}

void LogUnfoldViewController::tableViewDidSelectRowAtIndexPath(UITableView& tableView, const NSIndexPath& indexPath) {
  if (auto item = itemAt(dataSource, indexPath.row)) item->changeDisplayMode();
  tableView.reloadData();
}

void LogUnfoldViewController::clickedButtonFold(UIControl& /*sender*/) {
  auto window = std::dynamic_pointer_cast<LogWindow>(view()->window());
  if (!window) return;
  logFoldViewController = std::make_shared<LogFoldViewController>();
  const auto& foldView = logFoldViewController->view();
  window->updateFrameWithFrame(foldView->frame());
  window->addSubview(foldView);
}

void LogUnfoldViewController::clickedButtonLock(UIControl& /*sender*/) {
  if (buttonLock) buttonLock->setSelected(!buttonLock->isSelected());
  updateTableView();
}

void LogUnfoldViewController::clickedButtonClear(UIControl& /*sender*/) { LogViewDataSet::getInstance()->clearLogs(); }

void LogUnfoldViewController::tapBackground(UIGestureRecognizer& /*recognizer*/) {
  if (textField) textField->endEditing(true);
}

void LogUnfoldViewController::tripleTapIcon(UIGestureRecognizer& /*recognizer*/) { LogUtil::getInstance()->close(); }

bool LogUnfoldViewController::gestureRecognizer(UIGestureRecognizer& /*recognizer*/, UITouch& touch) {
  // A touch on a row lands on the cell's content view (its label and text
  // view take no touches).
  const auto touched = touch.view();
  if (!touched) return true;
  const auto cell = std::dynamic_pointer_cast<UITableViewCell>(touched->superview());
  return !(cell && cell->contentView() == touched);
}

}  // namespace kelvo
