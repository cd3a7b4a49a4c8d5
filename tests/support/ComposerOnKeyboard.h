// A screen's bottom composer as a person types into it: tapped, its bar
// stands on the keyboard's top, text and send in sight; when editing ends
// it goes back where it stood. For the screens that host a composer.
#pragma once

#include <gtest/gtest.h>

#include <functional>

#include "photosearch/propose/BaseProposeViewController.h"
#include "platform/uikit/UIEventSimulator.h"
#include "platform/uikit/UIKeyboard.h"
#include "platform/uikit/UITextView.h"

namespace kelvo::testing {

// The bottom of the composer's bar, in screen points.
inline CGFloat composerBarBottom(const BaseProposeViewController& composer) {
  const auto& bar = composer.proposeContainerView();
  return CGRectGetMaxY(bar->convertRectToView(bar->bounds(), nullptr));
}

// Taps the composer's text, then ends the editing, running `settle` after
// each; expects the bar on the keyboard, then back at `restingBottom`.
inline void expectComposerFollowsTheKeyboard(BaseProposeViewController& composer, CGFloat restingBottom,
                                             const std::function<void()>& settle) {
  ASSERT_EQ(composerBarBottom(composer), restingBottom) << "the composer stands at the bottom before";
  ASSERT_TRUE(UIEventSimulator::tapView(composer.proposeTextView()));
  settle();
  ASSERT_TRUE(composer.proposeTextView()->isFirstResponder());
  ASSERT_TRUE(UIKeyboard::shared()->isVisible());
  EXPECT_EQ(composerBarBottom(composer), UIKeyboard::shared()->frame().origin.y) << "on the keyboard while typing";
  composer.proposeTextView()->resignFirstResponder();
  settle();
  EXPECT_FALSE(UIKeyboard::shared()->isVisible());
  EXPECT_EQ(composerBarBottom(composer), restingBottom) << "back at the bottom when editing ends";
}

}  // namespace kelvo::testing
