// Registers the hybrid pages' plug-in classes with the runtime. Called once
// at start-up by the application (and by tests).
#pragma once

namespace kelvo {

void registerWeb();

}  // namespace kelvo
