#pragma once

// Where the profile-view handlers draw: the canvas of the profile-view
// graph the graph registry holds at the moment of the call.

class QWidget;

namespace kvon {
class GraphCanvas;

namespace DesignGeometry {

// Null without a profile-view graph (or before its canvas is built).
// Without `make` a graph not made yet is not made (for taking items off).
GraphCanvas* profileViewCanvas(bool make = true);
QWidget* profileViewWidget();

} // namespace DesignGeometry
} // namespace kvon
