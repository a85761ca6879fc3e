#pragma once
// The folder of the game's data files: level layouts (levels/), the item
// database (ItemDatabase*.txt at its root) and the surface definitions
// (Surfaces/). It is found once, by the runner, in this order:
//   1. the command line's --asset-dir DIR,
//   2. the environment variable HUSHFALL_ASSET_DIR,
//   3. the installed location, then the source tree the build came from.
// A folder named by 1 or 2 must exist; when none is found the run stops
// with one error line saying where it looked.
//
// The runner then puts it on the runtime, where content reads it:
//   runtime.addService<AssetRoot>(root);
//   std::string file = assetPath(scene.runtime(), "levels/tutorial.txt");
#include "platform/core/Runtime.h"

#include <string>
#include <string_view>
#include <vector>

namespace hf
{

class AssetRoot : public RuntimeService
{
public:
    explicit AssetRoot(std::string directory) : directory_(std::move(directory)) {}
    const std::string& directory() const { return directory_; }

private:
    std::string directory_;
};

// `relative` under the runtime's asset root; empty when the runtime has none.
std::string assetPath(const Runtime& runtime, std::string_view relative);

struct AssetRootChoice
{
    std::string directory; // empty on failure
    std::string error;     // one line; empty on success
};

// `option` is --asset-dir's value (empty: not given), `environment` the
// variable's (null or empty: not set), `fallbacks` the installed and source
// locations in order.
AssetRootChoice chooseAssetRoot(std::string_view option, const char* environment,
                                const std::vector<std::string>& fallbacks);

// The installed location: "assets" beside the executable, then
// "../share/hushfall/assets" from its folder. Empty where the executable's
// path is unknown.
std::vector<std::string> installedAssetRoots();

} // namespace hf
