// MediaCommands.cpp - the media commands of a drawing form and splay_media.
#include "design/canvas/MediaCommands.h"

#include "design/canvas/CanvasContext.h"
#include "design/canvas/DeletedItems.h"
#include "design/canvas/FormCommands.h"
#include "design/model/ItemLabel.h"
#include "design/model/ModelContext.h"
#include "design/model/ObjectDialogs.h"
#include "design/model/ShellServices.h"
#include "design/model/States.h"
#include "design/model/cMediaSegment.h"
#include "design/model/cMetaMedia.h"
#include "design/model/cScreenObject.h"
#include "design/sheet/SheetContext.h"
#include "design/sheet/cSheetWindow.h"
#include "design/sheet/frmChild.h"
#include "foundation/Log.h"
#include "foundation/MessageBox.h"
#include "foundation/TraceGuard.h"
#include "foundation/modResource.h"
#include "platform/framework/SheetRecords.h"
#include "platform/vb/VbError.h"

namespace kvdesign {

namespace {

// The dynamic property under which the constructor leaves the object on its form and of() finds it
// again.
constexpr const char *kMediaCommandsProperty = "kvMediaCommands";

} // namespace

// The form becomes the QObject parent and deletes this object with itself, so m_form stays valid
// as long as the commands exist. The canvas is held by reference and must outlive them.
MediaCommands::MediaCommands(frmChild &form, CanvasContext &canvas)
    : QObject(&form), m_form(form), m_canvas(canvas) {
    form.setProperty(kMediaCommandsProperty, QVariant::fromValue<QObject *>(this));
    // Callers reach a command by its string, so a string changed here has to change wherever the
    // command is called by name.
    const FormCommand<MediaCommands> commands[] = {
        {"miMediaStraighten_Click", &MediaCommands::miMediaStraighten_Click},
        {"miMediaStraightenAll_Click", &MediaCommands::miMediaStraightenAll_Click},
        {"miMediaFanOut_Click", &MediaCommands::miMediaFanOut_Click},
        {"miMediaRemoveJunction_Click", &MediaCommands::miMediaRemoveJunction_Click},
        {"miMediaDisconnect_Click", &MediaCommands::miMediaDisconnect_Click},
        {"miMediaChange_Click", &MediaCommands::miMediaChange_Click},
        {"miMediaEdit_Click", &MediaCommands::miMediaEdit_Click},
        {"miMediaModifyMediaLayout_Click", &MediaCommands::miMediaModifyMediaLayout_Click},
        {"miMediaOverrideShowAsWired_Click", &MediaCommands::miMediaOverrideShowAsWired_Click},
        {"miViewShowAsWired_Click", &MediaCommands::miViewShowAsWired_Click},
    };
    addFormCommands(form, this, commands);
}

// A form without the property yields an empty QVariant, whose QObject pointer is null, and the
// cast passes the null on.
MediaCommands *MediaCommands::of(const frmChild &form) {
    return dynamic_cast<MediaCommands *>(form.property(kMediaCommandsProperty).value<QObject *>());
}

// Null covers three cases: no window, no active media, and active media of another class. The
// message is logged here, so the commands can simply return.
cMediaSegment *MediaCommands::segment() const {
    cSheetWindow *w = m_form.SheetWindow;
    auto *segment = w ? dynamic_cast<cMediaSegment *>(w->ActiveMedia()) : nullptr;
    if (!segment)
        kv::LogMessage(QStringLiteral("media command without an active media segment"));
    return segment;
}

void MediaCommands::miMediaStraighten_Click() {
    KV_TRACE(u"MDICHILD", u"+miMediaStraighten_Click");
    try {
        cMediaSegment *seg = segment();
        if (!seg || !seg->OKToDrag())
            return;
        // The highlight comes off before the shape changes and goes on again afterwards, so that
        // it is set on the straightened segment and not left over from the old course.
        seg->setHighlight(false);
        seg->Straighten();
        seg->setHighlight(true);
    } catch (...) {
        kvTrace.handleError();
    }
}

void MediaCommands::miMediaStraightenAll_Click() {
    KV_TRACE(u"MDICHILD", u"+miMediaStraightenAll_Click");
    try {
        if (cMediaSegment *seg = segment(); seg && seg->OKToDrag())
            seg->UnSplay();
    } catch (...) {
        kvTrace.handleError();
    }
}

void MediaCommands::miMediaFanOut_Click() {
    KV_TRACE(u"MDICHILD", u"+miMediaFanOut_Click");
    try {
        if (cMediaSegment *seg = segment())
            seg->Splay();
    } catch (...) {
        kvTrace.handleError();
    }
}

void MediaCommands::miMediaRemoveJunction_Click() {
    KV_TRACE(u"MDICHILD", u"+miMediaRemoveJunction_Click");
    try {
        cMediaSegment *seg = segment();
        if (!seg)
            return;
        seg->setHighlight(false);
        seg->RemoveJunction(seg->ActiveJunction);
        // ActiveJunction still refers to the junction just removed, so it is cleared before
        // anything else can use it.
        seg->ActiveJunction.reset();
        // Reading the node string after the removal and setting it again passes the remaining
        // nodes through the setter; this has to come before Redraw.
        seg->setNodeString(seg->NodeString());
        seg->Redraw(false);
        seg->setHighlight(true);
    } catch (...) {
        kvTrace.handleError();
    }
}

void MediaCommands::miMediaDisconnect_Click() {
    KV_TRACE(u"MDICHILD", u"+miMediaDisconnect_Click");
    try {
        cSheetWindow *w = m_form.SheetWindow;
        cMediaSegment *seg = segment();
        if (!w || !seg)
            return;
        // The segment goes with its media: hold it until the deletion is done.
        const std::shared_ptr<SheetSegment> held = w->Medias.Item(seg->ID());
        SheetContext &context = m_canvas.sheets;
        // Emptying the store first makes this media the only thing Undo can bring back. The call
        // needs context.undoStore to be set.
        context.undoStore->PurgeDeletedItems();
        // The record is made before DeleteMedia, while the segment still leads to its meta media.
        // If either cast fails nothing is recorded, and the deletion goes on.
        if (auto *store = dynamic_cast<DeletedItems *>(context.undoStore))
            if (auto *meta = dynamic_cast<cMetaMedia *>(seg->MetaMedia()))
                store->AddDeletedItem(meta->kfwMedia(), QStringLiteral("Media"), w->DesignSheet());
        // Cleared first, so that the window does not go on naming a deleted segment as its active
        // one.
        w->setActiveMedia(nullptr);
        w->DeleteMedia(*seg);
        context.shell().ShowStatusMessage(kv::GetResString(2542));
    } catch (...) {
        kvTrace.handleError();
    }
}

void MediaCommands::miMediaChange_Click() {
    KV_TRACE(u"MDICHILD", u"+miMediaChange_Click");
    try {
        cMediaSegment *seg = segment();
        // A missing segment, meta media of another class and a meta media without its kfwMedia all
        // end the command quietly; segment() has logged only the first.
        auto *meta = seg ? dynamic_cast<cMetaMedia *>(seg->MetaMedia()) : nullptr;
        if (!meta || !meta->kfwMedia())
            return;
        // The inner try catches a VbError from the change and shows its number and description to
        // the user. Any other exception goes to the outer handler.
        try {
            if (meta->kfwMedia()->ChangeMediaType()) {
                kv::LogTrace(QStringLiteral("media type has changed... change the line type?"));
                meta->Refresh();
            } else {
                kv::LogTrace(QStringLiteral("media type has not changed!"));
            }
        } catch (const vb::VbError &e) {
            const QString text = kv::GetResString(2541, {QString::number(e.number()), e.description()});
            kv::LogMessage(text);
            kv::MsgBox(text, kv::vbExclamation);
        }
    } catch (...) {
        kvTrace.handleError();
    }
}

void MediaCommands::miMediaEdit_Click() {
    KV_TRACE(u"MDICHILD", u"+miMediaEdit_Click");
    try {
        if (cMediaSegment *seg = segment())
            seg->ObjectEdit(); // refreshes its logical media
        // Runs without an active segment too, so the state is reset whether or not anything was
        // edited.
        m_canvas.sheets.states().ResetToBaseState();
    } catch (...) {
        kvTrace.handleError();
    }
}

void MediaCommands::miMediaModifyMediaLayout_Click() {
    KV_TRACE(u"MDICHILD", u"+miMediaModifyMediaLayout_Click");
    try {
        cSheetWindow *w = m_form.SheetWindow;
        cMediaSegment *seg = segment();
        if (!w || !seg)
            return;
        ModelContext &model = m_canvas.sheets.model;
        // When the dialog is not confirmed the labels stay as they are, but the reorder and the
        // return to the base state below still run.
        const MediaLayoutAnswer answer = model.dialogs.MediaLayout(*seg);
        if (answer.booReturn && model.labels) {
            // Raised only while SerializeLabels applies the answer, and lowered again before the
            // zoom factor is set, so the zoom step runs with the flag off.
            seg->FontSizeChangeEnabled = true;
            model.labels->SerializeLabels(*seg, answer.strResults);
            seg->FontSizeChangeEnabled = false;
            seg->setZoomFactor(m_form.sngZoomFactor());
        }
        w->Reorder(false);
        m_canvas.sheets.states().ResetToBaseState();
    } catch (...) {
        kvTrace.handleError();
    }
}

void MediaCommands::miMediaOverrideShowAsWired_Click() {
    KV_TRACE(u"MDICHILD", u"+miMediaOverrideShowAsWired_Click");
    try {
        // Flips the flag of this one segment; the window's own flag, which miViewShowAsWired_Click
        // flips, is left alone.
        if (cMediaSegment *seg = segment())
            seg->setOverrideShowAsWired(!seg->OverrideShowAsWired());
    } catch (...) {
        kvTrace.handleError();
    }
}

void MediaCommands::miViewShowAsWired_Click() {
    KV_TRACE(u"MDICHILD", u"+miViewShowAsWired_Click");
    try {
        // Works on the window and does not ask for a segment, so it is available with no media
        // active.
        cSheetWindow *w = m_form.SheetWindow;
        if (!w)
            return;
        States &states = m_canvas.sheets.states();
        states.SetState(ST_Working);
        w->setBooShowAsWired(!w->booShowAsWired());
        states.ResetToBaseState();
    } catch (...) {
        kvTrace.handleError();
    }
}

// Goes through the window's media and fans out each segment whose two ends are the given items.
// ST_Splay is set only after the arguments have passed, so the early returns have no state to put
// back.
vb::Integer splay_media(SheetContext &context, cScreenObject *item1, cScreenObject *item2) {
    if (!item1 || !item2) {
        kv::LogMessage(QStringLiteral("splay_media called with at least one null object!"));
        return 0;
    }
    auto *w = dynamic_cast<cSheetWindow *>(item1->Parent());
    // Item1's parent must be a sheet window; comparing the two parents then proves that item2 lies
    // on the same one.
    if (!w || item2->Parent() != item1->Parent()) {
        kv::LogMessage(QStringLiteral("splay_media called with two items on different sheets!"));
        return 0;
    }
    States &states = context.states();
    states.SetState(ST_Splay);
    vb::Integer result = 0;
    try {
        for (const std::shared_ptr<SheetSegment> &entry : w->Medias.values()) {
            auto *seg = dynamic_cast<cMediaSegment *>(entry.get());
            if (!seg)
                continue;
            const cScreenObject *a = seg->ObjTerminus1(), *b = seg->ObjTerminus2();
            // The ends match in either order, since a segment may have been drawn from either
            // item. Each match overwrites the result: if the first fans out and the second does
            // not, the answer is 0. The -1 is Visual Basic's True.
            if ((a == item1 && b == item2) || (a == item2 && b == item1))
                result = seg->Splay() ? -1 : 0;
        }
    } catch (const vb::VbError &e) {
        kv::LogMessage(QStringLiteral("splay_media: %1").arg(e.description()));
    }
    states.ResetToBaseState();
    return result;
}

} // namespace kvdesign
