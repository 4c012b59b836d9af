#include <Framework/ModelData/AActivityItem.h>
#include <Framework/ModelData/AActivityProvider.h>
#include <Framework/ModelData/ActivityStream.h>

#include <gtest/gtest.h>

#include <QSignalSpy>

#include <functional>
#include <memory>
#include <string>
#include <vector>

using kvon::AActivityItem;
using kvon::AActivityProvider;
using kvon::ActivityStream;

namespace {

class StreamTestItem : public AActivityItem {
public:
    explicit StreamTestItem(std::wstring header) : m_header(std::move(header)) {}
    std::wstring header() const override { return m_header; }
    std::wstring body() const override { return {}; }
    std::wstring icon() const override { return {}; }
    std::wstring author() const override { return {}; }
    std::wstring date() const override { return {}; }

private:
    std::wstring m_header;
};

class StreamTestProvider : public AActivityProvider {
public:
    StreamTestProvider(std::wstring prefix, int count) : m_prefix(std::move(prefix)), m_count(count) {}
    void appendActivities(std::vector<std::shared_ptr<AActivityItem>>& items) override
    {
        ++calls;
        for (int i = 0; i < m_count; ++i)
            items.push_back(std::make_shared<StreamTestItem>(m_prefix + std::to_wstring(i)));
        if (onAppend)
            onAppend();
    }

    int calls = 0;
    std::function<void()> onAppend;

private:
    std::wstring m_prefix;
    int m_count;
};

std::vector<std::wstring> streamHeaders(const std::vector<std::shared_ptr<AActivityItem>>& items)
{
    std::vector<std::wstring> out;
    for (const auto& item : items)
        out.push_back(item->header());
    return out;
}

} // namespace

TEST(ActivityStream, GathersItemsInRegistrationOrderWithoutClearing)
{
    ActivityStream stream;
    StreamTestProvider a(L"a", 2), b(L"b", 3);
    stream.registerAvtivityProvider(&a);
    stream.registerAvtivityProvider(&b);
    std::vector<std::shared_ptr<AActivityItem>> items{std::make_shared<StreamTestItem>(L"old")};
    stream.getActivities(items);
    EXPECT_EQ(streamHeaders(items), (std::vector<std::wstring>{L"old", L"a0", L"a1", L"b0", L"b1", L"b2"}));
}

TEST(ActivityStream, RegisteringTwiceKeepsOneEntryThatOneUnregisterRemoves)
{
    ActivityStream stream;
    StreamTestProvider a(L"a", 1);
    stream.registerAvtivityProvider(&a);
    stream.registerAvtivityProvider(&a);
    stream.registerAvtivityProvider(nullptr);
    std::vector<std::shared_ptr<AActivityItem>> items;
    stream.getActivities(items);
    EXPECT_EQ(a.calls, 1);

    stream.unregisterAvtivityProvider(&a);
    stream.unregisterAvtivityProvider(&a);
    items.clear();
    stream.getActivities(items);
    EXPECT_TRUE(items.empty());
    EXPECT_EQ(a.calls, 1);
}

TEST(ActivityStream, ProviderUnregisteredDuringGatheringIsNotAskedAgain)
{
    ActivityStream stream;
    StreamTestProvider a(L"a", 1), b(L"b", 1);
    a.onAppend = [&] { stream.unregisterAvtivityProvider(&b); };
    stream.registerAvtivityProvider(&a);
    stream.registerAvtivityProvider(&b);
    std::vector<std::shared_ptr<AActivityItem>> items;
    stream.getActivities(items);
    EXPECT_EQ(streamHeaders(items), (std::vector<std::wstring>{L"a0"}));
    EXPECT_EQ(b.calls, 0);
}

TEST(ActivityStream, UpdateEmitsEvenForAnUnknownProvider)
{
    ActivityStream stream;
    EXPECT_EQ(QString::fromLatin1(stream.metaObject()->className()), QStringLiteral("kvon::ActivityStream"));
    EXPECT_EQ(stream.parent(), nullptr);
    QSignalSpy changed(&stream, &ActivityStream::activitiesChanged);
    StreamTestProvider stranger(L"s", 0);
    stream.update(&stranger);
    EXPECT_EQ(changed.count(), 1);
}
