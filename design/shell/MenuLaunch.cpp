// MenuLaunch.cpp - the Utilities, custom tool and Help commands: other programs started
// from the menus, the custom entries of the settings, and the help files.
#include "design/shell/modMenuBar.h"

#include "design/model/cPropertyName.h"
#include "design/sheet/cSheetWindow.h"
#include "design/shell/ToolNames.h"
#include "design/shell/modKVDesign.h"
#include "foundation/Help.h"
#include "foundation/HelpContexts.h"
#include "foundation/Launch.h"
#include "foundation/Log.h"
#include "foundation/PathText.h"
#include "foundation/Settings.h"
#include "foundation/modResource.h"
#include "platform/bars/Bar.h"
#include "platform/vb/ResumeNext.h"
#include "platform/vb/VbError.h"

#include <QApplication>
#include <QWhatsThis>
#include <algorithm>

namespace kvdesign {

namespace {
// Turns the names of clicked menu tools into started programs, help windows and status messages. A
// command method compares the name it gets with its own list; the built-in utilities are looked up
// in a table and go to launchUtility, while the custom tool, help and device programs meet in
// LaunchCustomProgram. Both take a launch result above 32 as started. Custom entries are numbered
// from 1 in tool names and from 0 in the settings arrays. RefreshCustomMenus shows just the
// entries whose program is set, so it has to run again when those settings change.
struct UtilityRow {
    const char *tool;
    // A pointer to member, so the constant table holds no path itself: the program is read from
    // the modMenuBar object when the command runs.
    QString modMenuBar::*program;
    bool tallyFolder;
    int failedText, startedText;
};
const UtilityRow kUtilities[] = {
    {"miUtilitiesSubnetter", &modMenuBar::strSubnetterProgram, false, 2563, 2564},
    {"miUtilitiesGroundviewDesigner", &modMenuBar::strGroundviewProgram, false, 2560, 2561},
    {"miUtilitiesPlanlensExport", &modMenuBar::strPlanlensProgram, false, 3791, 3792},
    {"miUtilitiesEmulink", &modMenuBar::strEmulinkProgram, false, 3793, 3794},
    {"miUtilitiesTally", &modMenuBar::strTallyProgram, true, 2558, 2559},
    {"miUtilitiesDeviceImport", &modMenuBar::strDeviceImportProgram, false, 3556, 3557},
};
} // namespace

void modMenuBar::DoUtilitiesCommand(const QString &tool) {
    MDIForm1 &main = m_program.MDIForm;
    // A match returns from inside the loop, so a tool with a row never reaches the branches below.
    // For miUtilitiesTally the row picks settings.tallyFolder and the texts 2558 and 2559; the
    // other rows use executablesFolder.
    for (const UtilityRow &row : kUtilities) {
        if (!isTool(tool, row.tool))
            continue;
        const kv::ProgramSettings &settings = kv::settings();
        launchUtility(this->*row.program, row.tallyFolder ? settings.tallyFolder : settings.executablesFolder,
                      row.failedText, row.startedText);
        return;
    }
    if (isTool(tool, "miUtilitiesReports")) {
        neighbours->ShowReportForm(&main);
        // The window set its own mode while active; the mode panel goes back with it.
        m_program.model.states.ResetToBaseState();
        vb::ResumeNext([&main] { main.setFocus(); });
    } else if (isTool(tool, "miUtilitiesPortReconciliation")) {
        // The command goes to whichever form is active at this moment, under its handler name.
        runCommand(activeForm(), QStringLiteral("miToolsBatchReconcile_Click"));
    }
    // miUtilitiesBatch and miUtilities only open their bands.
}

void modMenuBar::launchUtility(const QString &program, const QString &folder, int failedText,
                               int startedText) {
    QApplication::setOverrideCursor(Qt::WaitCursor);
    const int result = kv::LaunchProgram(program, folder, &m_program.MDIForm);
    QApplication::restoreOverrideCursor();
    // The result is read as Windows' ShellExecute gives it: 33 shows startedText, 32 or less shows
    // failedText. The mode is reset after either.
    m_program.MDIForm.ShowStatusMessage(kv::GetResString(result > 32 ? startedText : failedText));
    m_program.model.states.ResetToBaseState();
}

// A failure arrives in one of two ways, as a result of 32 or less or as a thrown VbError. Both
// fill text 3700 with the program and a number; the error adds its description where the plain
// result leaves an empty string. The message is shown after the try block, so success and both
// failures share one exit.
void modMenuBar::LaunchCustomProgram(const QString &program, const QStringList &arguments) {
    QString status;
    try {
        const int result = kv::LaunchProgram(program, kv::PathOnly(program), &m_program.MDIForm, arguments);
        status = result > 32 ? kv::GetResString(3701, {program})
                             : kv::GetResString(3700, {program, result, QString()});
    } catch (const vb::VbError &e) {
        status = kv::GetResString(3700, {program, e.number(), e.description()});
    }
    vb::ResumeNext([&] { m_program.MDIForm.ShowStatusMessage(status); });
}

void modMenuBar::DoToolsCommand(const QString &tool) {
    // A result of 0 means that the name is no numbered entry and nothing is launched.
    // miToolsCustom3 gives 3 and so reads slot 2 of the array.
    if (const int n = numberedTool(tool, "miToolsCustom"))
        LaunchCustomProgram(kv::settings().strToolLaunchProgram[size_t(n - 1)]);
    // The other Tools entries only open their bands.
}

// Starts the program of device entry n, counted from 1, with one property of the active item as
// its argument.
void modMenuBar::launchDeviceProgram(int n) {
    const kv::ProgramSettings &settings = kv::settings();
    const QString &program = settings.strDeviceLaunchProgram[size_t(n - 1)];
    const int field = settings.intDeviceLaunchParameter[size_t(n - 1)];
    SheetForm *form = activeForm();
    // Each step gives null when the one before it did, so without a design form or an active item
    // the value stays empty and the program starts with no argument.
    cSheetWindow *sheet = form ? form->SheetWindow() : nullptr;
    cScreenObject *item = sheet ? sheet->objActiveItem() : nullptr;
    QString value;
    // Field 0 is a real field; a negative setting means that no value is passed.
    if (item && field >= 0)
        value = m_program.labels.FieldValue(field, *item).toString();
    // The value travels as one argument, whatever blanks, quotes or shell signs it holds.
    LaunchCustomProgram(program, value.isEmpty() ? QStringList() : QStringList{value});
}

void modMenuBar::DoHelpCommand(const QString &tool) {
    MDIForm1 &main = m_program.MDIForm;
    if (isTool(tool, "miHelpContents")) {
        kv::OpenHelpFinder(kv::Help::HelpMenuContents, &main);
    } else if (isTool(tool, "miHelpSearch")) {
        kv::OpenHelpSearch(kv::kDesignHelpFile, &main);
    } else if (isTool(tool, "miHelpHowTo")) {
        kv::OpenHelp(kv::Help::HowTo, &main);
    } else if (isTool(tool, "miHelpWhatsThis")) {
        QWhatsThis::enterWhatsThisMode();
    } else if (isTool(tool, "miHelpTutorial")) {
        kv::OpenHelpFinder(kv::Help::Tutorial, &main);
    } else if (isTool(tool, "miHelpFeatureDemos")) {
        kv::OpenHelpFinder(strFeatureDemoFile, 0, &main);
    } else if (isTool(tool, "miHelpTechnicalReference")) {
        kv::OpenHelpFinder(kv::Help::TechnicalReference, &main);
    } else if (isTool(tool, "miHelpGlossary")) {
        kv::OpenHelpFinder(kv::Help::Glossary, &main);
    } else if (const int n = numberedTool(tool, "miHelpCustom")) {
        LaunchCustomProgram(kv::settings().strCustomHelpProgram[size_t(n - 1)]);
    } else if (isTool(tool, "miHelpAbout")) {
        neighbours->ShowAbout(&main);
        vb::ResumeNext([&main] { main.setFocus(); });
    }
    // miHelpCustom only opens its band.
}

void modMenuBar::RefreshCustomMenus() {
    if (!m_bar)
        return;
    const kv::ProgramSettings &s = kv::settings();
    struct Kind {
        const char *band, *stem, *parentBand, *parent;
        // References into the settings, so the rows copy no strings and must not outlive this
        // call.
        const std::array<QString, kv::kLaunchEntryCount> &programs, &captions;
    };
    const Kind kinds[] = {
        {"mnuHelpCustom", "miHelpCustom", "mnuHelp", "miHelpCustom", s.strCustomHelpProgram,
         s.strCustomHelpCaption},
        {"mnuDeviceCustom", "miDeviceCustom", "mnuDevice", "miDeviceCustom", s.strDeviceLaunchProgram,
         s.strDeviceLaunchCaption},
        {"mnuToolsCustom", "miToolsCustom", "mnuDesignTools", "miToolsCustom", s.strToolLaunchProgram,
         s.strToolLaunchCaption},
    };
    for (const Kind &kind : kinds) {
        bool any = false;
        const bars::Band *band = m_bar->band(QLatin1String(kind.band));
        for (size_t i = 0; i < size_t(kv::kLaunchEntryCount); ++i) {
            bars::Tool *entry =
                band ? band->tool(QLatin1String(kind.stem) + QString::number(i + 1)) : nullptr;
            // An entry missing from the band does not count towards any, so its program alone
            // cannot bring up the parent entry.
            if (!entry)
                continue;
            // The program decides, not the caption. With just the third tool program set,
            // miToolsCustom3 shows, the other four hide and any ends true. A hidden entry keeps
            // its old caption.
            const bool configured = !kind.programs[i].isEmpty();
            if (configured)
                entry->setCaption(kind.captions[i]);
            entry->setVisible(configured);
            any = any || configured;
        }
        // With no program set the parent entry goes too, so the user never opens an empty
        // sub-menu.
        setBandVisible(kind.parentBand, kind.parent, any);
    }
    // The Edit menu's device entries open the same custom band.
    setBandVisible("mnuDeviceEdit", "miDeviceCustom",
                   std::any_of(s.strDeviceLaunchProgram.begin(), s.strDeviceLaunchProgram.end(),
                               [](const QString &program) { return !program.isEmpty(); }));
}

} // namespace kvdesign
