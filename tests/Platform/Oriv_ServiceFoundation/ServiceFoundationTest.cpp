/*
 * Checks the shared foundation object when it runs offline: Instance hands out one object that
 * reports nobody signed in, refuses Login, and can be destroyed and made again. The first two
 * tests make it on demand with Instance(true) and leave it in place, which is why the last test
 * destroys it before checking Create.
 */
#include <Oriv_ServiceFoundation/ServiceFoundation.h>

#include <gtest/gtest.h>

#include <QSignalSpy>

TEST(ServiceFoundationTest, OfflineFoundationHasNobodySignedIn)
{
    kvon::ServiceFoundation* foundation = kvon::ServiceFoundation::Instance(true);
    ASSERT_NE(foundation, nullptr);
    // Passing false only looks the object up: it gives the one that exists, or null after Destroy.
    EXPECT_EQ(kvon::ServiceFoundation::Instance(false), foundation);
    EXPECT_TRUE(foundation->IsOffline());
    EXPECT_FALSE(foundation->IsConnected(true));
    EXPECT_FALSE(foundation->IsLoginValid());
    EXPECT_FALSE(foundation->IsLoginExpired());
    EXPECT_TRUE(foundation->GetQuasilId().empty());
}

TEST(ServiceFoundationTest, SignInIsNotAvailableAndSignalsNothing)
{
    kvon::ServiceFoundation* foundation = kvon::ServiceFoundation::Instance(true);
    // The spies are attached before Login, since a signal sent during the call would otherwise go
    // uncounted.
    QSignalSpy loggingIn(foundation, &kvon::ServiceFoundation::LoggingIn);
    QSignalSpy loggedIn(foundation, &kvon::ServiceFoundation::LoggedIn);
    EXPECT_FALSE(foundation->Login(nullptr));
    EXPECT_EQ(loggingIn.count(), 0);
    EXPECT_EQ(loggedIn.count(), 0);
    EXPECT_FALSE(foundation->IsLoginValid());
}

TEST(ServiceFoundationTest, CreateAndDestroyFollowTheApplication)
{
    kvon::ServiceFoundation::Destroy();
    EXPECT_EQ(kvon::ServiceFoundation::Instance(false), nullptr);
    kvon::ServiceFoundation::Create(QStringLiteral("en-US"), nullptr);
    kvon::ServiceFoundation* made = kvon::ServiceFoundation::Instance(false);
    ASSERT_NE(made, nullptr);
    kvon::ServiceFoundation::Create(QStringLiteral("de-DE"), nullptr); // kept, not replaced
    EXPECT_EQ(kvon::ServiceFoundation::Instance(false), made);
    kvon::ServiceFoundation::Destroy();
    kvon::ServiceFoundation::Destroy(); // harmless twice
    EXPECT_EQ(kvon::ServiceFoundation::Instance(false), nullptr);
}
