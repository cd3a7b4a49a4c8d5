// Registers every class the application opens by name or reads by key: the
// shell and its tab pages, the account, the question services, and the
// screens of the daily feed, settings, web pages and photo search. Called
// once before the application launches.
#pragma once

namespace kelvo {

void registerApplication();

}  // namespace kelvo
