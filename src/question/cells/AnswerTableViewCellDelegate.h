// Told of what the viewer does on an answer row: adopt, praise, open the
// discussion, preview a picture, long-press, the row's new send state, the
// answerer's name. Held weakly by the row; main thread.
#pragma once

#include <memory>
#include <optional>
#include <string>

namespace kelvo {

class AnswerTableViewCell;
class UIImage;
class User;
class UserAnswer;

class AnswerTableViewCellDelegate {
 public:
  virtual ~AnswerTableViewCellDelegate() = default;
  virtual void answerTableViewCellAnswerWillBeAdopted(AnswerTableViewCell& cell,
                                                      const std::shared_ptr<UserAnswer>& answer) = 0;
  virtual void answerTableViewCellAnswerWillBePraised(AnswerTableViewCell& cell,
                                                      const std::shared_ptr<UserAnswer>& answer) = 0;
  virtual void answerTableViewCellAnswerWillBeComment(AnswerTableViewCell& cell,
                                                      const std::shared_ptr<UserAnswer>& answer) = 0;
  // The thumbnail (its address, formula false) or an inline picture of the
  // text (no address, formula true).
  virtual void answerTableViewCell(AnswerTableViewCell& cell, const std::shared_ptr<UIImage>& image,
                                   const std::optional<std::string>& url, bool formula) = 0;
  virtual void answerTableViewCellDidLongPress(AnswerTableViewCell& cell) = 0;
  // The send state changed: the row wants to be drawn again.
  virtual void answerTableViewCellNeedReloading(AnswerTableViewCell& cell) = 0;
  virtual void answerTableViewCell(AnswerTableViewCell& cell, const std::shared_ptr<User>& user) = 0;
};

}  // namespace kelvo
