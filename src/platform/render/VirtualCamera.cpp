#include "platform/render/VirtualCamera.h"

namespace hf
{

namespace
{
// Only compared between cameras, so a process-wide count suffices.
uint64_t nextActivation = 0;
} // namespace

void VirtualCamera::onEnable() { activationOrder_ = ++nextActivation; }

} // namespace hf
