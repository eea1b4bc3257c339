// FrozenForm.h - a drawing form's drawing area held back from repainting while a command
// works on many items, so that the whole change shows in one repaint at the end.
#pragma once

#include "design/sheet/frmChild.h"

namespace kvdesign {

class FrozenForm {
public:
    explicit FrozenForm(frmChild &form) : m_form(form), m_took(form.lockUpdates()) {}
    ~FrozenForm() {
        if (m_took)
            m_form.unlockUpdates();
    }
    FrozenForm(const FrozenForm &) = delete;
    FrozenForm &operator=(const FrozenForm &) = delete;

private:
    frmChild &m_form;
    bool m_took;
};

} // namespace kvdesign
