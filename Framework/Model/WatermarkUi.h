#pragma once

// One watermark of a view, as the watermark panel edits it: readers, and
// setters that change the stored record, optionally commit (write the
// files, add an undo step) and announce the change. Its picture is drawn by
// a WatermarkGizmo on the view while it is visible.
//
// Made and owned by the view's WatermarksUi. Main thread only.

#include <Framework/Model/Watermark.h>

#include <Oriv_Platform/Math/Vec.h>

#include <QObject>
#include <QPointer>
#include <QString>

#include <memory>

namespace kvon {

class IImage;
class KvonView;
class WatermarkGizmo;
class WatermarksUi;

class WatermarkUi : public QObject {
    Q_OBJECT

public:
    using Anchor = Watermark::Anchor;

    ~WatermarkUi() override;

    QString name() const;
    QString sourceUri() const;
    std::shared_ptr<const IImage> image() const;
    Anchor imageAnchor() const;
    float opacity() const;
    Vec2f position() const;
    Vec2f size() const;
    bool visible() const;
    bool selected() const;

    // The panel's selection: no file, no undo step, no signal.
    void setSelected(bool selected);

    // Each setter ignores what the record refuses or what would change
    // nothing; with `commit` it writes the files and adds an undo step.
    void setName(const QString& name, bool commit);
    // False, with nothing changed, for a file that is no readable picture.
    bool setSourceUri(const QString& path, bool commit);
    void setImageAnchor(Anchor anchor, bool commit);
    // 0 to 1.
    void setOpacity(float opacity, bool commit);
    // Components 0 to 1.
    void setPosition(const Vec2f& position, bool commit);
    void setSize(const Vec2f& size, bool commit);
    void setVisible(bool visible, bool commit);

    // The drawing of the picture; null while there is none.
    WatermarkGizmo* gizmo() const { return m_gizmo; }
    const Watermark& record() const { return *m_watermark; }

Q_SIGNALS:
    void nameChanged(const QString& newName, const QString& oldName);
    void sourceUriChanged(const QString& newUri);
    void anchorChanged(short newAnchor);
    void opacityChanged(float newOpacity);
    void positionChanged(const kvon::Vec2f& newPosition);
    void sizeChanged(const kvon::Vec2f& newSize);
    void visibilityChanged(bool visible);
    // After the drawing was rebuilt for a changed property.
    void watermarkChanged(const QString& name);

private Q_SLOTS:
    void onWatermarkChanged();

private:
    friend class WatermarksUi;
    WatermarkUi(KvonView* view, WatermarksUi* owner, std::unique_ptr<Watermark> watermark);

    Watermark& watermark() { return *m_watermark; }
    bool toDom(Dom& dom) const;
    bool fromDom(const Dom& dom);
    void createGizmo();
    void deleteGizmo();
    void update();
    void commit(const QString& undoText);

    WatermarkGizmo* m_gizmo = nullptr;
    QPointer<KvonView> m_view;
    WatermarksUi* m_owner;
    std::unique_ptr<Watermark> m_watermark;
};

} // namespace kvon
