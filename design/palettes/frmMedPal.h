// frmMedPal.h - the media palette: a button for each media type the common library lets
// the user see, with a sample of its line style and colour. Choosing a button makes its
// type the current media; a type of two or more subtypes then offers them in a pop-up
// menu of the hidden menu host frmPalMenu.
#pragma once

#include "design/palettes/HelperWidget.h"
#include "design/palettes/frmPalMenu.h"

#include <QMenu>
#include <QVector>
#include <QWidget>
#include <functional>

class QFrame;
class QLabel;

namespace kvdesign {

class ModelContext;
class frmMedPal;

// How a sample box draws a line style code; None for the codes it does not draw (10 to
// 14, and any code outside 0 to 19, which it logs).
struct MediaSample {
    enum Kind { None, Single, Double, Wide } kind = None;
    Qt::PenStyle style = Qt::SolidLine;
    int width = 1;
};
MediaSample mediaSampleOf(int lineStyle);

struct MedPalServices {
    std::function<void(const QString &)> showStatus;
    // Shows the menu at a point of the screen until it closes (QMenu::exec by default).
    std::function<void(QMenu &, const QPoint &)> popupMenu;
    std::function<void(QWidget *)> focusOnNext; // F6
    std::function<void()> focusMainWindow;
};

class frmMedPal : public HelperWidget {
public:
    frmMedPal(ModelContext &model, frmPalMenu &menus, MedPalServices services, QWidget *parent = nullptr);

    QVector<int> intMediaTypes; // the type of button k + 1
    int intSelectedButton = 0;  // 1-based; 0 none
    bool booSilentSelect = false;

    void registerHelper(colHelperWindows &helpers) { m_entry.add(helpers, *this); }

    void UpdateSamples();
    void ResetMediaType();
    void cmdMedName_Click(int button);
    void mnuMediaSubType_Click(QAction *item);

    // --- HelperForm
    void setRolledUp(bool rolledUp) override;
    void Form_Resize() override;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void closeEvent(QCloseEvent *event) override;

private:
    void init_medias();
    void SelectedButton();
    void offerSubtypes(int type, int button);
    int buttonOf(const QObject *control) const;
    int captionHeight() const;

    ModelContext &m_model;
    frmPalMenu &m_menus;
    MedPalServices m_services;

    QWidget *Picture1;
    QVector<QFrame *> cmdMedName; // buttons 1 to n at 0 to n - 1
    QVector<QLabel *> lblMedName;
    QVector<QWidget *> picBox;
};

} // namespace kvdesign
