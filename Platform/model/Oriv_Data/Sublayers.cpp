#include "Sublayers.h"

#include "Database.h"

namespace kvon {

const char* const Sublayers::DesignMetaKey = "SublayersDesign";

bool Sublayers::IsSublayersDesignEnabled(const Database* db)
{
    return db && db->GetMetaValue(DesignMetaKey) == L"1";
}

} // namespace kvon
