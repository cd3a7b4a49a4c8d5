// What a first-load view asks of its list screen: to fetch the first page
// again after the person tapped the failed view. Adopted by list screens;
// held weakly by the view. Main thread.
#pragma once

namespace kelvo {

class FirstLoadView;

class FirstLoadViewDelegate {
 public:
  virtual ~FirstLoadViewDelegate() = default;
  virtual void reloadData(FirstLoadView& view) = 0;
};

}  // namespace kelvo
