// DesignSave.cpp - when and under which name a design is written, and what the user is
// told: Save, Save As, saving under a given name, and the save question before a close.
// The framework writes the file whole or not at all, so every failure here leaves the
// design open, changed and under its old name.
#include "design/model/ShellServices.h"
#include "design/model/States.h"
#include "design/model/cItemPicture.h"
#include "design/model/cScreenObject.h"
#include "design/sheet/DesignFileNames.h"
#include "design/sheet/SheetContext.h"
#include "design/sheet/cDesignSheet.h"
#include "design/sheet/cSheetWindow.h"
#include "foundation/AnswerProvider.h"
#include "foundation/FileDialog.h"
#include "foundation/Log.h"
#include "foundation/MessageBox.h"
#include "foundation/RecentFiles.h"
#include "foundation/Settings.h"
#include "foundation/modResource.h"
#include "platform/pictures/Picture.h"
#include "platform/pictures/PictureOpen.h"
#include "platform/vb/VbError.h"

#include <QFileInfo>
#include <QHash>
#include <QWidget>
#include <functional>
#include <variant>

namespace kvdesign {

SaveAsDialog::~SaveAsDialog() = default;

std::optional<QString> SaveAsDialog::chooseFile(const SaveAsRequest &request, QWidget *owner) {
    // While questions are answered by a script (tests, scripted sessions) no dialog
    // opens: the file dialog counts as cancelled.
    if (kv::answerProvider())
        return std::nullopt;
    kv::FileDialog dialog(owner, request.title, request.folder);
    dialog.setObjectName(QStringLiteral("CommonDialog1"));
    dialog.setAcceptMode(request.mustExist ? QFileDialog::AcceptOpen : QFileDialog::AcceptSave);
    if (request.mustExist)
        dialog.setFileMode(QFileDialog::ExistingFile);
    dialog.setNameFilters(request.nameFilters);
    dialog.setDefaultSuffix(request.defaultSuffix);
    if (!request.fileName.isEmpty())
        dialog.selectFile(request.fileName);
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return std::nullopt;
    return dialog.selectedFiles().constFirst();
}

namespace {

// The framework's error for a file or folder that cannot be written.
constexpr int kFileNotWritable = 28;

// The error the framework raised while saving, as a number and a description.
struct SaveFailure {
    int number = 0;
    QString description;
};

// Runs one framework save: True, False, or the error it raised.
std::variant<bool, SaveFailure> tryFrameworkSave(const std::function<bool()> &save) {
    try {
        return save();
    } catch (const vb::VbError &e) {
        return SaveFailure{e.number(), e.description()};
    }
}

void showLogged(const QString &text, int style = kv::vbOKOnly) {
    kv::LogMessage(text);
    kv::MsgBox(text, style);
}

} // namespace

void cDesignSheet::beginSave() {
    m_context.states().SetState(ST_SavingFile);
    m_context.shell().ShowStatusMessage(kv::GetResString(2095));
    takeOwnProportionsOfPicturesNotDrawn();
    for (const std::shared_ptr<cSheetWindow> &window : SheetWindows) {
        // The stacking order goes into the file with the items.
        window->storeZOrder();
        if (!window->booFirstSaveComplete) {
            window->booFirstSaveComplete = true;
            window->NotifySize();
        }
    }
}

void cDesignSheet::takeOwnProportionsOfPicturesNotDrawn() {
    // Items restored from a file keep the box they were saved in: one saved in a stand-in's
    // proportions would keep them for good. A picture is read once for all its items.
    // The save holds its window no longer than the design's open would: the reader finds the
    // drawings' sizes without drawing them, all within the open's one time. An item whose
    // size was not found keeps its box, and takes the proportions when its picture arrives
    // (a change that the next save stores).
    const pictures::PictureOpen open(pictures::PictureOpen::Waits::ForAnAnswer);
    QHash<const cItemPicture *, QSize> naturalSizes;
    for (const std::shared_ptr<cSheetWindow> &window : SheetWindows) {
        for (const std::shared_ptr<cScreenObject> &item : window->ScreenObjects) {
            if (!item->boxTookStandInsProportions())
                continue;
            const std::shared_ptr<cItemPicture> picture = item->ItemPicture();
            if (!picture || !picture->Picture().isStandIn())
                continue;
            auto natural = naturalSizes.constFind(picture.get());
            if (natural == naturalSizes.constEnd()) {
                QSize size;
                try {
                    const pictures::ShownPicture &shown = picture->Picture();
                    // As the design keeps it when it arrives, which may refuse it.
                    size = pictures::PictureNaturalSize(shown.source(), picturePixels(*picture),
                                                        kItemPictureFit, shown.what());
                } catch (const vb::VbError &e) {
                    // It shows the default picture, or its size is told later: the box stays
                    // as it is.
                    kv::LogMessage(QStringLiteral("a picture not drawn yet keeps its item's box -- %1: %2")
                                       .arg(e.number())
                                       .arg(e.description()));
                }
                natural = naturalSizes.insert(picture.get(), size);
            }
            item->takeProportionsOf(*natural);
        }
    }
}

void cDesignSheet::saved(const QString &fileName) {
    // Autosave and temporary files ("~") never enter the recent list.
    if (!fileName.contains(u'~')) {
        kv::MoveToFront(fileName, kv::settings().strRecentFiles);
        m_context.shell().ShowRecentFiles();
    }
    m_context.shell().ShowStatusMessage(kv::GetResString(2096));
}

void cDesignSheet::reportNothingSaved() {
    reportNotSaved(kv::GetResString(2100), kv::vbCritical);
}

// The status line said the save was under way: after a failure it says there was none.
void cDesignSheet::reportNotSaved(const QString &text, int style) {
    showLogged(text, style);
    m_context.shell().ShowStatusMessage(kv::GetResString(2101));
}

bool cDesignSheet::Save() {
    beginSave();
    if (m_forceSaveAs)
        return SaveAs();
    const auto result = tryFrameworkSave([this] { return m_sheet->SaveSheet(); });
    if (const auto *failure = std::get_if<SaveFailure>(&result)) {
        if (failure->number == kFileNotWritable) {
            // A file or folder that cannot be written: the user picks another name.
            m_context.Beep();
            m_context.shell().ShowStatusMessage(failure->description);
            kv::LogMessage(QStringLiteral("design sheet file was read-only... forcing a save-as"));
            return SaveAs();
        }
        reportNotSaved(kv::GetResString(2099, {QString::number(failure->number), failure->description}),
                       kv::vbOKOnly);
        return false;
    }
    if (!std::get<bool>(result)) {
        reportNothingSaved();
        return false;
    }
    saved(m_fileName);
    return true;
}

bool cDesignSheet::writeUnderName(const QString &name) {
    const auto result = tryFrameworkSave([&] { return m_sheet->SaveSheetAs(name); });
    if (const auto *failure = std::get_if<SaveFailure>(&result)) {
        reportNotSaved(kv::GetResString(2102, {QString::number(failure->number), failure->description}),
                       kv::vbOKOnly);
        return false;
    }
    if (!std::get<bool>(result)) {
        reportNothingSaved();
        return false;
    }
    return true;
}

bool cDesignSheet::SaveWithName(const QString &NewName) {
    if (NewName.isEmpty())
        return false;
    beginSave();
    if (!writeUnderName(NewName))
        return false;
    setStrFileName(NewName);
    saved(NewName);
    return true;
}

bool cDesignSheet::SaveAs() {
    SaveAsRequest request;
    if (m_fileName.contains(kv::GetResString(2103), Qt::CaseInsensitive)) {
        request.folder = kv::settings().sheetFolder;
    } else {
        const QFileInfo current(m_fileName);
        request.folder = current.path();
        request.fileName = current.fileName();
    }
    request.title = kv::GetResString(4001);
    request.nameFilters = designSheetNameFilters();
    request.defaultSuffix = QStringLiteral("kds");
    const std::shared_ptr<cSheetWindow> top = TopSheet();
    QWidget *owner = top ? top->ActiveForm() : nullptr;
    const std::optional<QString> chosen = m_context.saveAsDialog->chooseFile(request, owner);
    if (!chosen || chosen->isEmpty())
        return false;

    beginSave();
    const QString oldName = m_fileName;
    setStrFileName(*chosen);
    if (!writeUnderName(*chosen)) {
        setStrFileName(oldName);
        return false;
    }
    saved(*chosen);
    m_forceSaveAs = false;
    return true;
}

bool cDesignSheet::SaveDesignSheet(const QString &FileName) {
    if (!FileName.isEmpty())
        return SaveWithName(FileName);
    // An automation client waits for the dialog: the main window stays in front of it.
    QWidget *main = m_context.shell().mainWindow();
    const bool keepInFront = main && main->isVisible();
    const auto setOnTop = [main](bool onTop) {
        main->setWindowFlag(Qt::WindowStaysOnTopHint, onTop);
        main->show(); // a change of the flags hides the window
    };
    if (keepInFront)
        setOnTop(true);
    const bool result = SaveAs();
    if (keepInFront)
        setOnTop(false);
    return result;
}

bool cDesignSheet::booCheck_Save() {
    bool changed = true;
    try {
        changed = m_sheet->DirtySinceCheckpoint();
    } catch (const vb::VbError &e) {
        // A design whose state cannot be read may hold changes: it is offered for saving
        // rather than dropped unasked.
        kv::LogMessage(QStringLiteral("DM.DirtySinceCheckpoint returned error %1 (&H%2): %3\r\n\r\n"
                                      "Treating it as changed.")
                           .arg(e.number())
                           .arg(QString::number(e.number(), 16).toUpper(), e.description()));
    }
    if (!changed)
        return false;
    if (QWidget *main = m_context.shell().mainWindow(); main && !main->isVisible())
        main->show();
    ShellServices &shell = m_context.shell();
    const int answer = kv::MsgBox(kv::GetResString(2083, {m_title}), kv::vbYesNoCancel | kv::vbQuestion);
    if (answer == kv::vbYes) {
        if (m_forceSaveAs) {
            if (!SaveAs()) {
                shell.ShowStatusMessage(kv::GetResString(2092));
                return true;
            }
            shell.ShowStatusMessage(kv::GetResString(2093));
            return false;
        }
        return !Save();
    }
    if (answer == kv::vbNo) {
        kv::LogTrace(QStringLiteral("they said no save..."));
        return false;
    }
    shell.ShowStatusMessage(kv::GetResString(2092));
    return true;
}

} // namespace kvdesign
