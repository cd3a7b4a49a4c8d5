// The base of the app's table rows: touches reach the row's buttons at once
// (no sub-view delays them) and a row from an interface file shows no
// selection highlight. Held by its table; main thread.
#pragma once

#include <memory>
#include <string>

#include "platform/uikit/UITableViewCell.h"

namespace kelvo {

class KXTableViewCell : public UITableViewCell {
 public:
  explicit KXTableViewCell(UITableViewCellStyle style = UITableViewCellStyle::Default,
                           std::string reuseIdentifier = {});
  ~KXTableViewCell() override;

  // Called by interface file builders once the row's parts are in place.
  virtual void awakeFromNib();
  void setSelected(bool selected, bool animated = false) override;
  // The height of the row's bounds.
  virtual CGFloat height() const;

 protected:
  void initWithFrame(CGRect frame) override;
  void stopDelayingTouches();
};

}  // namespace kelvo
