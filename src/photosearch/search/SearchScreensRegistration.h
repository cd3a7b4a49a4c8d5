// Registers the search result screens on the bundled search page in the
// screen table.
#pragma once

namespace kelvo {

void registerSearchScreens();

}  // namespace kelvo
