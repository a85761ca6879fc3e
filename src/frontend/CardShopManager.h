#pragma once
// Card shop. Declared here with the four held counts the card gift reads.
#include "platform/core/Component.h"

namespace hf
{

class CardShopManager : public Component
{
    HF_COMPONENT(CardShopManager)
public:
    int speedUpCardCount = 0;
    int magnetCardCount = 0;
    int invisibleCardCount = 0;
    int docCardCount = 0;
};

} // namespace hf
