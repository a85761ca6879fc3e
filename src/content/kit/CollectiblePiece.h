#pragma once
// One document or coin, built as the layout builder builds its 'D' and 'C'
// cells, standing on the origin of `parent`. For content that lays out
// places first and decides later which of them get something (maze rooms):
//
//   GameObject* doc = kit::buildCollectible(place.transform(), CellKind::Document, materials);
#include "content/kit/LayoutBuilder.h"
#include "content/kit/LevelLayout.h"

#include <memory>

namespace hf
{

class GameObject;
class Transform;

namespace kit
{

// `kind` is CellKind::Document or CellKind::Coin; anything else builds
// nothing and gives none.
GameObject* buildCollectible(Transform& parent, CellKind kind, std::shared_ptr<const LevelMaterials> materials,
                             const CollectibleWiring& wiring = {});

} // namespace kit
} // namespace hf
