#include "discussion/screen/DiscussViewController.h"

namespace kelvo {

DiscussViewController::DiscussViewController() : BaseViewController(kName) {}

DiscussViewController::~DiscussViewController() = default;

}  // namespace kelvo
