#pragma once

// A girder class whose features keep JSON sub-objects: "Data" (a registered
// object holding a record of loads and a deck with two spans), "Free" (an
// object described by its stored members, with one stop), registered for as
// long as the fixture lives.

#include <Oriv_Data/ClassTypes.h>
#include <Oriv_Data/CityObject.h>
#include <Oriv_Data/Database.h>
#include <Oriv_Data/JsonRegister.h>

#include <QString>

namespace girderjson {

enum : int { DataClass = 9101, SpansClass = 9102, LoadsClass = 9103, DeckClass = 9104 };

inline const char* storedData()
{
    return R"({"Width": 2.5, "Label": "G1", "Secret": 1.0, "Built": "2021-03-04T05:06:07",
               "Loads": {"Dead": 3.0, "Live": 4.5},
               "Deck": {"Spans": [{"Length": 10.0, "Count": 1}, {"Length": 12.5, "Count": 2}]}})";
}

inline const char* storedFree() { return R"({"Note": "x", "Big": 9007199254740993, "Stops": [{"At": 1.5}]})"; }

struct Registered {
    Registered()
    {
        using R = kvon::JsonRegister;
        R::RegisterClass(DataClass, R::Object,
                         {{L"Width", fdo::DataType_Double}, {L"Label", fdo::DataType_String},
                          {L"Secret", fdo::DataType_Double}, {L"Built", fdo::DataType_DateTime},
                          {L"Checked", fdo::DataType_DateTime}, {L"Loads", fdo::DataType_None, LoadsClass},
                          {L"Deck", fdo::DataType_None, DeckClass}});
        R::RegisterClass(DeckClass, R::Object, {{L"Spans", fdo::DataType_None, SpansClass}});
        R::RegisterClass(SpansClass, R::List, {{L"Length", fdo::DataType_Double}, {L"Count", fdo::DataType_Int32}});
        R::RegisterClass(LoadsClass, R::Record, {{L"Live", fdo::DataType_Double}, {L"Dead", fdo::DataType_Double}});
        R::RegisterExtendedClass(kvon::ClassType_Girder,
                                 {{L"Data", fdo::DataType_None, DataClass}, {L"Free", fdo::DataType_None, -1}});
    }
    ~Registered()
    {
        for (int type : {DataClass, SpansClass, LoadsClass, DeckClass})
            kvon::JsonRegister::RemoveClass(type);
        kvon::JsonRegister::RemoveExtendedClass(kvon::ClassType_Girder);
    }
};

// The class "Girder" with one feature "G1" holding both sub-objects; its id.
inline int64_t addGirder(kvon::Database& db, kvon::ClassID& classID, QString& error)
{
    classID = db.AddClass(L"Girder", kvon::ClassType_Girder,
                          {{L"Name", fdo::DataType_String},
                           {L"Width", fdo::DataType_Double},
                           {L"Data", fdo::DataType_String},
                           {L"Free", fdo::DataType_String}},
                          &error);
    if (classID < 0)
        return -1;
    kvon::CityObject row(&db, classID);
    row.set(L"Name", std::wstring(L"G1"));
    row.set(L"Width", 99.0); // a table column of the same name as a JSON attribute
    row.set(L"Data", fdo::Value(std::string(storedData())));
    row.set(L"Free", fdo::Value(std::string(storedFree())));
    return row.insert();
}

} // namespace girderjson
