// Chooses and keeps the hint row a question without answers shows under
// the question. Everybody but the asker gets the plain row at once. The
// asker gets the recognising row while the question's photo is recognised,
// then one pick made once per handler, at random among the currency row,
// the store row and the unfinished daily tasks (which pass through the store
// row while they are fetched, and stay on it when there are none). Every row
// shows the onlooker number given at creation. Made by the answer screens
// with std::make_shared and held by them; the delegate is weak. Main thread.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace kelvo {

class DailyTask;
class NoneAnswerBaseCell;
class NoneAnswerHintHandlerDelegate;
class ServiceResultObject;
class UserQuestion;

class NoneAnswerHintHandler : public std::enable_shared_from_this<NoneAnswerHintHandler> {
 public:
  enum Type : std::int64_t {
    kTypeOcring = -1,
    kTypePibbet = 0,
    kTypeStore = 1,
    kTypeTasks = 2,
    kTypeOther = 3,
  };

  // initWithQuestion:onlookerNum: - no row yet, type 0.
  NoneAnswerHintHandler(std::shared_ptr<UserQuestion> question, std::int64_t onlookerNum);
  // Withdraws a task request still running.
  ~NoneAnswerHintHandler();

  // Registers the rows' interface files; once, from the library's
  // registration.
  static void registerNibs();

  void setDelegate(const std::shared_ptr<NoneAnswerHintHandlerDelegate>& delegate) { delegate_ = delegate; }
  // Picks the row for who is looking. Throws kelvo::Exception ("系统错误")
  // when a row's interface file yields nothing.
  void updateWithIsOcring(bool isOcring);
  // The same, with the plain row showing `tip`.
  void updateWithIsOcring(bool isOcring, const std::string& tip);
  // Fetches the tasks again for a shown tasks row (unless a fetch runs); a
  // failed or empty answer keeps the rows shown.
  void reloadIfNeed();

  const std::shared_ptr<NoneAnswerBaseCell>& tableViewCell() const { return tableViewCell_; }
  // The row's height; 0 before any row.
  double height() const;
  std::int64_t type() const { return type_; }
  bool isRequesting() const { return isRequesting_; }
  bool isAlreadyChanged() const { return isAlreadyChanged_; }
  bool isOcring() const { return isOcring_; }
  const std::shared_ptr<UserQuestion>& question() const { return question_; }

 private:
  void update(bool isOcring, const std::optional<std::string>& tip);
  void makeCell(const std::string& name, std::int64_t type);
  void pickAtRandom();
  void requestTasks(bool first);
  void didGetTasks(bool first, const std::shared_ptr<ServiceResultObject>& result,
                   const std::vector<std::shared_ptr<DailyTask>>& tasks);

  std::weak_ptr<NoneAnswerHintHandlerDelegate> delegate_;
  bool isAlreadyChanged_ = false;
  std::shared_ptr<NoneAnswerBaseCell> tableViewCell_;
  std::int64_t type_ = kTypePibbet;
  bool isRequesting_ = false;
  std::shared_ptr<UserQuestion> question_;
  bool isOcring_ = false;
  std::int64_t onlookerNum_ = 0;
};

}  // namespace kelvo
