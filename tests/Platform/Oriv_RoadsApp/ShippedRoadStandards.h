#pragma once

// A road standards set shipped with the application, read from the source
// tree's resource data folder.

#include <Oriv_DesignStandards/RoadDesignStandards.h>

#include <gtest/gtest.h>

#include <QString>

#include <memory>

inline std::shared_ptr<kvon::RoadDesignStandards> shippedRoadStandards(const wchar_t* name)
{
    bool ok = false;
    auto s = kvon::RoadDesignStandards::CreateRoadDesignStandards(
        name, QStringLiteral(ORIV_SHIPPED_RESOURCES).toStdWString(), ok);
    EXPECT_TRUE(ok && s);
    return s;
}
