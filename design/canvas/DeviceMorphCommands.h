// DeviceMorphCommands.h - the commands of a drawing form that multiply devices or change
// them in place: Clone makes up to ten copies of the active device in a pattern; a device
// dropped on a device converts that device and, on request, its namesakes on every sheet;
// a device dropped on a combined device replaces one of its members or joins it.
#pragma once

#include "design/canvas/DropNeighbours.h"
#include "design/model/ObjectDialogs.h"
#include "platform/vb/Conversions.h"

#include <QList>
#include <QObject>
#include <QPointer>
#include <memory>
#include <optional>

namespace kvf {
class FrameworkDevice;
}

namespace kvdesign {

class cItemPicture;
class cScreenObject;
class cSheetWindow;
class frmChild;

// The definition dropped on a device: a row of the device database, picked in its tree
// or in the suggestion list, or a device of a device palette.
struct MorphDefinition {
    enum class From { Other, DatabaseTree, SuggestionList, Palette };
    From from = From::Other;
    vb::Long rowId = 0;
    cScreenObject *paletteDevice = nullptr;
};

// The replacer the drops of every drawing form hand a device dropped on a device or a
// combined device to: the form's own commands below.
DeviceReplacer &formDeviceReplacer();

class DeviceMorphCommands : public QObject {
public:
    explicit DeviceMorphCommands(frmChild &form);

    // The commands of a form (nullptr for a form without).
    static DeviceMorphCommands *of(const frmChild &form);

    void miDeviceClone_Click();

    // The conversion dialog over the target and its namesakes; the number chosen.
    int Query_MultiDevice(cScreenObject &target);
    void MultiListAdd(cScreenObject &item, bool selected);
    // Replaces the chosen devices by new ones of the dropped definition.
    void dvc_morph_choice(const MorphDefinition &source, cScreenObject &target, vb::Single X, vb::Single Y);
    // Offers the members of a combined device to replace (the morph pop-up menu).
    void agg_morph_choice(const MorphDefinition &source, cScreenObject &target, vb::Single X, vb::Single Y);
    // Replaces member Index (-1: none) of the combined device by the dropped definition.
    void miMorphReplaceComboChoice_Click(int Index);
    // Adds the dropped definition to the combined device.
    void miMorphAdd_Click();

    // The form fields of the member choice.
    std::optional<MorphDefinition> MorphSource;
    cScreenObject *MorphTarget = nullptr;

private:
    // A new framework device of the dropped definition for the combined device, with its
    // identifier, back reference and picture; nullptr for a source that makes none.
    std::shared_ptr<kvf::FrameworkDevice> newMemberDevice(const MorphDefinition &source);
    // The device item that replaces old on old's window; nullptr when none could be made.
    cScreenObject *newDeviceBeside(const MorphDefinition &source, cScreenObject &old);
    // Moves old's media to the new item, and removes old with its framework device.
    void takeOver(cScreenObject &old, cScreenObject &replacement, bool preserve);
    void clearMorphFields();

    frmChild &m_form;
    QList<MultiSelectEntry> m_entries; // the conversion dialog's list
    bool m_preserve = true;            // its "Preserve existing dynamic properties"
};

} // namespace kvdesign
