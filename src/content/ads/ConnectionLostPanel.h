#pragma once
// The connection-lost guard of a scene: a ConnectionLostManager with its
// panel (a title, a line of text, try again and quit) on a canvas above the
// scene's own, hidden until the network goes, and the warning sound.
namespace hf
{

class ConnectionLostManager;
class Scene;

ConnectionLostManager& addConnectionLostGuard(Scene& scene);

} // namespace hf
