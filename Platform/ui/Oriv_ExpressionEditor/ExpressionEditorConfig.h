#pragma once

#include <QSet>
#include <QString>
#include <QStringList>

#include <memory>

namespace kvon {

class ADatabaseContext;
class AValidator;
class AFunctionCallback;

// What a caller hands the expression editor.
struct ExpressionEditorConfig {
    QString title;
    QString resourceFolder;    // holds Functions.json
    QString translationFolder;
    QString expression;        // the text to start with
    QStringList recentlyUsed;
    QStringList excludedGroups; // function groups left out, such as "Spatial"
    std::shared_ptr<ADatabaseContext> databaseContext;
    std::shared_ptr<AValidator> validator;
    QSet<AFunctionCallback*> callbacks; // not owned
};

} // namespace kvon
