#pragma once
// Level geometry merged for drawing. Renderers marked `isStatic` are not
// drawn one by one: their meshes are baked, in world space, into one mesh per
// opaque material and shadow setting in each square of kChunkSize metres, so
// a level of hundreds of walls and tiles costs a few dozen draws and the
// chunks are still culled by the view.
//
// Nothing needs calling: the frame gathering hands every frame's static
// renderers to their scene's StaticBatches, which merges again only when that
// set changes (a piece added, destroyed, switched off, moved, given another
// mesh or material). A static renderer that moves every frame is merged every
// frame: correct, but slow; such a renderer should not be marked static.
#include "platform/core/Ref.h"
#include "platform/core/Scene.h"

#include <cstdint>
#include <map>
#include <memory>
#include <tuple>
#include <vector>

namespace hf
{

class Material;
class Mesh;
class MeshRenderer;

class StaticBatches : public SceneSystem
{
public:
    static constexpr float kChunkSize = 16.0f;

    struct Batch
    {
        std::shared_ptr<Mesh> mesh; // world space
        std::shared_ptr<Material> material;
        bool castShadows = true;
        size_t sources = 0; // renderers merged into it
    };

    StaticBatches() = default;
    explicit StaticBatches(Scene&) {}

    // Brings the batches up to date with this frame's active static
    // renderers (in a stable order) and returns them. Transparent materials
    // are left out: they keep drawing one by one, in depth order.
    const std::vector<Batch>& update(const std::vector<MeshRenderer*>& renderers);
    const std::vector<Batch>& batches() const { return list_; }
    // How many times the batches were merged (tests, the stats overlay).
    int merges() const { return merges_; }

private:
    struct Source
    {
        Ref<MeshRenderer> renderer;
        const Mesh* mesh;
        uint32_t meshVersion;
        uint32_t poseChanges;
        bool castShadows;
        std::vector<const Material*> materials;
    };
    using Key = std::tuple<uint64_t, bool, int, int>; // material serial, shadows, chunk x, chunk z

    bool unchanged(const std::vector<MeshRenderer*>& renderers) const;
    void merge(const std::vector<MeshRenderer*>& renderers);

    std::vector<Source> sources_;
    std::map<Key, Batch> byKey_;
    std::vector<Batch> list_;
    int merges_ = 0;
};

// Opaque materials merge; transparent and additive ones draw one by one.
bool isStaticBatchMaterial(const Material& material);

} // namespace hf
