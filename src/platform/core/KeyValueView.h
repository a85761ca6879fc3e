#pragma once
// Read access to a key-value store of 32-bit integers, floats and text. The
// preferences store implements it; the state dump reads through it, so core
// needs no store.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace hf
{

class KeyValueView
{
public:
    using Value = std::variant<std::int32_t, float, std::string>;

    virtual ~KeyValueView() = default;
    // Every key, in byte order.
    virtual std::vector<std::string> keys() const = 0;
    virtual std::optional<Value> value(std::string_view key) const = 0;
};

} // namespace hf
