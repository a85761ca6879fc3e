#pragma once

namespace hf
{
int runApp(int argc, char** argv);
}
