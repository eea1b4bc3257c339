// frmLayout.h - the item label layout dialog: the labels of a device, combined device,
// collection or offpage connector, with the item's identifier, a collection's type or
// the offpage connectors' picture size beside them, and the defaults of the item's kind.
#pragma once

#include "design/dialogs/LabelLayoutDialog.h"

#include <functional>

class QGroupBox;
class QLabel;
class QLineEdit;
class QSlider;

namespace kvdesign {

class cScreenObject;

// The label lists of the open designs' items, reached by Make Default.
using ItemVisitor = std::function<void(const std::function<void(cScreenObject &)> &visit)>;
// The Make Default question (frmDefaultLayoutOptions): with the item kind, the bits the
// user chose (1 new items, 2 existing items), or nothing when cancelled.
using DefaultOptionsQuestion = std::function<std::optional<int>(int intType)>;

class frmLayout : public LabelLayoutDialog {
public:
    explicit frmLayout(cPropertyName &catalogue, QWidget *parent = nullptr);
    ~frmLayout() override;

    // The item whose labels are edited; setting it loads the item.
    void setActiveDevice(cScreenObject *item);
    cScreenObject *ActiveDevice() const { return m_item; }
    bool originalAspect() const;

    ItemVisitor forEachOpenItem;
    DefaultOptionsQuestion askDefaultOptions;

    void Slider1_Change();
    void Command3_Click(int Index);

    QGroupBox *framIdent, *FramPicSize, *Frame3;
    QLineEdit *txtIdent, *txtType;
    QSlider *Slider1;
    QLabel *lblPicSize;
    std::array<QPushButton *, 2> Command3{};

protected:
    void fillPreview() override;
    void beforeResults() override;
    kv::Help helpTopic() const override { return kv::Help::DeviceLabelLayout; }
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    // The current default list of the item's kind.
    QString defaultList() const;
    vb::Long kindOf() const;

    cScreenObject *m_item = nullptr;
};

} // namespace kvdesign
