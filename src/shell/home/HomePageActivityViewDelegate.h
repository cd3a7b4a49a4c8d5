/*
 * Lets an owner hear of taps on a HomePageActivityView's button; the view holds it weakly.
 */
#pragma once

namespace kelvo {

class HomePageActivityView;

class HomePageActivityViewDelegate {
 public:
  virtual ~HomePageActivityViewDelegate() = default;
  virtual void onButtonActivityOnPressed(HomePageActivityView& view) = 0;
};

}  // namespace kelvo
