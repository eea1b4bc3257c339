// cScreenObject.h - one item on a sheet window or device palette: a device, collection,
// free text, combined device, free picture or offpage connector. It owns the item's
// control, labels, selection tracker, colour marker and picture, and one kind-specific
// object (objActual) that wraps the framework object behind the item. Every change of
// place or size is written back to the framework object as unzoomed screen fields.
//
// Geometry is in twips of the drawing area at the window's zoom, as the control has it.
#pragma once

#include "design/model/ItemKind.h"
#include "design/model/ItemLabel.h"
#include "platform/controls/Shape.h"
#include "platform/framework/DeviceParts.h"
#include "platform/vb/Collection.h"
#include "platform/vb/Conversions.h"

#include <QPointer>
#include <QSize>
#include <QString>
#include <QVariantList>
#include <memory>
#include <optional>

namespace kvdesign {

class ItemActual;
class ItemParent;
class ItemTracker;
class ModelContext;
class cItemPicture;

class cScreenObject : public LabelOwner {
public:
    explicit cScreenObject(ModelContext &context);
    ~cScreenObject() override;
    cScreenObject(const cScreenObject &) = delete;
    cScreenObject &operator=(const cScreenObject &) = delete;

    ModelContext &context() const { return m_context; }

    // Public variables (and Labels, FontSizeChangeEnabled of LabelOwner).
    QString ID;               // the control's key ("Image12"), also its Tag and the key in ScreenObjects
    vb::Long ActiveMedia = 0; // media code of the connection started or ended here
    kvf::PortPtr objActivePort;
    vb::Long lngRestoreZIndex = 0; // "ZIndex" read while a sheet is populated

    // Kind and wrapped object. setIntType is the kind factory: 1, 2, 6 and 8 make their
    // surrogate unless there is one; 3 and 7 make a new free text or picture with its
    // own control; any other kind is error 5.
    vb::Long intType() const { return m_type; }
    void setIntType(vb::Long kind);
    std::shared_ptr<ItemActual> NewDeviceObject();
    std::shared_ptr<ItemActual> NewCollectionObject();
    std::shared_ptr<ItemActual> NewAggregateObject();
    std::shared_ptr<ItemActual> NewOffpageObject();
    // nullptr (and a log line) when there is none.
    ItemActual *objActual() const;
    std::shared_ptr<ItemActual> objActualPtr() const { return m_actual; }
    void setObjActual(std::shared_ptr<ItemActual> actual) { m_actual = std::move(actual); }
    cScreenObject *Object() { return this; }
    controls::Control *Control() const;
    void setControl(controls::Control *control) { m_control = control; }
    ItemParent *Parent() const { return m_parent; }
    void setParent(ItemParent *parent) { m_parent = parent; }
    ItemTracker *Tracker(); // made on first use
    void setTracker(std::unique_ptr<ItemTracker> tracker);

    // Geometry.
    vb::Single Left() const;
    vb::Single Top() const;
    vb::Single Width() const;
    vb::Single Height() const;
    void setLeft(vb::Single value);
    void setTop(vb::Single value);
    void setWidth(vb::Single value);
    void setHeight(vb::Single value);
    vb::Single CenterX() const;
    vb::Single CenterY() const;
    void setCenterX(vb::Single x);
    void setCenterY(vb::Single y);
    void Center(vb::Single x, vb::Single y);
    // One to four values: left; left, top; left, top, width; left, top, width, height.
    // Kept inside the container, snapped to the grid on a sheet window while "Snap
    // Grid" is on. Error 5 for no value or more than four.
    void Move(const QVariantList &loc);
    void Resize(vb::Single factor); // 0: the default size
    double OriginalAspect() const;
    void ResetAspectRatio();
    vb::Single LowExtentX() const;
    vb::Single LowExtentY() const;
    vb::Single HighExtentX() const;
    vb::Single HighExtentY() const;
    vb::Single RestoreLeft() const;
    vb::Single RestoreTop() const;
    vb::Single RestoreWidth() const;
    vb::Single RestoreHeight() const;

    // Zoom: the factor the control's geometry is at; 0 set means 1.
    vb::Single zoomFactor();
    void setZoomFactor(vb::Single zoom);

    // Appearance.
    bool Visible() const;
    void setVisible(bool visible);
    vb::Integer Highlight() const { return m_highlight; }
    void setHighlight(vb::Integer value); // 0 plain, 1 selected with tracker, 2 marked
    bool Marked() const { return m_marked; }
    void setMarked(bool marked);
    void setColor(vb::Long color); // 0 removes the marker
    controls::Shape *marker() const { return m_marker; }
    void setBorderStyle(vb::Integer style);
    void setToolTipText(const QString &text);
    void ZOrder(vb::Integer position);

    // Pictures.
    std::shared_ptr<cItemPicture> ItemPicture() const { return m_picture; }
    void setItemPicture(std::shared_ptr<cItemPicture> picture);
    // Shows its picture anew, which was just drawn (a picture its open left for later), in
    // the picture's own proportions where the item took a stand-in's (ResetAspectRatio);
    // and the pixels the item needs of it on a sheet (at the largest zoom).
    void showArrivedPicture();
    // Whether its box took a stand-in's proportions: a save before its picture arrives
    // gives it the picture's own first (natural: the picture's whole size), as the
    // picture's arrival would, unless the user resized it since.
    bool boxTookStandInsProportions() const { return m_standInBox.has_value(); }
    void takeProportionsOf(const QSize &natural);
    QSize picturePixels();
    bool UpdatePicture(const QString &fileName);
    bool UpdatePictureByPicID(vb::Long picId);

    // Labels.
    void AddLabel(const ItemLabel &source);
    void AddLabelFromSerialString(const QString &text) override;
    void ReplaceLabel(ItemLabel &target, const ItemLabel &source);
    void RemoveLabel(const ItemLabel &label) override;
    QString SerialString() const override { return m_serialString; }
    void setSerialString(const QString &text) override;
    QString RestoreSerialString();
    void setFontSize(vb::Single size);
    bool booHorzLines() const;
    void setBooHorzLines(bool value);

    // Forwarded to objActual.
    QString Collection() const;
    void setCollection(const QString &name);
    vb::Integer intActivePort() const;
    bool ObjectEdit();

    // --- connecting (ItemConnection.cpp); devices and combined devices only ---
    // Chooses the start port here (the port-choice dialog may be shown); True with one.
    bool StartConnection(vb::Integer iMedType, vb::Integer iMedSubType);
    // Whether this item can end a connection of the media from the port; with Colorize
    // the item turns green (can) or yellow (cannot). The tool tip says why.
    bool TestEndConnection(const kvf::PortPtr &objStartPort, vb::Long lngMed1000, bool Colorize = false);
    // The same for a group connection from objStartDevice, whose first valid start
    // port is taken without a dialog.
    bool TestGroupConnection(cScreenObject &objStartDevice, vb::Long lngMed1000, bool Colorize = false);
    // Ends here a connection that started on objSrc; True when it was made.
    bool CompleteConnection(cScreenObject &objSrc);
    // The port of this combined device that corresponds to OtherPort on another; nullptr
    // (logged) when there is none.
    kvf::PortPtr CongruentPort(const kvf::PortPtr &OtherPort);

    void Refresh_Connected_Lines();
    // Lets go of everything; errors are ignored. Unless fast, the label controls and the
    // item's control are unloaded first; with removeActual the kind-specific object goes.
    void Clear(bool fast = false, bool removeActual = true);

private:
    controls::Control &control() const; // error 91 without one
    ItemActual &actual() const;         // error 91 without one
    bool onSheetWindow() const;
    std::shared_ptr<ItemActual> attachActual(std::shared_ptr<ItemActual> actual);
    vb::Single parentZoom() const;
    vb::Single clampCoordinate(vb::Single position, vb::Single size, int axis) const;
    void moveControl(double left, double top, double width, double height);
    void afterGeometryChange(bool saveIt);
    void savePosition();
    void placeMarker();
    void placeLabels();
    void showPicture(bool highlighted);
    // Makes the item's picture keep enough pixels for the item at the sheet's largest zoom,
    // showing the sharper picture when it needed more.
    void keepPictureSharp();
    // Notes whether the item's box just took the proportions of a stand-in, which its
    // picture's own replace when it arrives.
    void noteProportionsTaken();
    // Gives a sheet's item whose box took a stand-in's proportions those of its picture
    // (width to height), as if it had been made after the picture arrived, unless it was
    // resized since.
    void takeArrivedProportions(double aspect);
    // The control's size at zoom 1.
    QSizeF unzoomedSize();

    ModelContext &m_context;
    QPointer<controls::Control> m_control;
    std::shared_ptr<ItemActual> m_actual;
    vb::Long m_type = 0;
    vb::Integer m_highlight = 0;
    bool m_marked = false;
    ItemParent *m_parent = nullptr;
    QPointer<controls::Shape> m_marker;
    QString m_serialString;
    std::unique_ptr<ItemTracker> m_tracker;
    std::shared_ptr<cItemPicture> m_picture;
    // The control's geometry at the cached zoom; a zoom of 0 is not known yet.
    double m_zoomLeft = 0, m_zoomTop = 0, m_zoomWidth = 0, m_zoomHeight = 0;
    double m_cachedZoom = 0;
    // The unzoomed size its box took from a stand-in's proportions; none when it did not.
    std::optional<QSizeF> m_standInBox;
};

} // namespace kvdesign
