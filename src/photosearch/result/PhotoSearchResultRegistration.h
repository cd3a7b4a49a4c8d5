// Registers the interface files of the photo-search result cells. Called
// once at start-up (and by tests) before a result table loads its cells.
#pragma once

namespace kelvo {

void registerPhotoSearchResultViews();

}  // namespace kelvo
