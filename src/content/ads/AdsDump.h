#pragma once
// The ads' and the connection guard's fields in the state dump: "RewardAd"
// and "Interstitial" (loaded, retryAttempt, the pending reload's time),
// "AdTestNetwork" (its settings, whether an ad is showing and which), and
// "ConnectionLostManager" (the panel, the warnings played, the network).
// Never the SDK key nor the ad units.
namespace hf
{

class Runtime;

// Once per runtime; needs its DumpRegistry.
void installAdsDump(Runtime& runtime);

} // namespace hf
