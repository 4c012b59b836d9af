/*
 * Checks a process-wide registry that maps a type to one shared service object. The tests register
 * an object under an interface's typeid, then look it up either by that type, which gives the base
 * pointer, or through the static template, which also needs the object to implement the interface.
 * The single instance outlives the tests, so each test unregisters what it added; a leftover entry
 * would break the opening checks of the first test.
 */
#include <Oriv_Platform/Services/DynamicServiceManager.h>

#include <gtest/gtest.h>

#include <memory>
#include <typeindex>

namespace {

struct IGreetingService : kvon::IDynamicServiceObject {
    virtual int greet() const = 0;
};
// A second key that GreetingServiceImpl does not implement, which makes a failed cast testable.
struct IOtherService : kvon::IDynamicServiceObject {
};

struct GreetingServiceImpl : IGreetingService {
    explicit GreetingServiceImpl(int v) : value(v) {}
    int greet() const override { return value; }
    int value;
};

// Looks the manager up while it is being destroyed, as a service that
// unregisters its companions would.
struct ReentrantServiceImpl : IOtherService {
    // The lookup uses the key under which the object itself was registered, so it comes back empty
    // only if the manager dropped the entry before destroying the object.
    ~ReentrantServiceImpl() override
    {
        sawSelfGone = !kvon::DynamicServiceManager::getService<IOtherService>();
    }
    // Static because the object is gone by the time the test reads the result.
    static bool sawSelfGone;
};
bool ReentrantServiceImpl::sawSelfGone = false;

TEST(DynamicServiceManager, RegistersGetsAndUnregistersByType)
{
    auto& manager = kvon::DynamicServiceManager::instance();
    EXPECT_EQ(&manager, &kvon::DynamicServiceManager::instance());
    EXPECT_FALSE(manager.getService(typeid(IGreetingService)));
    EXPECT_FALSE(kvon::DynamicServiceManager::getService<IGreetingService>());

    std::shared_ptr<kvon::IDynamicServiceObject> service = std::make_shared<GreetingServiceImpl>(7);
    EXPECT_TRUE(manager.registerService(service, typeid(IGreetingService)));

    auto found = kvon::DynamicServiceManager::getService<IGreetingService>();
    ASSERT_TRUE(found);
    EXPECT_EQ(found->greet(), 7);
    EXPECT_EQ(manager.getService(typeid(IGreetingService)), service);
    // Registered under one type only; the object's own type is not a key.
    EXPECT_FALSE(manager.getService(typeid(GreetingServiceImpl)));
    EXPECT_FALSE(kvon::DynamicServiceManager::getService<IOtherService>());

    EXPECT_TRUE(manager.unRegisterService(typeid(IGreetingService)));
    EXPECT_FALSE(manager.unRegisterService(typeid(IGreetingService)));
    EXPECT_FALSE(kvon::DynamicServiceManager::getService<IGreetingService>());
    // A holder keeps its copy.
    EXPECT_EQ(found->greet(), 7);
}

TEST(DynamicServiceManager, AnObjectThatDoesNotImplementTheInterfaceGivesNothing)
{
    auto& manager = kvon::DynamicServiceManager::instance();
    ASSERT_TRUE(manager.registerService(std::make_shared<GreetingServiceImpl>(1), typeid(IOtherService)));
    // Registration does not compare the object with the key: the lookup by type returns it, while
    // the typed lookup finds no IOtherService in it and gives null.
    EXPECT_TRUE(manager.getService(typeid(IOtherService)));
    EXPECT_FALSE(kvon::DynamicServiceManager::getService<IOtherService>());
    EXPECT_TRUE(manager.unRegisterService(typeid(IOtherService)));
}

TEST(DynamicServiceManager, ReplacesAnEarlierServiceAndRefusesNull)
{
    auto& manager = kvon::DynamicServiceManager::instance();
    auto first = std::make_shared<GreetingServiceImpl>(1);
    std::weak_ptr<GreetingServiceImpl> firstAlive = first;
    // Moved in, so the manager holds the only strong reference and firstAlive expires as soon as
    // the entry is replaced.
    ASSERT_TRUE(manager.registerService(std::move(first), typeid(IGreetingService)));
    ASSERT_TRUE(manager.registerService(std::make_shared<GreetingServiceImpl>(2), typeid(IGreetingService)));
    EXPECT_TRUE(firstAlive.expired()); // the manager let go of it
    EXPECT_EQ(kvon::DynamicServiceManager::getService<IGreetingService>()->greet(), 2);

    // A refused null leaves the current entry alone, so the service with value 2 still answers.
    EXPECT_FALSE(manager.registerService(nullptr, typeid(IGreetingService)));
    EXPECT_EQ(kvon::DynamicServiceManager::getService<IGreetingService>()->greet(), 2);
    EXPECT_TRUE(manager.unRegisterService(typeid(IGreetingService)));
}

TEST(DynamicServiceManager, AServiceIsDestroyedOutsideTheManagersLock)
{
    auto& manager = kvon::DynamicServiceManager::instance();
    ReentrantServiceImpl::sawSelfGone = false;
    // The test keeps no reference, so the destructor runs inside unRegisterService.
    ASSERT_TRUE(manager.registerService(std::make_shared<ReentrantServiceImpl>(), typeid(IOtherService)));
    EXPECT_TRUE(manager.unRegisterService(typeid(IOtherService))); // would deadlock under the lock
    EXPECT_TRUE(ReentrantServiceImpl::sawSelfGone);
}

} // namespace
