#pragma once
// What the ability cards add to a layout's pieces, wherever a layout is
// built (a level, a maze room): the document reveal's outline on every
// document, and the speed-up on every speed-up pick-up.
#include "platform/core/ObjectTemplate.h"

namespace hf
{

class GameObject;

// Tags the document's model "Book" and outlines it: white, behind walls.
void addRevealOutline(GameObject& documentModel);

// The speed-up on a pick-up standing at `pickUp` (its trigger is there):
// `model` is what shrinks away, `idle` the glow hidden once it is taken and
// `burst` what flares up when the speed-up starts.
void addSpeedUpPickUp(GameObject& pickUp, GameObject& model, GameObject& idle, TemplateRef burst);

} // namespace hf
