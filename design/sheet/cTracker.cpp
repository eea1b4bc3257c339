// cTracker.cpp - the sizing handles of the selected item.
#include "design/sheet/cTracker.h"

#include "design/model/ShellServices.h"
#include "design/model/cScreenObject.h"
#include "design/sheet/frmChild.h"
#include "platform/controls/Image.h"

#include <QCursor>

namespace kvdesign {

namespace {

// The handle offset in twips: handles sit on the item's edges, 90 twips outside it.
constexpr double kOffset = 90;

// Handle n's top-left corner for a control at l, t of size w, h, and its pointer.
struct HandlePlace {
    double left, top;
    Qt::CursorShape pointer;
};

HandlePlace placeOf(int n, double l, double t, double w, double h) {
    const double midX = l + (w - kOffset) / 2, midY = t + (h - kOffset) / 2;
    switch (n) {
    case 1:
        return {l - kOffset, t - kOffset, Qt::SizeFDiagCursor};
    case 2:
        return {midX, t - kOffset, Qt::SizeVerCursor};
    case 3:
        return {l + w, t - kOffset, Qt::SizeBDiagCursor};
    case 4:
        return {l + w, midY, Qt::SizeHorCursor};
    case 5:
        return {l + w, t + h, Qt::SizeFDiagCursor};
    case 6:
        return {midX, t + h, Qt::SizeVerCursor};
    case 7:
        return {l - kOffset, t + h, Qt::SizeBDiagCursor};
    default:
        return {l - kOffset, midY, Qt::SizeHorCursor};
    }
}

} // namespace

cTracker::cTracker(ShellServices &shell) : m_shell(shell) {}

cTracker::~cTracker() {
    // During shut-down (no main window) and after the form unloaded, nothing is given
    // back: the handles went with the form.
    if (m_shell.mainWindow() && m_form && !m_form->isUnloaded()) {
        for (QPointer<controls::Image> &h : m_handles) {
            if (h)
                m_form->releaseHandle(h);
            h = nullptr;
        }
    }
}

void cTracker::setScreenObject(cScreenObject &item) {
    m_item = &item;
    m_control = item.Control();
    m_form = frmChild::fromControl(m_control);
}

controls::Image *cTracker::handle(int number) const {
    return number >= 1 && number <= 8 ? m_handles[number - 1].data() : nullptr;
}

void cTracker::applyLook(controls::Image &handle) const {
    handle.setPicture(m_shell.handlePicture(!m_multiples));
    handle.setEnabled(!m_multiples);
    handle.setAcceptedMouseButtons(m_multiples ? Qt::NoButton
                                               : Qt::LeftButton | Qt::RightButton | Qt::MiddleButton);
}

bool cTracker::createHandles() {
    if (!m_form)
        return false;
    for (; m_made < 8; ++m_made) {
        controls::Image *h = m_form->NewHandle();
        if (!h)
            return false; // the handles made so far stay; the next Show tries again
        applyLook(*h);
        m_handles[m_made] = h;
    }
    setVisible(true);
    return true;
}

void cTracker::Show() {
    if (m_made < 8 && !createHandles())
        return;
    Position();
    for (const QPointer<controls::Image> &h : m_handles)
        if (h)
            h->setVisible(true);
    m_visible = true;
}

void cTracker::Hide() {
    if (!m_shell.mainWindow())
        return;
    for (const QPointer<controls::Image> &h : m_handles)
        if (h)
            h->setVisible(false);
}

void cTracker::setVisible(bool visible) {
    if (visible == m_visible)
        return;
    m_visible = visible;
    for (const QPointer<controls::Image> &h : m_handles)
        if (h)
            h->setVisible(visible);
}

void cTracker::setMultiplesSelected(bool multiples) {
    if (multiples == m_multiples)
        return;
    m_multiples = multiples;
    for (const QPointer<controls::Image> &h : m_handles)
        if (h) {
            applyLook(*h);
            h->update();
        }
}

void cTracker::Position() {
    if (!m_control)
        return;
    const double l = m_control->Left(), t = m_control->Top(), w = m_control->Width(), h = m_control->Height();
    for (int n = 1; n <= 8; ++n) {
        controls::Image *hd = handle(n);
        if (!hd)
            continue;
        const HandlePlace place = placeOf(n, l, t, w, h);
        hd->Move(place.left, place.top);
        hd->setCursor(QCursor(place.pointer));
    }
}

} // namespace kvdesign
