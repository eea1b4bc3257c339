// kvKDFBackground.cpp - loading a mapped floor plan from its .kdf file, and building it
// again from the map text stored on the sheet.
#include "design/canvas/kvKDFBackground.h"

#include "design/canvas/MapTextFields.h"
#include "design/model/FloorPlan.h"
#include "design/model/ItemActual.h"
#include "design/model/ItemKind.h"
#include "design/model/ItemLabel.h"
#include "design/model/ShellServices.h"
#include "design/model/cScreenObject.h"
#include "design/sheet/SheetContext.h"
#include "design/sheet/cDesignSheet.h"
#include "design/sheet/cSheetWindow.h"
#include "design/sheet/frmChild.h"
#include "foundation/ErrorMessages.h"
#include "foundation/Log.h"
#include "foundation/MessageBox.h"
#include "foundation/ScreenMetrics.h"
#include "foundation/modResource.h"
#include "platform/framework/KFWLog.h"
#include "platform/vb/ResumeNext.h"
#include "platform/vb/VbError.h"
#include "platform/win/Profile.h"

#include <QFileInfo>
#include <algorithm>
#include <new>
#include <optional>

namespace kvdesign::kvKDFBackground {

namespace {

const QString kMapSection = QStringLiteral("Kavolent Groundview Map");

// Commas separate the fields of the map text, so a comma of a name or description is
// kept as a back-tick; a text without one is kept as it is.
QString escapeCommas(const QString &text) {
    return text.contains(u',') ? swap_commas_and_ticks(text) : text;
}

// The names of a tie cable's two ends, from "A> to <B" (its outer brackets dropped).
struct CableEnds {
    QString a, b;
};
CableEnds cableEnds(const QString &inner) {
    static const QString separator = QStringLiteral("> to <");
    const qsizetype at = inner.indexOf(separator);
    if (at < 0)
        return {inner, QString()};
    return {inner.left(at), inner.mid(at + separator.size())};
}

QString withoutOuterBrackets(const QString &cable) {
    return cable.size() >= 2 ? cable.mid(1, cable.size() - 2) : QString();
}

// The Index of the first domain of that name (any case); 0 for none.
vb::Integer domainNamed(const FloorPlan &plan, const QString &name) {
    for (const std::shared_ptr<cWireDomain> &domain : plan.WireCollection)
        if (domain->DomainName().compare(name, Qt::CaseInsensitive) == 0)
            return domain->Index();
    return 0;
}

// Joins the two ends of a cable; False when either end is not a domain of the plan.
bool joinCable(FloorPlan &plan, const CableEnds &ends) {
    const vb::Integer a = domainNamed(plan, ends.a);
    const vb::Integer b = domainNamed(plan, ends.b);
    if (a <= 0 || b <= 0)
        return false;
    plan.WireCollection.Item(a)->addPartner(b);
    plan.WireCollection.Item(b)->addPartner(a);
    return true;
}

QString number(double value) {
    return vb::NumberText(value);
}

// The name and rectangle of a location or domain of the file, in bitmap pixels.
struct Region {
    QString name;
    int left, top, right, bottom;
    // As the map text holds them, each after a comma.
    QString fields() const {
        return u',' + escapeCommas(name) + u',' + number(left) + u',' + number(top) + u',' + number(right) +
               u',' + number(bottom);
    }
};

// The region whose keys start with key ("Region 3 ").
Region readRegion(const MapFile &map, const QString &key) {
    return {map.read_map_key(key + QStringLiteral("name")), map.integer(key + QStringLiteral("left")),
            map.integer(key + QStringLiteral("top")), map.integer(key + QStringLiteral("right")),
            map.integer(key + QStringLiteral("bottom"))};
}

// A wiring domain of the file: its region, its mark (twips) and its frame.
struct Domain {
    Region region;
    double x, y;
    QString type, description;
};

// The plan of a .kdf file as read, before any of it reaches the sheet.
struct PlanContents {
    QList<Region> regions;
    QList<Domain> domains;
    QStringList cables; // "A> to <B", the outer brackets dropped
};

// Outside input: every value of the plan is read and range-checked here, so that a file
// that breaks (error 6 for a number beyond a 16-bit integer) changes nothing on the
// sheet. section tells where it broke: 1 locations, 2 domains, 3 tie cables.
PlanContents readPlan(const MapFile &map, int &section) {
    PlanContents plan;
    section = 1;
    const int R = map.count(QStringLiteral("Region Count"), QStringLiteral("Region"));
    const int D = map.count(QStringLiteral("Domain Count"), QStringLiteral("Domain"));
    const int T = map.count(QStringLiteral("Tie Cable Count"), QStringLiteral("Tie Cable"));
    for (int n = 1; n <= R; ++n)
        plan.regions.append(readRegion(map, QStringLiteral("Region %1 ").arg(n)));

    section = 2;
    for (int n = 1; n <= D; ++n) {
        const QString key = QStringLiteral("Domain %1 ").arg(n);
        Domain d{readRegion(map, key), 0, 0, {}, {}};
        d.x = double(map.integer(key + QStringLiteral("wire block left"))) * kv::TwipsPerPixelX();
        d.y = double(map.integer(key + QStringLiteral("wire block top"))) * kv::TwipsPerPixelY();
        QString frame = map.read_map_key(key + QStringLiteral("description"));
        if (frame.isEmpty())
            frame = QStringLiteral("IDF~none");
        const qsizetype tilde = frame.indexOf(u'~');
        d.type = tilde < 0 ? frame : frame.left(tilde);
        d.description = tilde < 0 ? QString() : frame.mid(tilde + 1);
        plan.domains.append(d);
    }

    section = 3;
    for (int n = 1; n <= T; ++n)
        plan.cables.append(withoutOuterBrackets(map.read_map_key(QStringLiteral("Tie Cable %1").arg(n))));
    return plan;
}

// Progress in percent of the loading's total steps.
class Progress {
public:
    Progress(ShellServices &shell, int total) : m_shell(shell), m_total(std::max(total, 1)) {}
    void show(int steps) { m_shell.ShowProgress(int(qint64(steps) * 100 / m_total)); }

private:
    ShellServices &m_shell;
    int m_total;
};

// The tie cables whose ends are not both domains of the plan, said once for all of them:
// KV164 with the number of such cables and the first few as the file names them.
void reportBadCables(const QStringList &bad) {
    if (bad.isEmpty())
        return;
    constexpr int kShown = 5;
    QString cables;
    for (qsizetype i = 0; i < std::min<qsizetype>(bad.size(), kShown); ++i)
        cables += u'\n' + bad.at(i);
    if (bad.size() > kShown)
        cables += QStringLiteral("\n...");
    for (const QString &cable : bad)
        kv::LogMessage(QStringLiteral("tie cable with an unknown end: ") + cable);
    kv::ShowUserError(164, QStringLiteral(" (%1)\n").arg(bad.size()) + cables);
}

// Builds the read plan on the form: locations, domains and their marks, tie cables and
// paths, and every item's location. Gives the map text, for the caller to store once the
// whole plan stands.
QString buildPlan(frmChild &form, const PlanContents &contents, int &section) {
    FloorPlan &plan = *form.floorPlan;
    cSheetWindow &window = *form.SheetWindow;
    ShellServices &shell = form.context().shell();
    const int R = int(contents.regions.size());
    const int D = int(contents.domains.size());
    const int T = int(contents.cables.size());
    section = 1;
    Progress progress(shell, T + 2 * D + R + 10);
    progress.show(0);

    QString text = QString::number(R);
    for (int n = 1; n <= R; ++n) {
        const Region &r = contents.regions.at(n - 1);
        if (plan.Create_Location(r.name, vb::Integer(n), r.left, r.top, r.right, r.bottom) == -1)
            kv::LogMessage(QStringLiteral("Unable to create location!"));
        text += r.fields();
        progress.show(n);
    }

    section = 2;
    // A domain that could not be made is left out of the text, and of its count.
    QString domains;
    int made = 0;
    for (int n = 1; n <= D; ++n) {
        const Domain &d = contents.domains.at(n - 1);
        const Region &r = d.region;
        if (plan.Create_WirePoint(vb::Single(d.x), vb::Single(d.y), d.type, d.description, r.name,
                                  vb::Integer(n), r.left, r.top, r.right, r.bottom) == -1) {
            kv::LogMessage(QStringLiteral("failed creating a wire point!"));
        } else {
            ++made;
            domains += r.fields() + u',' + number(d.x) + u',' + number(d.y) + u',' + escapeCommas(d.type) +
                       u'~' + escapeCommas(d.description);
        }
        progress.show(R + n);
    }
    text += QStringLiteral(",<<WIRE~DOMAINS>>") + QString::number(made) + domains;

    section = 3;
    text += QStringLiteral(",<<TIE~CABLES>>") + QString::number(T);
    QStringList bad;
    for (int n = 1; n <= T; ++n) {
        const QString &inner = contents.cables.at(n - 1);
        text += QStringLiteral(",<") + escapeCommas(inner) + u'>';
        if (!joinCable(plan, cableEnds(inner)))
            bad.append(QStringLiteral("Tie Cable %1=<%2>").arg(n).arg(inner));
        progress.show(D + n + R);
    }
    reportBadCables(bad);
    plan.create_tie_paths();
    progress.show(R + T + D + 2);

    section = 4;
    form.UseMapLocations = true;
    shell.ShowStatusMessage(kv::GetResString(4024));
    cDesignSheet *design = window.DesignSheet();
    LabelServices *labels = form.context().model.labels;
    for (const std::shared_ptr<cScreenObject> &item : window.ScreenObjects) {
        const vb::Long kind = item->intType();
        if (kind != sotDevice && kind != sotAggie && kind != sotCollection) {
            kv::LogTrace(QStringLiteral("this object doesn't do locations."));
            continue;
        }
        item->objActual()->SetMember(QStringLiteral("MapLocation"), map_location_of(form, *item));
        if (kind != sotCollection && design && design->KFWLog)
            design->KFWLog->LocationChanged(item->objActual()->frameworkRecord().get(), QString());
        if (labels)
            labels->RefreshLabels(*item);
    }
    for (int extra : {4, 6, 8})
        progress.show(R + T + D + extra);
    shell.ShowProgress(100);
    shell.ShowProgress(0);
    return text;
}

// Takes a plan that could not be built whole off the form; the stored text stays.
void dropPlan(frmChild &form) {
    form.floorPlan->Delete_Locations();
    form.floorPlan->Delete_WirePoints();
    form.UseMapLocations = false;
}

// Runs one step of reading or building a plan; an error is shown with its section (text
// 2971) and gives False.
template <typename Step> bool inMapHandler(ShellServices &shell, Step step) {
    int section = 1;
    std::optional<vb::VbError> failure;
    try {
        step(section);
        return true;
    } catch (const vb::VbError &e) {
        failure = e;
    } catch (const std::bad_alloc &) {
        failure = vb::VbError(vb::Err::OutOfMemory);
    }
    const QString text = kv::GetResString(2971, {section, failure->number(), failure->description()});
    kv::LogMessage(text);
    shell.ShowProgress(0);
    kv::MsgBox(text);
    return false;
}

} // namespace

// --- the .kdf file ---

MapFile::MapFile(const QString &path) : m_path(path) {
    for (const auto &[key, value] : win::GetPrivateProfileSection(kMapSection, path)) {
        const QString folded = key.toCaseFolded();
        if (!m_values.contains(folded))
            m_values.insert(folded, value);
    }
}

QString MapFile::read_map_key(const QString &key) const {
    return m_values.value(key.toCaseFolded());
}

int MapFile::integer(const QString &key) const {
    return vb::CInt(vb::Val(read_map_key(key)));
}

int MapFile::count(const QString &key, const QString &prefix) const {
    const double wanted = vb::RoundHalfEven(vb::Val(read_map_key(key)));
    if (!(wanted > 0))
        return 0;
    const QString start = prefix.toCaseFolded() + u' ';
    int highest = 0;
    for (auto it = m_values.cbegin(); it != m_values.cend(); ++it) {
        if (!it.key().startsWith(start))
            continue;
        bool ok = false;
        const int n = it.key().mid(start.size()).section(u' ', 0, 0).toInt(&ok);
        if (ok && n > highest)
            highest = n;
    }
    const int present = int(std::min(wanted, double(highest)));
    if (present > kMaxMapEntries)
        kv::LogMessage(QStringLiteral("%1 of %2 read as %3").arg(key).arg(present).arg(kMaxMapEntries));
    return std::min(present, kMaxMapEntries);
}

// --- loading a plan ---

bool load_mapped_groundview(frmChild &form, const QString &file, const std::function<void()> &accepted) {
    if (file.isEmpty()) {
        kv::LogMessage(
            QStringLiteral("load_mapped_groundview was called with no groundview file name... why?"));
        return false;
    }
    const MapFile map(file);
    if (vb::Val(map.read_map_key(QStringLiteral("Version"))) < 2) {
        kv::MsgBox(kv::GetResString(2970));
        return false;
    }
    if (map.read_map_key(QStringLiteral("Usable")).compare(QLatin1String("YES"), Qt::CaseInsensitive) != 0) {
        kv::MsgBox(kv::GetResString(2969));
        return false;
    }
    const QString bitmapName = map.read_map_key(QStringLiteral("Bitmap File Name"));
    if (bitmapName.isEmpty()) {
        kv::ShowUserError(167);
        return false;
    }
    const QString bitmap = find_bitmap_file(file, bitmapName);
    if (bitmap.isEmpty()) {
        kv::ShowUserError(165, bitmapName);
        return false;
    }
    if (!form.SheetWindow)
        return false;
    // The whole map is read before the bitmap is stored: a map that breaks leaves the
    // sheet's picture and plan as they were.
    ShellServices &shell = form.context().shell();
    PlanContents contents;
    if (!inMapHandler(shell, [&](int &section) { contents = readPlan(map, section); })) {
        kv::LogMessage(QStringLiteral("failure return code from fill_in_map"));
        return false;
    }
    if (!form.context().backgrounds->LoadSheetBackground(*form.SheetWindow, bitmap)) {
        kv::ShowUserError(166, bitmapName);
        return false;
    }
    if (accepted)
        accepted();
    form.floorPlan->startPlanLoad();
    QString text;
    if (!inMapHandler(shell, [&](int &section) { text = buildPlan(form, contents, section); })) {
        // No half-built plan stays, and the sheet keeps the map text it had.
        dropPlan(form);
        kv::LogMessage(QStringLiteral("failure return code from fill_in_map"));
        return false;
    }
    form.SheetWindow->SaveMapInfo = text;
    form.SheetWindow->WriteMapInfo();
    zoom_wire_domains(form);
    form.SheetWindow->setBooShowAsWired(form.floorPlan->WireCollection.Count() > 0);
    return true;
}

// --- the stored map text ---

namespace {

// Builds the plan of a stored map text on the form: whatever can be read, up to the
// first garbled number.
void reloadPlan(frmChild *form, const QString &text) {
    FloorPlan &plan = *form->floorPlan;
    plan.startPlanLoad();
    MapTextFields fields(text);
    // Reads a name and the numbers after it; nothing when a number is garbled, and the
    // reading stops there with what it made so far.
    const auto readEntry = [&fields](int numbers, QString &name, float *values) {
        name = swap_commas_and_ticks(fields.name());
        for (int i = 0; i < numbers; ++i) {
            const std::optional<float> value = fields.number();
            if (!value)
                return false;
            values[i] = *value;
        }
        return true;
    };
    const auto finish = [&] {
        zoom_wire_domains(*form);
        form->UseMapLocations = plan.WireCollection.Count() > 0 || plan.LocationCollection.Count() > 0;
    };

    const int R = fields.count(5);
    for (int n = 1; n <= R; ++n) {
        QString name;
        float e[4];
        if (!readEntry(4, name, e))
            return finish();
        if (plan.Create_Location(name, vb::Integer(n), e[0], e[1], e[2], e[3]) == -1)
            kv::LogMessage(QStringLiteral("Unable to create location!"));
    }
    if (!fields.startsWith(QString::fromUtf16(kWireDomainsMarker)))
        return finish();
    const int D = fields.count(8, QString::fromUtf16(kWireDomainsMarker));
    if (D < 1) {
        kv::LogMessage(
            QStringLiteral("Wiring domain count > 0 but no wiring domains defined! How did this happen?"));
        return finish();
    }
    for (int n = 1; n <= D; ++n) {
        QString name;
        float e[6];
        if (!readEntry(6, name, e))
            return finish();
        const QString frame = fields.name();
        const qsizetype tilde = frame.indexOf(u'~');
        const QString type = tilde < 0 ? frame : frame.left(tilde);
        const QString description =
            tilde < 0 ? QStringLiteral("none") : swap_commas_and_ticks(frame.mid(tilde + 1));
        if (plan.Create_WirePoint(e[4], e[5], type, description, name, vb::Integer(n), e[0], e[1], e[2],
                                  e[3]) == -1)
            kv::LogMessage(
                QStringLiteral("In reload_mapped_groundview, encountered failure creating a wire point."));
    }
    if (fields.startsWith(QString::fromUtf16(kTieCablesMarker))) {
        const int T = fields.count(1, QString::fromUtf16(kTieCablesMarker));
        for (int n = 1; n <= T; ++n) {
            const CableEnds ends = cableEnds(withoutOuterBrackets(fields.name()));
            joinCable(plan, {swap_commas_and_ticks(ends.a), swap_commas_and_ticks(ends.b)});
        }
        plan.create_tie_paths();
    }
    finish();
}

} // namespace

void reload_mapped_groundview(cSheetWindow &window) {
    frmChild *form = window.DesignForm();
    if (!form)
        return;
    try {
        reloadPlan(form, window.SaveMapInfo);
    } catch (const std::bad_alloc &) {
        dropPlan(*form);
        vb::raise(vb::Err::OutOfMemory);
    } catch (const vb::VbError &) {
        dropPlan(*form);
        throw;
    }
}

// --- taking a plan off ---

void remove_mapped_groundview(frmChild &form) {
    form.floorPlan->Delete_Locations();
    form.floorPlan->Delete_WirePoints();
    form.UseMapLocations = false;
    cSheetWindow *window = form.SheetWindow;
    if (!window)
        return;
    window->SaveMapInfo.clear();
    window->WriteMapInfo();
    window->setBooShowAsWired(window->booShowAsWired());
    LabelServices *labels = form.context().model.labels;
    for (const std::shared_ptr<cScreenObject> &item : window->ScreenObjects) {
        const vb::Long kind = item->intType();
        if (kind != sotDevice && kind != sotAggie)
            continue;
        vb::ResumeNext([&] { item->objActual()->SetMember(QStringLiteral("MapLocation"), QString()); });
        if (labels)
            labels->RefreshLabels(*item);
    }
}

void zoom_wire_domains(frmChild &form) {
    const double zoom = form.sngZoomFactor() == 0 ? 1 : double(form.sngZoomFactor());
    for (const std::shared_ptr<cWireDomain> &domain : form.floorPlan->WireCollection)
        domain->setZoomFactor(zoom);
}

// --- helpers ---

QString find_bitmap_file(const QString &kdfPath, const QString &bitmapName) {
    QString named = bitmapName;
    named.replace(u'\\', u'/');
    if (!named.isEmpty() && QFileInfo(named).isFile())
        return named;
    QString folder = kdfPath;
    folder.replace(u'\\', u'/');
    folder = folder.left(folder.lastIndexOf(u'/') + 1);
    const QString fileName = named.mid(named.lastIndexOf(u'/') + 1);
    const QString beside = folder + fileName;
    if (!fileName.isEmpty() && QFileInfo(beside).isFile())
        return beside;
    return {};
}

QString swap_commas_and_ticks(const QString &text) {
    QString swapped = text;
    if (text.contains(u','))
        swapped.replace(u',', u'`');
    else
        swapped.replace(u'`', u',');
    return swapped;
}

QString map_location_of(frmChild &form, const cScreenObject &item) {
    if (!form.UseMapLocations)
        return {};
    return form.floorPlan->ReportLocation(item.CenterX(), item.CenterY());
}

} // namespace kvdesign::kvKDFBackground
