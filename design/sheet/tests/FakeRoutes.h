// FakeRoutes.h - the wiring of a floor plan for the tests of wired views: two domains
// split at x = 3000, and one whose first domain leaves the sheet through the second.
#pragma once

#include "design/model/MediaWindow.h"
#include "platform/controls/Control.h"

namespace kvsheettest {

// Every point lies in domain 1 or 2 by its x; tie paths by domain pair.
class FakeRoutes : public kvdesign::WiringRoutes {
public:
    int domainCount() const override { return 2; }
    vb::Integer ReportWireDomainNumber(vb::Single x, vb::Single) const override { return x < 3000 ? 1 : 2; }
    int locationCount() const override { return 0; }
    vb::Integer ReportLocationNumber(vb::Single, vb::Single) const override { return 0; }
    QString TiePath(vb::Integer domain, vb::Integer index) const override {
        return domain == 1 && index == 2 ? QStringLiteral("2000,4000,4000,4000") : QString();
    }
    vb::Integer OffpagePartner(vb::Integer) override { return 0; }
    controls::Control *WireImage(vb::Integer) const override { return nullptr; }
};

// Domain 1 leaves the sheet through domain 2, marked by an image.
class OffpageRoutes : public FakeRoutes {
public:
    explicit OffpageRoutes(controls::Control *mark) : m_mark(mark) {}
    vb::Integer OffpagePartner(vb::Integer) override { return 2; }
    controls::Control *WireImage(vb::Integer domain) const override { return domain == 2 ? m_mark : nullptr; }

private:
    controls::Control *m_mark;
};

} // namespace kvsheettest
