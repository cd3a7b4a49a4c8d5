// A record a screen hands to its navigation controller about the screen
// that follows it (how it was pushed, how the current one pops, pictures of
// the screens). The controller only stores these.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <string>

namespace kelvo {

class UIImage;

struct ViewControllerInfo {
  std::int32_t push_type = 0;
  std::int32_t current_pop_type = 2;
  std::map<std::string, std::shared_ptr<UIImage>> viewControllerImages;
};

}  // namespace kelvo
