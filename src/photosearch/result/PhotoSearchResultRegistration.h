// Registers the interface files of the photo-search result cells
// (registerPhotoSearchResultViews; called by tests before a result table
// loads its cells) and, with them, the result screens and their interface
// file (registerPhotoSearchResultScreens; called once at start-up).
#pragma once

namespace kelvo {

void registerPhotoSearchResultViews();
void registerPhotoSearchResultScreens();

}  // namespace kelvo
