// LabelLayoutDialog.h - what the two label layout dialogs share around their body: the
// result (booReturn, strResults), the filled flag of an opening, OK with the question
// about labels that say nothing, Cancel, Help and the close box. The dialog stays loaded
// between uses; closing only hides it.
#pragma once

#include "design/dialogs/LabelLayoutBody.h"
#include "foundation/HelpContexts.h"

#include <QDialog>

namespace kvdesign {

class LabelLayoutDialog : public QDialog {
public:
    LabelLayoutDialog(cPropertyName &catalogue, LabelLayoutBody::Kind kind, const QString &name,
                      QWidget *parent = nullptr);
    ~LabelLayoutDialog() override;

    LabelLayoutBody *body() const { return m_body; }
    LabelPreview &preview() const { return m_body->preview; }
    vb::Collection<std::shared_ptr<ItemLabel>> &Labels() const { return m_body->preview.Labels; }

    bool booReturn = false;
    QString strResults;

    // The dialog font, and its place restored or centred.
    void Form_Load();
    // The first showing after a load fills the preview; later activations do nothing.
    void Form_Activate();
    void Command2_Click(int Index);
    // Unloading at shut-down: nothing is asked.
    void unloadQuietly();

protected:
    // The preview's copies of what is edited, with the settings started.
    virtual void fillPreview() = 0;
    // What OK writes before the list is taken (the item's fields, the media label's size).
    virtual void beforeResults() {}
    virtual kv::Help helpTopic() const = 0;
    virtual void afterHelp() {}
    // True when every label says something, or the user let those that do not go.
    bool dropUnspecifiedLabels();
    void closeUp();

    void showEvent(QShowEvent *event) override;
    void closeEvent(QCloseEvent *event) override;
    void reject() override;

private:
    LabelLayoutBody *m_body;
    bool m_filled = false;
    bool m_unloading = false;
};

} // namespace kvdesign
