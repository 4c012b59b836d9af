#include <Oriv_Data/CityObject.h>

#include <Oriv_Platform/DateTime.h>

namespace kvon {

#define KVON_CITYOBJECT_COLUMN(fn, text)                                                           \
    const std::wstring& CityObject::fn()                                                       \
    {                                                                                          \
        static const std::wstring s = text;                                                    \
        return s;                                                                              \
    }

KVON_CITYOBJECT_COLUMN(_DataSourceID, L"DataSourceID")
KVON_CITYOBJECT_COLUMN(_ParentGuid, L"ParentGuid")
KVON_CITYOBJECT_COLUMN(_ParentTable, L"ParentTable")
KVON_CITYOBJECT_COLUMN(_Uri, L"Uri")
KVON_CITYOBJECT_COLUMN(_Link, L"Link")
KVON_CITYOBJECT_COLUMN(_ToolTip, L"ToolTip")
KVON_CITYOBJECT_COLUMN(_ExternalID, L"ExternalID")
KVON_CITYOBJECT_COLUMN(_EditState, L"EditState")
KVON_CITYOBJECT_COLUMN(_CreationDate, L"CreationDate")
KVON_CITYOBJECT_COLUMN(_TerminationDate, L"TerminationDate")
KVON_CITYOBJECT_COLUMN(_Name, L"Name")

#undef KVON_CITYOBJECT_COLUMN

fdo::Expression CityObject::CreateFilterByDataSourceID(const std::wstring& dataSourceID)
{
    return fdo::Expression::CreateValueFilter(_DataSourceID(), fdo::Expression::Op_Equal, fdo::Value(dataSourceID));
}

fdo::Expression CityObject::CreateNullFilterByDataSourceID()
{
    return fdo::Expression::CreateNullFilter(_DataSourceID(), true);
}

fdo::Expression CityObject::CreateFilterByParentGuid(const std::wstring& parentGuid)
{
    return fdo::Expression::CreateValueFilter(_ParentGuid(), fdo::Expression::Op_Equal, fdo::Value(parentGuid));
}

fdo::Expression CityObject::CreateFilterByParentTable(const std::wstring& parentTable)
{
    return fdo::Expression::CreateValueFilter(_ParentTable(), fdo::Expression::Op_Equal, fdo::Value(parentTable));
}

fdo::Expression CityObject::CreateDateFilter(const std::wstring& time)
{
    const DateTime at(time);
    if (!at.IsValid())
        return fdo::Expression();
    const fdo::Value when(at.ToISO8601(false));
    using E = fdo::Expression;
    const E created = E::Or(E::CreateNullFilter(_CreationDate()),
                            E::CreateValueFilter(_CreationDate(), E::Op_LessOrEqual, when));
    const E standing = E::Or(E::CreateNullFilter(_TerminationDate()),
                             E::CreateValueFilter(_TerminationDate(), E::Op_Greater, when));
    return E::And(created, standing);
}

fdo::Expression CityObject::CreateFilter(const std::wstring& column, const GeometryBuffer& geometry,
                                        int spatialOperation)
{
    return fdo::Expression::CreateSpatialFilter(column, geometry, spatialOperation);
}

std::wstring CityObject::getParentGuid() const { return get(_ParentGuid()).AsString(); }
std::wstring CityObject::getToolTip() const { return get(_ToolTip()).AsString(); }
std::wstring CityObject::getDataSourceID() const { return get(_DataSourceID()).AsString(); }
std::wstring CityObject::getUri() const { return get(_Uri()).AsString(); }

bool CityObject::isImported() const
{
    return !get(_DataSourceID()).IsNull();
}

} // namespace kvon
