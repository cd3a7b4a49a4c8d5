/*
 * Runs the search input screen. buildInterface lays out the view in code and hands its parts to
 * the owner. viewDidLoad wires the topic strip, the history table, a rebuilt placeholder field and
 * dictation, and depends on those outlets. searchType_ (0 from clickedSearchAll, 1 from
 * clickedSearchComposition) is the state shared by the switch, the history, the strip and the
 * search; it is kept in user defaults along with the last text. A search either pops back to a
 * result page that searches again or pushes a new page.
 */
#include "photosearch/search/SearchInputViewController.h"

#include <algorithm>

#include "account/config/SwitchConfig.h"
#include "account/config/UnifyConfig.h"
#include "account/config/UnifyConfigManager.h"
#include "account/session/UserCenter.h"
#include "analytics/KXUMSAgent.h"
#include "capture/dictation/DictationRegistration.h"
#include "foundation/util/CommonUtil.h"
#include "kit/input/PlaceholderTextView.h"
#include "kit/input/UITextViewLimitInput.h"
#include "kit/modal/KXAlertView.h"
#include "photosearch/search/SearchHistoryViewCell.h"
#include "platform/foundation/Dispatch.h"
#include "platform/foundation/Json.h"
#include "platform/foundation/NumberRange.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/uikit/NSLayoutConstraint.h"
#include "platform/uikit/UIButton.h"
#include "platform/uikit/CALayer.h"
#include "platform/uikit/UIColor.h"
#include "platform/uikit/UIFont.h"
#include "platform/uikit/UIImage.h"
#include "platform/uikit/UIImageView.h"
#include "platform/uikit/UILabel.h"
#include "platform/uikit/UINavigationController.h"
#include "platform/uikit/UINib.h"
#include "platform/uikit/UIScreen.h"
#include "platform/uikit/UIScreenProbe.h"
#include "platform/uikit/UITapGestureRecognizer.h"
#include "platform/uikit/UITouch.h"
#include "qa/history/SearchHistory.h"
#include "qa/history/SearchHistoryHandler.h"
#include "qa/service/SearchInputLabelsService.h"
#include "shell/base/BaseNavigationViewController.h"
#include "shell/base/ScreenActions.h"
#include "shell/base/ScreenTable.h"
#include "web/table/MyWebCacheManager.h"

namespace kelvo {
namespace {

// The input area starts at 64, below a 20-point status bar and the 44-point title bar. The strip's
// 110 matches the height the strip view builds itself with.
constexpr CGFloat kInputTop = 64;
constexpr CGFloat kInputHeight = 130;
constexpr CGFloat kLabelsHeight = 110;

// A function-local static shared by every instance, so setResultPageResearch can install the hook
// before any screen exists; it is empty until set.
SearchInputViewController::ResultPageResearch& researchHook() {
  static SearchInputViewController::ResultPageResearch hook;
  return hook;
}

// Without an owner the button is built but wired to nothing. An empty title leaves the title
// unset, for the chips that draw their own icon and label.
std::shared_ptr<UIButton> actionButton(const std::shared_ptr<SearchInputViewController>& owner, CGRect frame,
                                       const std::string& title, void (SearchInputViewController::*action)(),
                                       std::uint32_t events = UIControlEventTouchUpInside) {
  auto button = UIButton::create(frame);
  if (!title.empty()) button->setTitle(title, UIControlStateNormal);
  button->setTitleColor(UIColor::darkGrayColor(), UIControlStateNormal);
  if (owner) addScreenAction(*button, owner, action, events);
  return button;
}

}  // namespace

void SearchInputViewController::setResultPageResearch(ResultPageResearch research) {
  researchHook() = std::move(research);
}

NibObjects SearchInputViewController::buildInterface(const std::shared_ptr<KVCObject>& ownerObject) {
  // When the owner is not this class, the view is still built and returned, but no outlet, action
  // or gesture is attached.
  auto owner = std::dynamic_pointer_cast<SearchInputViewController>(ownerObject);
  using S = SearchInputViewController;
  const CGRect bounds = UIScreen::mainScreen()->bounds();
  const CGFloat width = bounds.size.width;
  auto view = UIView::create(bounds);
  view->setBackgroundColor(UIColor::whiteColor());

  // Title bar: the search-type switch (or the plain title) and Cancel.
  auto title = UIView::create(CGRectMake(0, 20, width, 44));
  view->addSubview(title);
  // The title bar is pinned 20 points below the view's top; viewDidLoad passes this constraint to
  // adaptTopContraintForIOS6.
  auto titleTop = NSLayoutConstraint::constraintWithItem(title, NSLayoutAttribute::Top, NSLayoutRelation::Equal, view,
                                                         NSLayoutAttribute::Top, 1, 20);
  view->addConstraint(titleTop);
  auto switcher = UIView::create(CGRectMake(width / 2 - 80, 7, 160, 30));
  title->addSubview(switcher);
  auto all = actionButton(owner, CGRectMake(0, 0, 80, 30), "题目", &S::clickedSearchAll);
  auto composition = actionButton(owner, CGRectMake(80, 0, 80, 30), "作文", &S::clickedSearchComposition);
  switcher->addSubview(all);
  switcher->addSubview(composition);
  // The plain title shares the switch's frame; viewDidLoad hides it.
  auto mathTitle = UILabel::create(CGRectMake(width / 2 - 80, 7, 160, 30));
  mathTitle->setText("搜索");
  mathTitle->setTextAlignment(NSTextAlignment::Center);
  title->addSubview(mathTitle);
  auto cancel = actionButton(owner, CGRectMake(width - 56, 7, 48, 30), "取消", &S::clickedButtonCancel);
  title->addSubview(cancel);

  // The history below the input area (added first: the strip and the
  // input area lie on top of it).
  auto table = UITableView::create(CGRectMake(0, kInputTop + kInputHeight, width, bounds.size.height - kInputTop - kInputHeight));
  view->addSubview(table);
  auto header = UIView::create(CGRectMake(0, 0, width, kHeaderHeight));
  auto headerLabel = UILabel::create(CGRectMake(14, 0, width - 28, kHeaderHeight));
  headerLabel->setText("搜索历史");
  headerLabel->setTextColor(UIColor::grayColor());
  header->addSubview(headerLabel);
  auto footer = UIView::create(CGRectMake(0, 0, width, 44));
  auto clearHistory = actionButton(owner, CGRectMake(0, 0, width, 44), "清空搜索历史", &S::clickedButtonClear);
  footer->addSubview(clearHistory);

  // The strip of topics, slid under the input area unless shown.
  auto labels = UIView::create(CGRectMake(0, kInputTop + kInputHeight, width, kLabelsHeight));
  labels->setBackgroundColor(UIColor::whiteColor());
  view->addSubview(labels);

  // The input area: the field, dictation, clearing and the search button.
  auto input = UIView::create(CGRectMake(0, kInputTop, width, kInputHeight));
  input->setBackgroundColor(UIColor::whiteColor());
  view->addSubview(input);
  // The box's outline lies behind the field: the field that replaces this
  // one takes its place over it.
  auto outline = UIView::create(CGRectMake(13, 7, width - 26, 82));
  outline->layer()->setBorderWidth(1);
  outline->layer()->setBorderColor(UIColor::colorWithWhite(0.55, 1));
  outline->layer()->setCornerRadius(4);
  input->addSubview(outline);
  // The field lies one point inside the outline (14 against 13, 8 against 7), so the border shows
  // all round it.
  auto field = UITextView::create(CGRectMake(14, 8, width - 28, 80));
  field->setFont(UIFont::systemFontOfSize(16));
  field->setTextColor(UIColor::blackColor());
  input->addSubview(field);
  // The dictation and clearing captions are light: they sit on dark chips.
  const auto chip = [](const std::shared_ptr<UIButton>& button) {
    // Each chip gets a normal and a highlighted background. The 15/16 cap insets keep the rounded
    // ends fixed when the image stretches to 70 by 32, and a missing image is passed on as null.
    for (const auto& [name, state] : {std::pair{"image_light_caption_background", UIControlStateNormal},
                                      std::pair{"image_light_caption_background_down", UIControlStateHighlighted}}) {
      auto image = UIImage::imageNamed(name);
      button->setBackgroundImage(image ? image->resizableImageWithCapInsets(UIEdgeInsets{15, 16, 15, 16}) : image,
                                 state);
    }
  };
  // The mic and clear chips are 70 wide at x 14 and x 92, 8 points apart; the search button keeps
  // a 14-point right margin.
  auto mic = actionButton(owner, CGRectMake(14, 92, 70, 32), "", &S::clickedShowSpeechView);
  chip(mic);
  auto micImage = UIImageView::createWithImage(UIImage::imageNamed("image_search_input_mic"));
  micImage->setFrame(CGRectMake(9, 6, 20, 20));
  auto micLabel = UILabel::create(CGRectMake(31, 0, 37, 32));
  micLabel->setText("语音");
  micLabel->setTextColor(UIColor::colorWithRed(80 / 255.0, 204 / 255.0, 182 / 255.0, 1));
  mic->addSubview(micImage);
  mic->addSubview(micLabel);
  input->addSubview(mic);
  auto clear = actionButton(owner, CGRectMake(92, 92, 70, 32), "", &S::clickClearText);
  chip(clear);
  auto clearImage = UIImageView::createWithImage(UIImage::imageNamed("image_search_input_clear_text"));
  clearImage->setFrame(CGRectMake(9, 6, 20, 20));
  auto clearLabel = UILabel::create(CGRectMake(31, 0, 37, 32));
  clearLabel->setText("清空");
  clearLabel->setTextColor(UIColor::colorWithWhite(209 / 255.0, 1));
  clear->addSubview(clearImage);
  clear->addSubview(clearLabel);
  input->addSubview(clear);
  auto search = actionButton(owner, CGRectMake(width - 84, 92, 70, 32), "搜索", &S::clickedButtonSearch);
  input->addSubview(search);

  // The strip's top hangs from the input area's bottom by a constant that updateLabelsPosition
  // switches between kLabelsHidden and kLabelsShown.
  auto labelsTop = NSLayoutConstraint::constraintWithItem(labels, NSLayoutAttribute::Top, NSLayoutRelation::Equal,
                                                          input, NSLayoutAttribute::Bottom, 1, kLabelsHidden);
  view->addConstraint(labelsTop);
  // The table ends at the screen's bottom wherever the strip puts its top:
  // with the strip shown it is shorter, not pushed past the bottom (where
  // its last rows could not be scrolled into sight).
  view->addConstraint(NSLayoutConstraint::constraintWithItem(table, NSLayoutAttribute::Bottom, NSLayoutRelation::Equal,
                                                             view, NSLayoutAttribute::Bottom, 1, 0));
  // The table's top follows the strip's bottom, so moving the strip moves the table's top with it.
  auto tableTop = NSLayoutConstraint::constraintWithItem(table, NSLayoutAttribute::Top, NSLayoutRelation::Equal,
                                                         labels, NSLayoutAttribute::Bottom, 1, 0);
  view->addConstraint(tableTop);

  if (owner) {
    owner->constraintTitleTop_ = titleTop;
    owner->viewSwitchSearchType_ = switcher;
    owner->buttonSwitchSearchAll_ = all;
    owner->buttonSwitchSearchComposition_ = composition;
    owner->mathSearchTitleView_ = mathTitle;
    owner->buttonCancel_ = cancel;
    owner->tableViewSearchHistory_ = table;
    owner->headerView_ = header;
    owner->footerView_ = footer;
    owner->buttonClearHistory_ = clearHistory;
    owner->viewCompositionLabelsContainer_ = labels;
    owner->nibTextView_ = field;
    owner->buttonMic_ = mic;
    owner->imageViewMic_ = micImage;
    owner->labelMic_ = micLabel;
    owner->buttonClearText_ = clear;
    owner->imageViewClear_ = clearImage;
    owner->labelClear_ = clearLabel;
    owner->buttonSearch_ = search;
    owner->labelsTop_ = labelsTop;
    owner->tableTop_ = tableTop;
    // Release inside, release outside and cancel all restore the normal look, so a chip does not
    // keep its pressed look when the finger slides off it.
    constexpr std::uint32_t kLetGo = UIControlEventTouchUpInside | UIControlEventTouchUpOutside | UIControlEventTouchCancel;
    addScreenAction(*mic, owner, &S::touchDownMic, UIControlEventTouchDown);
    addScreenAction(*mic, owner, &S::touchUpMic, kLetGo);
    addScreenAction(*clear, owner, &S::touchDownClearText, UIControlEventTouchDown);
    addScreenAction(*clear, owner, &S::touchUpClearText, kLetGo);
    // A tap on the background ends editing. The delegate test in gestureRecognizer keeps this tap
    // off controls and rows.
    owner->backgroundTap_ = UITapGestureRecognizer::create();
    addScreenAction(*owner->backgroundTap_, owner, &S::clickedBackground);
    owner->backgroundTap_->setDelegate(std::static_pointer_cast<UIGestureRecognizerDelegate>(owner));
    view->addGestureRecognizer(owner->backgroundTap_);
    owner->setView(view);
  }
  return {view};
}

SearchInputViewController::SearchInputViewController() : BaseViewController(kName) {}

SearchInputViewController::~SearchInputViewController() = default;

// Must run before the screen is built by name: it registers the builder, the cell and strip
// builders, dictation, the action names, and the read-last-text property.
void SearchInputViewController::registerClass() {
  UINib::registerBuilder(kName, buildInterface);
  SearchHistoryViewCell::registerNib();
  SearchInputCompositionLabelsView::registerNib();
  registerDictation();
  using S = SearchInputViewController;
  nameScreenActions(kName, screenAction("clickedButtonSearch:", &S::clickedButtonSearch),
                    screenAction("clickedButtonCancel:", &S::clickedButtonCancel),
                    screenAction("clickedButtonClear:", &S::clickedButtonClear),
                    screenAction("clickClearText:", &S::clickClearText),
                    screenAction("clickedShowSpeechView:", &S::clickedShowSpeechView),
                    screenAction("clickedSearchAll:", &S::clickedSearchAll),
                    screenAction("clickedSearchComposition:", &S::clickedSearchComposition),
                    screenAction("clickedBackground:", &S::clickedBackground),
                    screenAction("touchDownMic:", &S::touchDownMic), screenAction("touchUpMic:", &S::touchUpMic),
                    screenAction("touchDownClearText:", &S::touchDownClearText),
                    screenAction("touchUpClearText:", &S::touchUpClearText));
  ScreenTable::define<SearchInputViewController, BaseViewController>(kName).property(
      kReadLastSearchTextKey, &SearchInputViewController::lastTextRead, &SearchInputViewController::setLastTextRead);
}

void SearchInputViewController::readLastSearchText() {
  // A missing key gives empty text.
  stringToSearch_ = UserDefaults::standardUserDefaults()->stringForKey(kLastSearchTextKey).value_or("");
}

void SearchInputViewController::viewDidLoad() {
  BaseViewController::viewDidLoad();
  auto self = sharedFromThisAs<SearchInputViewController>();
  // 1-2: the stored type, then what the opener asked for.
  searchType_ = getLastSearchType();
  // Opener arguments are read only from an object: the content only when it is a string, and the
  // type only when NumberRange gives an integer, which setLastSearchType then also stores.
  const Value& arguments = inputArguments();
  if (arguments.is_object()) {
    if (auto content = arguments.find(kSearchContentArgument); content != arguments.end() && content->is_string()) {
      stringToSearch_ = content->get<std::string>();
    }
    if (auto type = arguments.find(kSearchTypeArgument); type != arguments.end()) {
      if (const auto number = NumberRange::integerInRange(*type)) setLastSearchType(*number);
    }
  }
  // 3: the topic strip, pinned to its container.
  labelsView_ = SearchInputCompositionLabelsView::loadFromNib(self);
  labelsView_->setDelegate(std::weak_ptr<SearchInputCompositionLabelsViewDelegate>(self));
  // With autoresizing off, only the four edge constraints size the strip, so it fills its
  // container.
  labelsView_->setTranslatesAutoresizingMaskIntoConstraints(false);
  viewCompositionLabelsContainer_->addSubview(labelsView_);
  for (auto attribute : {NSLayoutAttribute::Left, NSLayoutAttribute::Right, NSLayoutAttribute::Top,
                         NSLayoutAttribute::Bottom}) {
    viewCompositionLabelsContainer_->addConstraint(NSLayoutConstraint::constraintWithItem(
        labelsView_, attribute, NSLayoutRelation::Equal, viewCompositionLabelsContainer_, attribute, 1, 0));
  }
  // 4: the hot topics.
  std::weak_ptr<SearchInputViewController> weak = self;
  SearchInputLabelsService::getInstance()->startGetCompositionLabels(
      self, [weak](const SearchInputLabelsService::Labels& labels) {
        // The screen is held weakly: if it has gone when the topics arrive, the callback does
        // nothing.
        auto me = weak.lock();
        if (!me) return;
        me->arrayCompositionLabels_ = labels;
        me->labelsView_->reloadData();
        // Titles are reloaded before the strip moves, and the layout pass then animates the move
        // over 0.3 seconds.
        me->updateLabelsPosition();
        auto root = me->view();
        UIView::animateWithDuration(0.3, [root] { root->layoutIfNeeded(); });
      });
  // 5: the history table.
  tableViewSearchHistory_->setDataSource(std::static_pointer_cast<UITableViewDataSource>(self));
  tableViewSearchHistory_->setDelegate(std::static_pointer_cast<UITableViewDelegate>(self));
  tableViewSearchHistory_->setTableFooterView(footerView_);
  tableViewSearchHistory_->setTableHeaderView(headerView_);
  const bool compositionOn = isSearchCompositionOn();
  // The type switch sits in the title bar here and the "搜索历史" header
  // inside the table: dropping the header already gives its height back.
  // Moving the table up as well would slide the newest entry under the
  // input area.
  if (!compositionOn) tableViewSearchHistory_->setTableHeaderView(nullptr);
  // 6.
  CommonUtil::adaptTopContraintForIOS6(constraintTitleTop_);
  tableViewSearchHistory_->registerNib(SearchHistoryViewCell::kNibName, SearchHistoryViewCell::kCellReuseIdentifier);
  // The handler exists only from here on; updateHistoryTable returns early and the row count is 0
  // before it.
  historyHandler_ = std::make_shared<SearchHistoryHandler>();
  // 7: the field, rebuilt as a placeholder text view.
  rebuildTextView(nibTextView_);
  textView_->setPlaceholder(compositionOn ? kPlaceholderWithComposition : kPlaceholder);
  textView_->setText(stringToSearch_);
  // The same limit is given to dictation below, so spoken text cannot pass it either.
  setLimit(textView_, kInputLimit);
  // 8: dictation into the field.
  srWithMic_ = SRWithMicViewController::initWithParentViewController(self, textView_);
  srWithMic_->setTextLengthLimit(kInputLimit);
  srWithMic_->setDelegate(std::weak_ptr<SRWithMicViewControllerDelegate>(self));
  // 9.
  mathSearchTitleView_->setHidden(true);
  viewSwitchSearchType_->setHidden(!compositionOn);
  // Applies the switch buttons, the history and the strip position for the type chosen above.
  setSearchType(searchType_);
}

void SearchInputViewController::rebuildTextView(const std::shared_ptr<UITextView>& old) {
  // The new field keeps the old origin and height, but its width is the screen's minus 14 points
  // on each side.
  const CGFloat width = UIScreen::mainScreen()->bounds().size.width - 28;
  CGRect frame = old->frame();
  frame.size.width = width;
  textView_ = PlaceholderTextView::create(frame);
  textView_->setTextColor(old->textColor());
  textView_->setFont(old->font());
  if (auto colour = old->backgroundColor()) textView_->setBackgroundColor(*colour);
  // The new field goes in just above the old one, so it stays over the outline. It is placed only
  // when the old field had a superview.
  if (auto super = old->superview()) {
    super->insertSubviewAbove(textView_, old);
    old->removeFromSuperview();
  }
  nibTextView_.reset();
}

void SearchInputViewController::viewWillAppear(bool animated) {
  BaseViewController::viewWillAppear(animated);
  // Layout is forced first so frames are settled before dictation is positioned.
  view()->layoutIfNeeded();
  srWithMic_->setPosition();
  // The history is refreshed on every appearance, since a search from this screen may have saved
  // an entry.
  updateHistoryTable();
}

void SearchInputViewController::viewDidAppear(bool animated) {
  BaseViewController::viewDidAppear(animated);
  textView_->becomeFirstResponder();
  // Lengths are in UTF-16 units, as NSRange counts them: "abc" shows range {2,1}, and empty text
  // shows {0,1}.
  const std::size_t length = Text::utf16Length(textView_->text());
  textView_->scrollRangeToVisible(NSRange{length == 0 ? 0 : length - 1, 1});
}

std::int64_t SearchInputViewController::getLastSearchType() {
  return UserDefaults::standardUserDefaults()->integerForKey(kLastSearchTypeKey);
}

void SearchInputViewController::setLastSearchType(std::int64_t type) {
  searchType_ = type;
  auto defaults = UserDefaults::standardUserDefaults();
  defaults->setInteger(type, kLastSearchTypeKey);
  // Synchronizing writes the type out at once instead of at the store's next save.
  defaults->synchronize();
}

void SearchInputViewController::writeLastSearchText() {
  auto defaults = UserDefaults::standardUserDefaults();
  // Uses the field's text once the field exists, and stringToSearch_ before that.
  defaults->setString(textView_ ? textView_->text() : stringToSearch_, kLastSearchTextKey);
  defaults->synchronize();
}

bool SearchInputViewController::isSearchCompositionOn() {
  auto config = UnifyConfigManager::sharedManager()->getConfigWithName<SwitchConfig>(KXSwitchConfig);
  // False when the switch configuration has not been loaded.
  return config && config->isSearchCompositionOn;
}

void SearchInputViewController::setSearchType(std::int64_t type) {
  // A type other than 0 or 1 leaves both buttons as they were but is still stored and used below.
  if (type == 0) {
    buttonSwitchSearchAll_->setEnabled(false);
    buttonSwitchSearchComposition_->setEnabled(true);
  } else if (type == 1) {
    buttonSwitchSearchAll_->setEnabled(true);
    buttonSwitchSearchComposition_->setEnabled(false);
  }
  searchType_ = type;
  updateHistoryTable();
  updateLabelsPosition();
  auto root = view();
  // The table cross-dissolves while the layout pass moves the strip and the table.
  UIView::transitionWithView(tableViewSearchHistory_, 0.3, UIViewAnimationOptionTransitionCrossDissolve,
                             [root] { root->layoutIfNeeded(); }, nullptr);
}

void SearchInputViewController::clickedSearchAll() { setSearchType(0); }
void SearchInputViewController::clickedSearchComposition() { setSearchType(1); }

void SearchInputViewController::updateLabelsPosition() {
  // The strip shows only for a type other than 0 that has topics: type 1 with no topics yet stays
  // hidden.
  labelsTop_->setConstant(searchType_ != 0 && !arrayCompositionLabels_.empty() ? kLabelsShown : kLabelsHidden);
}

void SearchInputViewController::updateHistoryTable() {
  if (!historyHandler_) return;
  if (historyHandler_->getSearchHistorysWithType(searchType_).empty()) {
    tableViewSearchHistory_->setHidden(true);
  } else {
    tableViewSearchHistory_->setHidden(false);
    tableViewSearchHistory_->reloadData();
  }
}

std::optional<std::string> SearchInputViewController::labelsView(SearchInputCompositionLabelsView&,
                                                                 std::int64_t index) {
  // The strip has six buttons but the service may send fewer topics; an index past the list gives
  // nullopt, which hides that button.
  if (index < 0 || index >= static_cast<std::int64_t>(arrayCompositionLabels_.size())) return std::nullopt;
  return arrayCompositionLabels_[index];
}

void SearchInputViewController::labelsViewDidClickAtIndex(SearchInputCompositionLabelsView& view,
                                                          std::int64_t index) {
  // A topic search skips the blank check and saves history like a typed search.
  if (auto topic = labelsView(view, index)) startSearch(*topic, true);
}

std::int64_t SearchInputViewController::tableViewNumberOfRowsInSection(UITableView&, std::int64_t) {
  return historyHandler_ ? static_cast<std::int64_t>(historyHandler_->getSearchHistorysWithType(searchType_).size()) : 0;
}

std::shared_ptr<UITableViewCell> SearchInputViewController::tableViewCellForRowAtIndexPath(
    UITableView& tableView, const NSIndexPath& indexPath) {
  auto cell = std::dynamic_pointer_cast<SearchHistoryViewCell>(
      tableView.dequeueReusableCellWithIdentifier(SearchHistoryViewCell::kCellReuseIdentifier, indexPath));
  const auto& histories = historyHandler_->getSearchHistorysWithType(searchType_);
  // The row index is checked against the list before use, and an unmatched cell is returned
  // unfilled.
  if (cell && indexPath.row < static_cast<std::int64_t>(histories.size())) cell->setContent(histories[indexPath.row]);
  return cell;
}

CGFloat SearchInputViewController::tableViewHeightForRowAtIndexPath(UITableView&, const NSIndexPath&) {
  return SearchHistoryViewCell::getHeight();
}

void SearchInputViewController::tableViewDidSelectRowAtIndexPath(UITableView&, const NSIndexPath& indexPath) {
  const auto& histories = historyHandler_->getSearchHistorysWithType(searchType_);
  if (indexPath.row >= static_cast<std::int64_t>(histories.size())) return;
  // The entry goes into the field first and then through clickedButtonSearch, so the blank check,
  // the history save and navigation all run as for typed text.
  textView_->setText(histories[indexPath.row]->content);
  clickedButtonSearch();
}

// Dragging the history closes the keyboard.
void SearchInputViewController::scrollViewWillBeginDragging(UIScrollView&) { view()->endEditing(true); }

bool SearchInputViewController::gestureRecognizer(UIGestureRecognizer&, UITouch& touch) {
  // Rows stay selectable: a touch on a cell's content view is the table's.
  // Controls keep their own taps, as the platform gives them precedence.
  for (auto v = touch.view(); v; v = v->superview()) {
    if (std::dynamic_pointer_cast<UIControl>(v)) return false;
    if (v == touch.view() && UIScreenProbe::classNameOf(*v) == "UITableViewCellContentView") return false;
  }
  return true;
}

void SearchInputViewController::clickedBackground() { view()->endEditing(true); }

bool SearchInputViewController::isTextLeagal() {
  std::string text = textView_->text();
  // Only spaces and line feeds count as blank: " \n " raises the alert, but a tab or a full-width
  // space counts as text.
  std::erase_if(text, [](char c) { return c == ' ' || c == '\n'; });
  if (!text.empty()) return true;
  KXAlertView::initWithTitle(kBlankAlertTitle, "", kBlankAlertButton)->show();
  return false;
}

void SearchInputViewController::clickedButtonSearch() {
  if (!isTextLeagal()) return;
  view()->endEditing(true);
  startSearch(textView_->text(), true);
}

void SearchInputViewController::startSearch(const std::string& text, bool needSaveHistory) {
  auto agent = KXUMSAgent::getInstance();
  // The real-time event is logged only when no user is logged in.
  if (!UserCenter::myUserCenter()->isLoggedIn()) agent->logRealTimeEvent("4901", "4901");
  const std::string event = searchType_ == 1 ? "1414" : "1403";
  // The event id depends on the type, and the event is logged on the main queue after
  // kAnalyticsDelay.
  dispatchMainAfter(kAnalyticsDelay, [event] { KXUMSAgent::getInstance()->logEvent(event, event); });
  // History is saved under the current type before any navigation happens.
  if (needSaveHistory) historyHandler_->saveSearchHistory(SearchHistory::searchHistoryWithContent(text), searchType_);
  setLastSearchType(searchType_);

  auto navigation = navigationController();
  if (!navigation) return;
  const auto& stack = navigation->viewControllers();
  auto self = sharedFromThisAs<UIViewController>();
  // Only the controller directly under this screen is offered to the hook: with a stack [home,
  // result, input] the hook gets the result page. When this screen is at the bottom or not in the
  // stack, the hook is skipped.
  auto at = std::find(stack.begin(), stack.end(), self);
  if (at != stack.end() && at != stack.begin() && researchHook() && researchHook()(*(at - 1), text, searchType_)) {
    // The hook returning true means the page below has taken the search, so the screen pops back
    // to it instead of pushing a new one.
    navigation->popViewControllerAnimated(true);
    return;
  }
  // The page comes from the cache manager for this text and type; without one, nothing is pushed.
  auto page = MyWebCacheManager::shareManager()->getSearchControllerWithSearchContent(text, searchType_);
  if (!page) return;
  // A BaseNavigationViewController pushes with a fade; any other navigation controller uses the
  // plain push.
  if (auto base = std::dynamic_pointer_cast<BaseNavigationViewController>(navigation)) {
    base->pushViewControllerFadeIn(page, true);
  } else {
    navigation->pushViewController(page, true);
  }
}

void SearchInputViewController::clickedButtonCancel() {
  // The text is stored so readLastSearchText can restore it later.
  writeLastSearchText();
  if (auto navigation = navigationController()) navigation->popViewControllerAnimated(true);
}

void SearchInputViewController::clickedButtonClear() {
  // Only the current type's history is cleared, and the table is then hidden because the list is
  // empty.
  historyHandler_->clearSearchHistorysWithType(searchType_);
  updateHistoryTable();
}

void SearchInputViewController::clickClearText() { textView_->setText(""); }

void SearchInputViewController::clickedShowSpeechView() { srWithMic_->showSpeechView(); }

void SearchInputViewController::srWithMicViewControllerClickMicButton(SRWithMicViewController&) {
  KXUMSAgent::getInstance()->logEvent("4201", "4201");
}

void SearchInputViewController::touchDownMic() {
  // The pressed look; touchUpMic restores the normal image and colour.
  imageViewMic_->setImage(UIImage::imageNamed("image_search_input_mic_down"));
  labelMic_->setTextColor(UIColor::colorWithRed(113 / 255.0, 206 / 255.0, 189 / 255.0, 1));
}

void SearchInputViewController::touchUpMic() {
  imageViewMic_->setImage(UIImage::imageNamed("image_search_input_mic"));
  labelMic_->setTextColor(UIColor::colorWithRed(80 / 255.0, 204 / 255.0, 182 / 255.0, 1));
}

void SearchInputViewController::touchDownClearText() {
  // The pressed look; touchUpClearText restores the normal image and grey.
  imageViewClear_->setImage(UIImage::imageNamed("image_search_input_clear_text_down"));
  labelClear_->setTextColor(UIColor::colorWithWhite(187 / 255.0, 1));
}

void SearchInputViewController::touchUpClearText() {
  imageViewClear_->setImage(UIImage::imageNamed("image_search_input_clear_text"));
  labelClear_->setTextColor(UIColor::colorWithWhite(209 / 255.0, 1));
}

}  // namespace kelvo
