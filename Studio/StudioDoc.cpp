#include "StudioDoc.h"

#include <Framework/KvonModel.h>

#include <Oriv_MarrowUI/MarrowUIWrapperImpl.h>

StudioDoc::StudioDoc() = default;

StudioDoc::~StudioDoc() = default;

kvon::MarrowUIWrapper* StudioDoc::CreateStylesWrapper()
{
    return new kvon::MarrowUIWrapperImpl(Model());
}
