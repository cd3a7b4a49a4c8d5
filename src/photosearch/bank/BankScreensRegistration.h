// Registers the question-bank page and its error report in the screen table.
#pragma once

namespace kelvo {

void registerBankScreens();

}  // namespace kelvo
