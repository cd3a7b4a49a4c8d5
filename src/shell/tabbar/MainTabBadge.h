// The badge text of the tab bar's buttons: the count, or "···" above 99.
#pragma once

#include <cstdint>
#include <string>

namespace kelvo {

std::string mainTabBadgeText(std::uint64_t count);

}  // namespace kelvo
