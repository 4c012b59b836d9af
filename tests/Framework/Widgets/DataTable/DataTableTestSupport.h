#pragma once

// An attribute table model over a document of the real sample model "Town"
// ("Building": Town hall, Library, Kiosk with 2, 3, 4 storeys).

#include "Framework/Document/DocumentTestSupport.h"

#include <Framework/Widgets/DataTable/DataTableModel.h>

#include <Oriv_Data/CityObject.h>
#include <Oriv_Data/Database.h>

#include <QAbstractButton>
#include <QApplication>
#include <QMessageBox>
#include <QStringList>
#include <QTimer>

#include <memory>

namespace datatabletest {

class DataTableTest : public doctest::DocumentTest {
protected:
    void SetUp() override
    {
        DocumentTest::SetUp();
        loadedApp();
        boundDocument();
    }
    void TearDown() override
    {
        table.reset();
        DocumentTest::TearDown();
    }

    // The model listing a class of the document (filter: empty for all).
    kvon::DataTableModel& show(const QString& className, const QString& filter = {})
    {
        table = std::make_unique<kvon::DataTableModel>(doc.get());
        table->initializeModel(doc.get(), className, filter);
        return *table;
    }

    // The displayed text of a cell, the column given by its name.
    QString cell(int row, const QString& column) const
    {
        return table->data(table->index(row, columnOf(column))).toString();
    }
    int columnOf(const QString& name) const
    {
        for (int c = 0; c < table->columnCount(); ++c)
            if (table->data(table->index(0, c), Qt::UserRole + 1).toString() == name)
                return c;
        return -1;
    }
    QStringList column(const QString& name) const
    {
        QStringList out;
        for (int r = 0; r < table->rowCount(); ++r)
            out << cell(r, name);
        return out;
    }

    // A new class with `columns` beyond the base ones; its id.
    kvon::ClassID addClass(const wchar_t* name, const std::vector<fdo::ColumnDef>& columns)
    {
        QString error;
        const kvon::ClassID id = db()->AddClass(name, kvon::ClassType_Building, columns, &error);
        EXPECT_GE(id, 0) << error.toStdString();
        return id;
    }

    std::unique_ptr<kvon::DataTableModel> table;
};

// A class "Sign" whose one own column "Text" shows as `Say "hi"; now`, with
// a row per given text (null: NULL), listed by the model.
class CsvTest : public DataTableTest {
protected:
    kvon::DataTableModel& showSigns(const std::vector<const wchar_t*>& texts)
    {
        addClass(L"Sign", {{L"Text", fdo::DataType_String}});
        EXPECT_TRUE(db()->SetDisplayName(L"Sign", L"Text", L"Say \"hi\"; now"));
        for (const wchar_t* text : texts) {
            kvon::CityObject sign(db(), L"Sign");
            sign.set(L"Text", fdo::Value(text));
            EXPECT_GE(sign.insert(), 0);
        }
        return show("Sign");
    }

    static QString header() { return R"("ID";"Guid";"MinX";"MinY";"MaxX";"MaxY";"Say ""hi""; now";)"; }
    // The line of a row, given how its text field is written.
    QString line(int row, const QString& textField) const
    {
        return QStringLiteral("%1;%2;;;;;%3;").arg(cell(row, "ID"), cell(row, "Guid"), textField);
    }
};

// The records of CSV text read as RFC 4180 says: a quoted field may hold the
// separator, doubled quotes and line breaks; records end at a bare LF or CRLF.
inline QList<QStringList> readCsv(const QString& text, const QString& separator)
{
    QList<QStringList> records;
    QStringList record;
    QString field;
    bool quoted = false;
    for (int i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        if (quoted) {
            if (c == '"' && i + 1 < text.size() && text[i + 1] == '"')
                field += text[++i];
            else if (c == '"')
                quoted = false;
            else
                field += c;
        } else if (c == '"') {
            quoted = true;
        } else if (text.midRef(i).startsWith(separator)) {
            record << field;
            field.clear();
            i += separator.size() - 1;
        } else if (c == '\n' || (c == '\r' && i + 1 < text.size() && text[i + 1] == '\n')) {
            i += c == '\r' ? 1 : 0;
            records << (record << field);
            record.clear();
            field.clear();
        } else {
            field += c;
        }
    }
    records << (record << field);
    return records;
}

// Answers the next message box with `button`; what it showed lands in the
// snapshot.
struct MessageBoxAnswer {
    bool seen = false;
    QString title;
    QString text;
};
inline std::shared_ptr<MessageBoxAnswer> answerNextMessageBox(QMessageBox::StandardButton button)
{
    auto result = std::make_shared<MessageBoxAnswer>();
    auto* timer = new QTimer(qApp);
    timer->setInterval(10);
    QObject::connect(timer, &QTimer::timeout, timer, [timer, result, button] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (!box)
            return;
        result->seen = true;
        result->title = box->windowTitle();
        result->text = box->text();
        if (QAbstractButton* b = box->button(button))
            b->click();
        else
            box->close();
        timer->stop();
        timer->deleteLater();
    });
    timer->start();
    return result;
}

} // namespace datatabletest
