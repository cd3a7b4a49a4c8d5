#include "discussion/screen/DiscussViewController.h"

namespace kelvo {

DiscussViewController::DiscussViewController() = default;

DiscussViewController::~DiscussViewController() = default;

}  // namespace kelvo
