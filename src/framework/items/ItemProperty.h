#pragma once
// Typed properties of items: the template an item type lists in the database
// (ItemPropertyInfo) and the live copy each item instance carries
// (ItemProperty). All four types keep their value in one float.
#include "framework/core/Message.h"
#include "platform/core/Math.h"

#include <string>

namespace Travane
{

enum class ItemPropertyType
{
    Boolean = 0,
    Integer = 1,
    Float = 2,
    ItemId = 3,
};

// A property name the database knows, with its type.
struct ItemPropertyDefinition
{
    std::string Name;
    ItemPropertyType Type = ItemPropertyType::Boolean;
};

struct ItemPropertyInfo
{
    std::string m_Name;
    ItemPropertyType m_Type = ItemPropertyType::Boolean;
    float m_FixedValue = 0.0f;
    // Only Integer and Float templates draw at random.
    bool m_UseRandomValue = false;
    // Integer: [(int)min, (int)max), Float: [min, max].
    hf::Vec2 m_RandomValueRange;

    const std::string& Name() const { return m_Name; }
    ItemPropertyType Type() const { return m_Type; }

    // Draws anew on every call for random templates.
    float GetInternalValue() const;
    float GetAsFloat() const { return GetInternalValue(); }
    int GetAsInteger() const { return int(GetInternalValue()); }
    bool GetAsBoolean() const { return GetAsInteger() > 0; }
};

class ItemProperty
{
public:
    static constexpr int MaxItemId = 9999999;

    // Sent with this property whenever its value changes.
    Message<ItemProperty*> Changed;

    ItemProperty() = default;
    explicit ItemProperty(const ItemPropertyInfo& info);
    // A copy has name, type and value but its own, empty Changed: listeners
    // belong to the instance they registered on.
    ItemProperty(const ItemProperty& other);
    ItemProperty& operator=(const ItemProperty& other);
    ItemProperty GetMemberwiseClone() const { return *this; }

    const std::string& Name() const { return m_Name; }
    ItemPropertyType Type() const { return m_Type; }

    // Typed access. A write through an accessor of another type is ignored.
    bool Boolean() const { return m_Value > 0.0f; }
    void SetBoolean(bool value);
    int Integer() const { return int(m_Value); }
    void SetInteger(int value);
    float Float() const { return m_Value; }
    void SetFloat(float value);
    int ItemId() const { return int(m_Value); }
    void SetItemId(int id);

    float GetInternalValue() const { return m_Value; }
    void SetInternalValue(float value);

private:
    std::string m_Name;
    ItemPropertyType m_Type = ItemPropertyType::Boolean;
    float m_Value = 0.0f;
};

} // namespace Travane
