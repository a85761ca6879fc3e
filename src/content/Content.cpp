/*
 * Finds the asset directory and registers the tutorial level with the scene manager. A directory
 * set by the caller wins over the environment variable, then the working directory, then a search
 * upwards from the executable.
 */
#include "content/Content.h"

#include "platform/core/SceneManager.h"

#include <cstdlib>
#include <filesystem>
#include <system_error>

namespace hf
{

namespace
{

std::string& assetDirectoryOverride()
{
    static std::string dir;
    return dir;
}

std::string defaultAssetDirectory()
{
    if (const char* env = std::getenv("HUSHFALL_ASSET_DIR"); env && *env)
        return env;
    std::error_code ec;
    if (std::filesystem::is_directory("assets/levels", ec))
        return "assets";
    const auto exe = std::filesystem::read_symlink("/proc/self/exe", ec);
    // A program in /opt/game/bin tries that directory, /opt/game and /opt, but not the root.
    // Errors go to ec instead of throwing and count as not found.
    if (!ec)
        for (auto dir = exe.parent_path(); !dir.empty() && dir != dir.root_path(); dir = dir.parent_path())
            if (std::filesystem::is_directory(dir / "assets" / "levels", ec))
                return (dir / "assets").string();
    return "assets";
}

} // namespace

void setContentAssetDirectory(std::string directory) { assetDirectoryOverride() = std::move(directory); }

std::string contentAssetDirectory()
{
    const std::string& set = assetDirectoryOverride();
    // The default is not cached: without an override each call searches again.
    return set.empty() ? defaultAssetDirectory() : set;
}

void registerGameScenes(SceneManager& scenes)
{
    scenes.registerScene({kTutorialSceneName, kTutorialBuildIndex, buildTutorialLevel});
}

} // namespace hf
