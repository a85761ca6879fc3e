#include "content/kit/CollectiblePiece.h"

#include "platform/core/GameObject.h"

namespace hf::kit
{

GameObject* buildCollectible(Transform& parent, CellKind kind, std::shared_ptr<const LevelMaterials> materials,
                             const CollectibleWiring& wiring)
{
    if (kind != CellKind::Document && kind != CellKind::Coin)
        return nullptr;
    // A layout of one cell, its centre at the parent's origin: the builder's
    // own piece, so a placed collectible looks and behaves as a drawn one.
    LevelLayout one;
    one.name = parent.gameObject().name();
    one.rows = {{kind}};
    LayoutBuilder b(parent.gameObject().scene(), one, std::move(materials), {.parent = &parent, .rootName = ""});
    b.buildContents(wiring);
    const auto& made = kind == CellKind::Document ? b.built().documents : b.built().coins;
    return made.empty() ? nullptr : made.front().get();
}

} // namespace hf::kit
