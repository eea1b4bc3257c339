// ObjectDialogs.h - the object dialogs as the items, sheets and canvas call them: each
// shows its dialog modally and returns what the caller reads from it afterwards. The
// dialogs fill it; tests use fakes/FakeDialogs.
#pragma once

#include "platform/vb/Conversions.h"

#include <QImage>
#include <QList>
#include <QString>
#include <memory>

namespace controls {
class Control;
}
namespace kvf {
class FrameworkAggregate;
class FrameworkPort;
} // namespace kvf

namespace kvdesign {

class ItemActual;
class cMediaSegment;
class cScreenObject;

// frmAggOpts after it closed.
struct AggOptsAnswer {
    bool booResult = false;
    QString Text1; // the identifier typed
    struct Entry {
        QString text;
        int ItemData = 0; // the 1-based position of the device among the selected items
    };
    QList<Entry> List1; // the candidate primary devices
    int ListIndex = -1; // the chosen entry
};

// frmCollapse after it closed.
struct CollapseAnswer {
    bool booResult = false;
    QString name;
    QString type = QStringLiteral("Collection");
    QString description;
    int IconIndex = 0;
};

// frmMultiSelect: the devices offered and, after it closed, those chosen.
struct MultiSelectEntry {
    QString text;
    qint64 deviceId = 0;
    bool selected = false; // selected when the dialog opens
};
struct MultiSelectAnswer {
    QList<qint64> chosen;
    bool preserveDynamicProperties = true; // Check1
};

// frmLayout after it closed.
struct LayoutAnswer {
    bool booReturn = false;
    bool originalAspect = false; // chkDevice(1)
    QString strResults;          // the new label list
};

// frmMediaLayout after it closed.
struct MediaLayoutAnswer {
    bool booReturn = false;
    QString strResults;
};

class ObjectDialogs {
public:
    virtual ~ObjectDialogs();

    // frmConnOptions: the start port of a connection for a media on the surrogate's
    // device or combined device, the matching end port, and the media code
    // (type x 1000 + subtype) the last choice ended with. Nothing (nullptr) when
    // cancelled. The dialog stays loaded until UnloadConnOptions.
    virtual std::shared_ptr<kvf::FrameworkPort> DisplayStart(ItemActual &surrogate, vb::Integer mediaType,
                                                             vb::Integer mediaSubtype, bool neverShow) = 0;
    virtual std::shared_ptr<kvf::FrameworkPort>
    DisplayEnd(ItemActual &surrogate, const std::shared_ptr<kvf::FrameworkPort> &startPort,
               vb::Integer mediaType, vb::Integer mediaSubtype) = 0;
    virtual vb::Long SelectedMedia() const = 0;
    virtual void UnloadConnOptions() = 0;

    // frmAggList: the combined-device dialog for the aggregate; the flag enables its
    // uncombine button.
    virtual void AggDevice(bool showUncombine, const std::shared_ptr<kvf::FrameworkAggregate> &aggregate) = 0;
    // frmAggOpts: the Create Combined Device dialog over the selected items; error 3001
    // when none is a device.
    virtual AggOptsAnswer AggOpts(const QList<cScreenObject *> &selected) = 0;
    // frmClone: the number of copies (at most 10), 0 when cancelled.
    virtual int HowMany(controls::Control &control) = 0;
    // frmCollapse with its caption, and its collection pictures imgIcon(0..11).
    virtual CollapseAnswer Collapse(const QString &caption) = 0;
    virtual QImage CollapseIcon(int index) const = 0;
    // frmMultiSelect "Select Devices for Conversion": the caption of its label, the
    // devices offered (some selected), "Preserve existing dynamic properties" ticked.
    virtual MultiSelectAnswer MultiSelect(const QString &caption, const QList<MultiSelectEntry> &devices) = 0;
    // frmLayout for a device, combined device, collection or offpage connector.
    virtual LayoutAnswer Layout(cScreenObject &item) = 0;
    // frmMediaLayout for a media segment.
    virtual MediaLayoutAnswer MediaLayout(cMediaSegment &segment) = 0;
    // frmTxtEdit: edits a free text's label directly.
    virtual void TxtEdit(cScreenObject &item) = 0;
    // frmChooseSize: the sheet-size dialog.
    virtual void ChooseSize() = 0;
    // ErrorDisplay, the validation results window.
    virtual bool booValidationLoaded() const = 0;
    virtual void UnloadErrorDisplay() = 0;
};

} // namespace kvdesign
