// The text inputs as a person and the screens' code use them: bytes typed
// key by key and pasted (UTF-8 or not), composing text, the delete key,
// selections anywhere, taps anywhere, text, attributed text, fonts, insets
// and sizes set from code, into a text view and a text field side by side.
// Nothing may throw; after each step each text is UTF-8, its selection and
// marked text lie inside it, an attributed text holds the same text, and
// once the view has scrolled to its caret its offset lies inside its
// content.
//
// Input: steps, each an operation byte and its arguments; a text argument
// is a length byte and that many bytes. Input that runs out ends the run.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <utility>

#include "FuzzSupport.h"
#include "platform/foundation/Clock.h"
#include "platform/foundation/RunLoop.h"
#include "platform/foundation/Text.h"
#include "platform/uikit/NSAttributedString.h"
#include "platform/uikit/UIEventSimulator.h"
#include "platform/uikit/UIFont.h"
#include "platform/uikit/UIScreen.h"
#include "platform/uikit/UITextField.h"
#include "platform/uikit/UITextView.h"
#include "platform/uikit/UIWindow.h"

namespace {

using namespace kelvo;

class Reader {
 public:
  Reader(const std::uint8_t* data, std::size_t size) : data_(data), size_(size) {}
  bool done() const { return at_ >= size_; }
  std::uint8_t byte() { return at_ < size_ ? data_[at_++] : 0; }
  std::string text() {
    const std::size_t length = std::min<std::size_t>(byte(), size_ - at_);
    std::string taken(reinterpret_cast<const char*>(data_ + at_), length);
    at_ += length;
    return taken;
  }
  // A position: mostly small, 255 for one far past any text.
  std::size_t position() {
    const std::uint8_t b = byte();
    return b == 255 ? NSNotFound - 1 : b;
  }

 private:
  const std::uint8_t* data_;
  std::size_t size_;
  std::size_t at_ = 0;
};

[[noreturn]] void fail(const char* input, const char* what, const std::string& text) {
  std::fprintf(stderr, "%s: %s (text of %zu bytes)\n", input, what, text.size());
  std::abort();
}

bool inside(NSRange range, const std::string& text) {
  return range.location <= Text::utf16Length(text) && range.length <= Text::utf16Length(text) - range.location;
}

void check(const UITextView& view, bool scrolled) {
  const std::string& text = view.text();
  if (!Text::isValidUtf8(text)) fail("text view", "text is not UTF-8", text);
  if (!inside(view.selectedRange(), text)) fail("text view", "selection outside the text", text);
  if (view.markedTextRange() && !inside(*view.markedTextRange(), text)) fail("text view", "marked text outside", text);
  if (view.attributedText() && (view.attributedText()->string() != text ||
                                view.attributedText()->length() != Text::utf16Length(text))) {
    fail("text view", "attributed text differs from the text", text);
  }
  if (!scrolled) return;
  // A text view takes no room for the keyboard: its content and insets
  // bound it.
  const UIEdgeInsets insets = view.contentInset();
  const CGSize content = view.contentSize(), shown = view.bounds().size;
  const CGPoint offset = view.contentOffset(), low{-insets.left, -insets.top};
  const CGPoint high{content.width + insets.right - shown.width, content.height + insets.bottom - shown.height};
  constexpr CGFloat kSlack = 1e-6;
  if (offset.x < low.x - kSlack || offset.y < low.y - kSlack || offset.x > std::max(low.x, high.x) + kSlack ||
      offset.y > std::max(low.y, high.y) + kSlack) {
    fail("text view", "content offset outside the content", text);
  }
}

void check(const UITextField& field) {
  const std::string& text = field.text();
  if (!Text::isValidUtf8(text)) fail("text field", "text is not UTF-8", text);
  if (!inside(field.selectedRange(), text)) fail("text field", "selection outside the text", text);
  if (field.markedTextRange() && !inside(*field.markedTextRange(), text)) fail("text field", "marked text outside", text);
}

struct Screen {
  std::shared_ptr<UIWindow> window;
  Screen() {
    installManualClock();
    window = UIWindow::create(UIScreen::mainScreen()->bounds());
    window->makeKeyAndVisible();
  }
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static Screen screen;
  const auto& window = screen.window;
  auto view = UITextView::create(CGRectMake(10, 40, 200, 60));
  auto field = UITextField::create(CGRectMake(10, 120, 200, 30));
  window->addSubview(view);
  window->addSubview(field);
  Reader in(data, size);
  // Text, a font or an inset from code keep the view's offset until it next
  // scrolls to its caret: an edit, a move of the selection, a new size.
  bool scrolled = true;
  // A long input is many steps, each laying out its text: a bound keeps a
  // run short.
  for (int steps = 0; !in.done() && steps < 200; ++steps) {
    const std::string before = view->text();
    const NSRange selected = view->selectedRange();
    const CGSize sized = view->bounds().size;
    const std::uint8_t operation = in.byte() % 16;
    switch (operation) {
      case 0: {  // typed, a byte a key
        for (const char c : in.text()) {
          view->insertText(std::string(1, c));
          field->insertText(std::string(1, c));
        }
        break;
      }
      case 1: {  // pasted
        const std::string text = in.text();
        view->insertText(text);
        field->insertText(text);
        break;
      }
      case 2: {  // the delete key, up to four times
        for (int times = in.byte() % 4 + 1; times > 0; --times) {
          view->deleteBackward();
          field->deleteBackward();
        }
        break;
      }
      case 3: {  // a selection anywhere
        const std::size_t location = in.position();
        const std::size_t length = in.position();
        view->setSelectedRange(NSMakeRange(location, length));
        field->setSelectedRange(NSMakeRange(location, length));
        break;
      }
      case 4: {  // text from code
        const std::string text = in.text();
        view->setText(text);
        field->setText(text);
        break;
      }
      case 5: {  // attributed text from code, underlined in part
        NSAttributedString text(in.text());
        const std::size_t location = in.position();
        if (location < text.length()) {
          text.addUnderlineStyle(NSUnderlineStyleSingle, NSMakeRange(location, text.length() - location));
        }
        view->setAttributedText(std::move(text));
        break;
      }
      case 6: {  // composing
        const std::string text = in.text();
        view->setMarkedText(text);
        field->setMarkedText(text);
        break;
      }
      case 7:
        view->unmarkText();
        field->unmarkText();
        break;
      case 8: {  // a tap anywhere on either
        const CGFloat x = in.byte(), y = in.byte();
        UIEventSimulator::tapAtPoint(window, CGPointMake(x, y));
        break;
      }
      case 9:
        view->setFont(UIFont::systemFontOfSize(1 + in.byte() % 40));
        field->setFont(UIFont::systemFontOfSize(1 + in.byte() % 40));
        break;
      case 10:
        view->setTextContainerInset(UIEdgeInsets{CGFloat(in.byte() % 40), CGFloat(in.byte() % 40),
                                                 CGFloat(in.byte() % 40), CGFloat(in.byte() % 40)});
        break;
      case 11: {  // a new size, laid out
        const CGFloat width = in.byte(), height = in.byte();
        view->setFrame(CGRectMake(10, 40, width, height));
        view->layoutIfNeeded();
        break;
      }
      case 12: {  // a range brought into view
        const std::size_t location = in.position();
        view->scrollRangeToVisible(NSMakeRange(location, in.position()));
        break;
      }
      case 13:
        if (view->isFirstResponder()) view->resignFirstResponder();
        else view->becomeFirstResponder();
        break;
      case 14:
        if (field->isFirstResponder()) field->resignFirstResponder();
        else field->becomeFirstResponder();
        break;
      default:  // the return key
        view->insertText("\n");
        field->insertText("\n");
        break;
    }
    if (operation == 4 || operation == 5 || operation == 9 || operation == 10) {
      scrolled = false;
    } else if (operation == 3 || operation == 12 || view->text() != before ||
               view->selectedRange() != selected || view->bounds().size != sized) {
      scrolled = true;
    }
    check(*view, scrolled);
    check(*field);
  }
  view->resignFirstResponder();
  field->resignFirstResponder();
  view->removeFromSuperview();
  field->removeFromSuperview();
  RunLoop::main().advance(1);
  UIEventSimulator::resetForTesting();
  return 0;
}
