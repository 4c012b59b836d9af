#pragma once

// A fresh model in a temporary folder with one class "Parcel" (type 208):
// Name (string), Area (double), DataSourceID (string).

#include <Oriv_Data/CityObject.h>
#include <Oriv_Data/Database.h>

#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <memory>

namespace storetest {

struct TempModel {
    QTemporaryDir dir;
    std::wstring path;
    std::unique_ptr<kvon::Database> db;
    kvon::ClassID parcel = -1;

    TempModel()
    {
        path = dir.filePath(QStringLiteral("Town.sqlite")).toStdWString();
        QString error;
        db = kvon::Database::Create(path, L"EPSG:32633", &error);
        if (!db) {
            ADD_FAILURE() << error.toStdString();
            return;
        }
        parcel = db->AddClass(L"Parcel", kvon::ClassType_Building,
                              {{L"Name", fdo::DataType_String},
                               {L"Area", fdo::DataType_Double},
                               {kvon::CityObject::_DataSourceID(), fdo::DataType_String}},
                              &error);
        EXPECT_GE(parcel, 0) << error.toStdString();
    }

    void reopen(kvon::Database::OpenMode mode = kvon::Database::OpenMode::Edit)
    {
        db.reset();
        QString error;
        db = kvon::Database::Open(path, &error, mode);
        ASSERT_TRUE(db) << error.toStdString();
    }

    // Inserts a parcel; returns its id.
    int64_t add(const std::wstring& name, double x, double y)
    {
        kvon::CityObject t(db.get(), parcel);
        t.set(L"Name", name);
        t.set(L"Area", 100.0);
        t.setExtent(kvon::BBox2d(kvon::Vec2d(x, y), kvon::Vec2d(x + 10, y + 10)));
        return t.insert();
    }

    std::wstring nameOf(int64_t id)
    {
        kvon::CityObject t(db.get(), parcel);
        return t.queryID(id) ? t.get(L"Name").AsString() : L"<none>";
    }

    QString filesPath() const { return QString::fromStdWString(db->FilesPath()); }
};

} // namespace storetest
