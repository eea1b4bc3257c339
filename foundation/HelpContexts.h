// HelpContexts.h - every help topic that a window of the suite opens, in one table: the
// windows take their contexts from it, and a test walks it to find a page for each.
// Explanations of rules messages are not here: their context is the message's number.
#pragma once

#include <QList>
#include <QStringView>

class QAbstractButton;
class QWidget;

namespace kv {

enum class Help {
    Contents, // also what F1 opens in a window without a topic of its own
    HelpMenuContents,
    HowTo,
    Tutorial,
    TechnicalReference,
    Glossary,
    PreferencesFileLocations,
    PreferencesScreenOptions,
    PreferencesCustomization,
    PreferencesFileSave,
    PreferencesMediaOptions,
    PreferencesUserFields,
    ScaleOptions,
    ValidationResults,
    Collapse,
    Clone,
    Reports,
    PictureBrowser,
    PageSetup,
    AdaptorDevice,
    DrawingStyles,
    StaticFieldEditor,
    ImportWizard,
    SuggestionWizard,
    StartWorkorder,
    FreeformText,
    DatabaseFilter,
    CombinedDeviceOptions,
    CombinedDeviceList,
    DeviceLabelLayout,
    LabelContents,
    PrintSelection,
    ConnectionOptions,
    MakeDefault,
    SheetSize,
    MediaLabelLayout,
    DxfViewer,
    DesignApplicationRunning,
};

struct HelpContext {
    Help topic;
    QStringView file;
    int context;   // the topic's number in its help file
    int count = 1; // a wizard's screens: consecutive contexts, one a screen
};

inline constexpr QStringView kDesignHelp = u"KVDESIGN.HLP";

// A Help button of the design application names its context without the 11000 that the
// help service adds.
constexpr int designContext(int buttonContext) {
    return buttonContext + 11000;
}

inline constexpr HelpContext kHelpContexts[] = {
    {Help::Contents, kDesignHelp, designContext(0)},
    {Help::HelpMenuContents, kDesignHelp, 0},
    {Help::HowTo, kDesignHelp, 300},
    {Help::Tutorial, u"KVTUTOR.HLP", 200},
    {Help::TechnicalReference, u"KVTech.HLP", 100},
    {Help::Glossary, u"KVGLOSS.HLP", 0},
    {Help::PreferencesFileLocations, kDesignHelp, designContext(602)},
    {Help::PreferencesScreenOptions, kDesignHelp, designContext(606)},
    {Help::PreferencesCustomization, kDesignHelp, designContext(607)},
    {Help::PreferencesFileSave, kDesignHelp, designContext(608)},
    {Help::PreferencesMediaOptions, kDesignHelp, designContext(609)},
    {Help::PreferencesUserFields, kDesignHelp, designContext(610)},
    {Help::ScaleOptions, kDesignHelp, designContext(603)},
    {Help::ValidationResults, kDesignHelp, designContext(605)},
    {Help::Collapse, kDesignHelp, designContext(614)},
    {Help::Clone, kDesignHelp, designContext(616)},
    {Help::Reports, kDesignHelp, designContext(649)},
    {Help::PictureBrowser, kDesignHelp, designContext(700)},
    {Help::PageSetup, kDesignHelp, designContext(701)},
    {Help::AdaptorDevice, kDesignHelp, designContext(702)},
    {Help::DrawingStyles, kDesignHelp, designContext(713)},
    {Help::StaticFieldEditor, kDesignHelp, designContext(715)},
    {Help::ImportWizard, kDesignHelp, 11717, 4},
    {Help::SuggestionWizard, kDesignHelp, designContext(723), 7},
    {Help::StartWorkorder, kDesignHelp, designContext(750)},
    {Help::FreeformText, kDesignHelp, designContext(807)},
    {Help::DatabaseFilter, kDesignHelp, designContext(808)},
    {Help::CombinedDeviceOptions, kDesignHelp, designContext(835)},
    {Help::CombinedDeviceList, kDesignHelp, designContext(836)},
    {Help::DeviceLabelLayout, kDesignHelp, designContext(848)},
    {Help::LabelContents, kDesignHelp, designContext(858)},
    {Help::PrintSelection, kDesignHelp, designContext(865)},
    {Help::ConnectionOptions, kDesignHelp, designContext(869)},
    {Help::MakeDefault, kDesignHelp, designContext(903)},
    {Help::SheetSize, kDesignHelp, designContext(905)},
    {Help::MediaLabelLayout, kDesignHelp, designContext(934)},
    {Help::DxfViewer, u"kvdesign.hlp", 11936},
    {Help::DesignApplicationRunning, u"KVVERR.HLP", 10100},
};

constexpr const HelpContext &helpContext(Help topic) {
    return kHelpContexts[int(topic)];
}

// The context of a topic's screen (from 0).
int helpContextOf(Help topic, int screen = 0);

// Opens the topic (its screen) in the help window, owned by owner.
void OpenHelp(Help topic, QWidget *owner, int screen = 0);

// The help file's contents beside the topic.
void OpenHelpFinder(Help topic, QWidget *owner);

// F1 in window presses the first of its Help buttons that is shown, so that the key
// opens what the button opens; a window whose Help buttons are all hidden opens nothing.
void SetHelpKey(QWidget &window, const QList<QAbstractButton *> &helpButtons);
// F1 in a window without a Help button opens topic.
void SetHelpKey(QWidget &window, Help topic);

} // namespace kv
