// Told once when a web answer row has measured its page and taken its
// height. Held weakly by the row (the same delegate as the answer row's);
// main thread.
#pragma once

namespace kelvo {

class WebAnswerTableViewCell;

class WebAnswerTableViewCellDelegate {
 public:
  virtual ~WebAnswerTableViewCellDelegate() = default;
  virtual void webAnswerTableViewCell(WebAnswerTableViewCell& cell, double height) = 0;
};

}  // namespace kelvo
