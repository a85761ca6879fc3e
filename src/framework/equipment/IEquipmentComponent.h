#pragma once
// A supporting component on an equipment item's object (recoil, shot
// effects, correctors, clip overrides). The handler initialises it once at
// creation and tells it each time its item is activated.
namespace Travane
{

class EquipmentItem;

class IEquipmentComponent
{
public:
    virtual ~IEquipmentComponent() = default;
    virtual void Initialize(EquipmentItem& equipmentItem) = 0;
    virtual void OnSelected() = 0;
};

} // namespace Travane
