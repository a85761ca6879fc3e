#include "content/maze/MazeCollectibles.h"

#include "generation/DungeonGenerator.h"
#include "level/CoinItemManager.h"
#include "level/DocumentItemManager.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Random.h"
#include "platform/core/Scene.h"

#include <algorithm>

namespace hf
{

namespace
{

struct Found
{
    std::vector<GameObject*> inStartRoom, elsewhere;
};

template <class Item>
Found collect(const DungeonGenerator& g)
{
    Found out;
    for (const DungeonGenerator::BuiltRoom& room : g.builtRooms())
        if (GameObject* o = room.object.get())
            for (Item* item : o->getComponentsInChildren<Item>(true))
                (room.cell == g.startPos ? out.inStartRoom : out.elsewhere).push_back(&item->gameObject());
    return out;
}

// Keeps `count` of `pool` chosen at random (a partial shuffle), destroys the rest.
std::vector<Ref<GameObject>> keep(Scene& scene, std::vector<GameObject*> pool, int count)
{
    std::vector<Ref<GameObject>> kept;
    const int n = std::min(count, int(pool.size()));
    for (int i = 0; i < n; ++i)
    {
        std::swap(pool[size_t(i)], pool[size_t(Random::range(i, int(pool.size())))]);
        kept.emplace_back(pool[size_t(i)]);
    }
    for (size_t i = size_t(n); i < pool.size(); ++i)
        scene.destroy(*pool[i]);
    return kept;
}

void append(std::vector<GameObject*>& to, const std::vector<GameObject*>& from)
{
    to.insert(to.end(), from.begin(), from.end());
}

} // namespace

int MazeCollectibles::documentCount(int rooms, int maxDocuments)
{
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
    Found docs = collect<DocumentItemManager>(*g);
    // The start room's documents only when nothing else holds one.
    std::vector<GameObject*> pool = docs.elsewhere.empty() ? docs.inStartRoom : docs.elsewhere;
    if (!docs.elsewhere.empty())
        for (GameObject* d : docs.inStartRoom)
            scene().destroy(*d);
    documents_ = keep(scene(), pool, documentCount(rooms, maxDocuments));
    if (documents_.empty() && rooms > 0)
        Log::warning("MazeCollectibles '" + gameObject().name() + "': the maze's rooms hold no document");

    Found coins = collect<CoinItemManager>(*g);
    std::vector<GameObject*> all = coins.elsewhere;
    append(all, coins.inStartRoom);
    coins_ = keep(scene(), all, std::clamp(rooms, 1, std::max(1, maxCoins)));
}

} // namespace hf
