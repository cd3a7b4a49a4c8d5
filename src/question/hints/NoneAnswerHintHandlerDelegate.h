// Told when the asker's daily-tasks pick has its answer (the tasks row in
// place of the store row, or the store row kept): the screen reloads its
// table and removes its first-load cover. Held weakly by the handler; main
// thread.
#pragma once

namespace kelvo {

class NoneAnswerHintHandler;

class NoneAnswerHintHandlerDelegate {
 public:
  virtual ~NoneAnswerHintHandlerDelegate() = default;
  virtual void noneAnswerHintHandlerDidFinishLoadTasks(NoneAnswerHintHandler& handler) = 0;
};

}  // namespace kelvo
