#pragma once
// A recipe that builds an object hierarchy under a root it is handed. The
// root and everything built under it are awoken together once the recipe
// returns, so fields set by the recipe are in place before awake().
#include <functional>
#include <memory>
#include <string>

namespace hf
{

class GameObject;

struct ObjectTemplate
{
    std::string name;
    std::function<void(GameObject& root)> build;
};

using TemplateRef = std::shared_ptr<const ObjectTemplate>;

inline TemplateRef makeTemplate(std::string name, std::function<void(GameObject&)> build)
{
    return std::make_shared<const ObjectTemplate>(ObjectTemplate{std::move(name), std::move(build)});
}

} // namespace hf
