/*
 * Sends saved helper window lines to openers registered by type name. The kinds are kept in a
 * plain list searched from the front, so they must be added before any line is restored. Each line
 * is parsed again inside HelperKinds::restore, and the opener receives both the parsed form and
 * the raw text.
 */
#include "design/palettes/HelperRestore.h"

#include "foundation/Log.h"
#include "platform/vb/VbError.h"

namespace kvdesign {

void HelperKinds::add(const QString &type, Restore restore) {
    m_kinds.append({type, std::move(restore)});
}

bool HelperKinds::knows(const QString &type) const {
    for (const auto &kind : m_kinds)
        if (kind.first.compare(type, Qt::CaseInsensitive) == 0)
            return true;
    return false;
}

bool HelperKinds::restore(const QString &layout) const {
    const HelperLayout parsed = parseHelperLayout(layout);
    // The first match wins: a type added twice is served by its earlier opener.
    for (const auto &kind : m_kinds) {
        if (kind.first.compare(parsed.type, Qt::CaseInsensitive) == 0) {
            kind.second(parsed, layout);
            return true;
        }
    }
    return false;
}

void restoreHelperLayouts(const QStringList &layouts, const HelperKinds &kinds) {
    for (qsizetype i = 0; i < layouts.size(); ++i) {
        const QString &layout = layouts.at(i);
        kv::LogTrace(QStringLiteral("restoring information for helper window %1 -- info was <%2>")
                         .arg(i + 1)
                         .arg(layout));
        kv::LogTrace(QStringLiteral("this one is type %1").arg(parseHelperLayout(layout).type));
        try {
            // The result is not looked at, so a line of unknown type passes without a message.
            kinds.restore(layout);
        } catch (const vb::VbError &e) {
            kv::LogMessage(QStringLiteral("error %1 restoring helper window %2: %3")
                               .arg(e.number())
                               .arg(i + 1)
                               .arg(e.description()));
        }
    }
}

} // namespace kvdesign
