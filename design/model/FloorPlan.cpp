// FloorPlan.cpp - the locations and wiring domains of a floor plan and the tie-path
// search between the domains.
#include "design/model/FloorPlan.h"

#include "design/model/frmExtraResources.h"
#include "foundation/ErrorMessages.h"
#include "foundation/Log.h"
#include "foundation/MessageBox.h"
#include "foundation/ScreenMetrics.h"
#include "foundation/modResource.h"
#include "platform/vb/VbError.h"

#include <QScopeGuard>
#include <algorithm>
#include <numeric>
#include <utility>
#include <vector>

namespace kvdesign {

namespace {

// The marks of the frame types, by their index among the DFBitmap pictures; another type
// gets no picture.
int frameMarkIndex(const QString &frameType) {
    static const char *const kTypes[] = {"XDF", "MDF", "IDF", "JACK"};
    for (int i = 0; i < 4; ++i)
        if (frameType.compare(QLatin1String(kTypes[i]), Qt::CaseInsensitive) == 0)
            return i;
    return -1;
}

QString centreText(const cWireDomain &domain) {
    return vb::NumberText(domain.CenterX()) + u',' + vb::NumberText(domain.CenterY());
}

QString errorLine(const char *start, const vb::VbError &e) {
    return QLatin1String(start) + QString::number(e.number()) + QStringLiteral(": ") + e.description();
}

} // namespace

FloorPlan::FloorPlan(controls::ControlArray<controls::Image> &WirePoint, std::function<double()> zoom)
    : m_marks(WirePoint), m_zoom(std::move(zoom)) {}

// --- locations and domains ---

vb::Integer FloorPlan::Create_Location(const QString &name, vb::Integer, vb::Single left, vb::Single top,
                                       vb::Single right, vb::Single bottom) {
    try {
        const vb::Integer number = vb::CInt(double(m_locationCounter) + 1);
        auto location = std::make_shared<cLocation>();
        location->setRegionLeft(left);
        location->setRegionTop(top);
        location->setRegionWidth(right - left);
        location->setRegionHeight(bottom - top);
        location->setDomainName(name);
        location->LocationIndex = QString::number(number);
        LocationCollection.Add(location, location->LocationIndex);
        m_locationCounter = number;
        return number;
    } catch (const vb::VbError &e) {
        kv::LogMessage(errorLine("error in create_location -- ", e));
        return -1;
    }
}

vb::Integer FloorPlan::Create_WirePoint(vb::Single x, vb::Single y, const QString &frameType,
                                        const QString &description, const QString &name, vb::Integer,
                                        vb::Single left, vb::Single top, vb::Single right,
                                        vb::Single bottom) {
    controls::Image *mark = nullptr;
    try {
        const vb::Integer number = vb::CInt(double(m_wirePointCounter) + 1);
        mark = m_marks.Load(number);
        auto domain = std::make_shared<cWireDomain>(*this);
        domain->setWireImage(mark);
        domain->setRegionLeft(left);
        domain->setRegionTop(top);
        domain->setRegionWidth(double(right) - double(left));
        domain->setRegionHeight(double(bottom) - double(top));
        domain->setDomainName(name);
        domain->DomainIndex = QString::number(number);
        const int markIndex = frameMarkIndex(frameType);
        mark->setStretch(true);
        mark->setPicture(markIndex >= 0 ? frmExtraResources::picture(QStringLiteral("DFBitmap"), markIndex)
                                        : QImage());
        mark->Move(x, y, 135, 135);
        mark->setVisible(true);
        domain->setDFType(frameType);
        domain->setDescription(description);
        WireCollection.Add(domain, domain->DomainIndex);
        m_wirePointCounter = number;
        return number;
    } catch (const vb::VbError &e) {
        if (mark)
            controls::UnloadControl(mark);
        kv::LogMessage(errorLine("error in create_wirepoint -- ", e));
        return -1;
    }
}

bool FloorPlan::Delete_Locations() {
    kv::LogTrace(QStringLiteral("deleting location information. internal count: %1, external count: %2")
                     .arg(m_locationCounter)
                     .arg(LocationCollection.Count()));
    LocationCollection.Clear();
    m_locationCounter = 0;
    return true;
}

bool FloorPlan::Delete_WirePoints() {
    kv::LogTrace(QStringLiteral("deleting WirePoints -- internal count %1, external count %2")
                     .arg(m_wirePointCounter)
                     .arg(WireCollection.Count()));
    try {
        for (int index : m_marks.indexes())
            if (index > 0)
                m_marks.Unload(index);
    } catch (const vb::VbError &e) {
        kv::LogMessage(
            QStringLiteral("Error deleting WirePoints -- Error %1 %2").arg(e.number()).arg(e.description()));
        kv::ShowUserError(153);
        return false;
    }
    WireCollection.Clear();
    m_wirePointCounter = 0;
    m_tiePathCharacters = 0;
    return true;
}

// --- tie paths ---

cWireDomain *FloorPlan::domainAt(int position) const {
    return position >= 1 && position <= WireCollection.Count() ? WireCollection.Item(position).get()
                                                               : nullptr;
}

int FloorPlan::knownPaths() const {
    const int n = domainCount();
    int count = 0;
    for (const std::shared_ptr<cWireDomain> &domain : WireCollection)
        for (int j = 1; j <= n; ++j)
            if (domain->hasTiePath(j))
                ++count;
    return count;
}

void FloorPlan::create_tie_paths() {
    // Passes over every pair of domains, as many as the longest path has frames, each
    // taking paths one frame further. A pair is tried again only when a domain it may go
    // through has found its path towards the same target since it was last tried: any
    // other try would end as the last one did (the character budget only fills up). A
    // domain without a mark answers as having no path whatever it is given, so its pairs
    // are all tried in every pass. Same results, same order, without the square of the
    // domains in every pass.
    const int n = domainCount();
    std::vector<std::vector<int>> reachedFrom(size_t(n) + 1); // who names a domain as partner
    for (int k = 1; k <= n; ++k) {
        const cWireDomain &from = *WireCollection.Item(k);
        for (int i = 1; i <= from.PartnerCount(); ++i)
            if (const vb::Integer p = from.Partner(i); p >= 1 && p <= n)
                reachedFrom[size_t(p)].push_back(k);
    }
    std::vector<char> failed(size_t(n + 1) * size_t(n + 1), 0); // by k * (n + 1) + j
    qint64 failing = 0;
    // A domain's centre is written into every path through it: worked out once.
    m_centreTexts.assign(size_t(n) + 1, QString());
    for (int k = 1; k <= n; ++k)
        m_centreTexts[size_t(k)] = centreText(*WireCollection.Item(k));
    const auto forget = qScopeGuard([this] { m_centreTexts.clear(); });
    std::vector<std::vector<int>> now(size_t(n) + 1), later(size_t(n) + 1);
    for (int k = 1; k <= n; ++k)
        for (int j = 1; j <= n; ++j)
            now[size_t(k)].push_back(j);
    qint64 count = knownPaths();
    qint64 previous = 0;
    for (int pass = 1;; ++pass) {
        for (int k = 1; k <= n; ++k) {
            const cWireDomain &from = *WireCollection.Item(k);
            std::vector<int> &targets = now[size_t(k)];
            if (!from.WireImage() && pass > 1) {
                targets.resize(size_t(n));
                std::iota(targets.begin(), targets.end(), 1);
            } else if (!std::is_sorted(targets.begin(), targets.end())) {
                std::sort(targets.begin(), targets.end());
                targets.erase(std::unique(targets.begin(), targets.end()), targets.end());
            } else {
                targets.erase(std::unique(targets.begin(), targets.end()), targets.end());
            }
            for (int j : targets) {
                if (from.hasTiePath(j))
                    continue;
                char &fails = failed[size_t(k) * size_t(n + 1) + size_t(j)];
                failing -= fails;
                fails = !find_tie_path(vb::Integer(k), vb::Integer(j));
                failing += fails;
                if (!from.hasTiePath(j))
                    continue;
                ++count;
                // Those who go through k try j again: later in this pass, as the scan
                // reaches them, or in the next one.
                for (int other : reachedFrom[size_t(k)])
                    (other > k ? now : later)[size_t(other)].push_back(j);
            }
            targets.clear();
        }
        if (failing == 0) {
            kv::LogTrace(
                QStringLiteral("at the end of loop %1 we have found all %2 paths.").arg(pass).arg(n * n));
            break;
        }
        if (count == previous) {
            kv::ShowUserError(155);
            kv::LogMessage(
                QStringLiteral("The REAL REASON behind msgbox KV155: In create_tie_paths, at the end of "
                               "loop # %1 we have found %2 paths out of %3 total paths and the total "
                               "has not grown.")
                    .arg(pass)
                    .arg(count)
                    .arg(n * n));
            break;
        }
        previous = count;
        std::swap(now, later);
    }
    for (int k = 1; k <= n; ++k)
        find_tie_path(vb::Integer(k), 0);
}

QString FloorPlan::centreOf(vb::Integer k, const cWireDomain &domain) const {
    return size_t(k) < m_centreTexts.size() ? m_centreTexts[size_t(k)] : centreText(domain);
}

bool FloorPlan::find_tie_path(vb::Integer k, vb::Integer j) {
    cWireDomain *domain = domainAt(k);
    if (!domain || j < 0 || j > domainCount())
        return false;
    if (j == k)
        return setTiePath(*domain, j, centreOf(k, *domain), 1);
    if (j >= 1) {
        for (int i = 1; i <= domain->PartnerCount(); ++i) {
            const cWireDomain *partner = domainAt(domain->Partner(i));
            if (!partner || !partner->hasTiePath(j))
                continue;
            const int points = partner->tiePathPoints(j);
            if (points >= kMaxTiePathPoints)
                continue; // too long to go one frame further
            const QString centre = centreOf(k, *domain);
            const qint64 characters = centre.size() + 1 + partner->tiePathSize(j);
            if (!withinBudget(*domain, j, characters))
                return false;
            domain->setTiePathThrough(j, centre, *partner);
            m_tiePathCharacters += characters;
            return true;
        }
        return false;
    }
    // Off the sheet: the path to the domain it leaves through, that domain left out.
    const vb::Integer p = domain->OffpagePartner();
    const cWireDomain *exit = domainAt(p);
    if (!exit) {
        kv::LogMessage(
            QStringLiteral("so far, there is no known path from wire domain %1 to off the page.").arg(k));
        domain->setTiePath(0, QString());
        return false;
    }
    // The path to p ends with p's own centre; matched as a whole point, so that a
    // centre that is also the tail of another number is not taken for it.
    const QString toExit = domain->TiePath(p);
    const QString tail = u',' + exit->TiePath(p);
    const bool throughExit = toExit.endsWith(tail) && tail.size() > 1;
    setTiePath(*domain, 0, throughExit ? toExit.left(toExit.size() - tail.size()) : QString(),
               throughExit ? domain->tiePathPoints(p) - exit->tiePathPoints(p) : 0);
    return false;
}

bool FloorPlan::withinBudget(cWireDomain &domain, vb::Integer index, qint64 characters) {
    const qint64 replaced = domain.tiePathSize(index);
    if (m_tiePathCharacters - replaced + characters > m_tiePathBudget)
        return false;
    m_tiePathCharacters -= replaced;
    return true;
}

bool FloorPlan::setTiePath(cWireDomain &domain, vb::Integer index, const QString &path, int points) {
    if (!withinBudget(domain, index, path.size()))
        return false;
    domain.setTiePath(index, path, points);
    m_tiePathCharacters += path.size();
    return true;
}

// --- what lies under a point ---

vb::Integer FloorPlan::ReportLocationNumber(vb::Single x, vb::Single y) const {
    const double zoom = m_zoom() == 0 ? 1 : m_zoom();
    const vb::Single px = vb::Single(double(x) / kv::TwipsPerPixelX() / zoom);
    const vb::Single py = vb::Single(double(y) / kv::TwipsPerPixelY() / zoom);
    for (qsizetype i = 1; i <= LocationCollection.Count(); ++i)
        if (LocationCollection.Item(i)->IsInside(px, py))
            return vb::Integer(i);
    return 0;
}

QString FloorPlan::ReportLocation(vb::Single x, vb::Single y) const {
    const vb::Integer n = ReportLocationNumber(x, y);
    return n > 0 ? LocationCollection.Item(n)->DomainName() : kv::GetResString(2625);
}

vb::Integer FloorPlan::ReportWireDomainNumber(vb::Single x, vb::Single y) const {
    // The domains' regions follow the zoom themselves.
    const double px = double(x) / kv::TwipsPerPixelX();
    const double py = double(y) / kv::TwipsPerPixelY();
    for (const std::shared_ptr<cWireDomain> &domain : WireCollection)
        if (domain->IsInside(px, py))
            return domain->Index();
    return 0;
}

QString FloorPlan::ReportWireDomain(vb::Single x, vb::Single y) const {
    const cWireDomain *domain = domainAt(ReportWireDomainNumber(x, y));
    return domain ? domain->DomainName() : kv::GetResString(2625);
}

// --- routes and the domains' questions ---

QString FloorPlan::TiePath(vb::Integer domain, vb::Integer index) const {
    const cWireDomain *d = domainAt(domain);
    return d ? d->TiePath(index) : QString();
}

vb::Integer FloorPlan::OffpagePartner(vb::Integer domain) {
    cWireDomain *d = domainAt(domain);
    return d ? d->OffpagePartner() : vb::Integer(0);
}

controls::Control *FloorPlan::WireImage(vb::Integer domain) const {
    const cWireDomain *d = domainAt(domain);
    return d ? d->WireImage() : nullptr;
}

bool FloorPlan::domainIsOffpage(int position) const {
    const cWireDomain *d = domainAt(position);
    return d && d->IsOffpage();
}

vb::Integer FloorPlan::firstOffpageDomain() const {
    for (const std::shared_ptr<cWireDomain> &domain : WireCollection)
        if (domain->IsOffpage())
            return domain->Index();
    return 0;
}

void FloorPlan::reportNoOffpagePartner() {
    const QString text = kv::GetResString(2195);
    kv::LogMessage(text);
    if (!std::exchange(m_noOffpageShown, true))
        kv::MsgBox(text);
}

} // namespace kvdesign
