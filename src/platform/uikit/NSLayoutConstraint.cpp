#include "platform/uikit/NSLayoutConstraint.h"

#include <cctype>
#include <cstdlib>
#include <optional>

#include "platform/foundation/Exception.h"
#include "platform/uikit/UIView.h"

namespace kelvo {
namespace {

constexpr CGFloat kStandardSpacing = 8;

// Reads the visual format left to right; every refusal names the format.
class VisualFormatReader {
 public:
  VisualFormatReader(const std::string& format, const std::map<std::string, CGFloat>& metrics,
                     const std::map<std::string, std::shared_ptr<UIView>>& views)
      : format_(format), metrics_(metrics), views_(views) {}

  std::vector<std::shared_ptr<NSLayoutConstraint>> read() {
    bool vertical = false;
    if (format_.rfind("V:", 0) == 0) {
      vertical = true;
      pos_ = 2;
    } else if (format_.rfind("H:", 0) == 0) {
      pos_ = 2;
    }
    const auto leading = vertical ? NSLayoutAttribute::Top : NSLayoutAttribute::Left;
    const auto trailing = vertical ? NSLayoutAttribute::Bottom : NSLayoutAttribute::Right;
    const auto size = vertical ? NSLayoutAttribute::Height : NSLayoutAttribute::Width;

    std::vector<std::shared_ptr<NSLayoutConstraint>> out;
    const bool startsAtEdge = take('|');
    std::optional<CGFloat> gap = connection();
    if (!startsAtEdge && gap) fail();
    std::shared_ptr<UIView> previous;
    while (at('[')) {
      auto [view, length] = viewAndSize();
      if (!previous && startsAtEdge) {
        out.push_back(NSLayoutConstraint::constraintWithItem(view, leading, NSLayoutRelation::Equal,
                                                             superviewOf(view), leading, 1, gap.value_or(0)));
      } else if (previous) {
        out.push_back(NSLayoutConstraint::constraintWithItem(view, leading, NSLayoutRelation::Equal, previous,
                                                             trailing, 1, gap.value_or(0)));
      }
      if (length) {
        out.push_back(NSLayoutConstraint::constraintWithItem(view, size, NSLayoutRelation::Equal, nullptr,
                                                             NSLayoutAttribute::NotAnAttribute, 1, *length));
      }
      previous = view;
      gap = connection();
    }
    if (!previous) fail();
    if (take('|')) {
      out.push_back(NSLayoutConstraint::constraintWithItem(superviewOf(previous), trailing, NSLayoutRelation::Equal,
                                                           previous, trailing, 1, gap.value_or(0)));
    } else if (gap) {
      fail();
    }
    if (pos_ != format_.size()) fail();
    return out;
  }

 private:
  [[noreturn]] void fail() const {
    throw Exception(kInvalidArgumentException, "Unable to parse constraint format: " + format_);
  }
  bool at(char c) const { return pos_ < format_.size() && format_[pos_] == c; }
  bool take(char c) {
    if (!at(c)) return false;
    ++pos_;
    return true;
  }
  std::string name() {
    const std::size_t start = pos_;
    while (pos_ < format_.size() && (std::isalnum(static_cast<unsigned char>(format_[pos_])) || format_[pos_] == '_')) {
      ++pos_;
    }
    if (pos_ == start) fail();
    return format_.substr(start, pos_ - start);
  }
  // A number ("10", "5.0") or a metric's name.
  CGFloat constant() {
    if (pos_ < format_.size() && std::isdigit(static_cast<unsigned char>(format_[pos_]))) {
      const std::size_t start = pos_;
      while (pos_ < format_.size() &&
             (std::isdigit(static_cast<unsigned char>(format_[pos_])) || format_[pos_] == '.')) {
        ++pos_;
      }
      char* end = nullptr;
      const std::string text = format_.substr(start, pos_ - start);
      const double value = std::strtod(text.c_str(), &end);
      if (end != text.c_str() + text.size()) fail();
      return value;
    }
    const auto it = metrics_.find(name());
    if (it == metrics_.end()) fail();
    return it->second;
  }
  // Nothing between two items: nullopt; "-": the standard spacing; "-N-": N.
  std::optional<CGFloat> connection() {
    if (!take('-')) return std::nullopt;
    if (at('[') || at('|')) return kStandardSpacing;
    const CGFloat value = constant();
    if (!take('-')) fail();
    return value;
  }
  std::pair<std::shared_ptr<UIView>, std::optional<CGFloat>> viewAndSize() {
    take('[');
    const auto it = views_.find(name());
    if (it == views_.end() || !it->second) fail();
    std::optional<CGFloat> length;
    if (take('(')) {
      length = constant();
      if (!take(')')) fail();
    }
    if (!take(']')) fail();
    return {it->second, length};
  }
  std::shared_ptr<UIView> superviewOf(const std::shared_ptr<UIView>& view) const {
    auto parent = view->superview();
    if (!parent) fail();
    return parent;
  }

  const std::string& format_;
  const std::map<std::string, CGFloat>& metrics_;
  const std::map<std::string, std::shared_ptr<UIView>>& views_;
  std::size_t pos_ = 0;
};

}  // namespace

std::vector<std::shared_ptr<NSLayoutConstraint>> NSLayoutConstraint::constraintsWithVisualFormat(
    const std::string& format, unsigned options, const std::map<std::string, CGFloat>& metrics,
    const std::map<std::string, std::shared_ptr<UIView>>& views) {
  if (options != 0) throw Exception(kInvalidArgumentException, "Unsupported layout format options: " + format);
  return VisualFormatReader(format, metrics, views).read();
}

std::shared_ptr<NSLayoutConstraint> NSLayoutConstraint::constraintWithItem(
    const std::shared_ptr<UIView>& item1, NSLayoutAttribute attribute1, NSLayoutRelation relation,
    const std::shared_ptr<UIView>& item2, NSLayoutAttribute attribute2, CGFloat multiplier, CGFloat constant) {
  auto c = std::make_shared<NSLayoutConstraint>();
  c->item1_ = item1;
  c->attribute1_ = attribute1;
  c->relation_ = relation;
  c->item2_ = item2;
  c->attribute2_ = attribute2;
  c->multiplier_ = multiplier;
  c->constant_ = constant;
  return c;
}

void NSLayoutConstraint::setConstant(CGFloat constant) {
  constant_ = constant;
  if (auto view = holder_.lock()) view->setNeedsLayout();
}

}  // namespace kelvo
