#pragma once
// Timed input scripts: one event per line, "TIME EVENT ARGS".
//
//   # comment (a '#' at the start of a line or after a blank)
//   0.0  key_down Left Shift      key names as the key-name resolver knows
//   0.5  key_up Left Shift        them (SDL's, any case), stored in its spelling
//   1.0  mouse_move 12 -4         relative motion in pixels
//   1.0  mouse_down left          left/right/middle or 0/1/2
//   1.2  touch_down 0 100 200     finger id, x, y in pixels
//   1.5  click Canvas/Play Button object name or hierarchy path
//   2.0  dump out/state.json      written at the end of that frame
//   2.0  screenshot out/shot.png
//   2.5  network off              the device reports no network (on: back)
//   2.5  ad_fill_rate 0.5         share of ad loads the test network fills
//   3.0  quit
//
// TIME is seconds of unscaled time since the start. Times must not decrease
// from one line to the next: the file reads as a timeline, and a line out of
// order is far more likely a typo than an intent. Events fall due at the
// start of the first frame whose unscaled time reaches TIME.
//
// Keys, paths and file names are the rest of the line (they may contain
// blanks); a " #" inside them still starts a comment. The '#' key is written
// "key_down #" (a comment may follow).
#include "platform/core/InputEvent.h"

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace hf
{

enum class ScriptAction
{
    Input,      // `input` is pushed to the input service
    Dump,       // `file`
    Screenshot, // `file`
    Quit,
    Network,    // `value` 1: reachable, 0: not
    AdFillRate, // `value`
};

struct ScriptEvent
{
    double time = 0;
    int line = 0;
    ScriptAction action = ScriptAction::Input;
    InputEvent input;
    std::string file;
    double value = 0;
};

struct InputScript
{
    std::string fileName;
    std::vector<ScriptEvent> events; // in time order
};

// Either the script or "file:line: reason".
using InputScriptResult = std::variant<InputScript, std::string>;

// A key name as written to the spelling the input service uses, or nullopt
// for a name no key has. The input layer provides it (platform/input).
using KeyNameResolver = std::function<std::optional<std::string>(std::string_view)>;

InputScriptResult parseInputScript(std::string_view text, std::string_view fileName, const KeyNameResolver& keys);
// Reads a regular file only: a directory, a pipe or a device is refused by
// name, as is a file too large to be a script.
InputScriptResult loadInputScript(const std::string& path, const KeyNameResolver& keys);

// Hands out the events of a script frame by frame.
class InputScriptPlayer
{
public:
    explicit InputScriptPlayer(InputScript script) : script_(std::move(script)) {}

    // Events due by `unscaledTime` that were not handed out yet.
    std::vector<const ScriptEvent*> take(double unscaledTime);
    bool finished() const { return next_ >= script_.events.size(); }
    const InputScript& script() const { return script_; }

private:
    InputScript script_;
    size_t next_ = 0;
};

} // namespace hf
