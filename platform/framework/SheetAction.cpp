// SheetAction.cpp - an action on a sheet, ended whole or taken back with its scope.
#include "platform/framework/SheetAction.h"

#include "platform/framework/FrameworkDesignSheet.h"

#include <exception>

namespace kvf {

SheetAction::SheetAction(FrameworkDesignSheet *sheet)
    : m_sheet(sheet), m_exceptions(std::uncaught_exceptions()) {
    if (m_sheet)
        m_sheet->BeginAction();
}

SheetAction::~SheetAction() {
    if (m_ended || !m_sheet)
        return;
    try {
        if (errorLeaves())
            m_sheet->TakeBackAction();
        else
            m_sheet->EndAction();
    } catch (...) {
        // Neither raises an error of its own; the one under way is the one to report.
    }
}

bool SheetAction::errorLeaves() const {
    return std::uncaught_exceptions() > m_exceptions;
}

void SheetAction::raiseIfRolledBack() const {
    if (!m_ended && m_sheet)
        m_sheet->RaiseIfActionRolledBack();
}

void SheetAction::takeBack() {
    if (m_ended || !m_sheet)
        return;
    m_ended = true;
    m_sheet->TakeBackAction();
}

} // namespace kvf
