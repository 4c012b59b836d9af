// Writes the sample model: OrivCreateSampleModel <folder> <name>

#include <Oriv_Data/SampleModel.h>

#include <QCoreApplication>
#include <QTextStream>

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    QTextStream err(stderr);
    if (args.size() != 3) {
        err << "usage: OrivCreateSampleModel <folder> <name>\n";
        return 2;
    }
    QString error;
    if (!kvon::CreateSampleModel(args[1], args[2], &error)) {
        err << "Cannot create the sample model: " << error << "\n";
        return 1;
    }
    return 0;
}
