// The text inputs as a person and the screens' code use them: bytes typed
// key by key and pasted (UTF-8 or not), composing text, the delete key,
// selections anywhere, taps anywhere (at fractions of a point, off the
// screen, on the text view's scrolled content), scrolling, text, attributed
// text, fonts, insets and sizes set from code, into a text view and a text
// field side by side, each with a delegate that the input tells what to do
// at each of its calls: allow or refuse, swap in a shorter or longer plain
// or attributed text, move the selection, end editing or hand it over.
// Nothing may throw; after each step each text is UTF-8, its selection and
// marked text lie inside it, an attributed text holds the same text, and
// the view's offset lies inside its content. After a key, a tap or a new
// selection that moved the text view's caret while it is being edited, and
// after a new size while it is, the caret's line is in sight; an editing
// field's caret is inside its text rectangle after every step.
//
// Input: steps, each an operation byte and its arguments; a text argument
// is a length byte and that many bytes. Input that runs out ends the run.
#include <algorithm>
#include <array>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <type_traits>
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
    const std::size_t asked = byte();
    const std::size_t length = std::min(asked, size_ - std::min(at_, size_));
    std::string taken(reinterpret_cast<const char*>(data_ + at_), length);
    at_ += length;
    return taken;
  }
  // A position: mostly small, 255 for one far past any text.
  std::size_t position() {
    const std::uint8_t b = byte();
    return b == 255 ? NSNotFound - 1 : b;
  }
  // A coordinate in sixteenths of a point, -2048 to 2048: fractions,
  // negatives and points far off the screen.
  CGFloat coordinate() {
    const auto high = byte();
    const auto value = static_cast<std::int16_t>(static_cast<std::uint16_t>(high << 8 | byte()));
    return CGFloat(value) / 16;
  }
  // A fraction from 0 to 1 in 65,535 steps.
  CGFloat fraction() {
    const auto high = byte();
    return CGFloat(high << 8 | byte()) / 65535;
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

constexpr CGFloat kSlack = 1e-6;

void check(const UITextView& view) {
  const std::string& text = view.text();
  if (!Text::isValidUtf8(text)) fail("text view", "text is not UTF-8", text);
  if (!inside(view.selectedRange(), text)) fail("text view", "selection outside the text", text);
  if (view.markedTextRange() && !inside(*view.markedTextRange(), text)) fail("text view", "marked text outside", text);
  if (view.attributedText() && (view.attributedText()->string() != text ||
                                view.attributedText()->length() != Text::utf16Length(text))) {
    fail("text view", "attributed text differs from the text", text);
  }
  // A text view takes no room for the keyboard: its content and insets
  // bound it.
  const UIEdgeInsets insets = view.contentInset();
  const CGSize content = view.contentSize(), shown = view.bounds().size;
  const CGPoint offset = view.contentOffset(), low{-insets.left, -insets.top};
  const CGPoint high{content.width + insets.right - shown.width, content.height + insets.bottom - shown.height};
  if (offset.x < low.x - kSlack || offset.y < low.y - kSlack || offset.x > std::max(low.x, high.x) + kSlack ||
      offset.y > std::max(low.y, high.y) + kSlack) {
    fail("text view", "content offset outside the content", text);
  }
}

// What a person typing sees: the line of the caret (at the selection's end)
// wholly between the view's top and bottom; a line taller than the view
// shows its top. Across, a line's hanging spaces may run past the edge.
void checkCaretInSight(const UITextView& view) {
  const CGRect caret = view.caretRectForPosition(NSMaxRange(view.selectedRange()));
  const UIEdgeInsets insets = view.contentInset();
  const CGFloat top = view.contentOffset().y + insets.top;
  const CGFloat bottom = view.contentOffset().y + view.bounds().size.height - insets.bottom;
  const bool fits = caret.size.height <= bottom - top + kSlack;
  const bool shown = fits ? caret.origin.y >= top - kSlack && CGRectGetMaxY(caret) <= bottom + kSlack
                          : std::abs(caret.origin.y - top) <= kSlack;
  if (!shown) fail("text view", "the caret's line is out of sight while editing", view.text());
}

void check(const UITextField& field) {
  const std::string& text = field.text();
  if (!Text::isValidUtf8(text)) fail("text field", "text is not UTF-8", text);
  if (!inside(field.selectedRange(), text)) fail("text field", "selection outside the text", text);
  if (field.markedTextRange() && !inside(*field.markedTextRange(), text)) fail("text field", "marked text outside", text);
  // While editing, the field scrolls its line so the caret stands inside
  // its text rectangle, whatever was typed, tapped or set.
  const CGRect box = field.textRectForBounds(field.bounds());
  if (field.isFirstResponder() && box.size.width >= UITextField::kCaretScrollMargin * 2 + 2) {
    const CGRect caret = field.caretRectForPosition(NSMaxRange(field.selectedRange()));
    if (caret.origin.x < CGRectGetMinX(box) - kSlack || CGRectGetMaxX(caret) > CGRectGetMaxX(box) + kSlack) {
      fail("text field", "the caret is out of sight while editing", text);
    }
  }
}

// Text, attributed in part from `location`: underlined, and in a font of
// another size when `size` is not 0.
NSAttributedString attributed(std::string text, std::size_t location, int size) {
  NSAttributedString attributed(std::move(text));
  if (location < attributed.length()) {
    const NSRange rest = NSMakeRange(location, attributed.length() - location);
    attributed.addUnderlineStyle(NSUnderlineStyleSingle, rest);
    if (size != 0) attributed.addFont(UIFont::systemFontOfSize(size), rest);
  }
  return attributed;
}

// What a delegate does at one of its calls, chosen by the input.
enum class Action : std::uint8_t {
  None,
  Shorter,            // the text cut to its first `position` bytes
  ShorterAttributed,  // the same as attributed text (a field takes it plain)
  Longer,             // the text with `text` after it
  LongerAttributed,
  Replace,            // `text` alone
  Select,             // the selection at `position`, `length` long
  EndEditing,         // resigns first responder
  HandOver,           // the other input becomes first responder
  Count
};

struct Answer {
  Action action = Action::None;
  bool refuse = false;  // for the calls that ask
  std::string text;
  std::size_t position = 0;
  std::size_t length = 0;
  int fontSize = 0;
};

enum Call : std::size_t { ShouldBegin, DidBegin, ShouldEnd, DidEnd, ShouldChange, DidChange, DidChangeSelection,
                          ShouldClear, ShouldReturn, CallCount };

Answer readAnswer(Reader& in) {
  Answer answer;
  const std::uint8_t kind = in.byte();
  answer.action = static_cast<Action>(kind % static_cast<std::uint8_t>(Action::Count));
  answer.refuse = kind & 0x80;
  answer.text = in.text();
  answer.position = in.position();
  answer.length = in.position();
  answer.fontSize = in.byte() % 48;
  return answer;
}

struct Inputs;

// One delegate for both inputs, so what one does at a call may reach the
// other. A delegate's own changes call it again (a new selection tells it);
// it then only answers yes, as a screen's delegate guards itself.
class Delegate : public UITextViewDelegate, public UITextFieldDelegate {
 public:
  explicit Delegate(Inputs& inputs) : inputs_(inputs) {}
  std::array<Answer, CallCount> view, field;
  // The text view heard of a change of its text or selection.
  bool viewCaretMoved = false;

  bool textViewShouldBeginEditing(UITextView& v) override { return act(view[ShouldBegin], v); }
  void textViewDidBeginEditing(UITextView& v) override { act(view[DidBegin], v); }
  bool textViewShouldEndEditing(UITextView& v) override { return act(view[ShouldEnd], v); }
  void textViewDidEndEditing(UITextView& v) override { act(view[DidEnd], v); }
  bool textView(UITextView& v, NSRange, const std::string&) override { return act(view[ShouldChange], v); }
  void textViewDidChange(UITextView& v) override {
    viewCaretMoved = true;
    act(view[DidChange], v);
  }
  void textViewDidChangeSelection(UITextView& v) override {
    viewCaretMoved = true;
    act(view[DidChangeSelection], v);
  }

  bool textFieldShouldBeginEditing(UITextField& f) override { return act(field[ShouldBegin], f); }
  void textFieldDidBeginEditing(UITextField& f) override { act(field[DidBegin], f); }
  bool textFieldShouldEndEditing(UITextField& f) override { return act(field[ShouldEnd], f); }
  void textFieldDidEndEditing(UITextField& f) override { act(field[DidEnd], f); }
  bool textField(UITextField& f, NSRange, const std::string&) override { return act(field[ShouldChange], f); }
  bool textFieldShouldClear(UITextField& f) override { return act(field[ShouldClear], f); }
  bool textFieldShouldReturn(UITextField& f) override { return act(field[ShouldReturn], f); }

 private:
  template <class Input>
  bool act(const Answer& answer, Input& input);

  Inputs& inputs_;
  bool acting_ = false;
};

struct Inputs {
  std::shared_ptr<UITextView> view;
  std::shared_ptr<UITextField> field;
};

template <class Input>
bool Delegate::act(const Answer& answer, Input& input) {
  if (acting_) return true;
  acting_ = true;
  constexpr bool isView = std::is_same_v<Input, UITextView>;
  // A field takes attributed text as plain text.
  const auto set = [&](std::string text, bool attributedToo) {
    if constexpr (isView) {
      if (attributedToo) return input.setAttributedText(attributed(std::move(text), answer.length, answer.fontSize));
    }
    input.setText(text);
  };
  const std::string text = input.text();
  const std::string shorter = text.substr(0, std::min(answer.position, text.size()));
  switch (answer.action) {
    case Action::None: case Action::Count: break;
    case Action::Shorter: set(shorter, false); break;
    case Action::ShorterAttributed: set(shorter, true); break;
    case Action::Longer: set(text + answer.text, false); break;
    case Action::LongerAttributed: set(text + answer.text, true); break;
    case Action::Replace: set(answer.text, false); break;
    case Action::Select: input.setSelectedRange(NSMakeRange(answer.position, answer.length)); break;
    case Action::EndEditing: input.resignFirstResponder(); break;
    case Action::HandOver:
      if constexpr (isView) inputs_.field->becomeFirstResponder();
      else inputs_.view->becomeFirstResponder();
      break;
  }
  acting_ = false;
  return !answer.refuse;
}

struct Screen {
  std::shared_ptr<UIWindow> window;
  Screen() {
    installManualClock();
    window = UIWindow::create(UIScreen::mainScreen()->bounds());
    window->makeKeyAndVisible();
  }
};

enum Operation : std::uint8_t {
  Typed, Pasted, Delete, Select, SetText, SetAttributedText, Compose, Unmark, Tap, SetFont, SetInset, Resize,
  ScrollRangeToVisible, FocusView, FocusField, Return, ViewDelegate, FieldDelegate, TapViewContent, TapField,
  ClearField, Scroll, OperationCount
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static Screen screen;
  const auto& window = screen.window;
  Inputs inputs{UITextView::create(CGRectMake(10, 40, 200, 60)), UITextField::create(CGRectMake(10, 120, 200, 30))};
  const auto& view = inputs.view;
  const auto& field = inputs.field;
  auto delegate = std::make_shared<Delegate>(inputs);
  view->setDelegate(std::shared_ptr<UITextViewDelegate>(delegate, delegate.get()));
  field->setDelegate(std::shared_ptr<UITextFieldDelegate>(delegate, delegate.get()));
  window->addSubview(view);
  window->addSubview(field);
  // Runs what a person does; afterwards, if that moved the text view's
  // caret while it is being edited, its line must be in sight.
  const auto byHand = [&](auto&& step) {
    delegate->viewCaretMoved = false;
    step();
    if (delegate->viewCaretMoved && view->isFirstResponder()) checkCaretInSight(*view);
  };
  Reader in(data, size);
  // A long input is many steps, each laying out its text: a bound keeps a
  // run short.
  for (int steps = 0; !in.done() && steps < 200; ++steps) {
    switch (in.byte() % OperationCount) {
      case Typed: {  // a byte a key
        for (const char c : in.text()) {
          byHand([&] { view->insertText(std::string(1, c)); });
          field->insertText(std::string(1, c));
          check(*view);
          check(*field);
        }
        break;
      }
      case Pasted: {
        const std::string text = in.text();
        byHand([&] { view->insertText(text); });
        field->insertText(text);
        break;
      }
      case Delete: {  // up to four times
        for (int times = in.byte() % 4 + 1; times > 0; --times) {
          byHand([&] { view->deleteBackward(); });
          field->deleteBackward();
          check(*view);
          check(*field);
        }
        break;
      }
      case Select: {  // anywhere
        const std::size_t location = in.position();
        const std::size_t length = in.position();
        byHand([&] { view->setSelectedRange(NSMakeRange(location, length)); });
        field->setSelectedRange(NSMakeRange(location, length));
        break;
      }
      case SetText: {
        const std::string text = in.text();
        view->setText(text);
        field->setText(text);
        break;
      }
      case SetAttributedText: {
        std::string text = in.text();
        const std::size_t location = in.position();
        view->setAttributedText(attributed(std::move(text), location, in.byte() % 48));
        break;
      }
      case Compose: {
        const std::string text = in.text();
        byHand([&] { view->setMarkedText(text); });
        field->setMarkedText(text);
        break;
      }
      case Unmark:
        view->unmarkText();
        field->unmarkText();
        break;
      case Tap: {  // anywhere on the screen or off it
        const CGFloat x = in.coordinate(), y = in.coordinate();
        byHand([&] { UIEventSimulator::tapAtPoint(window, CGPointMake(x, y)); });
        break;
      }
      case SetFont:
        view->setFont(UIFont::systemFontOfSize(1 + in.byte() % 40));
        field->setFont(UIFont::systemFontOfSize(1 + in.byte() % 40));
        break;
      case SetInset:
        view->setTextContainerInset(UIEdgeInsets{CGFloat(in.byte() % 40), CGFloat(in.byte() % 40),
                                                 CGFloat(in.byte() % 40), CGFloat(in.byte() % 40)});
        break;
      case Resize: {  // laid out at once
        const CGSize before = view->bounds().size;
        const CGFloat width = in.byte(), height = in.byte();
        view->setFrame(CGRectMake(10, 40, width, height));
        view->layoutIfNeeded();
        if (view->bounds().size != before && view->isFirstResponder()) checkCaretInSight(*view);
        break;
      }
      case ScrollRangeToVisible: {
        const std::size_t location = in.position();
        view->scrollRangeToVisible(NSMakeRange(location, in.position()));
        break;
      }
      case FocusView:
        if (view->isFirstResponder()) view->resignFirstResponder();
        else view->becomeFirstResponder();
        break;
      case FocusField:
        if (field->isFirstResponder()) field->resignFirstResponder();
        else field->becomeFirstResponder();
        break;
      case ViewDelegate: {
        const std::size_t call = in.byte() % CallCount;
        delegate->view[call] = readAnswer(in);
        break;
      }
      case FieldDelegate: {
        const std::size_t call = in.byte() % CallCount;
        delegate->field[call] = readAnswer(in);
        break;
      }
      case TapViewContent: {  // a point of its content, wherever it is scrolled to
        const CGPoint point{in.fraction() * view->bounds().size.width, in.fraction() * view->contentSize().height};
        byHand([&] { UIEventSimulator::tapAtPoint(window, view->convertPointToView(point, window)); });
        break;
      }
      case TapField: {
        const CGRect bounds = field->bounds();
        const CGPoint point{in.fraction() * bounds.size.width, in.fraction() * bounds.size.height};
        UIEventSimulator::tapAtPoint(window, field->convertPointToView(point, window));
        break;
      }
      case ClearField:
        field->clearText();
        break;
      case Scroll: {  // to anywhere in the content, as a drag leaves it
        const UIEdgeInsets insets = view->contentInset();
        const CGFloat low = -insets.top;
        const CGFloat high = view->contentSize().height + insets.bottom - view->bounds().size.height;
        view->setContentOffset(CGPointMake(view->contentOffset().x, low + in.fraction() * std::max<CGFloat>(0, high - low)));
        break;
      }
      case Return:
      default:
        byHand([&] { view->insertText("\n"); });
        field->insertText("\n");
        break;
    }
    check(*view);
    check(*field);
  }
  // A delegate that refuses to end editing would keep the keyboard up for
  // the next input.
  view->setDelegate(std::shared_ptr<UITextViewDelegate>());
  field->setDelegate(std::shared_ptr<UITextFieldDelegate>());
  view->resignFirstResponder();
  field->resignFirstResponder();
  view->removeFromSuperview();
  field->removeFromSuperview();
  RunLoop::main().advance(1);
  UIEventSimulator::resetForTesting();
  return 0;
}
