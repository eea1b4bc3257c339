// FrameworkWindows.h - the framework's own windows in this program: the device and media
// editors that FrameworkDevice::ObjectEdit and FrameworkMedia::EditMedia open, and the
// media type change of FrameworkMedia::ChangeMediaType. They are
// owned by the window the common library names (KVGetMDIFormHWnd), else by the parent
// given at registration. registerFrameworkWindows is called once at start-up.
#pragma once

#include "platform/framework/ObjectEditors.h"

#include <QPointer>
#include <QWidget>
#include <functional>

class QDialog;

namespace kvdesign {

class FrameworkWindows : public kvf::ObjectEditors {
public:
    explicit FrameworkWindows(QWidget *fallbackOwner = nullptr) : m_fallbackOwner(fallbackOwner) {}

    bool editDevice(kvf::FrameworkDevice &device, const QString &caption) override;
    bool editMedia(kvf::FrameworkMedia &media, const QString &caption) override;
    bool changeMediaType(kvf::FrameworkMedia &media) override;

    // How a modal window is shown: exec() unless a test drives it instead. The runner
    // answers QDialog::Accepted or Rejected.
    using ModalRunner = std::function<int(QDialog &)>;
    void setModalRunner(ModalRunner runner) { m_runModal = std::move(runner); }

    // The window that owns the framework's windows now.
    QWidget *owner() const;

private:
    int runModal(QDialog &dialog) const;

    QPointer<QWidget> m_fallbackOwner;
    ModalRunner m_runModal;
};

// Makes the program's framework windows and hands them to the framework; the object
// lives until unregisterFrameworkWindows (or the end of the program).
FrameworkWindows &registerFrameworkWindows(QWidget *fallbackOwner = nullptr);
void unregisterFrameworkWindows();

} // namespace kvdesign
