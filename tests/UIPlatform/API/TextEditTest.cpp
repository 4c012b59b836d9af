#include <UIPlatform/API/TextEdit.h>

#include "ControlTestSupport.h"

#include <common/TestSupport.h>

#include <UIPlatform/API/Qt/QElidePlainTextEdit.h>

#include <QTest>

#include <gtest/gtest.h>

#include <memory>
#include <vector>

using kvon::uiplatform::controls::TextEdit;
using kvon::uiplatform::qt::QElidePlainTextEdit;

namespace {

class TextEditTest : public ::testing::Test {
protected:
    TextEditTest() : control((oriv::test::app(), std::make_unique<TextEdit>("Old text", true, "description")))
    {
        control->value()->valueChanged.connect([this](auto, const kvon::Dom& value) {
            changes.push_back(value.asString());
        });
    }
    QElidePlainTextEdit& editor() const { return *static_cast<QElidePlainTextEdit*>(control->getQWidget()); }

    std::unique_ptr<TextEdit> control;
    std::vector<std::string> changes;
};

TEST_F(TextEditTest, DefaultsAndProgramWritesReachTheEditor)
{
    TextEdit plain;
    EXPECT_EQ(plain.getType(), "TextEdit");
    EXPECT_EQ(plain.getValue(), "");
    EXPECT_FALSE(plain.getEditable());
    EXPECT_TRUE(plain.getEnabled());
    EXPECT_TRUE(plain.placeholderText()->getValue().isNull());
    EXPECT_EQ(plain.getPlaceholderText(), "");

    EXPECT_EQ(editor().text(), QStringLiteral("Old text"));
    control->setValue("New text");
    EXPECT_EQ(editor().text(), QStringLiteral("New text"));
    control->setPlaceholderText("Describe it");
    EXPECT_EQ(editor().placeholderText(), QStringLiteral("Describe it"));
    control->placeholderText()->setValue(kvon::Dom());
    EXPECT_EQ(editor().placeholderText(), QStringLiteral("Describe it")) << "null keeps the last placeholder";
    control->setEnabled(false);
    EXPECT_FALSE(editor().isEnabled());
    control->setEditable(false);
    EXPECT_FALSE(editor().editable());
    control->setPropertyValue("tooltip", kvon::Dom("x"));
}

TEST_F(TextEditTest, AcceptedEditsWriteTheValueAndEscapeDoesNot)
{
    oriv::test::controls::ActiveHost host(control->getQWidget());
    editor().edit(true);
    QTest::keyClicks(editor().viewport(), "Quay wall");
    QTest::keyClick(editor().viewport(), Qt::Key_Escape);
    EXPECT_EQ(control->getValue(), "Old text") << "Escape discards";
    EXPECT_TRUE(changes.empty());

    editor().edit(true);
    QTest::keyClicks(editor().viewport(), "Quay wall");
    QTest::keyClick(editor().viewport(), Qt::Key_Return);
    EXPECT_EQ(control->getValue(), "Quay wall");
    EXPECT_EQ(changes, (std::vector<std::string>{"Quay wall"}));
}

TEST_F(TextEditTest, ControlOutlivingItsEditorStaysSafe)
{
    {
        oriv::test::controls::ActiveHost host(control->getQWidget());
    }
    EXPECT_EQ(control->getQWidget(), nullptr);
    EXPECT_TRUE(control->setValue("after"));
    control->setEnabled(false);
    EXPECT_TRUE(control->setPlaceholderText("gone"));
    EXPECT_EQ(control->getValue(), "after");
}

} // namespace
