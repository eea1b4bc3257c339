// cWireDomain.cpp - a wiring domain of a floor plan and its mark.
#include "design/model/cWireDomain.h"

#include "foundation/modResource.h"
#include "platform/controls/Image.h"
#include "platform/vb/VbError.h"

namespace kvdesign {

// Keeps one wiring domain of a floor plan: its mark, the region it serves, its partners and its
// tie paths. Most setters do nothing without a mark, and hasMark follows the image itself, so the
// domain empties when the image is destroyed. Questions about other domains go through the
// directory. Tie paths are chains of immutable pieces that several domains can share, and
// storeTiePath is where they are checked and written. The zoom rescales the mark and the region
// together, but not the paths.
WireDomainDirectory::~WireDomainDirectory() = default;

cWireDomain::cWireDomain(WireDomainDirectory &directory) : m_directory(directory) {}

// Null takes the mark away. The texts, partners, region and paths stay stored meanwhile and are
// answered again once a new mark is set.
void cWireDomain::setWireImage(controls::Image *image) {
    m_image = image;
}

// --- zoom ---

void cWireDomain::setZoomFactor(double z) {
    if (!hasMark())
        return;
    // A zoom of 0 means the mark has not been measured yet. The position is read from the control
    // just this once; later calls scale the kept doubles.
    if (m_zoom == 0) {
        m_zoom = 1;
        m_markLeft = m_image->Left();
        m_markTop = m_image->Top();
        m_markWidth = m_image->Width();
        m_markHeight = m_image->Height();
    }
    // A zoom of 0 would collapse the mark and the region and put m_zoom back to its unmeasured
    // value.
    if (z == m_zoom || z <= 0)
        return;
    // The factor is relative to the present zoom: going from 2 to 3 multiplies by 1.5, and going
    // back to 1 then divides by 3.
    const double r = z / m_zoom;
    m_markLeft *= r;
    m_markTop *= r;
    m_markWidth *= r;
    m_markHeight *= r;
    m_image->Move(m_markLeft, m_markTop, m_markWidth, m_markHeight);
    m_left *= r;
    m_top *= r;
    m_width *= r;
    m_height *= r;
    applyRegionEdges();
    m_zoom = z;
}

// --- texts ---

bool cWireDomain::IsOffpage() const {
    // Reads m_type itself rather than DFType, which answers a resource text when there is no mark.
    return m_type == QLatin1String("IDF") || m_type == QLatin1String("MDF");
}

QString cWireDomain::DFType() const {
    return hasMark() ? m_type : kv::GetResString(2222);
}

void cWireDomain::setDFType(const QString &type) {
    if (hasMark())
        m_type = type;
}

QString cWireDomain::Description() const {
    return hasMark() ? m_description : kv::GetResString(2222);
}

void cWireDomain::setDescription(const QString &description) {
    if (hasMark())
        m_description = description;
}

QString cWireDomain::DomainName() const {
    return hasMark() ? m_name : QString();
}

void cWireDomain::setDomainName(const QString &name) {
    if (hasMark())
        m_name = name;
}

// --- partners ---

void cWireDomain::addPartner(vb::Integer partner) {
    if (!hasMark())
        return;
    m_partners.append(partner);
    // The first off-sheet domain found is kept, and this domain comes before its partner. The
    // types are read at this moment, so a later setDFType does not change a partner already found.
    if (m_offpagePartner == 0) {
        if (IsOffpage())
            m_offpagePartner = Index();
        else if (m_directory.domainIsOffpage(partner))
            m_offpagePartner = partner;
    }
}

// Not const, because the directory's answer is remembered. When there is none, 0 is stored, so the
// next call asks and reports again.
vb::Integer cWireDomain::OffpagePartner() {
    if (m_offpagePartner > 0)
        return m_offpagePartner;
    m_offpagePartner = m_directory.firstOffpageDomain();
    if (m_offpagePartner <= 0) {
        m_offpagePartner = 0;
        m_directory.reportNoOffpagePartner();
    }
    return m_offpagePartner;
}

vb::Integer cWireDomain::Partner(int i) const {
    // Partners count from 1 while the list counts from 0, so Partner(1) is element 0.
    return i >= 1 && i <= m_partners.size() ? m_partners.at(i - 1) : vb::Integer(-1);
}

vb::Integer cWireDomain::PartnerCount() const {
    return hasMark() ? vb::Integer(m_partners.size()) : vb::Integer(-1);
}

// --- the mark ---

vb::Integer cWireDomain::Index() const {
    return hasMark() ? vb::Integer(m_image->Index()) : vb::Integer(-1);
}

double cWireDomain::Left() const {
    return hasMark() ? m_image->Left() : -1;
}

double cWireDomain::Top() const {
    return hasMark() ? m_image->Top() : -1;
}

void cWireDomain::setLeft(double left) {
    if (hasMark())
        m_image->Move(left, m_image->Top());
}

void cWireDomain::setTop(double top) {
    if (hasMark())
        m_image->Move(m_image->Left(), top);
}

double cWireDomain::CenterX() const {
    return hasMark() ? m_image->Left() + vb::IntDiv(m_image->Width(), 2) : -1;
}

double cWireDomain::CenterY() const {
    return hasMark() ? m_image->Top() + vb::IntDiv(m_image->Height(), 2) : -1;
}

void cWireDomain::setCenterX(double x) {
    // Takes off the same whole half that CenterX adds, so that reading and setting agree on where
    // the centre lies.
    if (hasMark())
        m_image->Move(x - vb::IntDiv(m_image->Width(), 2), m_image->Top());
}

void cWireDomain::setCenterY(double y) {
    if (hasMark())
        m_image->Move(m_image->Left(), y - vb::IntDiv(m_image->Height(), 2));
}

// --- the region ---

void cWireDomain::setRegionLeft(double left) {
    if (hasMark())
        m_left = left;
}

void cWireDomain::setRegionTop(double top) {
    if (hasMark())
        m_top = top;
}

void cWireDomain::setRegionWidth(double width) {
    if (!hasMark())
        return;
    m_width = width;
    // Worked out from the left edge as it is now; a later setRegionLeft does not move the right
    // edge by itself.
    m_right = m_left + m_width;
}

void cWireDomain::setRegionHeight(double height) {
    if (!hasMark())
        return;
    m_height = height;
    m_bottom = m_top + m_height;
}

void cWireDomain::applyRegionEdges() {
    m_right = m_left + m_width;
    m_bottom = m_top + m_height;
}

bool cWireDomain::IsInside(double X, double Y) const {
    // With left 100 and width 50, X from 100 to 150 is inside. A region never set is all zeros and
    // holds only the point 0, 0.
    return hasMark() && m_left <= X && X <= m_right && m_top <= Y && Y <= m_bottom;
}

// --- tie paths ---

QString cWireDomain::TiePath(int index) const {
    if (!hasTiePath(index))
        return {};
    const PathPiece *piece = m_tiePaths[size_t(index)].get();
    QString path;
    path.reserve(piece->size);
    path.append(piece->text);
    // Walks the shared pieces and puts a comma between them: "3,4" in front of "5,6" reads
    // "3,4,5,6", the 7 characters reserved from size.
    for (piece = piece->rest.get(); piece; piece = piece->rest.get())
        path.append(u',').append(piece->text);
    return path;
}

bool cWireDomain::hasTiePath(int index) const {
    // The sign is tested before the cast to size_t, which would turn -1 into a huge number. The
    // list may be shorter than the domain count, and a slot may be null.
    return hasMark() && index >= 0 && size_t(index) < m_tiePaths.size() && m_tiePaths[size_t(index)];
}

int cWireDomain::tiePathPoints(int index) const {
    return hasTiePath(index) ? m_tiePaths[size_t(index)]->points : 0;
}

qsizetype cWireDomain::tiePathSize(int index) const {
    return hasTiePath(index) ? m_tiePaths[size_t(index)]->size : 0;
}

void cWireDomain::setTiePath(int index, const QString &path) {
    // Two numbers make a point: "1,2,3,4" has 3 commas, so (3 + 1) / 2 gives 2 points.
    setTiePath(index, path, path.isEmpty() ? 0 : int((path.count(u',') + 1) / 2));
}

void cWireDomain::setTiePath(int index, const QString &path, int points) {
    // An empty path is stored as null, which clears the slot, so hasTiePath can test the pointer
    // alone.
    storeTiePath(index, path.isEmpty() ? nullptr
                                       : std::make_shared<const PathPiece>(
                                             PathPiece{path, nullptr, points, path.size()}));
}

void cWireDomain::setTiePathThrough(int index, const QString &centre, const cWireDomain &partner) {
    Q_ASSERT(partner.hasTiePath(index));
    std::shared_ptr<const PathPiece> rest = partner.m_tiePaths[size_t(index)];
    // The count and the size must be read before rest is moved into the new piece, which leaves it
    // null.
    const int points = rest->points + 1;
    const qsizetype size = centre.size() + 1 + rest->size;
    storeTiePath(index, std::make_shared<const PathPiece>(PathPiece{centre, std::move(rest), points, size}));
}

void cWireDomain::storeTiePath(int index, std::shared_ptr<const PathPiece> path) {
    if (!hasMark())
        return;
    // Index 0 is the way off the sheet, so the domain count itself is still valid: 5 domains use 0
    // to 5, in 6 slots.
    if (index < 0 || index > m_directory.domainCount())
        vb::raise(vb::Err::Subscript,
                  QStringLiteral("Tie path %1 is outside the %2 wiring domains of the plan")
                      .arg(index)
                      .arg(m_directory.domainCount()));
    // Room for every index at once: a search stores paths to each of them.
    if (size_t(index) >= m_tiePaths.size())
        m_tiePaths.resize(size_t(m_directory.domainCount()) + 1);
    m_tiePaths[size_t(index)] = std::move(path);
}

} // namespace kvdesign
