#pragma once

#include <cstdint>

namespace cc {
class CCLabelTTF;
class CCNode;
class CCSprite;
}

// A draw's price beside its currency icon, "免费" centred on its button while the draw is
// free, or, while the terms are not known, neither.
namespace SummonPrice {

// The amount in decimal, the icon shown and the label back at its laid-out x.
void showPrice(cc::CCLabelTTF* label, cc::CCSprite* icon, uint64_t amount, float laidOutX);
// "免费" centred on the button's x, the icon hidden.
void showFree(cc::CCLabelTTF* label, cc::CCSprite* icon, cc::CCNode* button);
// A price not known (neither free nor a number): StaleTerms::kNotKnown at the laid-out x,
// the icon hidden.
void showUnknown(cc::CCLabelTTF* label, cc::CCSprite* icon, float laidOutX);

} // namespace SummonPrice
