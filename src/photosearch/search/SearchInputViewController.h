// The search input screen: the user types (or dictates) a question or a
// composition topic and starts a text search. It keeps a short history per
// search type (0 all questions, 1 compositions), offers hot composition
// topics as a strip of labels, remembers the last search type and the text
// left with Cancel in user defaults, and hands the text to a result page:
// the one just below it when there is one, else a new one that replaces it.
// Built from its interface file "SearchInputViewController"; opened by name
// (ScreenTable). Main thread only.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "capture/dictation/SRWithMicViewController.h"
#include "photosearch/search/SearchInputCompositionLabelsView.h"
#include "platform/uikit/UIGestureRecognizer.h"
#include "platform/uikit/UITableView.h"
#include "shell/base/BaseViewController.h"

namespace kelvo {

class NSLayoutConstraint;
class PlaceholderTextView;
class SearchHistoryHandler;
class UIButton;
class UIImageView;
class UILabel;
class UITapGestureRecognizer;
class UITextView;

class SearchInputViewController : public BaseViewController,
                                  public SRWithMicViewControllerDelegate,
                                  public SearchInputCompositionLabelsViewDelegate,
                                  public UITableViewDataSource,
                                  public UITableViewDelegate,
                                  public UIGestureRecognizerDelegate {
 public:
  static constexpr const char* kName = "SearchInputViewController";
  static constexpr const char* kLastSearchTypeKey = "LastSearchInputSearchType";
  static constexpr const char* kLastSearchTextKey = "LastSearchInputSearchText";
  static constexpr const char* kSearchContentArgument = "key_search_content";
  static constexpr const char* kSearchTypeArgument = "key_search_type";
  static constexpr const char* kPlaceholderWithComposition = "可以搜索题目或者作文，遇到无法输入的公式可以跳过哦~";
  static constexpr const char* kPlaceholder = "请输入题目的文字，遇到无法输入的公式或者符号可以跳过哦~";
  static constexpr const char* kBlankAlertTitle = "你又调皮了, 不要只输入空格和换行哟~";
  static constexpr const char* kBlankAlertButton = "确定";
  static constexpr std::int64_t kInputLimit = 300;
  // Where the topic strip's top sits below the input area: shown, and slid
  // up under it.
  static constexpr double kLabelsShown = 0;
  static constexpr double kLabelsHidden = -110;
  // How far the history table moves up when it has no header.
  static constexpr double kHeaderHeight = 33;
  static constexpr double kAnalyticsDelay = 2;
  // Set to YES by key-value coding: the screen's readLastSearchText, for
  // openers that reach it only by name.
  static constexpr const char* kReadLastSearchTextKey = "readLastSearchText";

  // A result page just below this screen takes the new text and type and
  // searches again: true when `page` is such a page and did so. Set by the
  // library of the result pages when it registers; unset, no page is
  // reused.
  using ResultPageResearch =
      std::function<bool(const std::shared_ptr<UIViewController>& page, const std::string& text, std::int64_t type)>;
  static void setResultPageResearch(ResultPageResearch research);

  SearchInputViewController();
  ~SearchInputViewController() override;
  static void registerClass();

  // Sets stringToSearch from "LastSearchInputSearchText".
  void readLastSearchText();
  void setStringToSearch(std::string text) { stringToSearch_ = std::move(text); }
  const std::string& stringToSearch() const { return stringToSearch_; }

  void startSearch(const std::string& text, bool needSaveHistory);
  void setSearchType(std::int64_t type);
  std::int64_t searchType() const { return searchType_; }
  // Sets the type and stores it.
  void setLastSearchType(std::int64_t type);
  static std::int64_t getLastSearchType();
  void writeLastSearchText();
  static bool isSearchCompositionOn();
  // Something besides blanks and line feeds; otherwise the alert.
  bool isTextLeagal();

  // Interface actions.
  void clickedButtonSearch();
  void clickedButtonCancel();
  void clickedButtonClear();
  void clickClearText();
  void clickedShowSpeechView();
  void clickedSearchAll();
  void clickedSearchComposition();
  void clickedBackground();
  void touchDownMic();
  void touchUpMic();
  void touchDownClearText();
  void touchUpClearText();

  void srWithMicViewControllerClickMicButton(SRWithMicViewController& entry) override;
  std::optional<std::string> labelsView(SearchInputCompositionLabelsView& view, std::int64_t index) override;
  void labelsViewDidClickAtIndex(SearchInputCompositionLabelsView& view, std::int64_t index) override;
  std::int64_t tableViewNumberOfRowsInSection(UITableView& tableView, std::int64_t section) override;
  std::shared_ptr<UITableViewCell> tableViewCellForRowAtIndexPath(UITableView& tableView,
                                                                  const NSIndexPath& indexPath) override;
  CGFloat tableViewHeightForRowAtIndexPath(UITableView& tableView, const NSIndexPath& indexPath) override;
  void tableViewDidSelectRowAtIndexPath(UITableView& tableView, const NSIndexPath& indexPath) override;
  void scrollViewWillBeginDragging(UIScrollView& scrollView) override;
  bool gestureRecognizer(UIGestureRecognizer& recognizer, UITouch& touch) override;
  using UIGestureRecognizerDelegate::gestureRecognizer;

  void viewDidLoad() override;
  void viewWillAppear(bool animated) override;
  void viewDidAppear(bool animated) override;

  // Outlets.
  const std::shared_ptr<PlaceholderTextView>& textView() const { return textView_; }
  const std::shared_ptr<SRWithMicViewController>& srWithMicViewController() const { return srWithMic_; }
  const std::shared_ptr<UITableView>& tableViewSearchHistory() const { return tableViewSearchHistory_; }
  const std::shared_ptr<UIView>& viewSwitchSearchType() const { return viewSwitchSearchType_; }
  const std::shared_ptr<UIButton>& buttonSwitchSearchAll() const { return buttonSwitchSearchAll_; }
  const std::shared_ptr<UIButton>& buttonSwitchSearchComposition() const { return buttonSwitchSearchComposition_; }
  const std::shared_ptr<UIView>& mathSearchTitleView() const { return mathSearchTitleView_; }
  const std::shared_ptr<UIButton>& buttonSearch() const { return buttonSearch_; }
  const std::shared_ptr<UIButton>& buttonCancel() const { return buttonCancel_; }
  const std::shared_ptr<UIButton>& buttonMic() const { return buttonMic_; }
  const std::shared_ptr<UIButton>& buttonClearText() const { return buttonClearText_; }
  const std::shared_ptr<UIButton>& buttonClearHistory() const { return buttonClearHistory_; }
  const std::shared_ptr<UILabel>& labelMic() const { return labelMic_; }
  const std::shared_ptr<UIImageView>& imageViewMic() const { return imageViewMic_; }
  const std::shared_ptr<UILabel>& labelClear() const { return labelClear_; }
  const std::shared_ptr<UIImageView>& imageViewClear() const { return imageViewClear_; }
  const std::shared_ptr<UIView>& headerView() const { return headerView_; }
  const std::shared_ptr<UIView>& footerView() const { return footerView_; }
  const std::shared_ptr<SearchInputCompositionLabelsView>& compositionLabelsView() const { return labelsView_; }
  const std::shared_ptr<NSLayoutConstraint>& constraintLabelsTopToInputViewBottom() const { return labelsTop_; }
  const std::shared_ptr<NSLayoutConstraint>& tableViewTopConstraint() const { return tableTop_; }
  const std::vector<std::string>& arrayCompositionLabels() const { return arrayCompositionLabels_; }

 private:
  static NibObjects buildInterface(const std::shared_ptr<KVCObject>& owner);
  bool lastTextRead() const { return false; }  // a trigger, never stored
  void setLastTextRead(bool read) {
    if (read) readLastSearchText();
  }
  void rebuildTextView(const std::shared_ptr<UITextView>& old);
  void updateLabelsPosition();
  void updateHistoryTable();

  std::string stringToSearch_;
  std::int64_t searchType_ = 0;
  std::shared_ptr<SearchHistoryHandler> historyHandler_;
  std::vector<std::string> arrayCompositionLabels_;
  std::shared_ptr<PlaceholderTextView> textView_;
  std::shared_ptr<UITextView> nibTextView_;
  std::shared_ptr<SRWithMicViewController> srWithMic_;
  std::shared_ptr<UITableView> tableViewSearchHistory_;
  std::shared_ptr<UIView> headerView_, footerView_;
  std::shared_ptr<UIView> viewSwitchSearchType_, mathSearchTitleView_, viewCompositionLabelsContainer_;
  std::shared_ptr<UIButton> buttonSwitchSearchAll_, buttonSwitchSearchComposition_;
  std::shared_ptr<UIButton> buttonSearch_, buttonCancel_, buttonMic_, buttonClearText_, buttonClearHistory_;
  std::shared_ptr<UILabel> labelMic_, labelClear_;
  std::shared_ptr<UIImageView> imageViewMic_, imageViewClear_;
  std::shared_ptr<SearchInputCompositionLabelsView> labelsView_;
  std::shared_ptr<NSLayoutConstraint> labelsTop_, tableTop_, constraintTitleTop_;
  std::shared_ptr<UITapGestureRecognizer> backgroundTap_;
};

}  // namespace kelvo
