#pragma once
// The level's three time limits as its pause and hint panels tell them ("3 stars within 18 s, 2
// within 27 s, 1 for any finish"), read from the rating on the main camera when the scene starts,
// in the stored language (Turkish, or English for any other).
#include <string>

#include "core/fields.h"

namespace marbelo {

class Rating_Limits : public Component {
public:
    /// A last limit of a year or more is beyond any play: the panels call it "any finish".
    static constexpr int32_t any_finish_seconds = 365 * 24 * 3600;

    void start() override;
    static ComponentType describe();

    /// The line for limits in whole seconds (3, 2 and 1 star); empty without all three.
    static std::string line(const IntList& limits, bool turkish);
};

}  // namespace marbelo
