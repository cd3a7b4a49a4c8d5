// Registers the purchase panels' interface files and gives the interface
// kit's super-card sheet its way to open the super-card panel. Called once
// at start-up, before any panel is made.
#pragma once

namespace kelvo {

void registerPurchaseViews();

}  // namespace kelvo
