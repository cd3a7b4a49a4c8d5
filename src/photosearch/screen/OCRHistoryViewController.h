// The result screen of a stored photo-search record, made with the record's
// id (its text, as the record manager keeps it) and pushed. For now its
// interface file shows the title; the record's answers come with the result
// screens' own work. Main thread.
#pragma once

#include <string>

#include "shell/base/BaseViewController.h"

namespace kelvo {

class OCRHistoryViewController : public BaseViewController {
 public:
  static constexpr const char* kTitle = "搜题结果";

  // initWithRecordId:.
  explicit OCRHistoryViewController(std::string recordId);
  // Registers the screen ("initWithRecordId:") and its interface file.
  static void registerClass();

  const std::string& recordId() const { return recordId_; }

 private:
  std::string recordId_;
};

}  // namespace kelvo
