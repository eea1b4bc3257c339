// MediaOptionsPage.h - the Media Options tab of the Options dialog: a style image, a
// swatch and a highlight image to click for each media type, a sample of the result,
// "Reset to Default Values" and two media options.
#pragma once

#include "design/shell/MediaOptions.h"

#include <QWidget>
#include <array>
#include <functional>
#include <map>

class QCheckBox;
class QComboBox;
class QFrame;
class QGroupBox;
class QPushButton;

namespace kvdesign {

class MediaPicture;

class MediaOptionsPage : public QWidget {
public:
    struct Program {
        std::function<int()> currentMedia;   // modMedia.GetCurrentMedia
        std::function<void()> updateSamples; // frmMedPal.UpdateSamples while it is loaded
    };
    // edited: the dialog enables Apply.
    MediaOptionsPage(cMediaPalette &program, Program services, std::function<void()> edited, QWidget *parent);

    void populate();
    void apply(const QList<cDesignSheet *> &designs);
    const MediaOptions &options() const { return m_options; }

    void cboMedia_GenericUpdate();
    void imgMedAppear_Click(int Index);
    void picMedColor_Click(int Index);
    void imgHighlight_Click(int Index);
    void cmdMediaDefault_Click();
    void ShowSample();

    QGroupBox *Frame1;
    QComboBox *cboMedia;
    std::map<int, MediaPicture *> imgMedAppear; // by style code: 0..9, 15..19
    QFrame *shpMedAppear;
    std::array<MediaPicture *, 16> picMedColor{};
    QFrame *shpMedColor;
    MediaPicture *Picture1;
    QGroupBox *Frame2;
    std::array<MediaPicture *, 5> imgHighlight{};
    QFrame *shpHighlight;
    QGroupBox *Frame3;
    std::array<QCheckBox *, 2> chkOptions{};
    QPushButton *cmdMediaDefault;

private:
    void showFrames();
    void frameAround(QFrame *frame, QWidget *target, int margin);

    cMediaPalette &m_program;
    MediaOptions m_options;
    Program m_services;
    std::function<void()> m_edited;
};

} // namespace kvdesign
