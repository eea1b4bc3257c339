// FrameworkWindows.cpp - opening the framework's windows over their owner.
#include "design/dialogs/FrameworkWindows.h"

#include "design/dialogs/frmDeviceEdit.h"
#include "design/dialogs/frmMediaEdit.h"
#include "design/dialogs/frmMediaType.h"
#include "platform/common/Identity.h"

#include <memory>

namespace kvdesign {

namespace {
std::unique_ptr<FrameworkWindows> g_windows;
} // namespace

QWidget *FrameworkWindows::owner() const {
    if (QWidget *owner = kvcomm::KVGetMDIFormHWnd())
        return owner;
    return m_fallbackOwner.data();
}

int FrameworkWindows::runModal(QDialog &dialog) const {
    return m_runModal ? m_runModal(dialog) : dialog.exec();
}

bool FrameworkWindows::editDevice(kvf::FrameworkDevice &device, const QString &caption) {
    frmDeviceEdit form(device, caption, owner());
    return runModal(form) == QDialog::Accepted;
}

bool FrameworkWindows::editMedia(kvf::FrameworkMedia &media, const QString &caption) {
    frmMediaEdit form(media, caption, owner());
    return runModal(form) == QDialog::Accepted;
}

bool FrameworkWindows::changeMediaType(kvf::FrameworkMedia &media) {
    frmMediaType form(media, owner());
    return runModal(form) == QDialog::Accepted && form.changed();
}

FrameworkWindows &registerFrameworkWindows(QWidget *fallbackOwner) {
    unregisterFrameworkWindows();
    g_windows = std::make_unique<FrameworkWindows>(fallbackOwner);
    kvf::setObjectEditors(g_windows.get());
    return *g_windows;
}

void unregisterFrameworkWindows() {
    if (!g_windows)
        return;
    kvf::setObjectEditors(nullptr);
    g_windows.reset();
}

} // namespace kvdesign
