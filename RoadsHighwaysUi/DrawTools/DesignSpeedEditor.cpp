#include "DesignSpeedEditor.h"

#include <UIPlatform/API/LabeledEditableText.h>
#include <UIPlatform/API/Section.h>

#include <QCoreApplication>

namespace kvon {

namespace {

std::string dseText(const char* source)
{
    return QCoreApplication::translate("kvon::DesignSpeedEditor", source).toStdString();
}

// The integer validator that also takes an empty text.
constexpr int kIntegerOrEmpty = 2;

} // namespace

DesignSpeedEditor::DesignSpeedEditor()
    : uiplatform::dialog::Dialog(nullptr, dseText("Design Speed"), "DesignSpeedEditor", 0x1 | 0x10,
                                 L"road/DesignSpeedEditorDialog.qss")
{
    auto section = std::make_shared<uiplatform::panel::Section>("DesignSpeed Editor", false, false,
                                                                "designSpeedEditor", L"", L"");
    valueField = std::make_shared<uiplatform::controls::LabeledEditableText>(dseText("Enter Design Speed:"), "30",
                                                                             true, "integerText", L"");
    valueField->setValidator(kIntegerOrEmpty);
    section->createRow(valueField, "", L"", L"");
    addWidget(section);
    setButtonText(0x1, dseText("Ok"));
    setButtonText(0x10, dseText("Cancel"));
}

DesignSpeedEditor::~DesignSpeedEditor()
{
    valueField.reset();
}

bool DesignSpeedEditor::exec()
{
    valueField->setEnableEditIndicator(true);
    return uiplatform::dialog::Dialog::exec();
}

std::string DesignSpeedEditor::getValue() const
{
    return valueField->getValue();
}

} // namespace kvon
