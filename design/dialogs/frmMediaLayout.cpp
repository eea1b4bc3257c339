// frmMediaLayout.cpp - the media label layout dialog.
#include "design/dialogs/frmMediaLayout.h"

#include "design/model/cLabel.h"
#include "design/model/cPropertyName.h"
#include "foundation/Fonts.h"
#include "foundation/HelpContexts.h"
#include "foundation/TraceGuard.h"
#include "foundation/modResource.h"

#include <QBoxLayout>
#include <QCheckBox>
#include <QListWidget>
#include <QPushButton>
#include <cmath>

namespace kvdesign {

// Only adds the check box and two hooks to the body LabelLayoutDialog has built. The segment comes
// later through setActiveMedia; until then m_segment is null and zoom() answers 1.
frmMediaLayout::frmMediaLayout(cPropertyName &catalogue, QWidget *parent)
    : LabelLayoutDialog(catalogue, LabelLayoutBody::Kind::Media, QStringLiteral("frmMediaLayout"), parent) {
    setWindowTitle(kv::LoadResText(3460));
    LabelLayoutBody &b = *body();
    b.fieldKind = 5;
    b.sideColumn->addStretch();
    chkShowMedLabel = new QCheckBox(kv::LoadResText(3459), b.picMain);
    chkShowMedLabel->setObjectName(QStringLiteral("chkShowMedLabel"));
    QFont bold = chkShowMedLabel->font();
    bold.setBold(true);
    chkShowMedLabel->setFont(bold);
    b.topRow->addWidget(chkShowMedLabel);
    b.topRow->addStretch();
    // setActiveMedia ticks the box to match the segment's labels. Without the m_loading test that
    // would run the click and add or remove a label in the preview.
    connect(chkShowMedLabel, &QCheckBox::toggled, this, [this] {
        if (!m_loading)
            kv::RunTraced({u"FRMMEDIALAYOUT", u"+chkShowMedLabel_Click"}, [&] { chkShowMedLabel_Click(); });
    });
    // The contents panel moves on to Accept once a line is picked.
    connect(b.lstSelected, &QListWidget::itemClicked, this, [this] {
        if (body()->Command4[0]->isEnabled())
            body()->Command4[0]->setFocus();
    });
    b.showHelp = [this](kv::Help topic) {
        kv::OpenHelp(topic, this);
        afterHelp();
    };
}

frmMediaLayout::~frmMediaLayout() = default;

// Answers 1 when there is no segment or its zoom is zero, negative or not finite, because
// fillPreview and beforeResults divide by the result.
vb::Single frmMediaLayout::zoom() const {
    const vb::Single z = m_segment ? m_segment->zoomFactor() : 1;
    return z > 0 && std::isfinite(z) ? z : 1;
}

void frmMediaLayout::setActiveMedia(LabelledSegment *segment) {
    m_loading = true;
    m_segment = segment;
    if (segment)
        chkShowMedLabel->setChecked(segment->Labels.Count() > 0);
    preview().newLabelFontSize = kv::LabelFontSize() * double(zoom());
    m_loading = false;
}

void frmMediaLayout::fillPreview() {
    m_newLabel = false;
    if (!m_segment)
        return;
    // At zoom 2 the scale passed on is 0.5. Labels of the segment that are not a cLabel are left
    // out of the preview.
    const float scale = 1.0f / zoom();
    for (const std::shared_ptr<ItemLabel> &label : m_segment->Labels)
        if (const auto *source = dynamic_cast<const cLabel *>(label.get()))
            preview().populateDeviceLabels(*source, scale);
}

void frmMediaLayout::chkShowMedLabel_Click() {
    LabelLayoutBody &b = *body();
    if (!chkShowMedLabel->isChecked()) {
        if (cLabel *active = b.activeLabel())
            preview().RemoveLabel(*active);
        preview().removeAll();
        b.ActiveLabel(nullptr);
        return;
    }
    // Labels already in the preview are used again, so ticking the box does not add a second one.
    if (preview().Labels.Count() > 0) {
        b.ActiveLabel(preview().labels().first());
        return;
    }
    cLabel &label = preview().AddCentredLabel(kv::LoadResText(2416));
    m_newLabel = true;
    b.ActiveLabel(&label);
    label.setFontName(kv::LabelFontName());
    // At zoom 2 a default size of 10 is set as 20 here, and beforeResults then gives the label a
    // serial scale of 0.5.
    label.setFontSize(vb::Single(kv::LabelFontSize() * zoom()));
    b.ActiveLabel(&label);
}

// fillPreview clears m_newLabel, so labels read from the segment are not rescaled here. The count
// is tested because unticking the box removes the new label but leaves the flag set.
void frmMediaLayout::beforeResults() {
    // The label made here shows the size it takes on the sheet and writes it unzoomed.
    if (m_newLabel && preview().Labels.Count() > 0)
        preview().labels().first()->setSerialScale(1 / zoom());
}

void frmMediaLayout::afterHelp() {
    if (showStatusMessage)
        showStatusMessage(kv::LoadResText(2008));
}

} // namespace kvdesign
