// The tool's UI components manager and the component kinds it keeps: keys
// never given are harmless, a component whose last property went is
// retired in place, the focus goes to the next shown mini toolbar.

#include <Framework/Tools/DrawTools/DesignGeometry/DesignGeometryToolUIComponentsManager.h>
#include <Framework/Tools/DrawTools/DesignGeometry/ElementStatePropertyMtb.h>
#include <Framework/Tools/DrawTools/DesignGeometry/PresentatonPropertyAnnotation.h>
#include <Framework/Tools/DrawTools/DesignGeometry/PresentatonPropertyLabel.h>

#include "common/TestSupport.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QLineEdit>

#include <memory>
#include <vector>

namespace dguicomponentstest {

class Annotation : public kvon::PresentatonPropertyAnnotation {
public:
    void setAnnotation() override { ++rewritten; }
    int rewritten = 0;
};

class Label : public kvon::PresentatonPropertyLabel {};

class Mtb : public kvon::ElementStatePropertyMtb {
public:
    explicit Mtb(QLineEdit* field, bool shown) : m_shown(shown) { m_field = field; }
    bool getVisibility() const override { return m_shown; }

private:
    bool m_shown;
};

// Reaches the focus walk, which a deleted property that was not the
// component's last one runs.
class Manager : public kvon::DesignGeometryToolUIComponentsManager {
public:
    using DesignGeometryToolUIComponentsManager::focusNextMtb;
};

} // namespace dguicomponentstest

TEST(DesignGeometryToolUIComponentsManager, KeysRetirementUnitsAndFocus)
{
    using namespace dguicomponentstest;
    Manager manager;
    const double anchor[3] = {0, 0, 0};
    EXPECT_EQ(manager.createUIComponents(nullptr, anchor, {}), 0) << "this system makes none";
    EXPECT_TRUE(manager.components().empty());
    EXPECT_EQ(manager.removeUIComponents(7), 1u) << "a key never given";
    EXPECT_TRUE(manager.components().empty());

    auto annotation = std::make_shared<Annotation>();
    EXPECT_EQ(annotation->annotation(), kvon::PresentatonPropertyAnnotation::NoAnnotation);
    EXPECT_FALSE(annotation->hasProperties()) << "never initialised";
    auto label = std::make_shared<Label>();
    EXPECT_FALSE(label->labelGizmo());
    manager.addComponent(1, annotation);
    manager.addComponent(1, label);
    manager.addComponent(1, std::make_shared<Annotation>());
    manager.onUserUnitChanged();
    EXPECT_EQ(annotation->rewritten, 1);

    // Without properties left, a component is retired; its list keeps order.
    manager.onComponentPropDeleted(label.get());
    ASSERT_EQ(manager.components().at(1).size(), 2u);
    EXPECT_EQ(manager.components().at(1)[0], annotation);
    ASSERT_EQ(manager.retiredComponents().size(), 1u);
    EXPECT_EQ(manager.retiredComponents()[0], label);
    manager.onComponentPropDeleted(nullptr);

    // The focus: a hidden toolbar passes it on to the next; the last none.
    oriv::test::app();
    QWidget window;
    auto* first = new QLineEdit(&window);
    auto* second = new QLineEdit(&window);
    auto* third = new QLineEdit(&window);
    window.show();
    QApplication::setActiveWindow(&window);
    auto hidden = std::make_shared<Mtb>(first, false);
    auto next = std::make_shared<Mtb>(second, true);
    auto last = std::make_shared<Mtb>(third, false);
    manager.addComponent(2, hidden);
    manager.addComponent(3, next);
    manager.addComponent(3, last);
    manager.focusNextMtb(hidden.get());
    EXPECT_TRUE(second->hasFocus()) << "the next shown toolbar";
    third->setFocus();
    manager.focusNextMtb(last.get());
    EXPECT_TRUE(third->hasFocus()) << "none follows the last: the focus stays where it was";
    manager.focusNextMtb(next.get());
    EXPECT_TRUE(second->hasFocus()) << "a shown toolbar takes it itself";

    manager.clearUIComponents();
    EXPECT_TRUE(manager.components().empty());
    EXPECT_TRUE(manager.retiredComponents().empty());
    EXPECT_EQ(label.use_count(), 1) << "released";
}
