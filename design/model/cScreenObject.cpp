// cScreenObject.cpp - the sheet item: its kind factory, appearance, pictures, labels and
// what it forwards to its kind-specific object (its geometry: cScreenObjectGeometry.cpp).
#include "design/model/cScreenObject.h"

#include "design/model/ItemActual.h"
#include "design/model/ItemLabel.h"
#include "design/model/ItemParent.h"
#include "design/model/KVXMDPub.h"
#include "design/model/ModelContext.h"
#include "design/model/cItemPicture.h"
#include "design/model/cOffpage.h"
#include "design/model/cSurrogateAggie.h"
#include "design/model/cSurrogateColl.h"
#include "design/model/cSurrogateDevice.h"
#include "foundation/Log.h"
#include "foundation/PictureRefusalWords.h"
#include "foundation/Settings.h"
#include "platform/controls/Colors.h"
#include "platform/controls/ControlArray.h"
#include "platform/controls/Image.h"
#include "platform/controls/Label.h"
#include "platform/controls/PictureBox.h"
#include "platform/controls/Shape.h"
#include "platform/pictures/Picture.h"
#include "platform/vb/VbError.h"

#include <cmath>

namespace kvdesign {

namespace {

// Marked noreturn because the last cases of setIntType end in this call, without a break or return
// of their own.
[[noreturn]] void unsupportedKind(vb::Long kind) {
    vb::raise(
        vb::Err::InvalidCall,
        QStringLiteral("Invalid or unsupported type value for ScreenObject. Bad value was %1.").arg(kind));
}

} // namespace

cScreenObject::cScreenObject(ModelContext &context) : m_context(context) {}

cScreenObject::~cScreenObject() {
    // The context's collection and the kind-specific object both hold plain pointers to the item.
    // The object is shared and may outlive it, so its pointer is cleared, but only when it still
    // names this item and has not been given to another.
    m_context.colMarkedObjects.remove(this);
    if (m_actual && m_actual->objScreenObject == this)
        m_actual->objScreenObject = nullptr;
}

// --- kind and wrapped object ---

std::shared_ptr<ItemActual> cScreenObject::attachActual(std::shared_ptr<ItemActual> actual) {
    // The ID is copied at this moment, so an item that takes its ID from a control must do so
    // first, as setIntType does for free texts and pictures.
    actual->ID = ID;
    actual->objScreenObject = this;
    return actual;
}

std::shared_ptr<ItemActual> cScreenObject::NewDeviceObject() {
    return attachActual(std::make_shared<cSurrogateDevice>(m_context));
}

std::shared_ptr<ItemActual> cScreenObject::NewCollectionObject() {
    return attachActual(std::make_shared<cSurrogateColl>(m_context));
}

std::shared_ptr<ItemActual> cScreenObject::NewAggregateObject() {
    return attachActual(std::make_shared<cSurrogateAggie>(m_context));
}

std::shared_ptr<ItemActual> cScreenObject::NewOffpageObject() {
    return attachActual(std::make_shared<cOffpage>());
}

void cScreenObject::setIntType(vb::Long kind) {
    switch (kind) {
    case sotDevice:
    case sotCollection:
    case sotAggie:
    case sotOffpage:
        // An object that is already there is kept, whichever of these four kinds is set; a new one
        // is made just for an item that has none.
        if (!m_actual)
            m_actual = kind == sotDevice       ? NewDeviceObject()
                       : kind == sotCollection ? NewCollectionObject()
                       : kind == sotAggie      ? NewAggregateObject()
                                               : NewOffpageObject();
        m_type = kind;
        return;
    case sotText:
    case sotPicture: {
        const ModelContext::FreeItemMaker &make =
            kind == sotText ? m_context.newFreeText : m_context.newFreePicture;
        if (!make) { // this program has no free texts or pictures
            kv::LogMessage(QStringLiteral("cScreenObject: no maker of type value %1.").arg(kind));
            unsupportedKind(kind);
        }
        controls::PictureBox *workArea = m_parent ? m_parent->workArea() : nullptr;
        if (!workArea)
            vb::raise(vb::Err::ObjectNotSet,
                      QStringLiteral("A free item needs the work area of its window."));
        // The new object stays in a local until its control is known to exist, so a failure up to
        // that check leaves the item's ID, control and kind as they were.
        std::shared_ptr<ItemActual> actual = make(*this, *workArea);
        controls::Control *control = actual->Control();
        if (!control)
            vb::raise(vb::Err::ObjectNotSet, QStringLiteral("The free item made no control."));
        ID = control->Key();
        control->setTag(ID);
        m_control = control;
        m_actual = attachActual(std::move(actual));
        m_type = kind;
        return;
    }
    case sotOLE:
        kv::LogMessage(QStringLiteral("type: OLE objects are not supported."));
        unsupportedKind(kind);
    default:
        kv::LogMessage(QStringLiteral("cScreenObject: unsupported type value %1.").arg(kind));
        unsupportedKind(kind);
    }
}

ItemActual *cScreenObject::objActual() const {
    // Logs but does not raise, so callers have to test the result; actual() is the variant that
    // raises.
    if (!m_actual)
        kv::LogMessage(QStringLiteral("cScreenObject.m_objactual is nothing... what now?"));
    return m_actual.get();
}

controls::Control *cScreenObject::Control() const {
    switch (m_type) {
    case sotDevice:
    case sotCollection:
    case sotAggie:
    case sotPicture:
    case sotOffpage:
        return m_control;
    case sotText:
        return m_actual ? m_actual->Control() : nullptr;
    default:
        return nullptr;
    }
}

ItemTracker *cScreenObject::Tracker() {
    // The tracker is made at the first request and needs a window, so the result can be null. Code
    // that merely hides or drops a tracker uses m_tracker directly, as calling this could create
    // one.
    if (!m_tracker && m_parent)
        m_tracker = m_parent->NewTracker(*this);
    return m_tracker.get();
}

void cScreenObject::setTracker(std::unique_ptr<ItemTracker> tracker) {
    m_tracker = std::move(tracker);
}

controls::Control &cScreenObject::control() const {
    controls::Control *c = Control();
    if (!c)
        vb::raise(vb::Err::ObjectNotSet, QStringLiteral("The item has no control."));
    return *c;
}

ItemActual &cScreenObject::actual() const {
    ItemActual *a = objActual();
    if (!a)
        vb::raise(vb::Err::ObjectNotSet, QStringLiteral("The item has no kind-specific object."));
    return *a;
}

bool cScreenObject::onSheetWindow() const {
    return m_parent && m_parent->isSheetWindow();
}

// --- appearance ---

bool cScreenObject::Visible() const {
    const controls::Control *c = Control();
    return c && c->Visible();
}

void cScreenObject::setVisible(bool visible) {
    controls::Control *c = Control();
    // When the item is already in the wanted state, its labels and tracker are left alone too,
    // even if their own visibility differs.
    if (!c || c->Visible() == visible)
        return;
    c->setVisible(visible);
    for (const std::shared_ptr<ItemLabel> &label : Labels)
        if (controls::Control *lc = label->Control())
            lc->setVisible(visible);
    if (m_tracker)
        m_tracker->setVisible(visible);
}

void cScreenObject::setHighlight(vb::Integer value) {
    // 1 marks the item and shows its tracker, 2 marks it without one, and other values unmark it.
    // Going from 1 to 2 hides and destroys the tracker, and setMarked(true) then returns at once
    // if the mark is already set.
    if (value == 1) {
        setMarked(true);
        if (ItemTracker *tracker = Tracker()) {
            tracker->setMultiplesSelected(false);
            tracker->Show();
        }
    } else {
        if (m_tracker) {
            m_tracker->Hide();
            m_tracker.reset();
        }
        setMarked(value == 2);
    }
    m_highlight = value;
}

void cScreenObject::showPicture(bool highlighted) {
    auto *image = dynamic_cast<controls::Image *>(Control());
    if (!image || !m_picture)
        return;
    if (!highlighted) {
        image->setPicture(m_picture->Picture());
        return;
    }
    // The highlighted picture needs the framework's design sheet; without a window, cache or sheet
    // the shown picture stays as it is. The size passed along is that of the plain picture, not of
    // the highlighted one.
    PictureCache *cache = m_parent ? m_parent->DesignSheet() : nullptr;
    kvf::FrameworkDesignSheet *sheet = cache ? cache->KVDesignSheet() : nullptr;
    if (sheet)
        image->setPicture(m_picture->HighlightedPicture(*sheet), m_picture->Picture().naturalSize());
}

void cScreenObject::setMarked(bool marked) {
    controls::Control *c = Control();
    if (!c || m_marked == marked)
        return;
    if (dynamic_cast<controls::Label *>(c)) {
        setColor(0); // a free text shows no highlighted picture
    } else {
        try {
            showPicture(marked);
        } catch (const vb::VbError &e) {
            // A picture that cannot be shown does not stop the marking: m_marked is set below all
            // the same, so the next call with the same value does nothing.
            kv::LogMessage(QStringLiteral("cScreenObject.Marked: the picture cannot be shown. %1: %2")
                               .arg(e.number())
                               .arg(e.description()));
        }
    }
    m_marked = marked;
}

void cScreenObject::setColor(vb::Long color) {
    // 0 takes the marker away, so black, whose VB colour is 0, cannot be a marker colour. Other
    // values reuse the marker if there is one, and place it again on each call.
    if (color != 0) {
        controls::Control *c = Control();
        if (!m_marker && c && m_parent)
            m_marker = m_parent->NewMarker(*c);
        if (!m_marker)
            return;
        // Back style 1 is opaque; with 0, transparent, the colour would not be seen.
        m_marker->setBackStyle(1);
        m_marker->setBackColor(controls::fromVbColor(color));
        m_marker->setVisible(true);
        placeMarker();
        if (m_parent && m_parent->ActiveState() == 0)
            m_parent->Reorder();
        m_context.colMarkedObjects.add(this);
    } else if (m_marker) {
        try {
            controls::UnloadControl(m_marker);
        } catch (const vb::VbError &) {
            // an unloaded marker is gone either way
        }
        m_marker = nullptr;
    }
}

void cScreenObject::setBorderStyle(vb::Integer style) {
    controls::Control *c = Control();
    if (auto *image = dynamic_cast<controls::Image *>(c))
        image->setBorderStyle(style);
    else if (auto *label = dynamic_cast<controls::Label *>(c))
        label->setBorderStyle(style);
}

void cScreenObject::setToolTipText(const QString &text) {
    if (controls::Control *c = Control())
        c->setToolTipText(text);
}

void cScreenObject::ZOrder(vb::Integer position) {
    controls::Control *c = Control();
    // Position 1 sends to the back and anything else brings to the front. Both branches end in the
    // same stack, labels over control over marker: going back, the part sent last lies lowest, and
    // coming forward, the part raised last lies highest.
    if (position == 1) {
        for (const std::shared_ptr<ItemLabel> &label : Labels)
            if (controls::Control *lc = label->Control())
                lc->ZOrder(1);
        if (c)
            c->ZOrder(1);
        if (m_marker)
            m_marker->ZOrder(1);
    } else {
        if (m_marker)
            m_marker->ZOrder(0);
        if (c)
            c->ZOrder(0);
        for (const std::shared_ptr<ItemLabel> &label : Labels)
            if (controls::Control *lc = label->Control())
                lc->ZOrder(0);
    }
}

// --- pictures ---

void cScreenObject::setItemPicture(std::shared_ptr<cItemPicture> picture) {
    m_picture = std::move(picture);
    // A null picture clears the held one but leaves the control showing what it showed.
    if (!m_picture)
        return;
    if (m_actual) {
        try {
            m_actual->setDisplayIcon(vb::CLng(m_picture->DMIndex));
        } catch (const vb::VbError &) {
            // kinds without a picture index, and pictures not in the sheet's table
        }
    }
    if (auto *image = dynamic_cast<controls::Image *>(Control()))
        image->setPicture(m_picture->Picture());
    keepPictureSharp();
}

bool cScreenObject::UpdatePicture(const QString &fileName) {
    if (fileName.isEmpty())
        return false;
    try {
        const QImage picture = pictures::LoadPicture(fileName);
        // By now the file has been read, so one that cannot be loaded fails before the item is
        // changed.
        PictureCache *cache = m_parent ? m_parent->DesignSheet() : nullptr;
        if (!cache)
            return false;
        setItemPicture(cache->AddPicture(picture, {}));
        ResetAspectRatio();
        return true;
    } catch (const vb::VbError &e) {
        kv::LogMessage(QStringLiteral("error in UpdatePicture: ") + kv::RefusalLogText(e));
        return false;
    }
}

bool cScreenObject::UpdatePictureByPicID(vb::Long picId) {
    // True means that a picture was newly added to the cache. False covers both a picture the
    // cache held, which is shown without resetting the aspect ratio, and a failure, which goes to
    // the log.
    try {
        PictureCache *cache = m_parent ? m_parent->DesignSheet() : nullptr;
        if (!cache)
            vb::raise(vb::Err::ObjectNotSet, QStringLiteral("The item's window has no picture cache."));
        PictureKey key;
        key.DBIndex = picId;
        if (std::shared_ptr<cItemPicture> held = cache->FindPicture(key)) {
            setItemPicture(held);
            return false; // the sheet held it already
        }
        setItemPicture(cache->AddDevicePicture(
            m_context.devicePictures.getPix(kv::settings().strDeviceDatabasePath, picId), key));
        ResetAspectRatio();
        return true;
    } catch (const vb::VbError &e) {
        kv::LogMessage(QStringLiteral("error in UpdatePictureByPicID. Error code %1: %2")
                           .arg(e.number())
                           .arg(e.description()));
        return false;
    }
}

// --- labels ---

namespace {
LabelServices &needLabels(LabelServices *labels) {
    if (!labels)
        vb::raise(vb::Err::NoSuchMember, QStringLiteral("This program has no labels."));
    return *labels;
}
} // namespace

void cScreenObject::AddLabel(const ItemLabel &source) {
    // Both needLabels and control() raise before a label exists, so a failure there leaves Labels
    // untouched. The ID used as the key is read after CloneFrom.
    std::shared_ptr<ItemLabel> label = needLabels(m_context.labels).NewLabel(*this, control());
    label->CloneFrom(source);
    Labels.Add(label, label->ID());
}

void cScreenObject::AddLabelFromSerialString(const QString &text) {
    // An empty element of a label list adds no label; cPropertyName::applyLabelList can pass one
    // for a list such as "a~~".
    if (text.isEmpty())
        return;
    addLabelReading(needLabels(m_context.labels).NewLabel(*this, control()), text);
}

void cScreenObject::ReplaceLabel(ItemLabel &target, const ItemLabel &source) {
    target.CloneFrom(source);
}

void cScreenObject::RemoveLabel(const ItemLabel &label) {
    // The held pointer keeps the label alive after Remove, so its control can still be reached for
    // unloading. The parameter may refer to the very object in the collection and is not used once
    // that is removed.
    const std::optional<std::shared_ptr<ItemLabel>> held = Labels.Find(label.ID());
    Labels.Remove(label.ID());
    if (held)
        controls::UnloadControl((*held)->Control());
}

void cScreenObject::setSerialString(const QString &text) {
    m_serialString = text;
    try {
        if (m_actual)
            m_actual->setSerialString(text);
    } catch (const vb::VbError &) {
        // the cache keeps the list; the framework object is written next time
    }
}

QString cScreenObject::RestoreSerialString() {
    try {
        if (m_actual)
            m_serialString = m_actual->RestoreSerialString();
    } catch (const vb::VbError &) {
        // the cache keeps its old value
    }
    return m_serialString;
}

void cScreenObject::setFontSize(vb::Single size) {
    if (m_type != sotText)
        return;
    // The flag is up just for the duration of this call. The catch-all lowers it on any exception,
    // including the one actual() raises for a missing object; otherwise it would stay up after a
    // failed change.
    FontSizeChangeEnabled = true;
    try {
        actual().setFontSize(size);
    } catch (...) {
        FontSizeChangeEnabled = false;
        throw;
    }
    FontSizeChangeEnabled = false;
}

bool cScreenObject::booHorzLines() const {
    return actual().booHorzLines();
}

void cScreenObject::setBooHorzLines(bool value) {
    // Other kinds ignore the value, while the reader above asks the object of any kind and raises
    // when there is none.
    if (m_type == sotText)
        actual().setBooHorzLines(value);
}

// --- forwarded to objActual ---

QString cScreenObject::Collection() const {
    if (m_type == sotDevice || m_type == sotAggie)
        return actual().Collection();
    return {};
}

void cScreenObject::setCollection(const QString &name) {
    if (m_type == sotDevice || m_type == sotCollection || m_type == sotAggie)
        actual().setCollection(name);
}

vb::Integer cScreenObject::intActivePort() const {
    return m_type == sotDevice ? actual().intActivePort() : vb::Integer(-1);
}

bool cScreenObject::ObjectEdit() {
    if (m_type != sotDevice && m_type != sotAggie)
        return false;
    // The dialog may take this item away (Un-combine): its surrogate lives to the end of
    // the call, and nothing of the item is used after it.
    const std::shared_ptr<ItemActual> editing = m_actual;
    return editing->ObjectEdit(true);
}

void cScreenObject::Refresh_Connected_Lines() {
    if (!onSheetWindow())
        return;
    const controls::Control *c = Control();
    const QList<ConnectedSegment *> segments = m_parent->connectedSegments();
    // Segments whose first end is here are all redrawn before those whose second end is; one with
    // both ends on this item is redrawn twice. onSheetWindow has already made sure that m_parent
    // is set.
    for (ConnectedSegment *segment : segments)
        if (segment->Terminus1() == c) {
            segment->Redraw(false);
            segment->setVisible(true);
        }
    for (ConnectedSegment *segment : segments)
        if (segment->Terminus2() == c) {
            segment->Redraw(false);
            segment->setVisible(true);
        }
}

void cScreenObject::Clear(bool fast, bool removeActual) {
    const auto ignoring = [](auto &&step) {
        try {
            step();
        } catch (const vb::VbError &) {
        }
    };
    // Unloading comes before anything is cleared, since it needs the labels and m_control. Each
    // control is unloaded in its own step, so one failure does not keep the rest loaded. With
    // fast, this unloading is skipped and the pointers are just dropped.
    if (!fast) {
        for (const std::shared_ptr<ItemLabel> &label : Labels)
            ignoring([&] { controls::UnloadControl(label->Control()); });
        ignoring([&] { controls::UnloadControl(m_control); });
    }
    m_control = nullptr;
    if (removeActual && m_actual) {
        // As in the destructor, the back pointer is cleared only if it still names this item,
        // because someone else may hold the shared object. With removeActual false the object
        // stays attached.
        if (m_actual->objScreenObject == this)
            m_actual->objScreenObject = nullptr;
        m_actual.reset();
    }
    // Without a window Tracker() cannot make a new tracker, and setIntType raises for a free text
    // or picture until the item gets one again.
    m_parent = nullptr;
    m_picture.reset();
    Labels.Clear();
    objActivePort.reset();
    m_marker = nullptr;
    m_tracker.reset();
}

} // namespace kvdesign
