// cWireDomain.h - a wiring domain of a mapped floor plan: a wiring closet or wall jack,
// shown as a small mark (a WirePoint image of the drawing form), with the region of the
// plan it serves, its partners (the domains at the other ends of its tie cables) and the
// tie paths from it to every other domain. While it has no mark it answers as an empty
// domain and ignores writes.
//
// The region is in pixels of the background bitmap times the zoom; the mark and the tie
// paths are in twips, the paths unzoomed.
#pragma once

#include "platform/vb/Conversions.h"

#include <QList>
#include <QPointer>
#include <QString>

#include <memory>
#include <vector>

namespace controls {
class Image;
}

namespace kvdesign {

// What a domain asks of the other domains of its drawing form.
class WireDomainDirectory {
public:
    virtual ~WireDomainDirectory();
    virtual int domainCount() const = 0;
    // Whether the domain at that position leaves the sheet (IsOffpage); false for none.
    virtual bool domainIsOffpage(int position) const = 0;
    // The Index of the first domain in collection order that leaves the sheet; 0 for none.
    virtual vb::Integer firstOffpageDomain() const = 0;
    // No domain of the plan leaves the sheet (text 2195).
    virtual void reportNoOffpagePartner() = 0;
};

class cWireDomain {
public:
    explicit cWireDomain(WireDomainDirectory &directory);

    // The zoom: the first let takes the mark as it lies as zoom 1; later lets scale the
    // mark and the region. The tie paths stay unzoomed.
    double zoomFactor() const { return m_zoom; }
    void setZoomFactor(double z);

    // "IDF" and "MDF" frames are the ones media leave the sheet through.
    bool IsOffpage() const;
    QString DFType() const;
    void setDFType(const QString &type);
    QString Description() const;
    void setDescription(const QString &description);
    QString DomainName() const;
    void setDomainName(const QString &name);

    void addPartner(vb::Integer partner);
    // The domain through which this one leaves the sheet; 0 when there is none.
    vb::Integer OffpagePartner();
    // Partner i (from 1); -1 beyond the list.
    vb::Integer Partner(int i) const;
    vb::Integer PartnerCount() const;

    // The mark's index in the WirePoint array; -1 without a mark.
    vb::Integer Index() const;
    double Left() const;
    double Top() const;
    void setLeft(double left);
    void setTop(double top);
    double CenterX() const;
    double CenterY() const;
    void setCenterX(double x);
    void setCenterY(double y);

    // Left and top come first: the width and height lets work out the right and bottom
    // edges from them.
    void setRegionLeft(double left);
    void setRegionTop(double top);
    void setRegionWidth(double width);
    void setRegionHeight(double height);
    // The edges count as inside.
    bool IsInside(double X, double Y) const;

    // The node string of the path to the domain numbered index; index 0 leaves the sheet.
    // An index outside 0 to the form's domain count reads as no path and cannot be set
    // (error 9): the index may come from a stored map.
    QString TiePath(int index) const;
    void setTiePath(int index, const QString &path);
    // The same with the number of points the path holds, when the caller knows it.
    void setTiePath(int index, const QString &path, int points);
    // Whether a path to that index is known (TiePath not empty), without a copy of it.
    bool hasTiePath(int index) const;
    // The points (x and y) the path to that index holds, kept with it; 0 for none.
    int tiePathPoints(int index) const;
    // The characters of the path to that index, without a copy of it.
    qsizetype tiePathSize(int index) const;
    // The path to that index as centre, a comma and the partner's path to the same index,
    // of one point more. The partner's path is shared, not copied (the search makes paths
    // of every domain through each other): it stays as it is now, whatever the partner is
    // given later.
    void setTiePathThrough(int index, const QString &centre, const cWireDomain &partner);

    controls::Image *WireImage() const { return m_image; }
    void setWireImage(controls::Image *image);

    // The number under which the form added it to WireCollection, as text.
    QString DomainIndex;

private:
    bool hasMark() const { return !m_image.isNull(); }
    void applyRegionEdges();

    WireDomainDirectory &m_directory;
    QPointer<controls::Image> m_image;
    QString m_type, m_description, m_name;
    QList<vb::Integer> m_partners;
    vb::Integer m_offpagePartner = 0;
    double m_left = 0, m_top = 0, m_width = 0, m_height = 0, m_right = 0, m_bottom = 0;
    // A path: its first text, then a comma and the rest (shared by every path through it).
    struct PathPiece {
        QString text;
        std::shared_ptr<const PathPiece> rest;
        int points;
        qsizetype size; // of the whole path
    };
    void storeTiePath(int index, std::shared_ptr<const PathPiece> path);
    std::vector<std::shared_ptr<const PathPiece>> m_tiePaths; // by index; null: no path
    double m_zoom = 0;
    double m_markLeft = 0, m_markTop = 0, m_markWidth = 0, m_markHeight = 0; // at zoom 1
};

} // namespace kvdesign
