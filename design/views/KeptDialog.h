// KeptDialog.h - a modal dialog that Cancel only hides, so that the next showing finds it
// as it was left, while OK and the close box unload it; its owner then lets it go. Every
// showing is an activation.
#pragma once

#include <QDialog>
#include <QPointer>
#include <QStringView>

namespace kvdesign {

class KeptDialog : public QDialog {
public:
    // module: the trace name of the dialog's procedures (string literal).
    KeptDialog(QStringView module, QWidget *parent);
    ~KeptDialog() override;

    bool unloaded() const { return m_unloaded; }
    virtual void Form_Activate() = 0;

protected:
    // Saves the dialog's place and ends it for good.
    void Form_Unload();
    void showEvent(QShowEvent *event) override;
    void closeEvent(QCloseEvent *event) override;

private:
    QStringView m_module;
    bool m_unloaded = false;
};

// Shows the dialog kept in `dialog` (made by `make` when there is none) modally, and lets
// it go once it unloaded.
template <class Dialog, class Make> void execKept(QPointer<Dialog> &dialog, Make make) {
    if (!dialog)
        dialog = make();
    dialog->exec();
    if (dialog && dialog->unloaded())
        delete dialog.data();
}

} // namespace kvdesign
