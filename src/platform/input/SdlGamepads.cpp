/*
 * Feeds SDL game controllers into the input service. attachSdlGamepads starts SDL's controller
 * subsystem and installs two callbacks, one polling and one rumbling, which share ownership of a
 * single Pads object. Its handles therefore live until the last callback is dropped, when the
 * destructor closes them and releases the subsystem. A poll first brings the open handles up to
 * date with what is plugged in, then passes one state per slot to the service.
 */
#include "platform/input/SdlGamepads.h"

#include "platform/core/Log.h"
#include "platform/input/Input.h"

#include <SDL.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

namespace hf
{

namespace
{

struct Pads
{
    // Indexed by slot, null where no controller is open. It never shrinks, so a slot keeps its
    // number after a disconnect.
    std::vector<SDL_GameController*> open;

    ~Pads()
    {
        for (auto* c : open)
            if (c)
                SDL_GameControllerClose(c);
        SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
    }

    void poll(Input& input)
    {
        SDL_GameControllerUpdate();
        int count = SDL_NumJoysticks();
        if (int(open.size()) < count)
            open.resize(size_t(count), nullptr);
        // Runs over the slots, not the current joystick count: when two pads become one, slot 1 is
        // still visited, closed and handed a fresh state.
        for (int i = 0; i < int(open.size()); ++i)
        {
            SDL_GameController*& c = open[size_t(i)];
            if (c && !SDL_GameControllerGetAttached(c))
            {
                SDL_GameControllerClose(c);
                c = nullptr;
            }
            if (!c && i < count && SDL_IsGameController(i))
                c = SDL_GameControllerOpen(i);
            GamepadState s;
            if (c)
                read(c, s);
            input.setGamepad(i, s);
        }
    }

    bool rumble(float low, float high, int milliseconds)
    {
        // Clamped before the cast, since a float outside Uint16's range has no defined conversion:
        // 0.5 gives 32767, and 1.5 gives 65535.
        auto motor = [](float v) { return Uint16(std::clamp(v, 0.0f, 1.0f) * 65535.0f); };
        bool any = false;
        for (SDL_GameController* c : open)
            if (c && SDL_GameControllerRumble(c, motor(low), motor(high), Uint32(std::max(0, milliseconds))) == 0)
                any = true;
        // True when at least one controller accepted the rumble.
        return any;
    }

    static void read(SDL_GameController* c, GamepadState& s)
    {
        static constexpr SDL_GameControllerAxis kAxes[] = {
            SDL_CONTROLLER_AXIS_LEFTX,  SDL_CONTROLLER_AXIS_LEFTY,       SDL_CONTROLLER_AXIS_RIGHTX,
            SDL_CONTROLLER_AXIS_RIGHTY, SDL_CONTROLLER_AXIS_TRIGGERLEFT, SDL_CONTROLLER_AXIS_TRIGGERRIGHT,
        };
        static constexpr SDL_GameControllerButton kButtons[] = {
            SDL_CONTROLLER_BUTTON_A,
            SDL_CONTROLLER_BUTTON_B,
            SDL_CONTROLLER_BUTTON_X,
            SDL_CONTROLLER_BUTTON_Y,
            SDL_CONTROLLER_BUTTON_BACK,
            SDL_CONTROLLER_BUTTON_GUIDE,
            SDL_CONTROLLER_BUTTON_START,
            SDL_CONTROLLER_BUTTON_LEFTSTICK,
            SDL_CONTROLLER_BUTTON_RIGHTSTICK,
            SDL_CONTROLLER_BUTTON_LEFTSHOULDER,
            SDL_CONTROLLER_BUTTON_RIGHTSHOULDER,
            SDL_CONTROLLER_BUTTON_DPAD_UP,
            SDL_CONTROLLER_BUTTON_DPAD_DOWN,
            SDL_CONTROLLER_BUTTON_DPAD_LEFT,
            SDL_CONTROLLER_BUTTON_DPAD_RIGHT,
        };
        // The tables are indexed by GamepadAxis and GamepadButton values. The asserts compare
        // lengths only, so reordering an enum means reordering its table by hand.
        static_assert(std::size(kAxes) == size_t(GamepadAxis::Count));
        static_assert(std::size(kButtons) == size_t(GamepadButton::Count));
        s.connected = true;
        for (size_t a = 0; a < std::size(kAxes); ++a)
            s.axes[a] = float(SDL_GameControllerGetAxis(c, kAxes[a])) / 32767.0f;
        for (size_t b = 0; b < std::size(kButtons); ++b)
            s.buttons[b] = SDL_GameControllerGetButton(c, kButtons[b]) != 0;
    }
};

} // namespace

bool attachSdlGamepads(Input& input)
{
    if (SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) != 0)
    {
        Log::warning(std::string("Input: game controllers unavailable: ") + SDL_GetError());
        return false;
    }
    auto pads = std::make_shared<Pads>();
    input.setGamepadPoller([pads](Input& in) { pads->poll(in); });
    input.setRumbler([pads](float low, float high, int ms) { return pads->rumble(low, high, ms); });
    return true;
}

} // namespace hf
