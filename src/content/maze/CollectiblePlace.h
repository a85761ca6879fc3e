#pragma once
// A spot in a maze room where a document or a coin may lie. Rooms only
// carry places; MazeCollectibles decides, once the maze is built, which
// places get something, so only rooms the maze reached hold collectibles.
#include "platform/core/Component.h"

namespace hf
{

class CollectiblePlace : public Component
{
    HF_COMPONENT(CollectiblePlace)
public:
    enum class Kind
    {
        Document,
        Coin,
    };
    Kind kind = Kind::Document;
};

} // namespace hf
