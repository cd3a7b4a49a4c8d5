// The search input screen: a title and the search field. Built from its
// interface file "SearchInputViewController"; opened by name. Main thread.
#pragma once

#include <memory>
#include <string>

#include "shell/base/BaseViewController.h"

namespace kelvo {

class UILabel;
class UITextField;

class SearchInputViewController : public BaseViewController {
 public:
  static constexpr const char* kName = "SearchInputViewController";
  static constexpr const char* kTitle = "搜索";
  static constexpr const char* kPlaceholder = "输入题目或知识点";
  // Set to YES by key-value coding: the screen's readLastSearchText, for
  // openers that reach it only by name.
  static constexpr const char* kReadLastSearchTextKey = "readLastSearchText";

  SearchInputViewController();
  static void registerClass();

  // Puts the last search text (user default "LastSearchInputSearchText")
  // into the field; the field is made first when the view is not loaded.
  void readLastSearchText();

  const std::shared_ptr<UITextField>& searchField() const { return searchField_; }
  void setOutlets(std::shared_ptr<UILabel> title, std::shared_ptr<UITextField> field) {
    titleLabel_ = std::move(title);
    searchField_ = std::move(field);
  }

 private:
  bool lastTextRead() const { return false; }  // a trigger, never stored
  void setLastTextRead(bool read) {
    if (read) readLastSearchText();
  }

  std::shared_ptr<UILabel> titleLabel_;
  std::shared_ptr<UITextField> searchField_;
};

}  // namespace kelvo
