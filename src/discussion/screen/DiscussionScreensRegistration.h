// Registers the screens of this library with the screen table and their
// interface files. Called once at start-up, before any screen is opened.
#pragma once

namespace kelvo {

void registerDiscussionScreens();

}  // namespace kelvo
