// Registers the photo-search screens in the screen table.
#pragma once

namespace kelvo {

void registerPhotoSearchScreens();

}  // namespace kelvo
