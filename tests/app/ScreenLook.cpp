#include "ScreenLook.h"

#include <memory>
#include <sstream>

#include "ScreenContrast.h"
#include "platform/foundation/KVCObject.h"
#include "platform/uikit/UIControl.h"
#include "platform/uikit/UIImageView.h"
#include "platform/uikit/UILabel.h"
#include "platform/uikit/UIScreenProbe.h"
#include "platform/uikit/UITableView.h"
#include "platform/uikit/UITableViewCell.h"
#include "platform/uikit/UIView.h"
#include "platform/uikit/UIViewController.h"

namespace kelvo::testing {
namespace {

// "x,y wxh" of a rectangle on the screen.
std::string placeOf(const UIView& view, CGRect rect) {
  const CGRect at = view.convertRectToView(rect, nullptr);
  std::ostringstream text;
  text << at.origin.x << "," << at.origin.y << " " << at.size.width << "x" << at.size.height;
  return text.str();
}

std::string nameLabel(const UILabel& label) {
  return "label \"" + label.text() + "\" at " + placeOf(label, label.textRectForBounds(label.bounds(), label.numberOfLines()));
}

// The first text a row shows, to tell it from the others.
std::string nameRow(const std::shared_ptr<UITableViewCell>& row) {
  std::string name = UIScreenProbe::classNameOf(*row);
  for (const auto& label : UIScreenProbe::findViews<UILabel>(row)) {
    if (!label->text().empty()) return name + " \"" + label->text() + "\"";
  }
  return name + " at " + placeOf(*row, row->bounds());
}

// Pictures the bundle lacks, as the dump names them on visible views.
void missingPictures(const std::string& screen, std::vector<std::string>& faults) {
  std::istringstream lines(UIScreenProbe::dump(true));
  const std::string marker = std::string("image=\"") + UIScreenProbe::kMissingImagePrefix;
  for (std::string line; std::getline(lines, line);) {
    const auto at = line.find(marker);
    if (at == std::string::npos) continue;
    const auto nameStart = at + marker.size();
    const std::string name = line.substr(nameStart, line.find('"', nameStart) - nameStart);
    const auto first = line.find_first_not_of(' ');
    const std::string view = line.substr(first, line.find(' ', first) - first);
    const auto frame = line.find("frame=");
    faults.push_back(screen + ": picture " + name + " missing on " + view +
                     (frame == std::string::npos ? "" : " " + line.substr(frame, line.find(')', frame) + 1 - frame)));
  }
}

// Whether `view` covers the point, edges included.
bool covers(CGRect frame, CGPoint point) {
  return point.x >= frame.origin.x && point.x <= frame.origin.x + frame.size.width && point.y >= frame.origin.y &&
         point.y <= frame.origin.y + frame.size.height;
}

void emptyPlates(const std::string& screen, std::vector<std::string>& faults) {
  for (const auto& plate : UIScreenProbe::findViews<UIImageView>()) {
    const CGSize size = plate->bounds().size;
    if (!plate->image() || (size.height > 0 && size.width > 0)) continue;
    auto parent = plate->superview();
    if (!parent) continue;
    const auto siblings = parent->subviews();
    bool above = false;
    for (const auto& sibling : siblings) {
      if (sibling == plate) {
        above = true;
        continue;
      }
      if (!above || !UIScreenProbe::isVisible(sibling) || CGRectIsEmpty(sibling->frame())) continue;
      if (!covers(sibling->frame(), plate->frame().origin)) continue;
      faults.push_back(screen + ": plate " + UIScreenProbe::classNameOf(*plate) + " image=\"" +
                       UIScreenProbe::shownImageName(*plate).value_or("") + "\" at " + placeOf(*plate, plate->bounds()) + " under " +
                       UIScreenProbe::classNameOf(*sibling) + " " + placeOf(*sibling, sibling->bounds()));
      break;
    }
  }
}

}  // namespace

std::string visibleScreenName() {
  auto controller = std::dynamic_pointer_cast<KVCObject>(UIScreenProbe::visibleViewController());
  return controller ? UIScreenProbe::classNameOf(*controller) : "launch";
}

std::vector<std::string> screenLookFaults(const std::string& screen, double minimumContrast) {
  std::vector<std::string> faults;
  missingPictures(screen, faults);
  const ScreenLabels labels = examineLabels();
  for (const auto& measured : labels.contrast) {
    if (measured.ratio >= minimumContrast) continue;
    std::ostringstream line;
    line << screen << ": label \"" << measured.label->text() << "\" " << hexColour(measured.text) << " on "
         << hexColour(measured.background) << ", " << measured.ratio << ":1";
    line << " at " << placeOf(*measured.label, measured.label->bounds());
    faults.push_back(line.str());
  }
  for (const auto& overlap : labels.overlaps) {
    faults.push_back(screen + ": " + nameLabel(*overlap.front) + " drawn over " + nameLabel(*overlap.back));
  }
  for (const auto& over : labels.overRows) {
    faults.push_back(screen + ": " + nameLabel(*over.label) + (over.inFront ? " drawn over the row " : " shows through the row ") +
                     nameRow(over.row));
  }
  for (const auto& covered : labels.coveredLabels) {
    faults.push_back(screen + ": " + UIScreenProbe::classNameOf(*covered.control) + " at " +
                     placeOf(*covered.control, covered.control->bounds()) + " drawn over " + nameLabel(*covered.label));
  }
  emptyPlates(screen, faults);
  return faults;
}

}  // namespace kelvo::testing
