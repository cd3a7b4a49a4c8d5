/*
 * Lets an owner hear of taps on a HomePageMessageView's button; the view holds it weakly.
 */
#pragma once

namespace kelvo {

class HomePageMessageView;

class HomePageMessageViewDelegate {
 public:
  virtual ~HomePageMessageViewDelegate() = default;
  virtual void homePageMessageButtonDidOnClicked(HomePageMessageView& view) = 0;
};

}  // namespace kelvo
