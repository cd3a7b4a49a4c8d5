/*
 * Tests the microphone entry over a text view: its button hands off between the keyboard and the
 * speech panel, and recognised pieces go into the text view under a length limit. The fixture
 * builds the entry with a limit of 300 and a delegate that counts button taps. insert feeds a
 * piece to the entry as its own panel would, so the text rules are tested without running a
 * recognizer.
 */
#include "capture/dictation/SRWithMicViewController.h"

#include <gtest/gtest.h>

#include "DictationFixture.h"
#include "platform/uikit/UIButton.h"
#include "platform/uikit/UIKeyboard.h"

namespace kelvo {
namespace {

// The guide is skipped before the entry is built so that showing the panel does not stop at the
// guide alert.
class EntryTest : public testing::DictationFixture {
 protected:
  void SetUp() override {
    DictationFixture::SetUp();
    skipGuide();
    entry_ = SRWithMicViewController::initWithParentViewController(host_, textView_);
    entry_->setTextLengthLimit(300);
    entry_->setDelegate(taps_);
    reappear();
    entry_->setPosition();
  }

  void TearDown() override {
    entry_.reset();
    DictationFixture::TearDown();
  }

  // Calls the entry's panel-delegate method with the entry's own panel and isLast false, as a
  // piece arriving in the middle of a run would.
  void insert(const std::string& piece) {
    entry_->speechRecognizerViewController(*entry_->speechRecognizerViewController(), piece, false);
  }

  class Taps : public SRWithMicViewControllerDelegate {
   public:
    void srWithMicViewControllerClickMicButton(SRWithMicViewController&) override { ++taps; }
    int taps = 0;
  };
  std::shared_ptr<Taps> taps_ = std::make_shared<Taps>();
  std::shared_ptr<SRWithMicViewController> entry_;
};

TEST_F(EntryTest, TheKeyboardGoesDownBeforeThePanelAndComesBackAfterIt) {
  const CGFloat restingY = entry_->view()->center().y;
  textView_->becomeFirstResponder();
  advance(0.5);
  EXPECT_TRUE(entry_->isShowingKeyboard());
  // With the keyboard up the entry is lifted by exactly the keyboard height, and swiping back is
  // turned off.
  EXPECT_EQ(entry_->view()->center().y, restingY - UIKeyboard::shared()->height());
  EXPECT_FALSE(host_->isSwipingReturnEnabled());

  // The entry hides at once, but the panel waits for the keyboard to finish going down within the
  // next half second, after which the entry is back at its resting height.
  UIEventSimulator::tapView(entry_->buttonMic());
  EXPECT_EQ(taps_->taps, 1);
  EXPECT_TRUE(entry_->view()->isHidden());
  EXPECT_FALSE(entry_->speechRecognizerViewController()->isShowing());  // the keyboard is still going down
  advance(0.5);
  EXPECT_FALSE(UIKeyboard::shared()->isVisible());
  EXPECT_TRUE(entry_->speechRecognizerViewController()->isShowing());
  EXPECT_TRUE(entry_->isShowingShowingSRView());
  EXPECT_FALSE(host_->isSwipingReturnEnabled());
  EXPECT_EQ(entry_->view()->center().y, restingY);

  UIEventSimulator::tapView(entry_->speechRecognizerViewController()->buttonCancel());
  advance(0.5);
  EXPECT_FALSE(entry_->speechRecognizerViewController()->isShowing());
  EXPECT_FALSE(entry_->view()->isHidden());
  EXPECT_TRUE(textView_->isFirstResponder());
  EXPECT_TRUE(UIKeyboard::shared()->isVisible());
  EXPECT_FALSE(host_->isSwipingReturnEnabled());

  textView_->resignFirstResponder();
  advance(0.5);
  EXPECT_TRUE(host_->isSwipingReturnEnabled());
}

// With no keyboard to wait for, the panel shows synchronously, without any time being advanced.
TEST_F(EntryTest, TheMicrophoneWithoutKeyboardOpensThePanelAtOnce) {
  UIEventSimulator::tapView(entry_->buttonMic());
  EXPECT_TRUE(entry_->speechRecognizerViewController()->isShowing());
  EXPECT_FALSE(host_->isSwipingReturnEnabled());
}

TEST_F(EntryTest, InsertsWithinTheLimitAndRefusesBeyondIt) {
  struct Row {
    const char* name;
    std::string text;
    std::string piece;
    bool inserted;
  };
  const std::string t290(290, 'a');
  // Against the limit of 300: 290 plus 10 goes in, 290 plus 11 is refused; line feeds are not
  // counted on either side, so 290 letters and two feeds plus ten letters and one feed still make
  // 300; ten CJK characters count as ten UTF-16 units, not thirty UTF-8 bytes.
  const Row rows[] = {
      {"up to the limit", t290, std::string(10, 'b'), true},
      {"one over", t290, std::string(11, 'b'), false},
      {"line feeds are not counted", t290 + "\n\n", "bbbbbbbb\nbb", true},
      {"UTF-16 units are counted", t290, "一二三四五六七八九十", true},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    textView_->setText(row.text);
    textView_->setSelectedRange(NSRange{Text::utf16Length(row.text), 0});
    entry_->speechRecognizerViewController()->showView();
    insert(row.piece);
    if (row.inserted) {
      EXPECT_EQ(textView_->text(), row.text + row.piece);
      EXPECT_FALSE(alert());
    } else {
      EXPECT_EQ(textView_->text(), row.text);
      ASSERT_TRUE(alert());
      EXPECT_EQ(alert()->titleLabel()->text(), "输入的文字太长了，不要超过300个字哦!");
      EXPECT_EQ(alert()->buttonsAry().at(0)->currentTitle(), "好吧");
      // A refused piece also closes the panel within half a second.
      advance(0.5);
      EXPECT_FALSE(entry_->speechRecognizerViewController()->isShowing());
      alert()->dismissWithButtonIndex(0);
    }
    entry_->speechRecognizerViewController()->hideView();
    advance(0.5);
  }
}

// Selecting cd at {2,2} and inserting X gives abXef with the cursor at 3 and a scroll to the new
// range {2,1}; later pieces go in at the cursor, which moves 3 to 8 after " help" and 8 to 11
// after " me".
TEST_F(EntryTest, PiecesReplaceTheSelectionAndFollowTheCursor) {
  textView_->setText("abcdef");
  textView_->setSelectedRange(NSRange{2, 2});
  insert("X");
  EXPECT_EQ(textView_->text(), "abXef");
  EXPECT_EQ(textView_->selectedRange(), (NSRange{3, 0}));
  ASSERT_TRUE(textView_->lastScrolledRangeForTesting());
  EXPECT_EQ(*textView_->lastScrolledRangeForTesting(), (NSRange{2, 1}));

  insert(" help");
  insert(" me");
  EXPECT_EQ(textView_->text(), "abX help meef");
  EXPECT_EQ(textView_->selectedRange(), (NSRange{11, 0}));
}

TEST_F(EntryTest, ATextInputThatIsNoTextViewOrFieldIsLeftAlone) {
  auto host = std::make_shared<BaseViewController>();
  host->loadViewIfNeeded();
  // The host itself is passed as the text input; being neither a text view nor a field, even a
  // final piece is ignored without an alert.
  auto entry = SRWithMicViewController::initWithParentViewController(host, host);
  entry->speechRecognizerViewController(*entry->speechRecognizerViewController(), "X", true);
  EXPECT_FALSE(alert());
}

}  // namespace
}  // namespace kelvo
