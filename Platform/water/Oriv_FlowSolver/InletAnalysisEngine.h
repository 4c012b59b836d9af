#pragma once

// The inlet hydraulics of FHWA HEC-22 "Urban Drainage Design Manual", 3rd
// edition (2009), chapter 4, in US customary units (ft, ft³/s, ft/s; the
// curb throat height and the local depression in inches), on the inlet
// records of InletAnalysisData. For every inlet and every inflow in it:
//  - on grade (InletLocation 2): the approach gutter flow (GutterFlow.h),
//    the interception of the grate, the curb opening or both
//    (InletInterception.h), and the outflow gutter carrying the bypass;
//    a combination whose curb opening is longer than the grate first
//    intercepts over the upstream excess of the curb opening, then the
//    grate takes from what is left; equal lengths take the grate's
//    interception (section 4.4.3.4);
//  - in a sag (InletLocation 1): all of the inflow is intercepted; for a
//    grate or a combination the ponded depth is the larger of the weir and
//    orifice depths, which also decides IsInletWeirControl, a combination
//    acting as its grate as a weir and as grate plus curb opening (head on
//    the throat's centre, d − h/2) as an orifice (section 4.4.4.4); a curb
//    opening ponds to the lowest depth at which it takes the flow as a weir
//    (to its limit), an orifice (from 1.4 h at the lip, di = do + h/2) or in
//    the transition between (the lesser capacity). Depths are reported at
//    the curb above the gutter's flow line.
// The records' own values are read as inputs (the inflow's DesignFlow, a
// SplashoverVelocity above 0 as given) and the results are written back.

#include <memory>
#include <string>

namespace solvane {

class InletAnalysisData;

class InletAnalysisEngine {
public:
    // False, logged, when the data is empty or any inflow of any inlet
    // cannot be analysed (unknown type or location, a missing dimension, a
    // section that carries no flow, a negative or non-finite number); the
    // other inflows are still analysed.
    bool analyze(const std::shared_ptr<InletAnalysisData>& data) const;
    // Why the last analyze() refused an inflow's values ("the grate length
    // and width must be above 0"); empty when it refused none.
    const std::string& lastRefusal() const { return m_refusal; }

private:
    mutable std::string m_refusal;
};

} // namespace solvane
