// The older scroll feed of questions and answers (MessageService's scroll
// request): a question was asked, answered or rated good. Plain values held
// by std::shared_ptr; main thread.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

namespace kelvo {

class Subject;

class ScrollMessage {
 public:
  static constexpr std::int64_t kQuiz = 1;
  static constexpr std::int64_t kAnswer = 2;
  static constexpr std::int64_t kGood = 3;

  virtual ~ScrollMessage() = default;

  // 1 quiz, 2 answer, 3 good.
  std::int64_t type = 0;
  double time = 0;
  std::string latelyTime;
  std::int64_t msgType = 0;
  std::int64_t msgId = 0;
};

class QuestionMessage : public ScrollMessage {
 public:
  std::shared_ptr<Subject> subject;
  std::string proposerName;
  std::string userPicUrl;
  std::string questionId;
};

class QuizMessage : public QuestionMessage {
 public:
  QuizMessage() { type = kQuiz; }
};

class AnswerMessage : public QuestionMessage {
 public:
  AnswerMessage() { type = kAnswer; }

  std::string answererName;
  std::int64_t answererType = 0;
};

class GoodMessage : public QuestionMessage {
 public:
  GoodMessage() { type = kGood; }

  std::string answererName;
};

}  // namespace kelvo
