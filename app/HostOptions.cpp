/*
 * Turns the host's command line into HostOptions and holds the help text printed for it.
 * parseHostOptions() walks the arguments once: bare flags set booleans, and every other flag takes
 * the next argument. That value goes either straight into an options field or into a temporary. A
 * temporary is checked with parseDemoPort(), parseLocation() or the step-wait test before it is
 * stored. hostUsage() assembles its text once from fixed parts, the formatted default step wait
 * and the script-command list that scriptCommandsHelp() also returns, so both print the same
 * command help.
 */
#include "HostOptions.h"

#include <cmath>
#include <cstdlib>
#include <optional>
#include <sstream>
#include <string>

#include "HostScript.h"

#include "platform/foundation/ValueConversion.h"

namespace kelvo::host {

namespace {

// One literal shared by scriptCommandsHelp() and hostUsage(), so a change here shows in both
// texts.
constexpr const char* kScriptCommands =
    "Script commands, one a line (a line starting with \"#\" is a comment). A step\n"
    "that acts on something (tap, tap-label, tap-image, long-press, swipe DIR\n"
    "TEXT, type, clear, back) first waits, up to --step-wait seconds, until it\n"
    "shows, visible, enabled and with nothing in front of it, and the screen is at\n"
    "rest; else it fails naming what it waited for and what the screen showed\n"
    "(or, for something below the screen's bottom or above its top, that a scroll\n"
    "brings it into sight). A step that fails while a web page waits for a web\n"
    "engine that cannot start names the cause, which the host also prints once.\n"
    "After each step the host prints what it copied (\"pasteboard: TEXT\"), the\n"
    "visible screen and, once, each toast that showed and went since the last step\n"
    "that acted (\"toast shown and gone: TEXT\").\n"
    "  tap TEXT             taps the frontmost view showing TEXT, the whole of its\n"
    "                       text (\"\\n\" in TEXT for a line break)\n"
    "  tap-label LABEL      taps the frontmost view with that accessibility label\n"
    "  tap-image NAME       taps the frontmost button or picture showing the image\n"
    "                       NAME, as the dump names it\n"
    "  tap-at X Y           taps the point X, Y (points from the screen's top left)\n"
    "  long-press TEXT      holds a finger on the view showing TEXT for a second\n"
    "  long-press-at X Y    holds a finger on the point X, Y for a second\n"
    "  swipe DIR [TEXT]     a quick stroke left, right, up or down across the\n"
    "                       screen's centre, or across the view showing TEXT\n"
    "  drag X1 Y1 X2 Y2 [SECONDS]\n"
    "                       a slow stroke from X1, Y1 to X2, Y2 (half a second)\n"
    "  drag DY              a slow stroke of DY points down (negative: up) through\n"
    "                       the middle of the frontmost scroll view\n"
    "  scroll DIR [POINTS]  scrolls the frontmost scroll view down or up (by most\n"
    "                       of its height)\n"
    "  pull                 pulls the frontmost list down to refresh it\n"
    "  type TEXT            types TEXT key by key into the text input being\n"
    "                       edited, else the frontmost text field or text view;\n"
    "                       where an alert comes in front of it (a box's text too\n"
    "                       long), it stops being edited or the keyboard goes, the\n"
    "                       typing stops as a person's would and the host prints\n"
    "                       \"type: typed N of M characters: WHY\"\n"
    "  clear                empties that text input, as the delete key held down\n"
    "                       does (before a type that replaces what it holds)\n"
    "  back                 goes back one screen as a person does: taps the\n"
    "                       screen's own back control (at the left of its title\n"
    "                       bar), else swipes back where the screen allows it\n"
    "  wait SECONDS         lets the application run that long (a recording, a\n"
    "                       toast's stay; never needed for a screen to show)\n"
    "  wait-for TEXT [SECONDS]\n"
    "                       runs until a view on the screen (not below its\n"
    "                       bottom or scrolled out of its list) or a web page a\n"
    "                       person sees shows TEXT (all of its text or a part),\n"
    "                       at most SECONDS (20\n"
    "                       by default); an error naming TEXT and the screen when\n"
    "                       the time runs out. A toast that showed and went since\n"
    "                       the last step that acted counts: it was seen\n"
    "  wait-for-label LABEL [SECONDS]\n"
    "                       the same for a view labelled LABEL\n"
    "  wait-for-screen CLASS [SECONDS]\n"
    "                       the same for the screen of the class CLASS, as the\n"
    "                       dump names it\n"
    "  wait-for-keyboard up|down [SECONDS]\n"
    "                       runs until the keyboard is up (down), at most SECONDS\n"
    "                       (20 by default); an error naming the screen when the\n"
    "                       time runs out\n"
    "  wait-gone TEXT [SECONDS]\n"
    "                       runs until no view or web page a person sees shows\n"
    "                       TEXT any more (a toast's), at most SECONDS\n"
    "  background           sends the application to the background\n"
    "  foreground           brings it back\n"
    "  push JSON            a remote notification with that payload arrives\n"
    "  url URL              another application hands the URL in: TodayWidget://\n"
    "                       JumpSearch opens the search, the social networks' links\n"
    "                       finish their sign-in or share\n"
    "  command URL          opens a KXCommand://Switch?className=... link as the\n"
    "                       client's own pages do\n"
    "  answer HOW           the social client holding the latest share or sign-in\n"
    "                       answers it (success, cancel or failure) and hands the\n"
    "                       application its URL; the SMS composer on screen is\n"
    "                       answered with sent, cancelled or failed\n"
    "  turn HOW             how the phone is held: portrait, upside-down,\n"
    "                       landscape-left, landscape-right or flat\n"
    "  dump                 writes the visible screen\n"
    "\n"
    "Lines the road tests read, which the host skips as comments (a road,\n"
    "tests/support/demo/NAME.script, runs as the ctest test road/NAME):\n"
    "  #args FLAGS...       the host flags the road runs with: --photo, --voice,\n"
    "                       --speech, --contacts, --location (paths from the\n"
    "                       checkout root), --logged-out, --native-daily; give\n"
    "                       them yourself to run the road with kelvo --script\n"
    "  #before NAME.script  a launch before the road's, on the same sandbox,\n"
    "                       running that script (for what a second start shows)\n"
    "  #expect request METHOD PATH\n"
    "                       the demo received this request\n"
    "  #expect shows TEXT   the last screen shows TEXT (#expect hides TEXT: not)\n"
    "  #expect prints TEXT  the host printed a line holding TEXT\n"
    "  #known-gap WHY       the road meets a request the demo has no reply for\n"
    "A road fails too when its last screen is a failure (an error's alert, a\n"
    "refusal's toast) or any screen shows a network error.\n";

}  // namespace

// Returns the literal itself, which has static storage, so the pointer stays valid for the
// program's whole life.
const char* scriptCommandsHelp() { return kScriptCommands; }

namespace {

// Uses the stream's default formatting, which drops trailing zeros: a default of 20.0 would read
// "20" in the usage text, 2.5 would read "2.5".
std::string defaultStepWait() {
  std::ostringstream text;
  text << kDefaultStepWaitSeconds;
  return text.str();
}

}  // namespace

// Built on the first call into a function-local static, whose initialisation C++ runs once even if
// several threads call; later calls return the same buffer, which stays valid because the string
// is never changed.
const char* hostUsage() {
  static const std::string usage = std::string(
      "usage: kelvo [--sandbox DIR] [--site-url URL] [--upload-url URL] [--stats-url URL]\n"
      "             [--demo-port PORT] [--script FILE] [--screenshot FILE.png] [--screenshots DIR]\n"
      "             [--photo FILE]... [--speech FILE] [--voice FILE] [--location LAT,LON]\n"
      "             [--contacts FILE] [--step-wait SECONDS]\n"
      "             [--logged-out] [--native-daily] [--new-version] [--verbose]\n"
      "\n"
      "Runs the Kelvo client headless: the application launches (start-up, the main\n"
      "window with the tab bar and the home page), logs the demo user in and prints\n"
      "each start-up step, who is logged in, where the settings came from and the\n"
      "visible screen; then it runs the script, if any, and terminates. The client's\n"
      "log lines go to Library/Caches/kelvo.log in the sandbox.\n"
      "\n"
      "  --sandbox DIR       the client's data (default ~/.kelvo, or KELVO_SANDBOX)\n"
      "  --site-url URL      the site host (or KELVO_SITE_URL); without it kelvo serves\n"
      "                      demo replies from a loopback server\n"
      "  --upload-url URL    the upload host (or KELVO_UPLOAD_URL)\n"
      "  --stats-url URL     the statistics host (or KELVO_STATS_URL)\n"
      "  --demo-port PORT    the demo server's port on 127.0.0.1 (default 8613, or\n"
      "                      KELVO_DEMO_PORT)\n"
      "  --script FILE       the script's commands (below); the visible screen is\n"
      "                      printed after each. FILE \"-\": step by step from\n"
      "                      standard input, each line run as soon as it is typed;\n"
      "                      a line that fails is told and the next awaited, until\n"
      "                      the input ends (Ctrl-D)\n"
      "  --screenshot FILE   a PNG of the screen at the end (with --script -, after\n"
      "                      each step too)\n"
      "  --screenshots DIR   a PNG after each start-up and script step\n"
      "  --photo FILE        a picture (JPEG or PNG) of the photo album; repeated,\n"
      "                      the album holds each in turn; the camera takes the\n"
      "                      first (none: the album holds the bundle's sample)\n"
      "  --contacts FILE     the phone's contacts: a vCard 3.0 file (names, numbers)\n"
      "  --speech FILE       the sound (a PCM WAV file) the microphone hears when\n"
      "                      dictation listens; English is recognised\n"
      "  --voice FILE        the microphone: a WAV file (16-bit PCM) that recordings\n"
      "                      are made from\n"
      "  --location LAT,LON  location services on, answering with this fix (degrees);\n"
      "                      without it they are off\n"
      "  --step-wait SECONDS the most a script step waits for what it acts on to\n"
      "                      show (default ") + defaultStepWait() + std::string(", as the road tests:\n"
      "                      long enough for a busy machine; a step that finds\n"
      "                      its target goes on at once)\n"
      "  --logged-out        starts without storing the demo account's login record\n"
      "  --native-daily      the demo's page table leaves the daily article uncached\n"
      "                      and the practice page without an address: articles\n"
      "                      and the daily practice open on their native screens\n"
      "  --new-version       the demo's version check announces a newer build: the\n"
      "                      update offer and its red point show\n"
      "  --verbose           the client's log lines on standard error too\n"
      "  -h, --help          this text\n"
      "\n") + kScriptCommands + std::string(
      "\n"
      "Environment: KELVO_SANDBOX, KELVO_SITE_URL, KELVO_UPLOAD_URL, KELVO_STATS_URL,\n"
      "KELVO_DEMO_PORT, KELVO_BUNDLE (the application bundle's folder; default the\n"
      "bundle beside the executable), KELVO_SPEECH_APP_ID (the speech client's id),\n"
      "KELVO_SPEECH_MODEL_DIR (the English speech model's folder; default the\n"
      "pocketsphinx-en-us package's).\n"
      "\n"
      "Exit codes: 0 someone logged in (with --logged-out, whether or not) and every\n"
      "script step ran; 1 the login or a script step failed, or the sandbox, bundle,\n"
      "server, photo or script cannot be used; 2 bad command line.\n");
  return usage.c_str();
}

// Both checks matter: the digit scan turns down "+80", "-1", " 80" and "80a" whatever
// integerFromText makes of them, and the range turns down "0" and "70000"; empty text is tested on
// its own. Failures carry code 2.
Result<int> parseDemoPort(const std::string& text) {
  const auto digits = text.find_first_not_of("0123456789");
  const std::int64_t port = ValueConversion::integerFromText(text);
  if (text.empty() || digits != std::string::npos || port < 1 || port > 65535) {
    return makeError("KelvoHost", 2, "the demo port \"" + text + "\" is not a port number (1-65535)");
  }
  return static_cast<int>(port);
}

Result<std::pair<double, double>> parseLocation(const std::string& text) {
  // Splits at the first comma; without one both halves count as missing and the text is refused.
  const auto comma = text.find(',');
  // A part is accepted only when strtod consumes all of it and the value lies within plus or minus
  // limit. The negated comparison also turns NaN away, since any comparison with NaN is false.
  // Example: "52.5,13.4" gives (52.5, 13.4); "91,0" fails the latitude; "1,2,3" fails because
  // strtod stops the second part "2,3" at its comma.
  const auto number = [](const std::string& part, double limit) -> std::optional<double> {
    if (part.empty()) return std::nullopt;
    char* end = nullptr;
    // strtod skips leading whitespace, so " 52.5" parses, while a trailing space leaves end short
    // of the part's end and is refused.
    const double value = std::strtod(part.c_str(), &end);
    if (end != part.c_str() + part.size() || !(value >= -limit && value <= limit)) return std::nullopt;
    return value;
  };
  // Each bound applies to its own half: latitude within 90, longitude within 180.
  const auto latitude = comma == std::string::npos ? std::nullopt : number(text.substr(0, comma), 90);
  const auto longitude = comma == std::string::npos ? std::nullopt : number(text.substr(comma + 1), 180);
  if (!latitude || !longitude) {
    return makeError("KelvoHost", 2, "the location \"" + text + "\" is not LAT,LON in degrees");
  }
  return std::make_pair(*latitude, *longitude);
}

// Options may come in any order, and a repeated flag keeps its last value except --photo, which
// appends. --help only sets its flag: the remaining arguments are still parsed and can still fail.
Result<HostOptions> parseHostOptions(const std::vector<std::string>& args) {
  HostOptions options;
  for (std::size_t i = 0; i < args.size(); ++i) {
    const std::string& arg = args[i];
    if (arg == "-h" || arg == "--help") {
      options.help = true;
      continue;
    }
    // Boolean flags take no value and are matched before the "--flag=value" test, which therefore
    // never sees them written plainly.
    if (arg == "--native-daily" || arg == "--new-version") {
      (arg == "--native-daily" ? options.nativeDaily : options.newVersion) = true;
      continue;
    }
    if (arg == "--logged-out" || arg == "--verbose") {
      (arg == "--verbose" ? options.verbose : options.loggedOut) = true;
      continue;
    }
    // Any argument that starts with "--" and holds "=" is refused here with code 1:
    // "--sandbox=DIR" is told to use two words, and "--verbose=1" lands here too.
    if (arg.rfind("--", 0) == 0 && arg.find('=') != std::string::npos) {
      return makeError("KelvoHost", 1, "write " + arg.substr(0, arg.find('=')) + " and its value as two words, not " + arg);
    }
    // These temporaries are made afresh on each pass, so after the value is stored only the one
    // for the flag just read is set and only its check below runs.
    std::optional<std::string>* target = nullptr;
    std::optional<std::string> demoPort;
    std::optional<std::string> location;
    std::optional<std::string> photo;
    std::optional<std::string> stepWait;
    // Flags kept as text go straight into their field; the four that need conversion or appending
    // point at a temporary.
    if (arg == "--sandbox") target = &options.sandbox;
    else if (arg == "--site-url") target = &options.siteURL;
    else if (arg == "--upload-url") target = &options.uploadURL;
    else if (arg == "--stats-url") target = &options.statsURL;
    else if (arg == "--screenshot") target = &options.screenshot;
    else if (arg == "--screenshots") target = &options.screenshots;
    else if (arg == "--script") target = &options.script;
    else if (arg == "--photo") target = &photo;
    else if (arg == "--speech") target = &options.speech;
    else if (arg == "--contacts") target = &options.contacts;
    else if (arg == "--voice") target = &options.voice;
    else if (arg == "--demo-port") target = &demoPort;
    else if (arg == "--location") target = &location;
    else if (arg == "--step-wait") target = &stepWait;
    // A single-dash argument other than -h, or a bare word, also ends here. Unknown options return
    // code 1, missing or bad values code 2.
    if (!target) return makeError("KelvoHost", 1, "unknown option " + arg + " (kelvo --help lists them)");
    // The next argument is taken as the value whatever it looks like, so "--sandbox --verbose"
    // sets the sandbox to "--verbose"; only an empty or absent one is refused.
    if (i + 1 >= args.size() || args[i + 1].empty()) return makeError("KelvoHost", 2, arg + " needs a value");
    *target = args[++i];
    // Converted as soon as it is read, so a bad port fails at that flag even when a later
    // --demo-port would be valid.
    if (demoPort) {
      auto port = parseDemoPort(*demoPort);
      if (!port) return port.error();
      options.demoPort = *port;
    }
    // Each --photo adds one entry, keeping command-line order.
    if (photo) options.photos.push_back(std::move(*photo));
    // The text must parse whole, be above zero and be finite. "0.5" passes. "0", "-1", "5s" and
    // "nan" fail the first two tests, and "inf" fails only isfinite.
    if (stepWait) {
      char* end = nullptr;
      const double seconds = std::strtod(stepWait->c_str(), &end);
      if (end != stepWait->c_str() + stepWait->size() || !(seconds > 0) || !std::isfinite(seconds)) {
        return makeError("KelvoHost", 2, "the step wait \"" + *stepWait + "\" is not a number of seconds");
      }
      options.stepWait = seconds;
    }
    // Stored as (latitude, longitude), the order written on the command line.
    if (location) {
      auto fix = parseLocation(*location);
      if (!fix) return fix.error();
      options.location = *fix;
    }
  }
  return options;
}

}  // namespace kelvo::host
