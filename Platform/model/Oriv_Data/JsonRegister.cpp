#include "JsonRegister.h"

#include <map>
#include <mutex>
#include <utility>

namespace kvon {

namespace {

struct JsonRegisterClass {
    JsonRegister::Kind kind = JsonRegister::Object;
    std::vector<fdo::ColumnDef> columns;
};

struct JsonRegisterStore {
    std::mutex mutex;
    std::map<int, JsonRegisterClass> classes;
    std::map<ClassType, std::vector<fdo::ColumnDef>> extended;
};

JsonRegisterStore& jsonRegisterStore()
{
    static JsonRegisterStore store;
    return store;
}

fdo::TableDef jsonRegisterDef(const std::wstring& name, const std::vector<fdo::ColumnDef>& columns)
{
    fdo::TableDef def(name);
    for (const fdo::ColumnDef& column : columns)
        def.AddColumn(column);
    return def;
}

} // namespace

bool JsonRegister::RegisterClass(int jsonClassType, Kind kind, const std::vector<fdo::ColumnDef>& columns)
{
    if (jsonClassType < 1)
        return false;
    JsonRegisterStore& store = jsonRegisterStore();
    std::lock_guard<std::mutex> lock(store.mutex);
    store.classes[jsonClassType] = {kind, columns};
    return true;
}

void JsonRegister::RemoveClass(int jsonClassType)
{
    JsonRegisterStore& store = jsonRegisterStore();
    std::lock_guard<std::mutex> lock(store.mutex);
    store.classes.erase(jsonClassType);
}

void JsonRegister::RegisterExtendedClass(ClassType classType, const std::vector<fdo::ColumnDef>& columns)
{
    JsonRegisterStore& store = jsonRegisterStore();
    std::lock_guard<std::mutex> lock(store.mutex);
    store.extended[classType] = columns;
}

void JsonRegister::RemoveExtendedClass(ClassType classType)
{
    JsonRegisterStore& store = jsonRegisterStore();
    std::lock_guard<std::mutex> lock(store.mutex);
    store.extended.erase(classType);
}

fdo::TableDef JsonRegister::ExpandClassDefinition(int jsonClassType)
{
    JsonRegisterStore& store = jsonRegisterStore();
    std::lock_guard<std::mutex> lock(store.mutex);
    const auto it = store.classes.find(jsonClassType);
    const bool members = it != store.classes.end() && it->second.kind == Object;
    return jsonRegisterDef(std::to_wstring(jsonClassType), members ? it->second.columns : std::vector<fdo::ColumnDef>());
}

fdo::TableDef JsonRegister::ExpandMemberDefinition(int jsonClassType)
{
    JsonRegisterStore& store = jsonRegisterStore();
    std::lock_guard<std::mutex> lock(store.mutex);
    const auto it = store.classes.find(jsonClassType);
    return jsonRegisterDef(std::to_wstring(jsonClassType),
                           it == store.classes.end() ? std::vector<fdo::ColumnDef>() : it->second.columns);
}

fdo::TableDef JsonRegister::ExpandExtendedClassDefinition(ClassType classType)
{
    JsonRegisterStore& store = jsonRegisterStore();
    std::lock_guard<std::mutex> lock(store.mutex);
    const auto it = store.extended.find(classType);
    return jsonRegisterDef(L"dynamic", it == store.extended.end() ? std::vector<fdo::ColumnDef>() : it->second);
}

bool JsonRegister::IsRegistered(int jsonClassType)
{
    JsonRegisterStore& store = jsonRegisterStore();
    std::lock_guard<std::mutex> lock(store.mutex);
    return store.classes.count(jsonClassType) > 0;
}

JsonRegister::Kind JsonRegister::KindOf(int jsonClassType)
{
    JsonRegisterStore& store = jsonRegisterStore();
    std::lock_guard<std::mutex> lock(store.mutex);
    const auto it = store.classes.find(jsonClassType);
    return it == store.classes.end() ? Object : it->second.kind;
}

} // namespace kvon
