#pragma once

// Whether a style of a model may be applied: the style's own checks, run
// with the model's style cache and the folders its resources are found in.

#include <QString>

#include <string>
#include <vector>

namespace kvon {

class KvonModel;
class StyleManager;

// The problems the style reports, in its order; empty when it is ready, or
// when the model's styles do not hold it (nothing to check).
std::vector<std::wstring> StyleReadinessProblems(const KvonModel* model, const std::wstring& styleId);
// The same for the styles of `manager`, whose resources are found in the
// files folder `modelFiles` (none when empty) and the libraries' assets.
std::vector<std::wstring> StyleReadinessProblems(const StyleManager& manager, const std::wstring& modelFiles,
                                                 const std::wstring& styleId);
// What the user is told when the style fails its checks: "The style <id>
// cannot be applied:" and its problems, one a line; empty when it passes.
QString StyleRefusal(const KvonModel* model, const QString& styleId);

} // namespace kvon
