#pragma once
// The cards in the state dump, each under its component's name:
//   CardsInventoryManager {speedUpCardCount, magnetCount, docCount, invisibleCount}
//   SpeedUpItemManager    {isSpeedUp, isUseTheSpeedCard, secondsLeft}
//   MagnetAbility         {isMagnet, pickDistance, running, secondsLeft}
//   ShowDocsManager       {isAllDocShowed, secondsLeft, docs, outlined}
//   InvisibleCardManager  {isInvisible, secondsLeft}
//   SoundCaptions         {enabled, lines, marker, markerAngle}
// A component the active scene lacks is null; the statics are always there.
#include <nlohmann/json_fwd.hpp>

namespace hf
{

class Runtime;

void dumpCardsState(Runtime& runtime, nlohmann::json& state);
// Adds it to the runtime's DumpRegistry once (nothing when it has none).
void installCardsDump(Runtime& runtime);

} // namespace hf
