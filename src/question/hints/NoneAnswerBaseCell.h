// The base of the hint rows a question without answers shows: a content
// area centred on the screen and, in most, a line with the number of top
// students the service found for the question. Each kind is made from its
// own interface file and knows its row height. Held by the hint handler;
// main thread.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "kit/control/KXTableViewCell.h"

namespace kelvo {

class UILabel;

class NoneAnswerBaseCell : public KXTableViewCell {
 public:
  static constexpr const char* kDifficultText = "你的问题有点难度哦，难倒了很多学霸呢\n看来需要等待更强的学霸前来助阵了";
  // %d: the onlooker number.
  static constexpr const char* kFoundFormat = "Kelvito为你找到了%d个学霸，等等他们回答嘛~";
  static constexpr const char* kFailureName = "系统错误";
  static constexpr const char* kFailureReason = "NoneAnswerHintHandler从XIB生成TableViewCell失败";

  // The first top-level object of the interface file `name` as a T. Throws
  // kelvo::Exception (kFailureName, kFailureReason) when the file yields
  // none: a programming error.
  template <typename T>
  static std::shared_ptr<T> loadFromInterfaceFile(const std::string& name) {
    auto object = std::dynamic_pointer_cast<T>(firstObjectOfInterfaceFile(name));
    if (!object) throwLoadFailure();
    return object;
  }

  using KXTableViewCell::KXTableViewCell;
  ~NoneAnswerBaseCell() override;

  // -1: the question has stumped everyone so far; else the number found.
  // Does nothing for a row without the line.
  void setOnlookerNumIfNeed(std::int64_t number);
  // Centres the content area on the screen.
  void awakeFromNib() override;

  // Outlets; labelOnlookerNum may be null.
  std::shared_ptr<UILabel> labelOnlookerNum;
  std::shared_ptr<UIView> viewContent;

 protected:
  static std::shared_ptr<KVCObject> firstObjectOfInterfaceFile(const std::string& name);
  [[noreturn]] static void throwLoadFailure();
  // Interface-file help for the kinds: the row `height` high on the hint
  // background, a content area `contentHeight` high from y 10 and, with
  // `onlookerLine`, the line under it.
  static void buildBase(const std::shared_ptr<NoneAnswerBaseCell>& cell, CGFloat height, CGFloat contentHeight,
                        bool onlookerLine);
  // A label in the content area.
  static std::shared_ptr<UILabel> addLabel(const std::shared_ptr<UIView>& parent, CGRect frame, const std::string& text,
                                           CGFloat fontSize);
};

}  // namespace kelvo
