#include "discussion/screen/DiscussViewController.h"

#include "shell/base/ScreenTable.h"

namespace kelvo {

DiscussViewController::DiscussViewController() = default;

DiscussViewController::~DiscussViewController() = default;

void DiscussViewController::registerClass() { ScreenTable::define<DiscussViewController, BaseViewController>(kName); }

}  // namespace kelvo
