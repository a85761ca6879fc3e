/*
 * Has the app layer's process-wide reset run before each test.
 */
#include "StaticsReset.h"

#include "app/ProcessStatics.h"

namespace
{
const bool installed = hf::test::installStaticsReset(&hf::resetProcessStatics);
}
