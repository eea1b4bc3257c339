// SheetFileWrite.cpp - the framework's checks and numbers around the safe save.
#include "platform/framework/SheetFileWrite.h"

#include "platform/dao/DatabaseCopy.h"
#include "platform/framework/FrameworkError.h"
#include "platform/win/FileReplace.h"

namespace kvf::detail {

namespace {

// Refuses a target that cannot be replaced before anything is written, in the
// framework's words.
void checkWritableTarget(const QString &target) {
    // Receives the path that stands in the way, which for a missing folder or a non-folder can
    // differ from target, so those messages name it.
    QString blocker;
    switch (win::checkReplaceable(target, &blocker)) {
    case win::ReplaceRefusal::None:
        return;
    case win::ReplaceRefusal::NoName:
        // No case here needs a break: raiseFramework leaves by an exception, so control cannot run
        // on into the next refusal.
        raiseFramework(errBadFileName, QStringLiteral("The design sheet has no file name."));
    case win::ReplaceRefusal::FolderMissing:
        raiseFramework(errPathNotFound, QStringLiteral("The folder %1 does not exist.").arg(blocker));
    case win::ReplaceRefusal::NotAFolder:
        raiseFramework(errCannotWrite,
                       QStringLiteral("%1 cannot be written: %2 is not a folder.").arg(target, blocker));
    case win::ReplaceRefusal::IsAFolder:
        raiseFramework(errCannotWrite, QStringLiteral("%1 cannot be written: it is a folder.").arg(target));
    case win::ReplaceRefusal::ReadOnly:
        raiseFramework(errCannotWrite, QStringLiteral("The file %1 is read-only.").arg(target));
    }
}

} // namespace

void writeSheetFile(const dao::ConnectionPtr &source, const QString &target,
                    const std::function<void(const dao::ConnectionPtr &copy)> &finish) {
    // Outside the try on purpose: its errors already carry the framework's numbers and must not
    // pass through the translation below.
    checkWritableTarget(target);
    try {
        dao::saveDatabaseCopy(source, target, finish);
    } catch (const vb::VbError &e) {
        // What still fails during the copy comes back with the database layer's error; here it is
        // turned into the framework's, with target at hand for the message.
        raiseSheetFileError(e, target);
    }
}

} // namespace kvf::detail
