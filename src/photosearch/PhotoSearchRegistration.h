// The photo-search library's start-up registrations: the unread message
// counts add the record manager's number, and a verdict on a record's results
// that holds closes the record in the record manager. Called once at
// start-up by the application (calling it again changes nothing). Main
// thread.
#pragma once

namespace kelvo {

void registerPhotoSearch();

}  // namespace kelvo
