// The interface kit's start-up registrations: the toast the service base
// shows for a reply, and the interface file of the new-version dialog.
// Called once at start-up by the application (calling it again changes
// nothing). Main thread.
#pragma once

namespace kelvo {

void registerKit();

}  // namespace kelvo
