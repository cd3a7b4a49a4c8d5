// Registers the interface files of the message box's cells; part of the
// message screens' registration. Main thread.
#pragma once

namespace kelvo {

void registerMessageCells();

}  // namespace kelvo
