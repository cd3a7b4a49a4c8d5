// What every photo-search result handler has: the screen's one-row table
// and the screen itself (both not owned), the photo of the search and the
// answer preview list, and the builder of the answer pages from the
// bundle's page template. Each handler serves the table's one row. Main
// thread.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <utility>
#include <string>
#include <vector>

#include "platform/foundation/Json.h"
#include "platform/uikit/UITableView.h"

namespace kelvo {

class OCRResultPreviewListController;
class PhotoSource;
class UIViewController;

class KVCObject;
class KXTabTipView;
class UITableViewCell;

// What a handler needs of its result screen beyond a screen controller.
class OCRResultHolder {
 public:
  virtual ~OCRResultHolder() = default;
  // Shows the question picture at `url` (a stored record's photo).
  virtual void loadQuestionImageWithUrl(const std::string& url) = 0;
};

class OCRSearchDataSourceAndHandler : public UITableViewDataSource,
                                      public std::enable_shared_from_this<OCRSearchDataSourceAndHandler> {
 public:
  // The photo-taking tutorial on the service's site.
  static constexpr const char* kTutorialPath = "jst/pictureMethod";
  static constexpr const char* kTutorialTitle = "拍题攻略";
  static constexpr const char* kAdoptingTitle = "采纳中...";
  static constexpr const char* kAdoptFailedMessage = "采纳失败哦~";
  static constexpr const char* kAdoptFailedButton = "知道了";
  static constexpr const char* kSatisfactionQuestion = "你满意Kelvito为你找到的答案吗?";
  static constexpr const char* kSatisfied = "满意";
  static constexpr const char* kDissatisfied = "不满意";
  // Heights kept below the answer list in the answers cells: the indicator,
  // and in the cell with buttons the buttons and their margin.
  static constexpr double kIndicatorHeight = 27;
  static constexpr double kButtonsHeight = 60 + 10;
  // Satisfaction values of a record's verdict.
  static constexpr std::int64_t kSatisfy = 1;
  static constexpr std::int64_t kDissatisfy = 2;
  static constexpr std::int64_t kAskedOthers = 3;

  // The bundle's page template and the mark replaced by the answer's script.
  static constexpr const char* kTemplateName = "ocr_recommon";
  static constexpr const char* kTemplateType = "html";
  static constexpr const char* kPlaceholder = "${replace_json_obj}";

  ~OCRSearchDataSourceAndHandler() override;

  virtual void startGetAnswersWithPhoto(const std::shared_ptr<PhotoSource>& photo);
  virtual void updateTableViewHeight(double height);

  // One complete page per answer entry, in order: the template with every
  // placeholder replaced by "var _OCRAnswerContent = <{"value": entry}>;".
  // "<", ">" and "&" inside the JSON text are written as \u escapes, so an
  // answer holding "</script>" cannot end the script early; the value the
  // page reads is the same. A template that cannot be read gives no pages.
  static std::vector<std::string> htmlStringWithDatas(const Value& entries);
  // The script text of one entry (as placed in its page).
  static std::string answerScript(const Value& entry);

  std::int64_t tableViewNumberOfRowsInSection(UITableView& tableView, std::int64_t section) override;

  // The id (absent unless the model is a bank or a user question) and the
  // kind (1 for a user question, else 0) sent with a verdict on `model`.
  static std::pair<std::optional<std::string>, std::int64_t> questionIdAndType(
      const std::shared_ptr<KVCObject>& model);
  // The photo-taking tutorial pushed on the holder's navigation.
  void browserTakePhotoTutorial();
  // Adopts the answer on screen ("采纳中..." while it goes; a failure alerts,
  // a success enables swipe-back and shows the row without buttons).
  void adoptAnswers();
  // Hands the photo to other users (each screen's own way).
  virtual void askOthers() = 0;
  bool isNeedOpenSwiping() const { return isAdopted_; }
  bool isAdopted() const { return isAdopted_; }

  std::shared_ptr<UITableView> contentTableView() const { return contentTableView_.lock(); }
  void setContentTableView(const std::shared_ptr<UITableView>& table) { contentTableView_ = table; }
  std::shared_ptr<UIViewController> holder() const { return holder_.lock(); }
  void setHolder(const std::shared_ptr<UIViewController>& holder) { holder_ = holder; }
  const std::shared_ptr<PhotoSource>& source() const { return source_; }
  void setSource(std::shared_ptr<PhotoSource> source) { source_ = std::move(source); }
  const std::shared_ptr<OCRResultPreviewListController>& scrollController() const { return scrollController_; }
  void setScrollController(std::shared_ptr<OCRResultPreviewListController> controller) {
    scrollController_ = std::move(controller);
  }

 protected:
  OCRSearchDataSourceAndHandler();

  // The cell of an interface file, reused when the table keeps one.
  static std::shared_ptr<UITableViewCell> cellNamed(UITableView& tableView, const std::string& nibName);
  // Reloads the table only while it still has its data source and delegate
  // (the screen clears them when it goes away).
  void update();
  void popHolder();
  // The ask screen with a copy of the photo replaces the result screen.
  void replaceWithAskScreen();
  // The answers row: the preview list made once (`adoptedList` for the
  // pager's state) and placed in the cell for the adoption state.
  std::shared_ptr<UITableViewCell> answersCell(UITableView& tableView, bool adoptedList, bool moveIndicator);
  void logEvent(const char* event) const;
  // The record a verdict goes to.
  virtual std::string adoptingRecordId() const = 0;
  void afterAdopted();
  // The screen's loadQuestionImageWithUrl.
  void showQuestionImage(const std::string& url);

  bool isAdopted_ = false;
  std::int64_t currentTabIndex_ = 0;
  double cellHeight_ = 0;
  Value answersContentArr_;
  std::vector<std::shared_ptr<KVCObject>> systemQuestions_;
  std::shared_ptr<KXTabTipView> tabTipView_;

 private:
  // The screen owns both the table and this handler.
  std::weak_ptr<UITableView> contentTableView_;
  std::weak_ptr<UIViewController> holder_;
  std::shared_ptr<PhotoSource> source_;
  std::shared_ptr<OCRResultPreviewListController> scrollController_;
};

}  // namespace kelvo
