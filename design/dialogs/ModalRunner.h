// ModalRunner.h - how the object dialogs are shown modally: exec() unless a test drives
// the dialog instead, in which case a dialog the test leaves open counts as cancelled.
#pragma once

#include <QDialog>
#include <functional>

namespace kvdesign {

using ModalRunner = std::function<void(QDialog &)>;

inline void RunModal(QDialog &dialog, const ModalRunner &runner) {
    if (!runner) {
        dialog.exec();
        return;
    }
    runner(dialog);
    if (dialog.isVisible())
        dialog.reject();
}

} // namespace kvdesign
