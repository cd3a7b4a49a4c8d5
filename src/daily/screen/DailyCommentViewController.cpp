#include "daily/screen/DailyCommentViewController.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <utility>

#include "account/model/User.h"
#include "account/session/UserCenter.h"
#include "analytics/KXUMSAgent.h"
#include "daily/model/DailyComment.h"
#include "daily/screen/DailyArticleActions.h"
#include "daily/service/DailyService.h"
#include "daily/view/DailyCommentCell.h"
#include "foundation/service/ServiceResultObject.h"
#include "foundation/style/ColorStyle.h"
#include "kit/modal/KXAlertView.h"
#include "kit/modal/KXLoadingView.h"
#include "kit/modal/KXToast.h"
#include "kit/refresh/KXRefreshViewManager.h"
#include "platform/foundation/Dispatch.h"
#include "platform/foundation/Json.h"
#include "platform/foundation/NumberRange.h"
#include "platform/foundation/Text.h"
#include "platform/foundation/TextReplacement.h"
#include "platform/uikit/NSLayoutConstraint.h"
#include "platform/uikit/NSStringDrawing.h"
#include "platform/uikit/NSValue.h"
#include "platform/uikit/UIActivityIndicatorView.h"
#include "platform/uikit/UIButton.h"
#include "platform/uikit/UIColor.h"
#include "platform/uikit/UIFont.h"
#include "platform/uikit/UIImage.h"
#include "platform/uikit/UIImageView.h"
#include "platform/uikit/UIKeyboard.h"
#include "platform/uikit/UILabel.h"
#include "platform/uikit/UINavigationController.h"
#include "platform/uikit/UINib.h"
#include "platform/uikit/UITapGestureRecognizer.h"
#include "shell/base/ScreenActions.h"
#include "shell/base/ScreenTable.h"
#include "web/screen/WebScreenInterface.h"

namespace kelvo {
namespace {

constexpr CGFloat kBarPadding = 8;
constexpr CGFloat kSendWidth = 58;
constexpr const char* kTooLong = "输入的文字太长了，不要超过%d字哦！";
constexpr const char* kOnlyBlanks = "请不要只输入空格哦~";
constexpr const char* kOwnComment = "不能给自己点赞哦~";
constexpr const char* kOkay = "好的";
// How long after a later page its rows show and the footer ends, in seconds.
constexpr double kMoreDelay = 0.5;

NibObjects buildCommentScreen(const std::shared_ptr<KVCObject>& ownerObject) {
  auto ui = WebScreenInterface::withTitleBar("", false);
  ui.labelTitle->setText("评论");
  const CGRect bounds = ui.view->bounds();
  const CGFloat w = bounds.size.width;
  const CGFloat top = WebScreenInterface::kBarTop + WebScreenInterface::kBarHeight;
  const CGFloat barHeight = DailyCommentViewController::kEmptyTextHeight + 2 * kBarPadding;
  ui.pageArea->removeFromSuperview();

  auto bar = UIView::create(CGRectMake(0, bounds.size.height - barHeight, w, barHeight));
  auto barBackground = UIImageView::create(bar->bounds());
  barBackground->setAutoresizingMask(UIViewAutoresizingFlexibleWidth | UIViewAutoresizingFlexibleHeight);
  bar->addSubview(barBackground);
  const CGRect textFrame = CGRectMake(kBarPadding, kBarPadding, w - kSendWidth - 3 * kBarPadding,
                                      DailyCommentViewController::kEmptyTextHeight);
  auto textBackground = UIImageView::create(textFrame);
  bar->addSubview(textBackground);
  auto text = UITextView::create(textFrame);
  text->setFont(UIFont::systemFontOfSize(15));
  text->setBackgroundColor(UIColor::clearColor());
  bar->addSubview(text);
  auto send = UIButton::create(CGRectMake(w - kSendWidth - kBarPadding, kBarPadding, kSendWidth,
                                          DailyCommentViewController::kEmptyTextHeight));
  send->setTitle("发送", UIControlStateNormal);
  send->setTitleColor(UIColor::colorWithRed(0.13, 0.53, 0.87, 1), UIControlStateNormal);
  send->setTitleColor(ColorStyle::readableGrayColor(), UIControlStateDisabled);
  bar->addSubview(send);

  auto table = UITableView::create(CGRectMake(0, top, w, bounds.size.height - top - barHeight));
  table->setSeparatorStyle(UITableViewCellSeparatorStyle::None);
  table->setBackgroundColor(UIColor::whiteColor());
  ui.view->addSubview(table);
  const CGRect area = table->frame();
  auto empty = UIView::create(area);
  auto emptyText = UILabel::create(CGRectMake(0, 120, w, 30));
  emptyText->setText("还没有评论，快来说两句吧");
  emptyText->setTextAlignment(NSTextAlignment::Center);
  emptyText->setTextColor(UIColor::colorWithWhite(0.45, 1));
  empty->addSubview(emptyText);
  ui.view->addSubview(empty);
  auto reload = UIButton::create(area);
  reload->setTitle("加载失败，点击重新加载", UIControlStateNormal);
  reload->setTitleColor(UIColor::colorWithWhite(0.5, 1), UIControlStateNormal);
  ui.view->addSubview(reload);
  auto firstLoad = UIView::create(area);
  firstLoad->setBackgroundColor(UIColor::whiteColor());
  auto spinner = UIActivityIndicatorView::create(UIActivityIndicatorViewStyle::Gray);
  spinner->setFrame(CGRectMake(w / 2 - 10, 120, 20, 20));
  firstLoad->addSubview(spinner);
  ui.view->addSubview(firstLoad);
  ui.view->addSubview(bar);

  // The bar keeps its bottom above the keyboard; the list fills what is
  // left between the title bar and the bar.
  auto bottom = NSLayoutConstraint::constraintWithItem(ui.view, NSLayoutAttribute::Bottom, NSLayoutRelation::Equal,
                                                       bar, NSLayoutAttribute::Bottom, 1, 0);
  ui.view->addConstraint(bottom);
  ui.view->addConstraint(NSLayoutConstraint::constraintWithItem(table, NSLayoutAttribute::Top, NSLayoutRelation::Equal,
                                                                ui.view, NSLayoutAttribute::Top, 1, top));
  ui.view->addConstraint(NSLayoutConstraint::constraintWithItem(
      table, NSLayoutAttribute::Bottom, NSLayoutRelation::Equal, bar, NSLayoutAttribute::Top, 1, 0));
  auto height = NSLayoutConstraint::constraintWithItem(text, NSLayoutAttribute::Height, NSLayoutRelation::Equal,
                                                       nullptr, NSLayoutAttribute::NotAnAttribute, 1,
                                                       DailyCommentViewController::kEmptyTextHeight);
  text->addConstraint(height);

  if (auto screen = std::dynamic_pointer_cast<UIViewController>(ownerObject)) screen->setView(ui.view);
  if (auto owner = std::dynamic_pointer_cast<DailyCommentViewController>(ownerObject)) {
    owner->tableView = table;
    owner->textView = text;
    owner->constraintTextViewHeight = height;
    owner->constraintBottomSpace = bottom;
    owner->buttonReload = reload;
    owner->viewNoComment = empty;
    owner->viewFirstLoad = firstLoad;
    owner->activityIndicatorFirstLoad = spinner;
    owner->viewEditbar = bar;
    owner->buttonSend = send;
    owner->imageViewTextViewBackground = textBackground;
    owner->imageViewEditBarBackground = barBackground;
    addScreenAction(*ui.buttonBack, owner, &DailyCommentViewController::onButtonBack, UIControlEventTouchUpInside);
    addScreenAction(*send, owner, &DailyCommentViewController::onButtonSend, UIControlEventTouchUpInside);
    addScreenAction(*reload, owner, &DailyCommentViewController::onButtonReload, UIControlEventTouchUpInside);
  }
  return {ui.view};
}

std::shared_ptr<UIImage> resizable(const char* name, UIImageResizingMode mode) {
  auto image = UIImage::imageNamed(name);
  return image ? image->resizableImageWithCapInsets(UIEdgeInsets{10, 10, 10, 10}, mode) : nullptr;
}

bool endsWithLineBreak(const std::string& text) {
  return !text.empty() && (text.back() == '\n' || text.back() == '\r');
}

}  // namespace

class DailyCommentViewController::Composer : public UITextViewDelegate {
 public:
  explicit Composer(std::weak_ptr<DailyCommentViewController> owner) : owner_(std::move(owner)) {}
  void textViewDidBeginEditing(UITextView& view) override {
    if (auto o = owner_.lock()) o->textViewDidBeginEditing(view);
  }
  void textViewDidEndEditing(UITextView& view) override {
    if (auto o = owner_.lock()) o->textViewDidEndEditing(view);
  }
  void textViewDidChange(UITextView& view) override {
    if (auto o = owner_.lock()) o->textViewDidChange(view);
  }
  bool textView(UITextView& view, NSRange range, const std::string& text) override {
    auto o = owner_.lock();
    return !o || o->textViewShouldChangeText(view, range, text);
  }

 private:
  std::weak_ptr<DailyCommentViewController> owner_;
};

DailyCommentViewController::DailyCommentViewController() : BaseViewController(kName) {}

DailyCommentViewController::~DailyCommentViewController() {
  // Only this screen's requests and slots: another comments screen may be
  // alive below this one.
  auto service = DailyService::getInstance();
  service->cancelGetDailyComments(static_cast<const GetDailyCommentsDelegate*>(this));
  service->cancelProposeDailyComment(static_cast<const ProposeDailyCommentDelegate*>(this));
  service->cancelPraiseDailyComment(static_cast<const PraiseDailyCommentDelegate*>(this));
  service->clearGetDailyCommentsDelegate(this);
  service->clearProposeDailyCommentDelegate(this);
  service->clearPraiseDailyCommentDelegate(this);
  for (auto token : observers_) NotificationCenter::defaultCenter()->removeObserver(token);
  if (keyboardGesture_ && view()) view()->removeGestureRecognizer(keyboardGesture_);
  if (tableView) {
    tableView->setDataSource(nullptr);
    tableView->setDelegate(nullptr);
  }
}

void DailyCommentViewController::registerClass() {
  UINib::registerBuilder(kName, buildCommentScreen);
  DailyCommentCell::registerNib();
  ScreenTable::define<DailyCommentViewController, BaseViewController>(kName);
  nameScreenActions(kName, screenAction("handleHideKeyboard:", &DailyCommentViewController::handleHideKeyboard),
                    screenAction("onButtonBack:", &DailyCommentViewController::onButtonBack),
                    screenAction("onButtonReload:", &DailyCommentViewController::onButtonReload),
                    screenAction("onButtonSend:", &DailyCommentViewController::onButtonSend));
}

std::shared_ptr<DailyCommentViewController> DailyCommentViewController::self() {
  return std::static_pointer_cast<DailyCommentViewController>(shared_from_this());
}

void DailyCommentViewController::viewDidLoad() {
  BaseViewController::viewDidLoad();
  const auto me = self();
  std::weak_ptr<DailyCommentViewController> weak = me;
  keyboardGesture_ = UITapGestureRecognizer::create();
  addScreenAction(*keyboardGesture_, me, &DailyCommentViewController::handleHideKeyboard);
  keyboardGesture_->setEnabled(false);
  view()->addGestureRecognizer(keyboardGesture_);
  lastKeyboardOffset_ = 0;
  auto center = NotificationCenter::defaultCenter();
  observers_.push_back(center->addObserver(UIKeyboardWillChangeFrameNotification, nullptr, [weak](const Notification& n) {
    if (auto s = weak.lock()) s->handleKeyboardChanged(n);
  }));
  observers_.push_back(center->addObserver(UIKeyboardWillHideNotification, nullptr, [weak](const Notification& n) {
    if (auto s = weak.lock()) s->handleKeyboardHidden(n);
  }));
  observers_.push_back(center->addObserver(UIKeyboardDidShowNotification, nullptr, [weak](const Notification& n) {
    if (auto s = weak.lock()) s->handleKeyboardShowed(n);
  }));
  imageViewEditBarBackground->setImage(resizable("image_daily_comment_edit_bar_background", UIImageResizingMode::Stretch));

  tableView->registerNib(DailyCommentCell::kNibName, DailyCommentCell::kNibName);
  tableView->setDataSource(me);
  tableView->setDelegate(me);
  refreshManager_ = KXRefreshViewManager::initWithScrollView(tableView, KXRefreshViewManager::kStyleFooter);
  refreshManager_->setFooterBeginBlock([weak](KXRefreshViewManager&) {
    if (auto s = weak.lock()) s->requestComments();
  });
  refreshManager_->setIsAllLoadedBlock([](KXRefreshViewManager&) { return false; });
  composer_ = std::make_shared<Composer>(weak);
  textView->setDelegate(composer_);
  initializeTextView();
  initializeData();
}

void DailyCommentViewController::initializeTextView() {
  textView->setTag(kPlaceholderTag);
  textView->setText(kPlaceholder);
  textView->setTextColor(UIColor::lightGrayColor());
  buttonSend->setEnabled(false);
  resizeTextView(*textView, kPlaceholder);
  setProposeTextViewBackground(false);
}

void DailyCommentViewController::initializeData() {
  const Value& arguments = inputArguments();
  if (arguments.is_object()) {
    if (const auto id = arguments.find(kDailyIdArgument); id != arguments.end()) {
      dailyID_ = NumberRange::integerInRange(*id).value_or(dailyID_);
    }
  }
  dailyComments_.clear();
  tableView->setHidden(true);
  viewNoComment->setHidden(true);
  buttonReload->setHidden(true);
  viewFirstLoad->setHidden(false);
  activityIndicatorFirstLoad->startAnimating();
  viewEditbar->setUserInteractionEnabled(false);
  offsetCount_ = 0;
  requestComments();
}

void DailyCommentViewController::requestComments() {
  auto service = DailyService::getInstance();
  service->setGetDailyCommentsDelegate(self());
  service->startGetDailyComments(dailyID_, offsetCount_, kPageLimit);
}

void DailyCommentViewController::didGetDailyCommentsSuccess(const DailyComments& comments, std::int64_t offset,
                                                            std::int64_t limit) {
  if (offset == 0) {
    viewNoComment->setHidden(!comments.empty());
    tableView->setHidden(comments.empty());
    buttonReload->setHidden(true);
    viewFirstLoad->setHidden(true);
    activityIndicatorFirstLoad->stopAnimating();
    viewEditbar->setUserInteractionEnabled(true);
  }
  if (static_cast<std::int64_t>(comments.size()) < limit) {
    offsetCount_ += static_cast<std::int64_t>(comments.size());
    mergeDailyComments(comments);
  } else {
    offsetCount_ += kPageRows;
    mergeDailyComments(DailyComments(comments.begin(), comments.end() - 1));
  }
  isLoadingMore_ = false;
  if (offset == 0) {
    tableView->reloadData();
  } else {
    std::weak_ptr<DailyCommentViewController> weak = self();
    dispatchMainAfter(kMoreDelay, [weak] {
      if (auto s = weak.lock()) s->refreshLoadingMoreData();
    });
  }
  DailyService::getInstance()->clearGetDailyCommentsDelegate(this);
}

void DailyCommentViewController::didGetDailyCommentsFail(const DailyServiceResult& result, std::int64_t offset,
                                                         std::int64_t) {
  if (offset == 0) {
    viewNoComment->setHidden(true);
    tableView->setHidden(true);
    buttonReload->setHidden(false);
    viewFirstLoad->setHidden(true);
    activityIndicatorFirstLoad->stopAnimating();
  } else {
    isLoadingMore_ = false;
    KXToast::makeToast(result && result->detail ? *result->detail : std::string(), 0);
    std::weak_ptr<DailyCommentViewController> weak = self();
    dispatchMainAfter(kMoreDelay, [weak] {
      if (auto s = weak.lock()) s->refreshManager_->endRefresh();
    });
  }
  DailyService::getInstance()->clearGetDailyCommentsDelegate(this);
}

void DailyCommentViewController::mergeDailyComments(const DailyComments& comments) {
  for (const auto& comment : comments) {
    const bool known = std::any_of(dailyComments_.begin(), dailyComments_.end(),
                                   [&](const auto& shown) { return shown->commentID == comment->commentID; });
    if (!known) dailyComments_.push_back(comment);
  }
}

void DailyCommentViewController::refreshLoadingMoreData() {
  tableView->reloadData();
  refreshManager_->endRefresh();
}

void DailyCommentViewController::onButtonReload(UIControl&) { initializeData(); }

void DailyCommentViewController::onButtonBack(UIControl&) {
  if (auto navigation = navigationController()) navigation->popViewControllerAnimated(true);
}

void DailyCommentViewController::showAlert(const std::string& title) {
  KXAlertView::initWithTitle(title, "", kOkay)->show();
}

std::size_t DailyCommentViewController::countedLength(const std::string& text) {
  std::string kept;
  kept.reserve(text.size());
  for (char c : text) {
    if (c != '\n' && c != '\r') kept.push_back(c);
  }
  return Text::utf16Length(kept) + (endsWithLineBreak(text) ? 1 : 0);
}

bool DailyCommentViewController::textViewShouldChangeText(UITextView& view, NSRange range, const std::string& text) {
  const std::string& current = view.text();
  const std::string proposed = Text::replacingUtf16Range(current, range.location, range.length, text);
  if (countedLength(proposed) > kMaxLength) {
    char message[128];
    std::snprintf(message, sizeof message, kTooLong, static_cast<int>(kMaxLength));
    showAlert(message);
    return false;
  }
  resizeTextView(view, proposed);
  return true;
}

void DailyCommentViewController::textViewDidBeginEditing(UITextView& view) {
  setProposeTextViewBackground(true);
  if (view.tag() == kPlaceholderTag) {
    view.setText("");
    view.setTextColor(UIColor::blackColor());
    view.setTag(kTypingTag);
  }
}

void DailyCommentViewController::textViewDidEndEditing(UITextView& view) {
  setProposeTextViewBackground(false);
  if (view.text().empty()) initializeTextView();
}

void DailyCommentViewController::textViewDidChange(UITextView& view) {
  buttonSend->setEnabled(view.tag() != kPlaceholderTag && !view.text().empty());
}

void DailyCommentViewController::resizeTextView(UITextView& view, const std::string& text) {
  if (text.empty()) {
    constraintTextViewHeight->setConstant(kEmptyTextHeight);
  } else {
    // A final line break starts a line of its own: measure it with a letter.
    const std::string measured = endsWithLineBreak(text) ? text + "z" : text;
    const UIFont& font = view.font();
    const CGFloat lineHeight = font.lineHeight();
    const CGFloat h = sizeWithFont(measured, font, CGSizeMake(view.frame().size.width - 10, 2 * view.frame().size.height),
                                   NSLineBreakMode::ByWordWrapping)
                          .height;
    const CGFloat lines = std::min<CGFloat>(3, std::floor(h / lineHeight));
    if (sizeWithFont(measured, font).height != 0) {
      const CGFloat shown = std::floor(std::min(h, lines * lineHeight) + 0.5);
      constraintTextViewHeight->setConstant(shown - lineHeight + kEmptyTextHeight);
    }
  }
  // The bar grows with the text, its bottom kept where it is.
  CGRect bar = viewEditbar->frame();
  const CGFloat barHeight = constraintTextViewHeight->constant() + 2 * kBarPadding;
  bar.origin.y += bar.size.height - barHeight;
  bar.size.height = barHeight;
  viewEditbar->setFrame(bar);
  CGRect background = imageViewTextViewBackground->frame();
  background.size.height = constraintTextViewHeight->constant();
  imageViewTextViewBackground->setFrame(background);
  this->view()->setNeedsLayout();
  this->view()->layoutIfNeeded();
}

void DailyCommentViewController::setProposeTextViewBackground(bool editing) {
  imageViewTextViewBackground->setImage(
      resizable(editing ? "image_answer_textview_background_edit" : "image_answer_textview_background",
                UIImageResizingMode::Tile));
}

void DailyCommentViewController::onButtonSend(UIControl&) {
  if (textView->tag() != kTypingTag) return;
  commitComment(textView->text());
}

void DailyCommentViewController::commitComment(const std::string& text) {
  const auto stripped = Text::replaceAll(text, "\\s", "");
  if (!stripped || stripped->empty()) {
    showAlert(kOnlyBlanks);
    return;
  }
  // A page link opens this screen whoever reads: a comment or a praise is
  // someone's, so a reader signed out is asked to sign in first (the typed
  // text stays).
  if (!UserCenter::myUserCenter()->isLoggedIn()) return presentDailyLogin(*this, nullptr);
  auto comment = std::make_shared<DailyComment>();
  comment->dailyID = dailyID_;
  comment->setContent(text);
  comment->user = UserCenter::myUserCenter()->myUser();
  auto service = DailyService::getInstance();
  service->setProposeDailyCommentDelegate(self());
  service->startProposeDailyComment(comment);
  KXUMSAgent::getInstance()->logEvent("3205", "3205");
  auto loading = KXLoadingView::create();
  loading->show();
  loadingView_ = loading;
}

void DailyCommentViewController::didProposeDailyCommentSuccess(const std::shared_ptr<DailyComment>& comment) {
  if (auto loading = loadingView_.lock()) loading->dismiss();
  initializeTextView();
  if (dailyComments_.empty()) {
    viewNoComment->setHidden(true);
    tableView->setHidden(false);
  }
  dailyComments_.insert(dailyComments_.begin(), comment);
  tableView->insertRowsAtIndexPaths({NSIndexPath::indexPathForRow(0, 0)}, UITableViewRowAnimation::Bottom);
  dismissKeyboard();
  NotificationCenter::defaultCenter()->post(
      DailyCommentNumberIncreasedNotification, nullptr,
      Value{{DailyCommentDailyIDUserInfoKey, dailyID_}, {DailyCommentIncreaseNumberUserInfoKey, 1}});
  DailyService::getInstance()->clearProposeDailyCommentDelegate(this);
}

void DailyCommentViewController::didProposeDailyCommentFail(const DailyServiceResult& result) {
  if (auto loading = loadingView_.lock()) loading->dismiss();
  KXToast::makeToast(result && result->detail ? *result->detail : std::string(), 0);
  DailyService::getInstance()->clearProposeDailyCommentDelegate(this);
}

void DailyCommentViewController::dailyCommentCellDidTapPraiseButton(DailyCommentCell& cell) {
  const auto comment = cell.dailyComment;
  if (!comment) return;
  if (!UserCenter::myUserCenter()->isLoggedIn()) return presentDailyLogin(*this, nullptr);
  if (comment->user && UserCenter::myUserCenter()->isMyself(*comment->user)) {
    showAlert(kOwnComment);
    return;
  }
  if (!comment->praiseEnabled) return;
  KXUMSAgent::getInstance()->logEvent("3206", "3206");
  cell.makePraise();
  auto service = DailyService::getInstance();
  service->setPraiseDailyCommentDelegate(self());
  service->startPraiseDailyComment(comment);
}

void DailyCommentViewController::didPraiseDailyCommentFail(const DailyServiceResult& result,
                                                           const std::shared_ptr<DailyComment>& comment) {
  if (result && result->detail) KXToast::makeToast(*result->detail, 0);
  if (!comment || comment->praiseEnabled) return;
  comment->praiseNum = std::max<std::int64_t>(comment->praiseNum - 1, 0);
  comment->praiseEnabled = true;
  const auto found = std::find(dailyComments_.begin(), dailyComments_.end(), comment);
  if (found == dailyComments_.end()) return;
  const auto row = static_cast<std::int64_t>(found - dailyComments_.begin());
  tableView->reloadRowsAtIndexPaths({NSIndexPath::indexPathForRow(row, 0)}, UITableViewRowAnimation::None);
}

void DailyCommentViewController::dailyCommentCellDidTapUser(DailyCommentCell& cell) {
  const auto comment = cell.dailyComment;
  if (!comment || !comment->user || UserCenter::myUserCenter()->isMyself(*comment->user)) return;
  auto profile = ScreenTable::create("OtherUserViewController", "initWithOtherUser:",
                                     {std::shared_ptr<KVCObject>(comment->user)});
  if (auto navigation = navigationController(); navigation && profile) navigation->pushViewController(profile, true);
}

void DailyCommentViewController::handleKeyboardChanged(const Notification& notification) {
  const Value& info = notification.userInfo();
  CGFloat height = 0;
  double duration = UIKeyboard::kAnimationDuration;
  if (info.is_object()) {
    if (const auto end = info.find(UIKeyboardFrameEndUserInfoKey); end != info.end()) {
      height = CGRectValue(*end).size.height;
    }
    if (const auto d = info.find(UIKeyboardAnimationDurationUserInfoKey); d != info.end() && d->is_number()) {
      duration = d->get<double>();
    }
  }
  constraintBottomSpace->setConstant(constraintBottomSpace->constant() - lastKeyboardOffset_ + height);
  lastKeyboardOffset_ = height;
  std::weak_ptr<UIView> root = view();
  UIView::animateWithDuration(duration, [root] {
    if (auto v = root.lock()) v->layoutIfNeeded();
  });
}

void DailyCommentViewController::handleKeyboardHidden(const Notification& notification) {
  const Value& info = notification.userInfo();
  double duration = UIKeyboard::kAnimationDuration;
  if (info.is_object()) {
    if (const auto d = info.find(UIKeyboardAnimationDurationUserInfoKey); d != info.end() && d->is_number()) {
      duration = d->get<double>();
    }
  }
  constraintBottomSpace->setConstant(constraintBottomSpace->constant() - lastKeyboardOffset_);
  lastKeyboardOffset_ = 0;
  std::weak_ptr<UIView> root = view();
  UIView::animateWithDuration(duration, [root] {
    if (auto v = root.lock()) v->layoutIfNeeded();
  });
  keyboardGesture_->setEnabled(false);
}

void DailyCommentViewController::handleKeyboardShowed(const Notification&) { keyboardGesture_->setEnabled(true); }

void DailyCommentViewController::handleHideKeyboard(UIGestureRecognizer&) { dismissKeyboard(); }

void DailyCommentViewController::dismissKeyboard() {
  textView->resignFirstResponder();
  refreshManager_->adjustFrame(200);
}

std::int64_t DailyCommentViewController::tableViewNumberOfRowsInSection(UITableView&, std::int64_t) {
  return static_cast<std::int64_t>(dailyComments_.size());
}

std::shared_ptr<UITableViewCell> DailyCommentViewController::tableViewCellForRowAtIndexPath(
    UITableView& table, const NSIndexPath& indexPath) {
  auto cell =
      std::dynamic_pointer_cast<DailyCommentCell>(table.dequeueReusableCellWithIdentifier(DailyCommentCell::kNibName));
  cell->delegate = self();
  cell->setData(dailyComments_[static_cast<std::size_t>(indexPath.row)]);
  return cell;
}

CGFloat DailyCommentViewController::tableViewHeightForRowAtIndexPath(UITableView&, const NSIndexPath& indexPath) {
  return DailyCommentCell::calHeightWithDailyComment(*dailyComments_[static_cast<std::size_t>(indexPath.row)]);
}

void DailyCommentViewController::scrollViewDidScroll(UIScrollView&) {
  if (refreshManager_) refreshManager_->scrollViewDidScroll();
}

void DailyCommentViewController::scrollViewWillBeginDragging(UIScrollView&) { dismissKeyboard(); }

void DailyCommentViewController::scrollViewDidEndDragging(UIScrollView&, bool) {
  if (refreshManager_) refreshManager_->scrollViewDidEndDragging();
}

void DailyCommentViewController::scrollViewWillEndDragging(UIScrollView&, CGPoint velocity,
                                                           CGPoint& targetContentOffset) {
  if (refreshManager_) refreshManager_->scrollViewWillEndDraggingWithVelocity(velocity, targetContentOffset);
}

}  // namespace kelvo
