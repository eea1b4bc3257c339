// LogoOptionsLogic.cpp - the logo dialog's choices and its sample page.
#include "design/output/LogoOptionsLogic.h"

#include "design/output/HeaderCodes.h"
#include "design/output/LogoPicture.h"
#include "design/output/PrintContext.h"
#include "design/output/modPrint.h"
#include "foundation/Log.h"
#include "foundation/PictureRefusalWords.h"
#include "foundation/Settings.h"
#include "foundation/modResource.h"
#include "platform/pictures/Picture.h"
#include "platform/print/PrintSurface.h"
#include "platform/vb/VbError.h"

#include <QFileInfo>

namespace kvdesign {

namespace {
// Keeps the state of the logo choice and turns it into a sample page or into settings. load()
// fills the size and picture, chooseFile() and sizeLeft() change them as the user works,
// RefreshLayout() draws them without altering them, and accept() copies them to the settings.
// Until accept() runs, neither the settings nor the shared context changes, so dropping the object
// cancels the choice.
constexpr int kSampleText = 3613;
constexpr int kRefusedLogoText = 4232; // "%1 cannot be used as the logo."
constexpr double kSampleMargin = 720;
} // namespace

PageSetupTexts::~PageSetupTexts() = default;

LogoOptionsLogic::LogoOptionsLogic(PrintContext &context, const PageSetupTexts *pageSetup)
    : m_context(context), m_pageSetup(pageSetup) {}

void LogoOptionsLogic::load() {
    const kv::PrintLayout &layout = kv::settings().PrintLayoutDefaults;
    sizeText = layout.LogoSize;
    picture = LoadLogoPicture(layout.LogoFilename);
}

void LogoOptionsLogic::RefreshLayout(print::PrintSurface &sample) const {
    sample.setPreviewMode(true);
    sample.Action(print::ActionStartDoc);
    sample.setHeader({});
    sample.setFooter({});
    sample.setMarginTop(kSampleMargin);
    sample.setMarginBottom(kSampleMargin);
    const QString word = kv::GetResString(kSampleText);
    // Positions 0 to 2 form the header and 3 to 5 the footer. A logo part stays empty here but
    // keeps its place between the bars: a logo in the centre gives "Sample||Sample".
    QString parts[6];
    for (int position = 0; position < 6; ++position) {
        const QString text = m_pageSetup ? m_pageSetup->headerFooterText(position) : QString();
        if (modPrint::HasLogoCode(text))
            modPrint::DrawLogo(position, modPrint::LogoPercent(sizeText), picture, sample);
        else
            parts[position] = word;
    }
    const QChar bar(u'|');
    sample.setHeader(parts[0] + bar + parts[1] + bar + parts[2]);
    sample.setFooter(parts[3] + bar + parts[4] + bar + parts[5]);
    sample.Action(print::ActionEndDoc);
}

void LogoOptionsLogic::sizeLeft() {
    // Text without a leading number counts as 0, so "abc" and "-5" both become "100%", while "50%"
    // stays as typed.
    if (!(vb::Val(sizeText) > 0))
        sizeText = QStringLiteral("100%");
}

bool LogoOptionsLogic::chooseFile(const QString &fileName) {
    // No picture this program reads: the shown one stays.
    const auto refuse = [&](const QString &why) {
        refusal = kv::MessageWithReason(
            kv::GetResString(kRefusedLogoText).arg(QFileInfo(fileName).fileName()), why);
        return false;
    };
    // Loading into a local keeps the earlier state on failure: if one file was taken and the next
    // is refused, picture and chosenFile still hold the first, and accept() stores that one.
    QImage loaded;
    try {
        loaded = pictures::LoadPicture(fileName);
    } catch (const vb::VbError &e) {
        kv::LogMessage(QStringLiteral("logo options: ") + kv::RefusalLogText(e));
        return refuse(kv::PictureRefusalWords(e));
    }
    if (loaded.isNull() || loaded.width() == 0 || loaded.height() == 0)
        return refuse(kv::PictureRefusalWords(pictures::RefusalReason::Unknown));
    refusal.clear();
    picture = loaded;
    chosenFile = fileName;
    return true;
}

void LogoOptionsLogic::accept() {
    kv::PrintLayout &layout = kv::settings().PrintLayoutDefaults;
    // load() does not set chosenFile, so an icon shown in place of an unreadable logo never
    // replaces the configured file name.
    if (!chosenFile.isEmpty()) {
        layout.LogoFilename = chosenFile;
        m_context.imgLogo = picture;
    }
    layout.LogoSize = sizeText;
}

} // namespace kvdesign
