/*
 * Builds the reduced answer screen by reusing AnswerViewController. The constructor turns on the
 * base's reduced flag, and the row hooks swap in the read-only cell classes and their height
 * formula. Each report from those cells is handed to the answer screen's handler of the same kind,
 * where the reduced flag decides what, if anything, happens.
 */
#include "question/screen/AnswerLessOperationViewController.h"

#include <utility>

#include "qa/model/UserQuestion.h"
#include "shell/base/ScreenTable.h"

namespace kelvo {

AnswerLessOperationViewController::AnswerLessOperationViewController(std::shared_ptr<UserQuestion> question)
    : AnswerViewController(kName, std::move(question)) {
  // Set in the constructor, before any view exists. The interface builder reads reduced_ when it
  // shows the collect button, and viewDidLoad reads it when it builds the hint handler and the
  // composer.
  setReduced(true);
}

AnswerLessOperationViewController::~AnswerLessOperationViewController() = default;

void AnswerLessOperationViewController::registerClass() {
  registerInterface(kName);
  // Registered with AnswerViewController as its parent. An argument that is not a UserQuestion
  // casts to null. viewDidLoad then shows its no-question alert, unless the input arguments carry
  // a question id.
  ScreenTable::define<AnswerLessOperationViewController, AnswerViewController>(kName).initializer(
      "initWithQuestion:", [](std::shared_ptr<KVCObject> question) {
        return std::make_shared<AnswerLessOperationViewController>(std::dynamic_pointer_cast<UserQuestion>(question));
      });
}

std::string AnswerLessOperationViewController::answerCellNib() const { return AnswerLessOprTableViewCell::kNibName; }

std::string AnswerLessOperationViewController::answerCellReuseId() const {
  return AnswerLessOprTableViewCell::kReuseIdentifier;
}

std::string AnswerLessOperationViewController::webAnswerCellNib() const {
  return WebAnswerLessOprTableViewCell::kNibName;
}

CGFloat AnswerLessOperationViewController::answerRowHeight(const ViewingAnswer& answer, bool applyForBest) const {
  return AnswerLessOprTableViewCell::calHeightByViewingAnswer(answer, applyForBest);
}

void AnswerLessOperationViewController::attachAnswerCell(AnswerTableViewCell& cell) {
  // One pointer, cast to the reduced delegate interface, serves both cell kinds.
  auto self = std::static_pointer_cast<AnswerLessOprTableViewCellDelegate>(
      sharedFromThisAs<AnswerLessOperationViewController>());
  // The dynamic casts pick the read-only row or its web twin. A cell of any other kind is left
  // without a delegate.
  if (auto* row = dynamic_cast<AnswerLessOprTableViewCell*>(&cell)) {
    row->setDelegate(self);
  } else if (auto* web = dynamic_cast<WebAnswerLessOprTableViewCell*>(&cell)) {
    web->setDelegate(self);
  }
}

void AnswerLessOperationViewController::answerLessOprTableViewCellAnswerWillBeAdopted(
    AnswerTableViewCell& cell, const std::shared_ptr<UserAnswer>& answer) {
  // Each report is forwarded unchanged, and the base decides by reduced_ where it matters. A long
  // press or a comment tap ends at once there, while praise and adopt run as on the answer screen.
  answerTableViewCellAnswerWillBeAdopted(cell, answer);
}

void AnswerLessOperationViewController::answerLessOprTableViewCellAnswerWillBePraised(
    AnswerTableViewCell& cell, const std::shared_ptr<UserAnswer>& answer) {
  answerTableViewCellAnswerWillBePraised(cell, answer);
}

void AnswerLessOperationViewController::answerLessOprTableViewCellAnswerWillBeComment(
    AnswerTableViewCell& cell, const std::shared_ptr<UserAnswer>& answer) {
  answerTableViewCellAnswerWillBeComment(cell, answer);
}

void AnswerLessOperationViewController::answerLessOprTableViewCell(AnswerTableViewCell& cell,
                                                                   const std::shared_ptr<UIImage>& image,
                                                                   const std::optional<std::string>& url,
                                                                   bool formula) {
  answerTableViewCell(cell, image, url, formula);
}

void AnswerLessOperationViewController::answerLessOprTableViewCellDidLongPress(AnswerTableViewCell& cell) {
  answerTableViewCellDidLongPress(cell);
}

void AnswerLessOperationViewController::answerLessOprTableViewCellNeedReloading(AnswerTableViewCell& cell) {
  answerTableViewCellNeedReloading(cell);
}

void AnswerLessOperationViewController::answerLessOprTableViewCell(AnswerTableViewCell& cell,
                                                                   const std::shared_ptr<User>& user) {
  answerTableViewCell(cell, user);
}

// The reported height is not used. A full reload makes the table ask the web cells for their
// heights again through the base's row height code.
void AnswerLessOperationViewController::webAnswerLessOprTableViewCell(AnswerTableViewCell&, double height) {
  (void)height;
  tableViewAnswers()->reloadData();
}

}  // namespace kelvo
