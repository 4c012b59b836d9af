#pragma once

// The material a grading component's face is drawn with, whatever its kind:
// a fixed slope's cut material (set: cut and fill), a bench's or wall's
// slope material, a fixed width's or transition's one material.

#include <string>

namespace kvon {

class GradingComponent;

std::wstring gradingMaterial(const GradingComponent& component);
// False for a kind without a face material (a multi-level grading).
bool setGradingMaterial(GradingComponent& component, const std::wstring& material);

} // namespace kvon
