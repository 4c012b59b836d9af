#include "PointCloud.h"

#include <Oriv_FeatureStore/TableDef.h>

#include <cmath>
#include <cwchar>
#include <sstream>

namespace kvon {

const std::wstring& PointCloud::_BaseXForm()
{
    static const std::wstring name = L"BaseXForm";
    return name;
}

bool PointCloud::hasBaseXForm() const
{
    return getTableDef() && getTableDef()->IndexOf(_BaseXForm()) > 0;
}

bool PointCloud::isBaseXFormNull() const
{
    const fdo::Value value = get(_BaseXForm());
    return value.IsNull() || value.IsEmpty();
}

Mat4d PointCloud::getBaseXForm() const
{
    Mat4d transform;
    const fdo::Value value = get(_BaseXForm());
    if (value.IsNull() || !ParseBaseXForm(value.AsString(), transform))
        return Mat4d::identity();
    return transform;
}

bool PointCloud::setBaseXForm(const Mat4d& transform)
{
    if (!hasBaseXForm())
        return false;
    set(_BaseXForm(), fdo::Value(FormatBaseXForm(transform)));
    return true;
}

std::wstring PointCloud::FormatBaseXForm(const Mat4d& transform)
{
    std::wostringstream text;
    text.precision(17);
    for (int row = 0; row < 4; ++row)
        for (int column = 0; column < 4; ++column)
            text << (row || column ? L" " : L"") << transform(row, column);
    return text.str();
}

bool PointCloud::ParseBaseXForm(const std::wstring& text, Mat4d& transform)
{
    std::wistringstream in(text);
    Mat4d read;
    for (int row = 0; row < 4; ++row)
        for (int column = 0; column < 4; ++column) {
            double v = 0.0;
            if (!(in >> v) || !std::isfinite(v))
                return false;
            read(row, column) = v;
        }
    wchar_t rest = 0;
    if (in >> rest)
        return false;
    transform = read;
    return true;
}

} // namespace kvon
