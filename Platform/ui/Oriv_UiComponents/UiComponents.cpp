#include "UiComponents.h"

#include <QtGlobal>

// Q_INIT_RESOURCE does not work inside a namespace.
static void oriv_initUiComponentsResources()
{
    // The shared library registers the set when it loads; this covers a static
    // link. Qt ignores a second registration of the same set.
    Q_INIT_RESOURCE(UiComponents);
}

namespace kvon {
namespace UiComponents {

void Initialize()
{
    oriv_initUiComponentsResources();
}

} // namespace UiComponents
} // namespace kvon
