// The host's scripts: one command a line, run on the main run loop against
// the running application, as a person would work the phone:
//   tap TEXT         taps the frontmost visible view showing TEXT ("\n" in
//                    TEXT stands for a line break)
//   tap-label LABEL  taps the frontmost visible view with that label
//   tap-image NAME   taps the frontmost visible button or image view showing
//                    the image NAME, as the dump names it
//   type TEXT        types TEXT into the text input being edited, else the
//                    frontmost one a finger reaches, a key a character; it
//                    stops where a person would (an alert in front of the
//                    input, the input no longer edited, the keyboard gone)
//                    and prints "type: typed N of M characters: WHY"
//   clear            empties that input with the delete key, a character a
//                    press
//   back             goes back as a person does: taps the screen's own back
//                    control (in its title bar), else swipes back from the
//                    edge where the screen allows it
// tap, tap-label, tap-image, long-press, swipe DIR TEXT, type, clear and
// back first wait for what they act on (see setStepWaitSeconds).
//   wait SECONDS     lets the application run that long: for what takes a
//                    set time (a poll, a toast's stay), not for a screen
//   wait-for TEXT [SECONDS]
//                    runs until a view on the screen (not below its bottom,
//                    above its top or scrolled out of its list) or a web
//                    page a person sees shows TEXT (all of its text or a
//                    part), no window in front of
//                    it (a movie, a modal window), at most SECONDS (20 by
//                    default); when
//                    the time runs out, an error naming TEXT and the screen.
//                    A toast seen since the last step that acted began
//                    counts, though it has gone (a long step outlasts it).
//   wait-for-label LABEL [SECONDS]
//                    the same for a view labelled LABEL
//   wait-for-screen CLASS [SECONDS]
//                    the same for the screen on show being of the class
//                    CLASS (as the dump names it), with no screen change
//                    running and no window in front of it
//   wait-gone TEXT [SECONDS]
//                    runs until no view or web page a person sees shows
//                    TEXT any more (a toast's, say), at most SECONDS (20 by
//                    default); when the time runs out, an error naming TEXT
//                    and the screen
//   background       sends the application to the background
//   foreground       brings it back (foreground, then active)
//   push JSON        a remote notification with that payload arrives
//   url URL          another application hands the URL in
//   dump             writes the visible screen
// Blank lines and lines starting with "#" are skipped. Main thread.
#pragma once

#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "platform/foundation/Result.h"

namespace kelvo::host {

inline constexpr const char* kScriptErrorDomain = "KelvoScript";

struct ScriptStep {
  int line = 0;
  std::string command;
  std::string argument;
};

// The steps of a script; an unknown command, or a command without the
// argument it needs, is an error naming its line.
Result<std::vector<ScriptStep>> parseScript(const std::string& text);
// One line of a script, the line `number`: its step, or nothing for a
// blank or comment line; an error as parseScript's.
Result<std::optional<ScriptStep>> parseScriptLine(const std::string& line, int number);

// Runs one step and lets the application settle from what the step started:
// until no animation with an end is under way, no screen change is running
// out its time, no list glides and no request made since the step began is
// in flight, and so for a tenth of a second; at most 10 seconds. Timers set
// for later (a toast's stay, a poll) are not waited for, so a toast the step
// showed is still up.
// A tap that hits nothing, a back with nothing to go back to, or bad JSON is
// an error naming the step's line.
Result<void> runScriptStep(const ScriptStep& step, std::ostream& out);

// How long tap, tap-label, tap-image, long-press, swipe DIR TEXT, type,
// clear and back wait, at most, for what they act on to show, visible,
// enabled and with nothing in front of it, on a screen at rest; a step that
// does not find it then fails naming what it waited for and the screen.
// The default is the same for a person's run and for the road tests, and
// long enough for a machine busy with other work, where a page may take
// tens of seconds to load: a script that passes in one passes in the other.
// A step goes on as soon as its target is there, so a run that works is no
// slower for it; only a step that fails waits it out.
inline constexpr double kDefaultStepWaitSeconds = 60;
void setStepWaitSeconds(double seconds);

// Why the web engine could not start (no X server, no module), once a
// page or the warm-up has tried it; empty while it has not failed. A step
// that fails while a web view waits for it names this too.
std::string webEngineFailure();

// Whether no request is in flight and nothing on the screen moves.
bool settled();

// Lets the application finish what it started: runs the main run loop
// until no request is in flight and no screen change is under way, for at
// most `timeoutSeconds`.
void settle(double timeoutSeconds);

// The visible screen, as UIScreenProbe writes it, then a line
// "toast shown and gone: TEXT" for each toast that showed since the last
// step that acted began and is no longer up.
std::string visibleScreen();

}  // namespace kelvo::host
