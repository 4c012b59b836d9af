#pragma once

// Reading and writing rules shared by the style kinds: texts are UTF-8 in the
// body and wide in the record; fixed-size vectors and matrices are taken only
// from arrays of exactly their size; a value of the wrong kind never fails a
// read, it keeps (or empties) the field as each kind says.

#include <Styles/Style.h>

#include <Oriv_Platform/Math/Mat.h>
#include <Oriv_Platform/Math/Vec.h>

#include <string>
#include <vector>

namespace kvon {

class StyleCache;

namespace StyleFields {

// The text of a value as a wide string; empty when the value is not text.
std::wstring text(const Dom& value);
std::string utf8(const std::wstring& text);

// Each element read as a number with the current component as fallback, but
// only when the value is an array of exactly N elements.
template <int N>
void readVec(const Dom& value, Vec<N, double>& vec)
{
    if (!value.isArray() || value.size() != size_t(N))
        return;
    for (int i = 0; i < N; ++i)
        vec[i] = value[i].asDouble(vec[i]);
}

template <int N>
Dom vecDom(const Vec<N, double>& vec)
{
    Dom out = Dom::Array();
    for (int i = 0; i < N; ++i)
        out.append(Dom(vec[i]));
    return out;
}

// N groups of N numbers in storage order; an outer array of another length
// leaves the matrix, an inner one of another length leaves its group.
template <int N>
void readMat(const Dom& value, Mat<N, double>& mat)
{
    if (!value.isArray() || value.size() != size_t(N))
        return;
    for (int g = 0; g < N; ++g) {
        const Dom& group = value[g];
        if (!group.isArray() || group.size() != size_t(N))
            continue;
        for (int i = 0; i < N; ++i)
            mat[g * N + i] = group[i].asDouble(mat[g * N + i]);
    }
}

template <int N>
Dom matDom(const Mat<N, double>& mat)
{
    Dom out = Dom::Array();
    for (int g = 0; g < N; ++g) {
        Dom group = Dom::Array();
        for (int i = 0; i < N; ++i)
            group.append(Dom(mat[g * N + i]));
        out.append(std::move(group));
    }
    return out;
}

// Resizes the list to the element count of the array (none when it is no
// array) and reads element i into entry i in place.
template <typename Record, typename Reader>
void readList(const Dom& value, std::vector<Record>& list, Reader read)
{
    const size_t count = value.isArray() ? value.size() : 0;
    list.resize(count);
    for (size_t i = 0; i < count; ++i)
        read(list[i], value[i]);
}

// Passes the message to the callback when it holds a target.
void report(const StyleReportCallback& callback, const wchar_t* message);
// Visits the id when it is not empty.
void visit(const StyleReportCallback& visitor, const std::wstring& id);

// True when the cache finds, without falling back to a default, a style of
// the type under the id. A null cache finds nothing.
bool resolves(const StyleCache* cache, const std::wstring& id, StyleType type);

} // namespace StyleFields
} // namespace kvon
