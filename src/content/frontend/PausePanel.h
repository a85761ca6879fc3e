#pragma once
// A level's pause panel: resume, options and menu buttons in `pauseMenu`
// (the HUD's panel, hidden), the options screen beside them, a pause button
// on the in-play HUD for touch screens, and the level's front-end
// controllers (the pause itself, controller rumble, the options link).
namespace hf
{

class GameObject;
class Scene;

void buildPausePanel(Scene& scene, GameObject& pauseMenu, GameObject& gamePlayPanel);

} // namespace hf
