/*
 * Polls the input service once a frame and translates it into bus values and activity requests.
 * Movement is read before stance and equipment, and within it MoveInput is set before the run
 * check that reads it back. Most actions go through Try calls, so the components that installed
 * the tryers decide whether they happen; releasing Run or Aim is forced.
 */
#include "framework/player/PlayerInput_PC.h"

#include "framework/player/DesktopBindings.h"
#include "platform/core/Runtime.h"
#include "platform/input/Input.h"

namespace Travane
{

void PlayerInput_PC::awake()
{
    if (hf::Input* input = runtime().service<hf::Input>())
        InstallDesktopBindings(input->map());
}

void PlayerInput_PC::update()
{
    const hf::Input* input = runtime().service<hf::Input>();
    Travane::Player* player = Player();
    if (!input || !player)
        return;
    // Returning here leaves the buttons unread, so activities already running keep their state
    // until input is read again.
    if (player->Pause.Active() || player->ViewLocked.Get())
    {
        // A wheel or menu may still listen to the scroll.
        player->MoveInput.Set({});
        player->LookInput.Set({});
        player->ScrollValue.Set(input->getAxisRaw("Mouse ScrollWheel"));
        return;
    }
    ReadMovement(*input, *player);
    ReadStance(*input, *player);
    ReadEquipment(*input, *player);
    // One press requests a health change of -1000, ten times the 100 that a revival restores.
    if (input->getKeyDown(hf::KeyCode::K))
        player->ChangeHealth.Try(DamageInfo(-1000.0f, nullptr, nullptr));
    player->ScrollValue.Set(input->getAxisRaw("Mouse ScrollWheel"));
}

void PlayerInput_PC::ReadMovement(const hf::Input& input, Travane::Player& player)
{
    hf::Vec2 move{input.getAxisRaw("Horizontal"), input.getAxisRaw("Vertical")};
    // Aiming while prone pins the player in place; looking around still works.
    if (player.Aim.Active() && player.Prone.Active())
        move = {};
    player.MoveInput.Set(move);
    player.LookInput.Set({input.getAxisRaw("Mouse X"), input.getAxisRaw("Mouse Y")});
    // Written as a held state; PlayerInteraction derives press and release from the change between
    // values.
    player.Interact.Set(input.getButton("Interact"));

    if (input.getButtonDown("Jump"))
        player.Jump.TryStart();
    const bool runHeld = input.getButton("Run");
    // Tested while the button is held, not just on the press, so a run refused now is tried again
    // next frame and starts once its conditions are met.
    if (runHeld && !player.Run.Active() && player.IsGrounded.Get() && player.MoveInput.Get().y > 0.0f)
        player.Run.TryStart();
    // Letting go is the only way this component ends a run.
    if (!runHeld && player.Run.Active())
        player.Run.ForceStop();
}

void PlayerInput_PC::ReadStance(const hf::Input& input, Travane::Player& player)
{
    Activity<>* stance = nullptr;
    // At most one stance is toggled per frame; Crouch wins if both buttons go down together.
    if (input.getButtonDown("Crouch"))
        stance = &player.Crouch;
    else if (input.getButtonDown("Prone"))
        stance = &player.Prone;
    if (!stance)
        return;
    if (stance->Active())
        stance->TryStop();
    else
        stance->TryStart();
}

void PlayerInput_PC::ReadEquipment(const hf::Input& input, Travane::Player& player)
{
    const ItemPtr held = player.EquippedItem.Get(); // a copy: the drop may unequip it
    if (input.getButtonDown("Drop") && held && !player.Reload.Active() && !player.Healing.Active())
    {
        player.DropItem.Try(held);
        // A drop request uses up the frame, so the item being let go is not also used, reloaded or
        // aimed.
        return;
    }
    if (input.getButtonDown("ChangeUseMode"))
        player.ChangeUseMode.Try();

    const int alternate = input.getButton("AlternateUse") ? 1 : 0;
    // The first argument tells a fresh press (false) from a button held over from an earlier frame
    // (true).
    if (input.getButtonDown("UseEquipment"))
        player.UseItem.Try(false, alternate);
    else if (input.getButton("UseEquipment"))
        player.UseItem.Try(true, alternate);

    if (input.getButtonDown("ReloadEquipment"))
        player.Reload.TryStart();

    const bool aimHeld = input.getButton("Aim");
    // Aim follows the button: a refused start is retried while it is held, and release ends it at
    // once.
    if (!player.Aim.Active() && aimHeld)
        player.Aim.TryStart();
    else if (!aimHeld && player.Aim.Active())
        player.Aim.ForceStop();

    // Looks at the aim button rather than the Aim activity, so holding it blocks healing even if
    // aiming was refused.
    if (input.getButton("Heal") && !aimHeld)
        player.Healing.TryStart();
}

} // namespace Travane
