#include "EditToolHandler.h"

#include <Oriv_Platform/Log.h>

namespace kvon {

std::map<ClassType, EditToolHandler::Creator> EditToolHandler::Creators;

bool EditToolHandler::RegisterCreator(ClassType classType, Creator creator)
{
    if (Creators.count(classType)) {
        KVON_LOG(Log::Error, "The edit tool handler has already been registered!");
        return false;
    }
    Creators.emplace(classType, std::move(creator));
    return true;
}

} // namespace kvon
