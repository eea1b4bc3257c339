// IdentifierUpdate.cpp - the identifier update (not built yet: it reports a problem).
#include "merge/IdentifierUpdate.h"

#include <QDate>
#include <QLocale>

namespace kvmerge {

void UpdateTemplateTallyInfo(MergeContext &ctx, const QString &mergeFile) {
    ctx.status(QLocale::system().toString(QDate::currentDate(), QLocale::ShortFormat));
    ctx.status(res(1081));
    ctx.view.pumpEvents();
    UpdateTallyInfo(ctx, mergeFile);
    ctx.status(res(ctx.state.booMergeCompleted ? 1082 : 1083));
}

void UpdateTallyInfo(MergeContext &ctx, const QString &) {
    ctx.state.booMergeCompleted = false;
}

} // namespace kvmerge
