/*
 * Looks up an element's screen centre by path and queues a move, a press and a release there, in
 * that order, reusing one event so that all three share the position.
 */
#include "platform/ui/ScriptedClick.h"

#include "platform/core/Log.h"
#include "platform/input/Input.h"
#include "platform/ui/UiService.h"

namespace hf
{

bool pushScriptedClick(Runtime& runtime, Input& input, std::string_view path)
{
    const std::optional<Vec2> centre = uiElementScreenCentre(runtime, path);
    if (!centre)
    {
        Log::warning("Input: click on '" + std::string(path) + "': no such user interface element");
        return false;
    }
    // Events carry window pixels, y down; the layout gives screen pixels, y up.
    InputEvent e;
    e.type = InputEventType::MouseMoveTo;
    e.x = centre->x;
    // On a screen 1080 high, a centre at 300 becomes 780.
    e.y = input.screenSize().y - centre->y;
    input.push(e);
    e.type = InputEventType::MouseDown;
    e.button = 0;
    input.push(e);
    e.type = InputEventType::MouseUp;
    input.push(e);
    return true;
}

} // namespace hf
