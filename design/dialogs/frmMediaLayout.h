// frmMediaLayout.h - the media label layout dialog: the label of one media segment, added
// or taken away with one check box, placed around a sketch of the segment's label point,
// its sizes shown at the segment's zoom and written unzoomed.
#pragma once

#include "design/dialogs/LabelLayoutDialog.h"

#include <functional>

class QCheckBox;

namespace kvdesign {

class LabelledSegment;

class frmMediaLayout : public LabelLayoutDialog {
public:
    explicit frmMediaLayout(cPropertyName &catalogue, QWidget *parent = nullptr);
    ~frmMediaLayout() override;

    // The segment whose label is edited; setting it loads the segment.
    void setActiveMedia(LabelledSegment *segment);
    LabelledSegment *ActiveMedia() const { return m_segment; }

    void chkShowMedLabel_Click();
    // Writes the status line after help (2008 "Help!").
    std::function<void(const QString &)> showStatusMessage;

    QCheckBox *chkShowMedLabel;

protected:
    void fillPreview() override;
    void beforeResults() override;
    kv::Help helpTopic() const override { return kv::Help::MediaLabelLayout; }
    void afterHelp() override;

private:
    vb::Single zoom() const;

    LabelledSegment *m_segment = nullptr;
    bool m_loading = false;
    bool m_newLabel = false; // the preview's label was made here, at the zoomed size
};

} // namespace kvdesign
