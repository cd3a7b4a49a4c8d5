// What every photo-search result handler has: the screen's one-row table
// and the screen itself (both not owned), the photo of the search and the
// answer preview list, and the builder of the answer pages from the
// bundle's page template. Each handler serves the table's one row. Main
// thread.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/foundation/Value.h"
#include "platform/uikit/UITableView.h"

namespace kelvo {

class OCRResultPreviewListController;
class PhotoSource;
class UIViewController;

class OCRSearchDataSourceAndHandler : public UITableViewDataSource {
 public:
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

 private:
  // The screen owns both the table and this handler.
  std::weak_ptr<UITableView> contentTableView_;
  std::weak_ptr<UIViewController> holder_;
  std::shared_ptr<PhotoSource> source_;
  std::shared_ptr<OCRResultPreviewListController> scrollController_;
};

}  // namespace kelvo
