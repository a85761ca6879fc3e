#include "app/App.h"

#include "platform/core/Runtime.h"

namespace hf
{
int runApp(int, char**)
{
    Runtime rt;
    rt.frame(1.0 / 60.0);
    return 0;
}
} // namespace hf
