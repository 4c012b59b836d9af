/*
 * Reads a Pelmara XML document and adds its story to a storyboard. Control runs from readFile to
 * read, which checks size and nesting, builds the DOM, chooses the coordinate transform and
 * upgrades old versions, and then down through story, sequences, shots and cameras. A helper that
 * returns false ends the whole read, and the target is changed only once the complete story has
 * been read. The target and the transform are members set at the start of a read, because the
 * deeper helpers use them; m_error holds the latest message.
 */
#include <GyrantUI/KvonPelmaraXmlParser.h>

#include <GyrantUI/GyrantOriv/Core/CameraOperations.h>

#include <GyrantUI/GyrantOriv/Core/Storyboard.h>

#include <Oriv_Platform/Files/File.h>
#include <Oriv_Platform/Files/SideFile.h>
#include <Oriv_Platform/Geo/GlobeMath.h>
#include <Oriv_Platform/Geo/LocalCS.h>
#include <Oriv_Platform/Geo/SRSCoordSys.h>
#include <Oriv_Platform/Geo/SRSTransform.h>
#include <Oriv_Platform/Log.h>

#include <QBuffer>
#include <QDomDocument>
#include <QDomElement>
#include <QDomNodeList>
#include <QXmlStreamReader>

#include <cmath>
#include <vector>

namespace kvon {

namespace {

// Compared as exact text in read and written to the root by upgrade, so a new version needs a
// matching step in upgrade.
const QString pelmaraCurrentVersion = QStringLiteral("1.1");

// Infinite or NaN values are not numbers a camera can use: they are refused
// like any other text that does not read as a number.
bool pelmaraToDouble(const QString& text, double& value)
{
    bool ok = false;
    const double read = text.toDouble(&ok);
    if (!ok || !std::isfinite(read))
        return false;
    // Written only on success, so a default already in the caller's variable survives refused
    // text.
    value = read;
    return true;
}

// Takes decimal whole numbers that fit an int: "7" is read, while "7.0", "0x7" and an empty text
// are refused. As with numbers, value stays untouched on failure.
bool pelmaraToInt(const QString& text, int& value)
{
    bool ok = false;
    const int read = text.toInt(&ok, 10);
    if (!ok)
        return false;
    value = read;
    return true;
}

// The deepest element nesting of the document, stopping once past `limit`.
// Malformed input stops the scan; the DOM parse then reports it.
int pelmaraDepth(const QByteArray& bytes, int limit)
{
    // A streaming pass builds no tree, so a document nested too deeply is turned away before the
    // DOM is made.
    QXmlStreamReader reader(bytes);
    int depth = 0;
    int deepest = 0;
    while (!reader.atEnd()) {
        const QXmlStreamReader::TokenType token = reader.readNext();
        if (token == QXmlStreamReader::StartElement) {
            // Depth counts the open elements: pelmara holding storyboard holding story gives 3,
            // and siblings add nothing because each end tag takes one off.
            deepest = std::max(deepest, ++depth);
            // Past the limit the exact depth no longer matters: with a limit of 10 the scan ends
            // at 11, enough for the caller's comparison.
            if (deepest > limit)
                break;
        } else if (token == QXmlStreamReader::EndElement) {
            --depth;
        }
    }
    return deepest;
}

} // namespace

KvonPelmaraXmlParser::~KvonPelmaraXmlParser() = default;

// A text here does not by itself mean that the read failed: after an unsuccessful upgrade the
// message is set and reading still goes on.
QString KvonPelmaraXmlParser::errorString() const
{
    return m_error;
}

bool KvonPelmaraXmlParser::readFile(const QString& path, Gyrant::Storyboard* target)
{
    const std::wstring widePath = path.toStdWString();
    std::string bytes;
    std::string error;
    const SideFile::Status status = SideFile::Read(widePath, MaxFileSize, bytes, &error);
    // A refusal brings its own explanation, which is passed on. Other failures and an empty file
    // share the general message below.
    if (status == SideFile::Status::Refused) {
        m_error = QString::fromStdString(error);
        return false;
    }
    if (status != SideFile::Status::Ok || bytes.empty()) {
        m_error = QStringLiteral("Can't open the Pelmara file: %1").arg(path);
        return false;
    }
    QByteArray data(bytes.data(), static_cast<int>(bytes.size()));
    // QBuffer works on the array it is given, not on a copy, so data has to stay alive until read
    // returns.
    QBuffer buffer(&data);
    buffer.open(QIODevice::ReadOnly);
    return read(&buffer, target);
}

bool KvonPelmaraXmlParser::read(QIODevice* device, Gyrant::Storyboard* target)
{
    // A null device or target gives false and leaves the error text as it was.
    if (!device || !target)
        return false;
    m_target = target;
    // Without this, a document with no srscode would be read with the transform of the one before
    // it.
    m_transform.reset();

    // One byte more than allowed is requested, so a file of exactly MaxFileSize bytes passes while
    // a longer one is noticed without loading the rest.
    const QByteArray bytes = device->read(MaxFileSize + 1);
    if (bytes.size() > MaxFileSize) {
        m_error = QStringLiteral("The Pelmara file is too large.");
        return false;
    }
    if (pelmaraDepth(bytes, MaxDepth) > MaxDepth) {
        m_error = QStringLiteral("The Pelmara file nests its elements too deeply.");
        return false;
    }

    QDomDocument document;
    QString message;
    int line = 0;
    int column = 0;
    // The depth scan used up its own reader, so the DOM is built by a fresh one over the same
    // bytes.
    QXmlStreamReader reader(bytes);
    if (!document.setContent(&reader, false, &message, &line, &column)) {
        m_error = QStringLiteral("Parse error at line %1, column %2: '%3'").arg(line).arg(column).arg(message);
        return false;
    }

    QDomElement root = document.documentElement();
    if (root.tagName() != QLatin1String("pelmara")) {
        m_error = QStringLiteral("The file is not a Pelmara file.");
        return false;
    }

    // Coordinates in a named system are first brought to LL84; without the attribute they are
    // taken to be LL84 already. This must come before the upgrade, which converts camera centres
    // through toGeocentric.
    if (root.hasAttribute(QStringLiteral("srscode"))) {
        const std::shared_ptr<SRSCoordSys> system =
            SRSCoordSys::Create(root.attribute(QStringLiteral("srscode")).toStdWString());
        m_transform = SRSTransform::Create(system, SRSCoordSys::LL84());
    }

    // A root without a version counts as 1.0 and is therefore upgraded.
    const QString version = root.attribute(QStringLiteral("version"), QStringLiteral("1.0"));
    if (version != pelmaraCurrentVersion) {
        if (!upgrade(version, root)) {
            // Reading goes on: a file of an unknown version may still read.
            m_error = QStringLiteral("Upgrade of Pelmara from version %1 to version %2 failed.")
                          .arg(version, pelmaraCurrentVersion);
        } else if (Log::DoAdd(Log::Info)) {
            LogStream text;
            text << "Successful upgrade of Pelmara from version " << version << " to "
                 << pelmaraCurrentVersion;
            Log::Add(Log::Info, text.str(), "KvonPelmaraXmlParser", __LINE__,
                     "kvon::KvonPelmaraXmlParser::read");
        }
    }

    return readStoryboard(root);
}

// Brings a 1.0 document to 1.1 inside the DOM, so the reading code below knows one form only. The
// change replaces each camera's up vector with the z direction of a local frame at its centre.
bool KvonPelmaraXmlParser::upgrade(const QString& version, QDomElement& root)
{
    if (version != QLatin1String("1.0"))
        return false;
    // This search goes through all levels, so the cameras of recorded elements are converted
    // together with those of the shots.
    const QDomNodeList cameras = root.elementsByTagName(QStringLiteral("camera"));
    for (int i = 0; i < cameras.count(); ++i) {
        QDomElement camera = cameras.at(i).toElement();
        Vec3d centre;
        if (!readVector(camera, QStringLiteral("center"), centre.x, centre.y, centre.z)) {
            m_error = QStringLiteral("Invalid Pelmara.xml: Camera doesn't contains a valid center element");
            return false;
        }
        // Only this copy is converted. The document keeps the centre in its own coordinates,
        // because readCamera converts it later and a second conversion would give a wrong point.
        toGeocentric(centre);
        LocalCS local;
        local.initialize(centre);
        const Vec3d up = local.local2WorldVec(Vec3d(0.0, 0.0, 1.0)).normalized();
        QDomElement upElement = camera.firstChildElement(QStringLiteral("up"));
        // A camera without an up element is left alone here; readCamera refuses it when it gets
        // there.
        if (upElement.isNull())
            continue;
        // 17 significant digits bring a double back unchanged from text. With the default of 6,
        // 0.123456789 would return as 0.123457.
        upElement.setAttribute(QStringLiteral("x"), QString::number(up.x, 'g', 17));
        upElement.setAttribute(QStringLiteral("y"), QString::number(up.y, 'g', 17));
        upElement.setAttribute(QStringLiteral("z"), QString::number(up.z, 'g', 17));
    }
    // Set last, so a document whose upgrade stopped halfway still carries its old version.
    root.setAttribute(QStringLiteral("version"), pelmaraCurrentVersion);
    return true;
}

// Takes the first storyboard element and ignores later ones; readStory does the same with story. A
// missing element gives false without a message.
bool KvonPelmaraXmlParser::readStoryboard(const QDomElement& root)
{
    const QDomElement storyboard = root.firstChildElement(QStringLiteral("storyboard"));
    if (storyboard.isNull())
        return false;
    return readStory(storyboard);
}

bool KvonPelmaraXmlParser::readStory(const QDomElement& storyboard)
{
    const QDomElement storyElement = storyboard.firstChildElement(QStringLiteral("story"));
    if (storyElement.isNull())
        return false;
    // The story is built apart from the target and freed by its pointer on failure, so a faulty
    // document leaves the storyboard as it was.
    std::unique_ptr<Gyrant::Story> story(new Gyrant::Story);
    story->name = storyElement.attribute(QStringLiteral("name")).toStdWString();
    if (!readShotSets(storyElement, story.get()))
        return false;

    // An existing story is extended, not replaced: it keeps its own name and gets the new sets
    // after those it has, and the name from the document is dropped.
    if (Gyrant::Story* existing = m_target->GetStory()) {
        for (Gyrant::ShotSet* set : story->shotSets)
            existing->AddShotSet(set);
        // The sets now belong to the existing story, so the temporary one, destroyed on return,
        // must no longer list them.
        story->shotSets.clear();
        return true;
    }
    m_target->SetStory(story.release());
    return true;
}

// Adds the sets in document order. A story without sequences is valid and stays empty.
bool KvonPelmaraXmlParser::readShotSets(const QDomElement& storyElement, Gyrant::Story* story)
{
    for (QDomElement sequence = storyElement.firstChildElement(QStringLiteral("sequence"));
         !sequence.isNull(); sequence = sequence.nextSiblingElement(QStringLiteral("sequence"))) {
        const QString name = sequence.attribute(QStringLiteral("name"));
        // A missing attribute reads as an empty string, so absent and empty names are refused
        // alike.
        if (name.isEmpty()) {
            reportMissingAttribute(QStringLiteral("sequence"), QStringLiteral("name"));
            return false;
        }
        int kind = 0;
        // Lenient, unlike the shot attributes: 1 is kept, and a missing, unreadable or different
        // type becomes PlainShots without an error.
        if (!pelmaraToInt(sequence.attribute(QStringLiteral("type")), kind) || kind != 1)
            kind = Gyrant::ShotSet::PlainShots;
        std::unique_ptr<Gyrant::ShotSet> set(new Gyrant::ShotSet);
        set->name = name.toStdWString();
        set->kind = kind;
        if (!readShots(sequence, set.get()))
            return false;
        // Handed over once its shots are complete; until then the pointer frees the set if a shot
        // fails.
        story->AddShotSet(set.release());
    }
    return true;
}

bool KvonPelmaraXmlParser::readShots(const QDomElement& sequence, Gyrant::ShotSet* set)
{
    // Shots are gathered first and handed over at once: a camera-path set
    // then builds its path once instead of once per shot (quadratic in the
    // number of shots). The path's timing depends only on the final list,
    // so the records come out as if added one by one.
    Gyrant::ShotSet read;
    // Plain whatever the kind of the receiving set, since this one merely gathers.
    read.kind = Gyrant::ShotSet::PlainShots;
    for (QDomElement shotElement = sequence.firstChildElement(QStringLiteral("shot")); !shotElement.isNull();
         shotElement = shotElement.nextSiblingElement(QStringLiteral("shot"))) {
        std::unique_ptr<Gyrant::ShotRecord> shot(new Gyrant::ShotRecord);

        const QString name = shotElement.attribute(QStringLiteral("name"));
        if (name.isEmpty()) {
            reportMissingAttribute(QStringLiteral("shot"), QStringLiteral("name"));
            return false;
        }
        shot->name = name.toStdWString();

        // Attribute name, what it holds, and whether a value is accepted.
        enum PelmaraValue { Integer, Number };
        // The kind decides which of the two pointers is used, and the other is null. A new
        // attribute needs just a row in the table below, with the pointer that fits its kind.
        struct PelmaraAttribute {
            const char* name;
            PelmaraValue kind;
            int32_t* integer;
            double* number;
            bool (*accepts)(double);
        };
        // The table writes 32-bit integers, so the flag passes through a temporary that starts
        // from the record's default. After the loop any non-zero value means true.
        int32_t lookAtCOI = shot->lookAtCOI ? 1 : 0;
        const auto anyValue = [](double) { return true; };
        const auto shotType = [](double v) { return v >= 0 && v <= 11; };
        const auto zeroToTwo = [](double v) { return v >= 0 && v <= 2; };
        const auto notNegative = [](double v) { return v >= 0; };
        // Rows are checked in this order, so with several bad attributes the first one listed is
        // reported.
        const PelmaraAttribute attributes[] = {
            {"type", Integer, &shot->type, nullptr, shotType},
            {"duration", Number, nullptr, &shot->duration, anyValue},
            {"speedControl", Integer, &shot->speedControl, nullptr, anyValue},
            {"speed", Number, nullptr, &shot->speed, anyValue},
            {"waitingtime", Number, nullptr, &shot->waitingTime, notNegative},
            {"viewtransition", Integer, &shot->viewTransition, nullptr, zeroToTwo},
            {"targetcamerapos", Integer, &shot->targetCameraPos, nullptr, zeroToTwo},
            {"inoutdistance", Number, nullptr, &shot->inOutDistance, anyValue},
            {"lookatcoi", Integer, &lookAtCOI, nullptr, anyValue},
        };
        for (const PelmaraAttribute& attribute : attributes) {
            const QString attributeName = QString::fromLatin1(attribute.name);
            // An absent attribute keeps the record's default, but one that is present and empty
            // goes on and is refused as unreadable.
            if (!shotElement.hasAttribute(attributeName))
                continue;
            const QString text = shotElement.attribute(attributeName);
            bool valid = false;
            if (attribute.kind == Integer) {
                int value = 0;
                // The range is tested only after the text has been read, and the record is written
                // only when both succeed: type "11" is stored, "12" is reported and ends the read.
                valid = pelmaraToInt(text, value) && attribute.accepts(value);
                if (valid)
                    *attribute.integer = value;
            } else {
                double value = 0.0;
                valid = pelmaraToDouble(text, value) && attribute.accepts(value);
                if (valid)
                    *attribute.number = value;
            }
            if (!valid) {
                reportInvalidValue(QStringLiteral("shot"), attributeName, text);
                return false;
            }
        }
        shot->lookAtCOI = lookAtCOI != 0;

        // What the file does not say of the camera comes from the current view.
        Gyrant::CameraParameters camera;
        if (m_target && m_target->cameraOperations)
            m_target->cameraOperations->QueryCameraParameters(camera);
        // Replaces eye, target and up, and leaves the other camera values as queried. The camera
        // element is required.
        if (!readCamera(shotElement, camera))
            return false;
        shot->camera = camera;

        // The left-right, up-down and transition elements are required, while the recorded cameras
        // are optional. The first failure skips the rest, so its message is not overwritten.
        if (!readLeftRight(shotElement, shot.get()) || !readUpDown(shotElement, shot.get())
            || !readTransition(shotElement, shot.get()) || !readRecordedCameras(shotElement, shot.get()))
            return false;

        read.AddShot(shot.release());
    }
    set->AppendShots(read);
    read.shots.clear(); // now owned by `set`
    return true;
}

bool KvonPelmaraXmlParser::readRecordedCameras(const QDomElement& shotElement, Gyrant::ShotRecord* shot)
{
    const QDomElement recorded = shotElement.firstChildElement(QStringLiteral("recordedelements"));
    // No recording is normal for a shot and counts as success.
    if (recorded.isNull())
        return true;
    for (QDomElement element = recorded.firstChildElement(QStringLiteral("recordedelement"));
         !element.isNull(); element = element.nextSiblingElement(QStringLiteral("recordedelement"))) {
        // Starts at 0 for each element, so a missing time does not repeat the one before.
        double elapsed = 0.0;
        if (element.hasAttribute(QStringLiteral("elapsedtime"))) {
            const QString text = element.attribute(QStringLiteral("elapsedtime"));
            if (!pelmaraToDouble(text, elapsed)) {
                reportInvalidValue(QStringLiteral("recordedelement"), QStringLiteral("elapsedtime"), text);
                return false;
            }
        }
        // Unlike a shot's camera, this one starts from the type's defaults and not from the
        // current view.
        Gyrant::CameraParameters camera;
        if (!readCamera(element, camera))
            return false;
        shot->AddRecordedCamera(camera, elapsed);
    }
    return true;
}

// Fills the camera from its three vectors, all of which must be there. Nothing is written to it
// until all three have been read, so on failure the caller's values remain.
bool KvonPelmaraXmlParser::readCamera(const QDomElement& parent, Gyrant::CameraParameters& camera)
{
    const QDomElement element = parent.firstChildElement(QStringLiteral("camera"));
    if (element.isNull())
        return false;
    Vec3d eye;
    Vec3d centre;
    Vec3d up;
    if (!readVector(element, QStringLiteral("eye"), eye.x, eye.y, eye.z)
        || !readVector(element, QStringLiteral("center"), centre.x, centre.y, centre.z)
        || !readVector(element, QStringLiteral("up"), up.x, up.y, up.z))
        return false;
    // Eye and centre are positions and need the conversion. The up vector is a direction, which
    // upgrade already writes in geocentric axes, so it is copied as it stands.
    toGeocentric(eye);
    toGeocentric(centre);
    camera.eye = Gyrant::Vector3(eye.x, eye.y, eye.z);
    camera.target = Gyrant::Vector3(centre.x, centre.y, centre.z);
    camera.up = Gyrant::Vector3(up.x, up.y, up.z);
    return true;
}

// A missing element is a failure without a message, but a missing attribute counts as 0: x 5 and z
// 2 alone give (5, 0, 2). The outputs are written one by one, so after a bad y the x has already
// changed; callers must drop the vector on false.
bool KvonPelmaraXmlParser::readVector(const QDomElement& parent, const QString& name, double& x, double& y,
                                      double& z)
{
    const QDomElement element = parent.firstChildElement(name);
    if (element.isNull())
        return false;
    double* const outputs[] = {&x, &y, &z};
    const char* const names[] = {"x", "y", "z"};
    for (int i = 0; i < 3; ++i) {
        const QString attribute = QString::fromLatin1(names[i]);
        double value = 0.0;
        if (element.hasAttribute(attribute)) {
            const QString text = element.attribute(attribute);
            if (!pelmaraToDouble(text, value)) {
                // Callers know the vectors only as parts of a camera.
                reportInvalidValue(QStringLiteral("camera"), attribute, text);
                return false;
            }
        }
        *outputs[i] = value;
    }
    return true;
}

namespace {

// Reads the optional number attributes `angle` and `distance` of a child.
bool pelmaraReadAngleDistance(const QDomElement& shotElement, const QString& name,
                              double& angle, double& distance, QString& badAttribute, QString& badText)
{
    // There are two ways to fail: a missing element leaves badAttribute empty, while an unreadable
    // number fills it with the attribute's name. Callers tell them apart by that.
    const QDomElement element = shotElement.firstChildElement(name);
    if (element.isNull())
        return false;
    const QString attributes[] = {QStringLiteral("angle"), QStringLiteral("distance")};
    double* const outputs[] = {&angle, &distance};
    for (int i = 0; i < 2; ++i) {
        // An absent attribute leaves the value the record already had.
        if (!element.hasAttribute(attributes[i]))
            continue;
        const QString text = element.attribute(attributes[i]);
        if (!pelmaraToDouble(text, *outputs[i])) {
            badAttribute = attributes[i];
            badText = text;
            return false;
        }
    }
    return true;
}

} // namespace

bool KvonPelmaraXmlParser::readLeftRight(const QDomElement& shotElement, Gyrant::ShotRecord* shot)
{
    QString attribute;
    QString text;
    if (pelmaraReadAngleDistance(shotElement, QStringLiteral("leftright"), shot->leftRightAngle,
                                 shot->leftRightDistance, attribute, text))
        return true;
    // An empty name means the element itself was missing, and then no message is set.
    if (!attribute.isEmpty())
        reportInvalidValue(QStringLiteral("leftright"), attribute, text);
    return false;
}

// Works as readLeftRight does, on the updown element and the record's up-down pair.
bool KvonPelmaraXmlParser::readUpDown(const QDomElement& shotElement, Gyrant::ShotRecord* shot)
{
    QString attribute;
    QString text;
    if (pelmaraReadAngleDistance(shotElement, QStringLiteral("updown"), shot->upDownAngle,
                                 shot->upDownDistance, attribute, text))
        return true;
    if (!attribute.isEmpty())
        reportInvalidValue(QStringLiteral("updown"), attribute, text);
    return false;
}

bool KvonPelmaraXmlParser::readTransition(const QDomElement& shotElement, Gyrant::ShotRecord* shot)
{
    const QDomElement element = shotElement.firstChildElement(QStringLiteral("transition"));
    if (element.isNull())
        return false;
    if (element.hasAttribute(QStringLiteral("type"))) {
        const QString text = element.attribute(QStringLiteral("type"));
        // The type goes through a local variable because its range, 0 to 2, must be checked before
        // the record changes. The duration below has no range and can be read straight into the
        // record, which a failed read leaves alone.
        int type = 0;
        if (!pelmaraToInt(text, type) || type < 0 || type > 2) {
            reportInvalidValue(QStringLiteral("transition"), QStringLiteral("type"), text);
            return false;
        }
        shot->transitionType = type;
    }
    if (element.hasAttribute(QStringLiteral("duration"))) {
        const QString text = element.attribute(QStringLiteral("duration"));
        if (!pelmaraToDouble(text, shot->transitionDuration)) {
            reportInvalidValue(QStringLiteral("transition"), QStringLiteral("duration"), text);
            return false;
        }
    }
    return true;
}

void KvonPelmaraXmlParser::reportInvalidValue(const QString& element, const QString& attribute,
                                              const QString& text)
{
    // The value is formatted separately and appended, so percent signs in the document's text are
    // not taken for place markers. An empty value adds nothing to the sentence.
    m_error = QStringLiteral("Pelmara <%1> element '%2' attribute has an invalid value.").arg(element, attribute);
    if (!text.isEmpty())
        m_error += QStringLiteral(" = '%1'").arg(text);
}

// Also used for attributes that are present but empty.
void KvonPelmaraXmlParser::reportMissingAttribute(const QString& element, const QString& attribute)
{
    m_error = QStringLiteral("Pelmara <%1> element is missing the '%2' attribute.").arg(element, attribute);
}

// Converts a position in place, and the order is fixed: first to LL84 where the document named
// another system, then from longitude and latitude to geocentric. A point must pass through once
// only, as the second step expects LL84 input.
void KvonPelmaraXmlParser::toGeocentric(Vec3d& point) const
{
    if (m_transform)
        m_transform->Transform(point);
    GlobeMath::LL2Geocentric(point);
}

} // namespace kvon
