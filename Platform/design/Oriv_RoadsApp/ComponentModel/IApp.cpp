#include "IApp.h"

namespace kvon::ComponentModel {

// Out of line, so that casts across libraries find one type.
IApp::~IApp() = default;

bool IApp::sectionExtent(const std::wstring&, double&, double&) const
{
    return false;
}

} // namespace kvon::ComponentModel
