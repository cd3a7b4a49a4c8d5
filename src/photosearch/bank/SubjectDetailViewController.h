// The question-bank page: the site's page of one bank question (page key
// "SYSQA", addressed with the question id and type) in the cached browser
// when that key is served from the local web cache, else in the plain
// browser layout; the choice is made once, at creation. Its "more" button
// hands the menu to the page. Opened by the search pages, the collections
// list and by name with input arguments; pushed; main thread.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "web/screen/CachedWapBrowserViewControler.h"

namespace kelvo {

class UIControl;

class SubjectDetailViewController : public CachedWapBrowserViewControler {
 public:
  static constexpr const char* kName = "SubjectDetailViewController";
  static constexpr const char* kWithoutCacheNibName = "SubjectDetailWithoutCacheViewController";
  static constexpr const char* kQuestionIdArgumentKey = "key_system_question_id";
  static constexpr const char* kQuestionTypeArgumentKey = "key_system_question_type";
  static constexpr const char* kMoreScript = "bottomMenuCallback();";

  // The ordinary initialiser: whatever interface file it is given, the
  // layout is this class's choice.
  SubjectDetailViewController();
  // initWithQuestionId:type:.
  SubjectDetailViewController(std::string questionId, std::int64_t type);
  static void registerClass();

  // Whether "SYSQA" is served from the local web cache with an address.
  static bool usesCachedPage();

  const std::string& questionId() const { return questionId_; }
  void setQuestionId(std::string id) { questionId_ = std::move(id); }
  std::int64_t type() const { return type_; }
  void setType(std::int64_t type) { type_ = type; }
  // "<page address>?qId=<id>&type=<type>"; empty without a page address.
  std::string pageAddress() const;
  const std::shared_ptr<UIButton>& buttonMore() const { return buttonMore_; }
  void setButtonMore(std::shared_ptr<UIButton> button) { buttonMore_ = std::move(button); }

  void viewDidLoad() override;
  // With the cached layout, waits for the cache first.
  void loadFirstWebPage() override;
  void clickedButtonMore(UIControl& sender);

 protected:
  std::string firstPageAddress() const override { return pageAddress(); }

 private:
  std::string questionId_;
  std::int64_t type_ = 0;
  std::shared_ptr<UIButton> buttonMore_;
};

}  // namespace kelvo
