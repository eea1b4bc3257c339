#include "import/WorkFolder.h"

#include "foundation/TempNames.h"
#include "platform/vb/VbError.h"

#include <QTemporaryDir>

namespace kvimport {

WorkFolder::WorkFolder() = default;

WorkFolder::~WorkFolder() = default; // QTemporaryDir removes the folder

QString WorkFolder::path() {
    if (!m_dir) {
        // QTemporaryDir makes the folder for this user alone (mode 0700).
        auto dir = std::make_unique<QTemporaryDir>(kv::GetTempDir() + QStringLiteral("/kvimport-XXXXXX"));
        if (!dir->isValid())
            vb::raise(vb::Err::PathFileAccess, dir->errorString());
        m_dir = std::move(dir);
    }
    return m_dir->path() + QLatin1Char('/');
}

void WorkFolder::remove() {
    m_dir.reset();
}

} // namespace kvimport
