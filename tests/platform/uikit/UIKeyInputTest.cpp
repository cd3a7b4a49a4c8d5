// The delete key and text that is not UTF-8: the delete key takes one
// character before the caret, an ill-formed byte counting one unit as the
// lengths count it, so it never reaches before the text's start; text
// inputs hold such bytes as U+FFFD, so none join into a character when the
// one between them goes, and an edit never leaves the text (an attributed
// text would throw).
#include "platform/uikit/UIKeyInput.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/foundation/Clock.h"
#include "platform/foundation/Text.h"
#include "platform/uikit/NSAttributedString.h"
#include "platform/uikit/UITextField.h"
#include "platform/uikit/UITextView.h"

namespace kelvo {
namespace {

const std::string kFFFD = "\xEF\xBF\xBD";

TEST(DeleteKey, TakesTheCharacterBeforeTheCaretAndNeverReachesBeforeTheText) {
  struct Row {
    const char* name;
    std::string text;
    NSRange selection;
    NSRange deleted;
  };
  const Row rows[] = {
      {"a letter", "ab", NSMakeRange(2, 0), NSMakeRange(1, 1)},
      {"an ideograph", "写字", NSMakeRange(1, 0), NSMakeRange(0, 1)},
      {"a surrogate pair", "a\xF0\x9F\x98\x80", NSMakeRange(3, 0), NSMakeRange(1, 2)},
      {"at the start", "ab", NSMakeRange(0, 0), NSMakeRange(0, 0)},
      {"a selection", "abc", NSMakeRange(1, 2), NSMakeRange(1, 2)},
      {"a caret past the end", "ab", NSMakeRange(9, 0), NSMakeRange(1, 1)},
      {"a lone four-byte lead alone", "\xF0", NSMakeRange(1, 0), NSMakeRange(0, 1)},
      {"a lone four-byte lead after a letter", "a\xF0", NSMakeRange(2, 0), NSMakeRange(1, 1)},
      {"a 0xFF byte", "\xFF", NSMakeRange(1, 0), NSMakeRange(0, 1)},
      {"a cut four-byte character", "\xF0\x9F\x98", NSMakeRange(1, 0), NSMakeRange(0, 1)},
      {"a stray continuation after a pair", "\xF0\x9F\x98\x80\x80", NSMakeRange(3, 0), NSMakeRange(2, 1)},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    const NSRange deleted = rangeForDeleteBackward(row.text, row.selection);
    EXPECT_EQ(deleted.location, row.deleted.location);
    EXPECT_EQ(deleted.length, row.deleted.length);
  }
}

// One text input, whichever kind, as the checks below drive it.
struct Input {
  const char* name;
  std::function<void(const std::string&)> setText;
  std::shared_ptr<UIKeyInput> keys;
  std::function<std::string()> text;
  std::function<NSRange()> selection;
  std::function<void(NSRange)> select;
};

class BrokenText : public ::testing::Test {
 protected:
  void SetUp() override { installManualClock(); }

  std::vector<Input> inputs() {
    auto plain = UITextView::create(CGRectMake(0, 0, 200, 60));
    auto attributed = UITextView::create(CGRectMake(0, 0, 200, 60));
    auto field = UITextField::create(CGRectMake(0, 0, 200, 30));
    return {
        {"text view", [plain](const std::string& t) { plain->setText(t); }, plain, [plain] { return plain->text(); },
         [plain] { return plain->selectedRange(); }, [plain](NSRange r) { plain->setSelectedRange(r); }},
        {"attributed text view", [attributed](const std::string& t) { attributed->setAttributedText(NSAttributedString(t)); },
         attributed, [attributed] { return attributed->text(); }, [attributed] { return attributed->selectedRange(); },
         [attributed](NSRange r) { attributed->setSelectedRange(r); }},
        {"text field", [field](const std::string& t) { field->setText(t); }, field, [field] { return field->text(); },
         [field] { return field->selectedRange(); }, [field](NSRange r) { field->setSelectedRange(r); }},
    };
  }
};

TEST_F(BrokenText, TextInputsHoldBrokenBytesAsReplacementCharactersAndDeleteThemOneByOne) {
  for (Input& input : inputs()) {
    SCOPED_TRACE(input.name);
    input.setText("\xF0" "a\xFF\xF0\x9F\x98");
    EXPECT_EQ(input.text(), kFFFD + "a" + kFFFD + kFFFD);
    for (int left = 4; left > 0; --left) {
      ASSERT_NO_THROW(input.keys->deleteBackward());
      EXPECT_EQ(Text::utf16Length(input.text()), static_cast<std::size_t>(left - 1));
      EXPECT_TRUE(Text::isValidUtf8(input.text()));
    }
    EXPECT_EQ(input.text(), "");
  }
}

TEST_F(BrokenText, BytesOnEitherSideOfADeletedCharacterDoNotJoin) {
  for (Input& input : inputs()) {
    SCOPED_TRACE(input.name);
    // A four-byte character cut in two by an "x".
    input.setText("\xF0\x9F" "x" "\x98\x80");
    input.select(NSMakeRange(2, 0));
    ASSERT_NO_THROW(input.keys->deleteBackward());
    EXPECT_EQ(input.text(), kFFFD + kFFFD + kFFFD);
    EXPECT_EQ(input.selection().location, 1u);
  }
}

TEST_F(BrokenText, TypedBrokenBytesDoNotJoinAndTheCaretStaysInTheText) {
  for (Input& input : inputs()) {
    SCOPED_TRACE(input.name);
    input.setText("");
    // The first byte of a four-byte character, then its other three.
    ASSERT_NO_THROW(input.keys->insertText("\xF0"));
    ASSERT_NO_THROW(input.keys->insertText("\x9F\x98\x80"));
    EXPECT_EQ(input.text(), kFFFD + kFFFD + kFFFD + kFFFD);
    EXPECT_EQ(input.selection().location, 4u);
    ASSERT_NO_THROW(input.keys->insertText("!"));
    EXPECT_EQ(input.text(), kFFFD + kFFFD + kFFFD + kFFFD + "!");
  }
}

// A delegate that agrees to a change after putting a shorter text in.
class ShorteningDelegate : public UITextViewDelegate {
 public:
  bool textView(UITextView& view, NSRange, const std::string&) override {
    if (view.text().size() > 2) view.setAttributedText(NSAttributedString("ab"));
    return true;
  }
};

TEST_F(BrokenText, AnEditStaysInsideATextTheDelegateShortened) {
  auto view = UITextView::create(CGRectMake(0, 0, 200, 60));
  auto delegate = std::make_shared<ShorteningDelegate>();
  view->setDelegate(delegate);
  view->setAttributedText(NSAttributedString("a much longer text"));
  ASSERT_NO_THROW(view->insertText("!"));
  EXPECT_EQ(view->text(), "ab!");
  EXPECT_EQ(view->attributedText()->string(), "ab!");
  EXPECT_EQ(view->selectedRange().location, 3u);
}

}  // namespace
}  // namespace kelvo
