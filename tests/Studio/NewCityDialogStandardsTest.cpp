// The new-model dialog's road design standards: the list filtered by the
// application's unit culture, the preselected set, the remembered settings,
// and the set a model made through the dialog stores.

#include "StudioDocumentFixture.h"

#include <Framework/KvonDocument.h>
#include <Framework/KvonModel.h>
#include <Studio/NewCityDialog.h>
#include <Studio/StudioConstants.h>

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QPushButton>
#include <QSettings>
#include <QTemporaryDir>
#include <QTimer>

#include <memory>

namespace {

class NewCityDialogStandardsTest : public studiodoctest::MainWindowDocumentFixture {
protected:
    void SetUp() override
    {
        MainWindowDocumentFixture::SetUp();
        ASSERT_FALSE(HasFatalFailure());
        const QDir shipped(QStringLiteral(ORIV_SHIPPED_RESOURCES "/Standards"));
        const QDir target(app->GetResourceDataPath() + QStringLiteral("/Standards"));
        ASSERT_TRUE(target.mkpath(QStringLiteral(".")));
        for (const QString& name : shipped.entryList(QDir::Files))
            ASSERT_TRUE(QFile::copy(shipped.filePath(name), target.filePath(name)));
        settings()->remove(kvon::KEY_NEW_CITY_DIALOG);
        app->SetUnitCulture(kvon::UC_Metric);
    }

    QSettings* settings() { return app->UserSettings(); }
    QVariant setting(const QString& key) { return settings()->value(kvon::KEY_NEW_CITY_DIALOG + QLatin1Char('/') + key); }

    static QComboBox* combo(kvon::NewCityDialog& dialog)
    {
        return dialog.findChild<QComboBox*>(QStringLiteral("comboRoadStandards"));
    }
    static QStringList listed(kvon::NewCityDialog& dialog)
    {
        QStringList names;
        for (int i = 0; i < combo(dialog)->count(); ++i)
            names << combo(dialog)->itemText(i);
        return names;
    }
};

const QString kMetric = QStringLiteral("AASHTO_Metric_2011");
const QString kImperial = QStringLiteral("AASHTO_Imperial_2011");

TEST_F(NewCityDialogStandardsTest, ListsTheSetsOfTheUnitCultureAndRemembersTheChoice)
{
    {
        kvon::NewCityDialog dialog(window);
        auto* filter = dialog.findChild<QCheckBox*>(QStringLiteral("checkBoxFilterStandards"));
        ASSERT_TRUE(filter);
        EXPECT_TRUE(filter->isChecked());
        EXPECT_EQ(filter->text(), QStringLiteral("Filter standards for the current unit type (Metric)"));
        EXPECT_EQ(listed(dialog), QStringList{kMetric});
        EXPECT_EQ(combo(dialog)->currentText(), kMetric);
        EXPECT_EQ(dialog.designStandards(), (std::map<int, std::wstring>{{0, kMetric.toStdWString()}}));
        // Building the dialog remembers nothing.
        EXPECT_FALSE(settings()->contains(kvon::KEY_NEW_CITY_DIALOG + QLatin1Char('/') + kvon::KEY_ROAD_DESIGN_STANDARDS));

        filter->setChecked(false);
        EXPECT_EQ(setting(kvon::KEY_FILTER_STANDARDS_FOR_UNIT_TYPE), QVariant(false));
        EXPECT_EQ(listed(dialog), (QStringList{kImperial, kMetric}));
        EXPECT_EQ(setting(kvon::KEY_ROAD_DESIGN_STANDARDS).toString(), combo(dialog)->currentText());
        combo(dialog)->setCurrentIndex(listed(dialog).indexOf(kImperial));
        EXPECT_EQ(setting(kvon::KEY_ROAD_DESIGN_STANDARDS).toString(), kImperial);
        EXPECT_EQ(dialog.designStandards(), (std::map<int, std::wstring>{{0, kImperial.toStdWString()}}));
    }

    // The preferred set, matched without regard to case, is preselected in
    // the unfiltered list the setting asks for.
    settings()->setValue(kvon::KEY_NEW_CITY_DIALOG + QLatin1Char('/') + kvon::KEY_ROAD_DESIGN_STANDARDS,
                         QStringLiteral("aashto_metric_2011"));
    {
        kvon::NewCityDialog dialog(window);
        EXPECT_FALSE(dialog.findChild<QCheckBox*>(QStringLiteral("checkBoxFilterStandards"))->isChecked());
        EXPECT_EQ(listed(dialog), (QStringList{kImperial, kMetric}));
        EXPECT_EQ(combo(dialog)->currentText(), kMetric);
    }

    // Imperial, filtered: a remembered set that is not listed leaves the first.
    app->SetUnitCulture(kvon::UC_Imperial);
    settings()->setValue(kvon::KEY_NEW_CITY_DIALOG + QLatin1Char('/') + kvon::KEY_FILTER_STANDARDS_FOR_UNIT_TYPE, true);
    {
        kvon::NewCityDialog dialog(window);
        EXPECT_EQ(listed(dialog), QStringList{kImperial});
        EXPECT_EQ(combo(dialog)->currentText(), kImperial);
    }

    // Without sets nothing is listed and no standards are answered.
    QDir(app->GetResourceDataPath() + QStringLiteral("/Standards")).removeRecursively();
    {
        kvon::NewCityDialog dialog(window);
        EXPECT_TRUE(listed(dialog).isEmpty());
        EXPECT_TRUE(dialog.designStandards().empty());
    }
}

TEST_F(NewCityDialogStandardsTest, AModelMadeThroughTheDialogStoresTheChosenSet)
{
    QTemporaryDir target;
    ASSERT_TRUE(target.isValid());
    settings()->setValue(kvon::KEY_NEW_CITY_DIALOG + QLatin1Char('/') + kvon::KEY_FILTER_STANDARDS_FOR_UNIT_TYPE, false);
    bool answered = false;
    QTimer poll;
    poll.setInterval(10);
    QObject::connect(&poll, &QTimer::timeout, [&] {
        auto* dialog = qobject_cast<kvon::NewCityDialog*>(QApplication::activeModalWidget());
        if (!dialog || answered)
            return;
        answered = true;
        QTimer::singleShot(0, dialog, [dialog, &target] {
            dialog->setName(QStringLiteral("Roads"));
            dialog->setDataUri(target.path());
            QComboBox* list = combo(*dialog);
            list->setCurrentIndex(list->findText(kImperial));
            dialog->findChild<QPushButton*>(QStringLiteral("okButton"))->click();
        });
    });
    poll.start();
    window->ShowFileNew();
    poll.stop();

    ASSERT_TRUE(answered);
    ASSERT_TRUE(app->ActiveDocument());
    kvon::KvonModel* model = app->ActiveDocument()->Model();
    ASSERT_TRUE(model);
    EXPECT_EQ(model->GetRoadDesignStandards(), kImperial);
    app->CloseDocument(); // before its folder goes
}

} // namespace
