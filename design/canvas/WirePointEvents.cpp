// WirePointEvents.cpp - clicks on the marks of a floor plan's wiring domains.
#include "design/canvas/WirePointEvents.h"

#include "design/canvas/CanvasContext.h"
#include "design/model/FloorPlan.h"
#include "design/model/ShellServices.h"
#include "design/sheet/SheetContext.h"
#include "design/sheet/cSheetWindow.h"
#include "design/sheet/frmChild.h"
#include "foundation/Log.h"
#include "foundation/TraceGuard.h"
#include "foundation/modResource.h"
#include "platform/controls/ControlArray.h"

namespace kvdesign {

namespace {

// The status text of a frame type (compared without regard to case); 0 for another.
int frameText(const QString &type) {
    // Pairs each frame type with its resource number: "jack" matches "JACK" without regard to case
    // and gives 2623.
    static const struct {
        const char *type;
        int text;
    } kTexts[] = {{"MDF", 2620}, {"IDF", 2621}, {"XDF", 2622}, {"JACK", 2623}};
    for (const auto &t : kTexts)
        if (type.compare(QLatin1String(t.type), Qt::CaseInsensitive) == 0)
            return t.text;
    return 0;
}

} // namespace

// The form becomes the QObject parent, so these handlers are destroyed with it. The object name
// set here is the one of() searches for, so the two strings must stay equal.
WirePointEvents::WirePointEvents(frmChild &form, CanvasContext &canvas)
    : QObject(&form), m_form(form), m_canvas(canvas) {
    setObjectName(QStringLiteral("WirePointEvents"));
    connect(form.WirePoint, &controls::ControlArrayBase::MouseDown, this,
            &WirePointEvents::WirePoint_MouseDown);
    connect(form.WirePoint, &controls::ControlArrayBase::MouseUp, this, &WirePointEvents::WirePoint_MouseUp);
}

WirePointEvents *WirePointEvents::of(const frmChild &form) {
    return form.findChild<WirePointEvents *>(QStringLiteral("WirePointEvents"), Qt::FindDirectChildrenOnly);
}

void WirePointEvents::WirePoint_MouseDown(int Index, int Button, int, vb::Single, vb::Single) {
    KV_TRACE(u"MDICHILD", u"+WirePoint_MouseDown");
    try {
        ShellServices &shell = m_canvas.sheets.shell();
        // A click on a form that is not the current one first brings its sheet window forward,
        // whichever button was pressed.
        if (m_canvas.sheets.currentDrawingForm != &m_form && m_form.SheetWindow) {
            m_form.SheetWindow->Show();
            m_form.setFocus();
        }
        // Other buttons end here, before the floor plan is dereferenced.
        if (Button != controls::vbLeftButton) {
            shell.ShowStatusMessage(kv::GetResString(2624));
            return;
        }
        const FloorPlan &plan = *m_form.floorPlan;
        // The collection is keyed by the number as text, so mark 7 is looked up as "7". An unknown
        // number leaves the status line as it was.
        const std::optional<std::shared_ptr<cWireDomain>> found =
            plan.WireCollection.Find(QString::number(Index));
        if (!found)
            return;
        const cWireDomain &domain = **found;
        const int text = frameText(domain.DFType());
        // A frame type without a text empties the status line instead of keeping the message of an
        // earlier click.
        shell.ShowStatusMessage(text ? kv::GetResString(text, {domain.DomainName(), domain.Description()})
                                     : QString());
        kv::LogTrace(
            QStringLiteral("this distribution frame has %1 on-floor tie cables.").arg(domain.PartnerCount()));
        // Partners are counted from 1. One that the collection does not hold is still logged, with
        // an empty name.
        for (int i = 1; i <= domain.PartnerCount(); ++i) {
            const vb::Integer partner = domain.Partner(i);
            const std::optional<std::shared_ptr<cWireDomain>> other =
                plan.WireCollection.Find(QString::number(partner));
            kv::LogTrace(QStringLiteral(" . . . tie cable number %1 goes to frame %2: %3")
                             .arg(i)
                             .arg(partner)
                             .arg(other ? (*other)->DomainName() : QString()));
        }
    } catch (...) {
        kvTrace.handleError();
    }
}

// The press has already done all the work; a release is only traced.
void WirePointEvents::WirePoint_MouseUp(int, int, int, vb::Single, vb::Single) {
    KV_TRACE(u"MDICHILD", u"+WirePoint_MouseUp");
}

} // namespace kvdesign
