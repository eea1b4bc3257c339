// MenuForms.h - a sheet form as the menus see it: the drawing form frmChild or the
// spreadsheet form frmGrid, the command methods it offers by name, and what the menu
// state reads of it. The drawing form is adapted here; the spreadsheet form implements
// the interface itself.
#pragma once

#include "platform/vb/VbError.h"

#include <QString>

class QWidget;

namespace kvdesign {

class cSheetWindow;
class frmChild;

class SheetForm {
public:
    virtual ~SheetForm() = default;
    // "frmChild" or "frmGrid".
    virtual QString formName() const = 0;
    bool isDrawing() const { return formName() == QLatin1String("frmChild"); }
    // nullptr while the form is still loading.
    virtual cSheetWindow *SheetWindow() const = 0;

    // The command methods, by name without regard to case; a call of one the form lacks
    // is error 438.
    virtual bool hasCommand(const QString &name) const = 0;
    virtual void CallCommand(const QString &name) = 0;
    // A command method of a tool group, with the tool's index; error 438 unless the form
    // offers it.
    virtual void CallCommand(const QString &name, int Index);

    virtual int SelectionCount() const = 0;
    // The drawing form's; the spreadsheet form keeps these answers.
    virtual bool booBackgroundLoaded() const { return false; }
    virtual bool IsZoomMax() const { return false; }
    virtual bool IsZoomMin() const { return false; }
    virtual float sngZoomFactor() const { return 1; }
};

// Inline, so that a form implementing the interface needs this header alone: the
// spreadsheet form's library is linked by the shell, not the other way round.
inline void SheetForm::CallCommand(const QString &name, int) {
    vb::raise(vb::Err::NoSuchMember,
              QStringLiteral("Object doesn't support this property or method: %1").arg(name));
}

// The drawing form behind the interface.
class DrawingFormView : public SheetForm {
public:
    explicit DrawingFormView(frmChild &form) : m_form(form) {}
    QString formName() const override { return QStringLiteral("frmChild"); }
    cSheetWindow *SheetWindow() const override;
    bool hasCommand(const QString &name) const override;
    void CallCommand(const QString &name) override;
    void CallCommand(const QString &name, int Index) override;
    int SelectionCount() const override;
    bool booBackgroundLoaded() const override;
    bool IsZoomMax() const override;
    bool IsZoomMin() const override;
    float sngZoomFactor() const override;
    frmChild &form() const { return m_form; }

private:
    frmChild &m_form;
};

} // namespace kvdesign
