// The reduced answer screen: another user's ordinary question for reading,
// from the interface file "AnswerLessOperationViewController" (which shows
// the collect button and not the answering-guide button). It is the answer
// screen configured read-only: the composer is built but stays hidden,
// answer rows are the read-only twins and are never highlighted, a long
// press or a row tap does nothing, an asker's rejected supplement just
// leaves the list, and the answering guide never shows. The question, its
// answers, refresh and paging, profiles, pictures, voices and collecting
// work as on the answer screen. Opened from another user's profile, or by
// a command link with "key_question_id". Main thread.
#pragma once

#include <memory>
#include <string>

#include "question/cells/AnswerLessOprTableViewCell.h"
#include "question/screen/AnswerViewController.h"

namespace kelvo {

class AnswerLessOperationViewController : public AnswerViewController,
                                          public AnswerLessOprTableViewCellDelegate,
                                          public WebAnswerLessOprTableViewCellDelegate {
 public:
  static constexpr const char* kName = "AnswerLessOperationViewController";

  // initWithNibName:bundle: (no question) and initWithQuestion:.
  explicit AnswerLessOperationViewController(std::shared_ptr<UserQuestion> question = nullptr);
  ~AnswerLessOperationViewController() override;
  // Registers the screen ("initWithQuestion:") and its interface file.
  static void registerClass();

  // The reduced rows' reports, answered as on the answer screen.
  void answerLessOprTableViewCellAnswerWillBeAdopted(AnswerTableViewCell& cell,
                                                     const std::shared_ptr<UserAnswer>& answer) override;
  void answerLessOprTableViewCellAnswerWillBePraised(AnswerTableViewCell& cell,
                                                     const std::shared_ptr<UserAnswer>& answer) override;
  void answerLessOprTableViewCellAnswerWillBeComment(AnswerTableViewCell& cell,
                                                     const std::shared_ptr<UserAnswer>& answer) override;
  void answerLessOprTableViewCell(AnswerTableViewCell& cell, const std::shared_ptr<UIImage>& image,
                                  const std::optional<std::string>& url, bool formula) override;
  void answerLessOprTableViewCellDidLongPress(AnswerTableViewCell& cell) override;
  void answerLessOprTableViewCellNeedReloading(AnswerTableViewCell& cell) override;
  void answerLessOprTableViewCell(AnswerTableViewCell& cell, const std::shared_ptr<User>& user) override;
  void webAnswerLessOprTableViewCell(AnswerTableViewCell& cell, double height) override;

 protected:
  std::string answerCellNib() const override;
  std::string answerCellReuseId() const override;
  std::string webAnswerCellNib() const override;
  CGFloat answerRowHeight(const ViewingAnswer& answer, bool applyForBest) const override;
  void attachAnswerCell(AnswerTableViewCell& cell) override;
};

}  // namespace kelvo
