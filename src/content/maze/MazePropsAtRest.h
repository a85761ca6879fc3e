#pragma once
// Puts the maze's props to sleep once physics has them: they are placed
// standing exactly on the floor, at rest, yet left alone some never settle
// and every physics step pays for them. A push or a hit wakes them as usual.
// Sits on the generator's object.
#include "platform/core/Component.h"

namespace hf
{

class MazePropsAtRest : public Component
{
    HF_COMPONENT(MazePropsAtRest)
public:
    void start() override;

private:
    Sequence settle();
};

} // namespace hf
