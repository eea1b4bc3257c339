// FloorPlan.h - the map of a drawing form's mapped floor plan: its locations and wiring
// domains (LocationCollection, WireCollection, each keyed by its number as text and
// numbered 1, 2, ... in creation order), the domains' marks on the drawing area, the
// search for the tie paths between every two domains, and the answers to which location
// or domain holds a point. Media segments shown as wired follow its routes.
#pragma once

#include "design/model/MediaWindow.h"
#include "design/model/cLocation.h"
#include "design/model/cWireDomain.h"
#include "platform/controls/ControlArray.h"
#include "platform/controls/Image.h"
#include "platform/vb/Collection.h"

#include <functional>
#include <memory>
#include <vector>

namespace kvdesign {

class FloorPlan : public WiringRoutes, public WireDomainDirectory {
public:
    // WirePoint: the form's array of domain marks (element 0 the hidden template);
    // zoom: the form's zoom.
    FloorPlan(controls::ControlArray<controls::Image> &WirePoint, std::function<double()> zoom);

    vb::Collection<std::shared_ptr<cLocation>> LocationCollection;
    vb::Collection<std::shared_ptr<cWireDomain>> WireCollection;

    // A new location over the pixels left to right and top to bottom of the bitmap; its
    // number, or -1 (logged) when it could not be made. The number argument is not used.
    vb::Integer Create_Location(const QString &name, vb::Integer number, vb::Single left, vb::Single top,
                                vb::Single right, vb::Single bottom);
    // A new wiring domain with its mark at (x, y) twips; the wire point number, or -1
    // (logged) when it could not be made, and then nothing of it stays.
    vb::Integer Create_WirePoint(vb::Single x, vb::Single y, const QString &frameType,
                                 const QString &description, const QString &name, vb::Integer number,
                                 vb::Single left, vb::Single top, vb::Single right, vb::Single bottom);
    bool Delete_Locations();
    bool Delete_WirePoints();

    // Works out the tie path from every domain to every other one and off the sheet.
    void create_tie_paths();
    // One step of that search for domain k (by position) towards domain j; True when
    // the path is known now. j = 0 works out the path off the sheet and gives False.
    // The plan may come from a damaged or hostile file: a path never runs through more
    // than kMaxTiePathPoints frames, and all paths together never hold more than
    // kTiePathCharacters characters; a path beyond either is not found (KV155 says so).
    bool find_tie_path(vb::Integer k, vb::Integer j);
    static constexpr int kMaxTiePathPoints = 100;
    static constexpr qint64 kTiePathCharacters = 64 * 1024 * 1024;
    // A smaller budget, for tests that run out of it.
    void setTiePathBudget(qint64 characters) { m_tiePathBudget = characters; }

    // The location or domain under a point of the drawing area (twips at the form's
    // zoom): its number, or 0; ReportLocation and ReportWireDomain give its name, or
    // "unknown".
    vb::Integer ReportLocationNumber(vb::Single x, vb::Single y) const override;
    QString ReportLocation(vb::Single x, vb::Single y) const;
    vb::Integer ReportWireDomainNumber(vb::Single x, vb::Single y) const override;
    QString ReportWireDomain(vb::Single x, vb::Single y) const;

    // A new plan is loading: a plan without a way off the sheet is shown once again.
    void startPlanLoad() { m_noOffpageShown = false; }

    // The routes the media follow (numbers are positions in WireCollection).
    int domainCount() const override { return int(WireCollection.Count()); }
    int locationCount() const override { return int(LocationCollection.Count()); }
    QString TiePath(vb::Integer domain, vb::Integer index) const override;
    vb::Integer OffpagePartner(vb::Integer domain) override;
    controls::Control *WireImage(vb::Integer domain) const override;

    // What the domains ask of each other.
    bool domainIsOffpage(int position) const override;
    vb::Integer firstOffpageDomain() const override;
    void reportNoOffpagePartner() override;

private:
    cWireDomain *domainAt(int position) const;
    // Stores a path the search made, of that many points; False, and nothing stored,
    // beyond the plan's budget.
    bool setTiePath(cWireDomain &domain, vb::Integer index, const QString &path, int points);
    // Whether a path of that many characters in place of the domain's path to that index
    // stays within the budget; if so the old path's characters are given back.
    bool withinBudget(cWireDomain &domain, vb::Integer index, qint64 characters);
    // The tie paths of indexes 1..n that are known.
    int knownPaths() const;
    // The text of domain k's centre in a path: while the paths are worked out, the one
    // written when they started.
    QString centreOf(vb::Integer k, const cWireDomain &domain) const;

    controls::ControlArray<controls::Image> &m_marks;
    std::function<double()> m_zoom;
    vb::Integer m_locationCounter = 0;
    vb::Integer m_wirePointCounter = 0;
    bool m_noOffpageShown = false;
    qint64 m_tiePathCharacters = 0; // held by the paths the search has made
    qint64 m_tiePathBudget = kTiePathCharacters;
    std::vector<QString> m_centreTexts; // by position, while create_tie_paths runs
};

} // namespace kvdesign
