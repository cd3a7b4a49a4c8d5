// Registers the interface files of the user area's item views (purchase
// panels, my-items lists, cells and popups, store tiles) and gives the
// interface kit's super-card sheet its way to open the super-card panel.
// Called once at start-up, before any of them is made.
#pragma once

namespace kelvo {

void registerUserItemViews();

}  // namespace kelvo
