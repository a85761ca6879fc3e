#pragma once
// A level's optional visual effects, switched together by the effects
// setting: dust drifting in the light in front of the view.
namespace hf
{

class GameObject;

// Under the view's camera; returns the effect's object for OptionManager::effects.
GameObject& buildLevelEffects(GameObject& camera);

} // namespace hf
