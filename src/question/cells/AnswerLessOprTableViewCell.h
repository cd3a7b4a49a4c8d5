// The read-only twins of the answer rows, for the reduced answer screen:
// `AnswerLessOprTableViewCell` (interface file "AnswerLessOprTableViewCell",
// reuse identifier "AnswerLessCell") and `WebAnswerLessOprTableViewCell`
// (interface file "WebAnswerLessOprTableViewCell", one per answer). They
// draw what the answer rows draw, without the button bar: the adopt,
// praise and discuss buttons do nothing, 17 points follow the time where
// the bar's 47 were, and the voice player keeps its own size. They report
// to their own delegate protocols, whose methods receive the row as the
// answer row it is built on. Held by the reduced screen's table (the web
// row per answer id by the screen); the delegates are weak. Main thread.
#pragma once

#include <memory>
#include <optional>
#include <string>

#include "question/cells/AnswerTableViewCell.h"
#include "question/cells/WebAnswerTableViewCell.h"

namespace kelvo {

class UIImage;
class User;
class UserAnswer;

// Answered only where the rows still act: the user button, the pictures,
// the long press and a new send state. The adopt, praise and comment
// methods are never called by these rows.
class AnswerLessOprTableViewCellDelegate {
 public:
  virtual ~AnswerLessOprTableViewCellDelegate() = default;
  virtual void answerLessOprTableViewCellAnswerWillBeAdopted(AnswerTableViewCell& cell,
                                                             const std::shared_ptr<UserAnswer>& answer) = 0;
  virtual void answerLessOprTableViewCellAnswerWillBePraised(AnswerTableViewCell& cell,
                                                             const std::shared_ptr<UserAnswer>& answer) = 0;
  virtual void answerLessOprTableViewCellAnswerWillBeComment(AnswerTableViewCell& cell,
                                                             const std::shared_ptr<UserAnswer>& answer) = 0;
  virtual void answerLessOprTableViewCell(AnswerTableViewCell& cell, const std::shared_ptr<UIImage>& image,
                                          const std::optional<std::string>& url, bool formula) = 0;
  virtual void answerLessOprTableViewCellDidLongPress(AnswerTableViewCell& cell) = 0;
  virtual void answerLessOprTableViewCellNeedReloading(AnswerTableViewCell& cell) = 0;
  virtual void answerLessOprTableViewCell(AnswerTableViewCell& cell, const std::shared_ptr<User>& user) = 0;
};

class WebAnswerLessOprTableViewCellDelegate {
 public:
  virtual ~WebAnswerLessOprTableViewCellDelegate() = default;
  virtual void webAnswerLessOprTableViewCell(AnswerTableViewCell& cell, double height) = 0;
};

// Hands the answer row's reports on to the reduced protocols.
class AnswerLessOprForwarder;

class AnswerLessOprTableViewCell : public AnswerTableViewCell {
 public:
  static constexpr const char* kNibName = "AnswerLessOprTableViewCell";
  static constexpr const char* kReuseIdentifier = "AnswerLessCell";
  // An adopted answer's mark adds this to the row height (the row itself
  // grows by kAdoptedHeight).
  static constexpr CGFloat kAdoptedRowHeight = 65;

  using AnswerTableViewCell::AnswerTableViewCell;
  static void registerNib();
  ~AnswerLessOprTableViewCell() override;
  // The row height; `applyForBest` changes nothing.
  static CGFloat calHeightByViewingAnswer(const ViewingAnswer& answer, bool applyForBest);

  void setDelegate(const std::shared_ptr<AnswerLessOprTableViewCellDelegate>& delegate);
  void awakeFromNib() override;

 private:
  std::shared_ptr<AnswerLessOprForwarder> forwarder_;
};

class WebAnswerLessOprTableViewCell : public WebAnswerTableViewCell {
 public:
  static constexpr const char* kNibName = "WebAnswerLessOprTableViewCell";
  static constexpr CGFloat kAdoptedHeight = 65;

  using WebAnswerTableViewCell::WebAnswerTableViewCell;
  static void registerNib();
  ~WebAnswerLessOprTableViewCell() override;

  // `delegate` also hears the page's height when it answers
  // WebAnswerLessOprTableViewCellDelegate.
  void setDelegate(const std::shared_ptr<AnswerLessOprTableViewCellDelegate>& delegate);
  void awakeFromNib() override;

 private:
  std::shared_ptr<AnswerLessOprForwarder> forwarder_;
};

}  // namespace kelvo
