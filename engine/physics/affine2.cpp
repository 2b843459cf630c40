/*
 * Reduces a map to one length factor: scales 2 and 8 give 4.
 */
#include "engine/physics/affine2.hpp"

#include <cmath>

namespace eng {

float Affine2::MeanScale() const { return std::sqrt(std::abs(Det())); }

}  // namespace eng
