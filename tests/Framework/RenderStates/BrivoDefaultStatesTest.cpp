#include <Framework/BrivoDefaultStates.h>

#include <common/LogCapture.h>
#include <common/TestSupport.h>

#include <gtest/gtest.h>

#include <QOpenGLContext>

using kvon::BrivoDefaultStates;

TEST(BrivoDefaultStates, WithoutACurrentDeviceEachSetterWarnsOncePerCallAndChangesNothing)
{
    oriv::test::app();
    QOpenGLContext notCurrent; // never created: no state of any kind
    for (QOpenGLContext* device : {static_cast<QOpenGLContext*>(nullptr), &notCurrent}) {
        oriv::test::LogCapture log(kvon::Log::Warning);
        {
            BrivoDefaultStates::Scope scope(device); // saves and restores nothing
            for (int i = 0; i < 2; ++i) {
                BrivoDefaultStates::SetBlendState(device);
                BrivoDefaultStates::SetDepthStencilState(device);
                BrivoDefaultStates::SetRasterizerState(device);
            }
        }
        EXPECT_EQ(log.count(kvon::Log::Warning, L"BlendState was not found and could not be set"), 2u);
        EXPECT_EQ(log.count(kvon::Log::Warning, L"DepthStencilState was not found and could not be set"), 2u);
        EXPECT_EQ(log.count(kvon::Log::Warning, L"RasterizerState was not found and could not be set"), 2u);
        EXPECT_EQ(log.count(), 6u);
    }
}
