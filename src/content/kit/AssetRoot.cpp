/*
 * Picks the data folder at start-up and later turns relative names into paths under it. Failures
 * come back as values: an empty path, or a choice with its error text filled in.
 */
#include "content/kit/AssetRoot.h"

#include <filesystem>
#include <system_error>

namespace hf
{

namespace
{
bool isDirectory(const std::string& path)
{
    // With an error code the check does not throw; a path that cannot be examined counts as no
    // directory.
    std::error_code ec;
    return !path.empty() && std::filesystem::is_directory(path, ec);
}
} // namespace

// Only joins the two parts and does not look whether the file exists.
std::string assetPath(const Runtime& runtime, std::string_view relative)
{
    const AssetRoot* root = runtime.service<AssetRoot>();
    if (!root || root->directory().empty())
        return {};
    return root->directory() + "/" + std::string(relative);
}

AssetRootChoice chooseAssetRoot(std::string_view option, const char* environment,
                                const std::vector<std::string>& fallbacks)
{
    // A folder asked for by name must be there: falling back would quietly
    // run other data than the one a tool or a designer pointed at.
    auto named = [](std::string path, const char* by) -> AssetRootChoice {
        if (isDirectory(path))
            return {std::move(path), {}};
        return {{}, "the asset directory '" + path + "' given by " + by + " is not a directory"};
    };
    if (!option.empty())
        return named(std::string(option), "--asset-dir");
    if (environment && *environment)
        return named(environment, "HUSHFALL_ASSET_DIR");
    std::string looked;
    for (const std::string& candidate : fallbacks)
    {
        if (isDirectory(candidate))
            return {candidate, {}};
        // Gathers the failed candidates for the error, as in "a, b".
        looked += (looked.empty() ? "" : ", ") + candidate;
    }
    return {{},
            "no asset directory: give --asset-dir DIR or set HUSHFALL_ASSET_DIR (looked in " +
                (looked.empty() ? std::string("no place") : looked) + ")"};
}

std::vector<std::string> installedAssetRoots()
{
    std::error_code ec;
    // The link exists on Linux; elsewhere the read fails and the list is empty.
    const auto exe = std::filesystem::read_symlink("/proc/self/exe", ec);
    if (ec)
        return {};
    const auto dir = exe.parent_path();
    // For /usr/bin/game these are /usr/bin/assets and /usr/share/hushfall/assets.
    return {(dir / "assets").string(), (dir.parent_path() / "share" / "hushfall" / "assets").string()};
}

} // namespace hf
