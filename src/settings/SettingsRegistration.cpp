#include "settings/SettingsRegistration.h"

namespace kelvo {

// The settings services register no class, hook or observer yet.
void registerSettings() {}

}  // namespace kelvo
