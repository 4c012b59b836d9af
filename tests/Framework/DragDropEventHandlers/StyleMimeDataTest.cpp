#include <Framework/StyleMimeData.h>

#include <common/TestSupport.h>

#include <gtest/gtest.h>

#include <QMimeData>

namespace {

TEST(StyleMimeData, CarriesTypeAndIdAndShowsTheIdAsPlainText)
{
    const QString id = QStringLiteral("Street/Urban/Two lanes \u00e9");
    kvon::StyleMimeData data(kvon::StyleType(15), id);
    EXPECT_EQ(data.styleType(), 15);
    EXPECT_EQ(data.styleID(), id);
    EXPECT_EQ(data.text(), id);
    EXPECT_EQ(data.formats(), QStringList({"text/plain"})) << "no format of its own";

    // Receivers recognise the payload by a meta-object cast.
    const QMimeData* generic = &data;
    EXPECT_EQ(qobject_cast<const kvon::StyleMimeData*>(generic), &data);
    QMimeData plain;
    EXPECT_EQ(qobject_cast<const kvon::StyleMimeData*>(&plain), nullptr);
}

} // namespace
