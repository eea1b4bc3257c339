// frmMediaType.h - the framework's media type change: the media types allowed between the
// media's two ports, its own selected; OK changes to the one chosen.
#pragma once

#include "design/dialogs/MediaTypeChoice.h"

#include <QDialog>

class QLabel;
class QListWidget;
class QPushButton;

namespace kvdesign {

class frmMediaType : public QDialog {
    Q_OBJECT
public:
    explicit frmMediaType(kvf::FrameworkMedia &media, QWidget *parent = nullptr);
    // Whether OK changed the media's type.
    bool changed() const { return m_changed; }

private slots:
    void cmdOK_Click();
    void cmdCancel_Click();

private:
    MediaTypeChoice m_choice;
    bool m_changed = false;
    QLabel *lblAllowed;
    QListWidget *lstTypes;
    QLabel *lblNoOther;
    QPushButton *cmdOK, *cmdCancel;
};

} // namespace kvdesign
