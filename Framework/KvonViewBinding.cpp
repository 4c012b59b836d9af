#include "KvonViewBinding.h"

#include <Framework/KvonApplication.h>

namespace kvon {

KvonViewBinding::~KvonViewBinding() = default;

KvonViewBinding* KvonViewBinding::Active()
{
    KvonApplication* app = KvonApplication::Instance();
    return app ? Of(app->ActiveDocumentView()) : nullptr;
}

} // namespace kvon
