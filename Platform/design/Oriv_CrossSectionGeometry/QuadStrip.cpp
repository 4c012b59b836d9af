/*
 * Cuts a quad into triangles along the diagonal from inner start to outer end.
 */
#include "QuadStrip.h"

namespace vrex::api::ComponentModel {

std::pair<QuadStrip::Triangle, QuadStrip::Triangle> QuadStrip::getTriangles(std::size_t index) const
{
    const Quad& q = getQuad(index);
    return {Triangle{q[0], q[1], q[2]}, Triangle{q[0], q[2], q[3]}};
}

} // namespace vrex::api::ComponentModel
