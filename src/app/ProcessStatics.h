#pragma once
// Every process-wide static of the engine, the game and the framework back
// to its value in a fresh process. One run per process never needs it; a
// test process runs hundreds, and each test starts from this.
namespace hf
{

void resetProcessStatics();

} // namespace hf
