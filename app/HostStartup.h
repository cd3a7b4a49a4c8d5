// Runs the real application in the host: UIApplicationMain with the
// application delegate (launch, then active), a line per launch step as it
// happens, then who is logged in, where the settings came from and the
// visible screen; then the script's steps, each followed by what it handed
// to another application, what it copied ("pasteboard: TEXT") and the
// visible screen; then the missing pictures' line; then the application
// terminates. Main thread.
#pragma once

#include <functional>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "HostScript.h"
#include "platform/foundation/Value.h"

namespace kelvo::host {

struct DemoAccount {
  std::string account;
  std::string password;
};

// Called after each launch step with its name, and after each script step
// with "step-<line>".
using StepHandler = std::function<void(const std::string& step)>;

// The device token the host's push service hands out: stable for a
// sandbox.
Bytes deviceTokenForSandbox();

// Puts the picture at `path` in front of the camera and in the photo album.
void usePhoto(const std::string& path);
// Puts the pictures at `paths` in the photo album, in that order, and the
// first in front of the camera; none: the album holds the bundle's sample
// picture (kAlbumSampleFile) and the camera's view is left as it is.
void usePhotos(const std::vector<std::string>& paths);
inline constexpr const char* kAlbumSampleFile = "image_album_sample@2x";
// Makes the WAV file at `path` the phone's microphone.
void useVoice(const std::string& path);

// Stores the account's login record (the account and the lower-case MD5 hex
// of the password, and the relogin flag) as a login leaves it, unless a
// login record is stored already. Answers whether it stored one.
bool storeLoginRecordIfNone(const DemoAccount& demo);

// "missing pictures: NAME (SCREEN) ...\n" for every bundle picture asked
// for and not found so far, with the screen on show then ("launch" before
// the first); empty when none is missing. The host's last line.
std::string missingPicturesLine();

// Whether a run warms the web engine up once the launch has settled and
// its first screen is drawn, so that the first web page opens about as fast
// as a later one; the run stops the warm-up at its end and ends an engine
// no page holds. Off unless turned on (the host program turns it on): a run
// that opens no page then maps no engine.
void setWebEnginePrewarm(bool on);

// Runs the application as above. Answers the process's exit code: 0 when
// someone is logged in (or, `loggedOutIsFine`, whether or not) and every
// script step ran, 1 otherwise (a failed step's line is written to `err`,
// after the script's file name when one is given). A web engine that could
// not start (its X server, say) is told once on `err` with its cause, as
// soon as a step ends after it failed. Once a process: an
// application that has ended does not launch again (1, said on `err`).
int runApplication(std::ostream& out, std::ostream& err, const std::vector<ScriptStep>& script,
                   const StepHandler& afterStep = nullptr, const std::string& scriptFile = "",
                   bool loggedOutIsFine = false);

// The steps of a script typed step by step, one at a time: a step, an error
// for a line that is no step, nothing once the script has ended.
using NextStep = std::function<std::optional<Result<ScriptStep>>()>;

// Runs the application as above with the steps `next` gives as they come
// (ScriptInput::next): each runs, and its screen is written, before the
// next is asked for. A step that fails, or a line that is no step, is told
// on `err` and the run goes on with the next, as a person types the line
// again; the exit code is 1 when any did.
int runApplicationStepByStep(std::ostream& out, std::ostream& err, const NextStep& next,
                             const StepHandler& afterStep = nullptr, bool loggedOutIsFine = false);

}  // namespace kelvo::host
