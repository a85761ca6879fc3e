#include "content/maze/MazePropsAtRest.h"

#include "platform/core/GameObject.h"
#include "platform/physics/Rigidbody.h"

namespace hf
{

void MazePropsAtRest::start() { startSequence(settle()); }

Sequence MazePropsAtRest::settle()
{
    // The bodies exist once the first step has run.
    co_await NextFixedStep();
    for (Rigidbody* body : gameObject().getComponentsInChildren<Rigidbody>())
        if (!body->isKinematic)
            body->sleep();
}

} // namespace hf
