#pragma once

// The Drainage menu's exchange with GIS files (Preliminary Analysis):
// outlets, streams and watersheds imported from Shapefiles as data sources
// of the model, and the existing and proposed ground exported as GeoTIFF
// for the watershed tools.

#include <QString>

class QWidget;

namespace kvon {

class KvonDocument;
class KvonMainWindow;

class DrainageGisCommands {
public:
    enum Kind { ImportOutlets, ImportStreams, ImportWatersheds, ExportExistingGround, ExportProposedGround };

    // The five commands, each asking for its file.
    static void Add(KvonMainWindow& window, QWidget* parent);

    // Runs one on the document with the chosen file: an import runs under
    // the progress window (Cancel stops it), is one undo step and its area
    // is drawn again; a refused, failed or cancelled one changes nothing.
    // The answer is what to tell the user, with the reason of a refusal;
    // `ok` says whether it was done.
    static QString Run(Kind kind, KvonDocument* document, const QString& path, bool& ok);
};

} // namespace kvon
