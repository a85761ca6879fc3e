/*
 * Draws an item's property values from their templates and keeps them in one float each. The typed
 * setters check the type and then share SetInternalValue, which alone sends Changed; assignment
 * writes the value directly and tells no listener.
 */
#include "framework/items/ItemProperty.h"

#include "platform/core/Random.h"

#include <algorithm>

namespace Travane
{

float ItemPropertyInfo::GetInternalValue() const
{
    if (!m_UseRandomValue)
        return m_FixedValue;
    switch (m_Type)
    {
    case ItemPropertyType::Integer:
        // Both bounds lose their fraction first, so 0.5 to 3.9 draws 0, 1 or 2.
        return float(hf::Random::range(int(m_RandomValueRange.x), int(m_RandomValueRange.y)));
    case ItemPropertyType::Float: return hf::Random::range(m_RandomValueRange.x, m_RandomValueRange.y);
    default: return m_FixedValue;
    }
}

// Draws once here, so a random value stays put for this instance.
ItemProperty::ItemProperty(const ItemPropertyInfo& info)
    : m_Name(info.Name()), m_Type(info.Type()), m_Value(info.GetInternalValue())
{}

ItemProperty::ItemProperty(const ItemProperty& other)
    : m_Name(other.m_Name), m_Type(other.m_Type), m_Value(other.m_Value)
{}

ItemProperty& ItemProperty::operator=(const ItemProperty& other)
{
    m_Name = other.m_Name;
    m_Type = other.m_Type;
    m_Value = other.m_Value;
    return *this;
}

void ItemProperty::SetBoolean(bool value)
{
    if (m_Type == ItemPropertyType::Boolean)
        SetInternalValue(value ? 1.0f : 0.0f);
}

void ItemProperty::SetInteger(int value)
{
    if (m_Type == ItemPropertyType::Integer)
        SetInternalValue(float(value));
}

void ItemProperty::SetFloat(float value)
{
    if (m_Type == ItemPropertyType::Float)
        SetInternalValue(value);
}

void ItemProperty::SetItemId(int id)
{
    if (m_Type == ItemPropertyType::ItemId)
        SetInternalValue(float(std::clamp(id, -MaxItemId, MaxItemId)));
}

void ItemProperty::SetInternalValue(float value)
{
    float old = m_Value;
    m_Value = value;
    // The new value is stored before listeners run, and writing an equal value stays silent.
    if (value != old)
        Changed.Send(this);
}

} // namespace Travane
