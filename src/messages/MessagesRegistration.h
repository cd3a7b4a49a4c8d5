// The messages library's start-up registrations: the session sends the push
// token through the message settings service after each login. Called once
// at start-up by the application (calling it again changes nothing). Main
// thread.
#pragma once

namespace kelvo {

void registerMessages();

}  // namespace kelvo
