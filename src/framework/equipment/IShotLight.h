#pragma once
// A light that flashes with a shot (the muzzle light). The item light
// effect implements it; the shot effects find it on the "Light" object.
namespace Travane
{

class IShotLight
{
public:
    virtual ~IShotLight() = default;
    virtual void Play(bool fadeIn) = 0;
};

} // namespace Travane
