/*
 * Decides in awake which places in the finished maze receive documents and coins, and builds them
 * there. collect sorts the places of one kind by start room or elsewhere, and fill draws from such
 * a list at random and builds on the draw. The generator's list of built rooms must be complete
 * before awake runs, or there is nothing to choose from.
 */
#include "content/maze/MazeCollectibles.h"

#include "content/kit/CollectiblePiece.h"
#include "content/maze/CollectiblePlace.h"
#include "generation/DungeonGenerator.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Random.h"
#include "platform/core/Scene.h"

#include <algorithm>

namespace hf
{

namespace
{

// Holds plain pointers to components of the rooms, used only while awake runs and not kept after
// it.
struct Found
{
    std::vector<CollectiblePlace*> inStartRoom, elsewhere;
};

Found collect(const DungeonGenerator& g, CollectiblePlace::Kind kind)
{
    Found out;
    for (const DungeonGenerator::BuiltRoom& room : g.builtRooms())
        if (GameObject* o = room.object.get())
            for (CollectiblePlace* place : o->getComponentsInChildren<CollectiblePlace>(true))
                if (place->kind == kind)
                    (room.cell == g.startPos ? out.inStartRoom : out.elsewhere).push_back(place);
    return out;
}

// Builds on `count` of `pool` chosen at random (a partial shuffle).
std::vector<Ref<GameObject>> fill(std::vector<CollectiblePlace*> pool, int count)
{
    std::vector<Ref<GameObject>> made;
    const int n = std::min(count, int(pool.size()));
    for (int i = 0; i < n; ++i)
    {
        // Step i swaps in a place from slot i onwards, so none is drawn twice: with 5 places and a
        // count of 3, the draws come from slots 0 to 4, 1 to 4 and 2 to 4. The pool is a copy, so
        // the caller's list keeps its order.
        std::swap(pool[size_t(i)], pool[size_t(Random::range(i, int(pool.size())))]);
        CollectiblePlace& place = *pool[size_t(i)];
        const CellKind kind = place.kind == CollectiblePlace::Kind::Document ? CellKind::Document : CellKind::Coin;
        // A place where nothing could be built is not replaced by another draw, so the result may
        // be shorter than `count`.
        if (GameObject* o = kit::buildCollectible(place.transform(), kind, place.materials))
            made.emplace_back(o);
    }
    return made;
}

void append(std::vector<CollectiblePlace*>& to, const std::vector<CollectiblePlace*>& from)
{
    to.insert(to.end(), from.begin(), from.end());
}

} // namespace

int MazeCollectibles::documentCount(int rooms, int maxDocuments)
{
    // Whole-number division: 7 rooms give 3 documents, 20 give 7 and are cut to the default 6. The
    // inner max keeps the upper bound from falling below 1, which std::clamp requires.
    return std::clamp(1 + rooms / 3, 1, std::max(1, maxDocuments));
}

void MazeCollectibles::awake()
{
    const DungeonGenerator* g = generator.get();
    if (!g)
    {
        Log::warning("MazeCollectibles '" + gameObject().name() + "': no maze generator");
        return;
    }
    const int rooms = int(g->builtRooms().size());
    Found docs = collect(*g, CollectiblePlace::Kind::Document);
    // The start room's documents only when nothing else holds one.
    documents_ = fill(docs.elsewhere.empty() ? docs.inStartRoom : docs.elsewhere, documentCount(rooms, maxDocuments));
    if (documents_.empty() && rooms > 0)
        Log::warning("MazeCollectibles '" + gameObject().name() + "': the maze's rooms hold no document");

    Found coins = collect(*g, CollectiblePlace::Kind::Coin);
    std::vector<CollectiblePlace*> all = coins.elsewhere;
    append(all, coins.inStartRoom);
    // Coins draw on the start room as well, with the same chance for each place. With no rooms the
    // count is still 1, but the pool is empty and nothing is built.
    coins_ = fill(all, std::clamp(rooms, 1, std::max(1, maxCoins)));
}

} // namespace hf
