// DesignSearch.cpp - the search of a design for a device or media by one of its
// properties (the find-in-loaded-sheets dialog): each window, or each media, where one
// is found is shown, and the user says whether to go on.
#include "design/model/ItemActual.h"
#include "design/model/SheetParts.h"
#include "design/model/cScreenObject.h"
#include "design/model/cSurrogateAggie.h"
#include "design/model/cSurrogateDevice.h"
#include "design/sheet/cDesignSheet.h"
#include "design/sheet/cSheetWindow.h"
#include "design/sheet/frmChild.h"
#include "foundation/Log.h"
#include "foundation/MessageBox.h"
#include "foundation/modResource.h"
#include "platform/vb/Strings.h"
#include "platform/vb/VbError.h"

namespace kvdesign {

namespace {

// Two walks over a design, one over the items of each window and one over its media, share the
// same matching helpers. The property name a caller gives picks what is read and how it is
// compared: as a wildcard pattern, as plain contained text, or as either. Each hit is brought to
// the front and selected, then the user is asked whether to continue; No ends the walk at once
// with that window as the result. A walk that runs to its end shows a closing message and returns
// the last window shown, or null when nothing was found.
enum class Test { Pattern, Contains, Either };

// "*" & value & "*": the user's own wildcards ("*", "?", "#" and "[...]" lists) count.
QString searchPattern(const QString &value) {
    return u'*' + value + u'*';
}

bool matches(const QString &property, const QString &value, Test test) {
    // With Contains the pattern is never evaluated, so a value such as "[" is ordinary text there.
    // With Pattern or Either, an unreadable pattern raises out of here before the plain test runs.
    const bool pattern = test != Test::Contains && vb::Like(property, searchPattern(value));
    // The added space lets a value typed with a trailing space match at the very end of a
    // property: "core " is found in "main core".
    const bool contains = test != Test::Pattern && vb::InStr(property + u' ', value, Qt::CaseInsensitive) > 0;
    return pattern || contains;
}

struct DeviceSearchField {
    const char *names[2];   // the property names callers give (the second may be empty)
    const char *members[2]; // the surrogate properties tested (either may match)
    Test test;
};

// One row for each searchable property, looked up by name without regard to case. The first row
// that fits decides alone, so a name must not appear in two rows. With two members either may
// match: "WallJack" tests UserLocation first, then MapLocation.
const DeviceSearchField kDeviceFields[] = {
    {{"LabelTop", "Identifier"}, {"deviceIdentifier", nullptr}, Test::Either},
    {{"NickName", nullptr}, {"NickName", nullptr}, Test::Pattern},
    {{"PartNumber", nullptr}, {"partNumber", nullptr}, Test::Pattern},
    {{"SerialNumber", nullptr}, {"SerialNumber", nullptr}, Test::Pattern},
    {{"Manufacturer", nullptr}, {"Manufacturer", "ManufacturerTag"}, Test::Contains},
    {{"WallJack", "Location"}, {"UserLocation", "MapLocation"}, Test::Pattern},
    {{"DeviceCategory", "Category"}, {"DeviceCategory", nullptr}, Test::Contains},
    {{"Applications", nullptr}, {"Applications", nullptr}, Test::Contains},
    {{"OperatingSystem", "OS"}, {"OperatingSystem", nullptr}, Test::Contains},
    {{"VendorForPurchase", "Vendor"}, {"PlacePurchased", nullptr}, Test::Contains},
    {{"InternalReqNum", nullptr}, {"InternalReqNum", nullptr}, Test::Pattern},
    {{"PurchaseOrderNum", nullptr}, {"PurchaseOrderNum", nullptr}, Test::Pattern},
    {{"Firmware", nullptr}, {"Firmware", nullptr}, Test::Contains},
    {{"CostCenter", nullptr}, {"CostCenter", nullptr}, Test::Pattern},
    {{"AssetTag", nullptr}, {"AssetTag", nullptr}, Test::Pattern},
};

// A null candidate, as in the rows with a single name, matches nothing.
bool named(const QString &name, const char *candidate) {
    return candidate && name.compare(QLatin1String(candidate), Qt::CaseInsensitive) == 0;
}

// "UserField1" to "UserField10": the number; 0 for any other name.
int userFieldNumber(const QString &name) {
    static const QString prefix = QStringLiteral("UserField");
    if (!name.startsWith(prefix, Qt::CaseInsensitive))
        return 0;
    bool ok = false;
    const int n = name.mid(prefix.size()).toInt(&ok);
    // Comparing the number written back with the original text accepts only the plain spelling:
    // "UserField7" gives 7, while "UserField07" also parses as 7 but differs from "7" and gives 0,
    // as does "UserField11".
    return ok && n >= 1 && n <= 10 && QString::number(n) == name.mid(prefix.size()) ? n : 0;
}

// An actual that is neither a device nor an aggie yields an empty text, which still matches an
// empty value or "*".
QString userField(ItemActual &actual, int n) {
    if (auto *device = dynamic_cast<cSurrogateDevice *>(&actual))
        return device->UData(n);
    if (auto *aggie = dynamic_cast<cSurrogateAggie *>(&actual))
        return aggie->UData(n);
    return {};
}

// User fields are tried first, then the table; a property name known to neither matches nothing.
// An error while reading or matching is logged and counts as no match, so one bad item does not
// stop the search. In a row with two members, an error on the first means the second is not tried.
bool DeviceMatches(const QString &PropertyName, const QString &Value, ItemActual &actual) {
    try {
        if (const int n = userFieldNumber(PropertyName))
            return matches(userField(actual, n), Value, Test::Pattern);
        for (const DeviceSearchField &field : kDeviceFields) {
            if (!named(PropertyName, field.names[0]) && !named(PropertyName, field.names[1]))
                continue;
            for (const char *member : field.members)
                if (member && matches(actual.Member(QLatin1String(member)).toString(), Value, field.test))
                    return true;
            return false;
        }
    } catch (const vb::VbError &e) {
        kv::LogMessage(QStringLiteral("DeviceMatches: %1 cannot be read. %2: %3")
                           .arg(PropertyName)
                           .arg(e.number())
                           .arg(e.description()));
    }
    return false;
}

// The media counterpart of DeviceMatches, with the same treatment of errors and unknown names. A
// circuit ID matches if either the external or the internal one fits.
bool MediaMatches(const QString &PropertyName, const QString &Value, const kvf::FrameworkMedia &media) {
    try {
        if (named(PropertyName, "Name") || named(PropertyName, "MediaName"))
            return matches(media.Caption(), Value, Test::Either);
        if (named(PropertyName, "CircuitID"))
            return matches(media.CircutIDExternal(), Value, Test::Pattern) ||
                   matches(media.CircutIDInternal(), Value, Test::Pattern);
        if (named(PropertyName, "IEC"))
            return matches(media.Text(QStringLiteral("IEC")), Value, Test::Pattern);
        if (named(PropertyName, "LEC"))
            return matches(media.Text(QStringLiteral("LEC")), Value, Test::Pattern);
    } catch (const vb::VbError &e) {
        kv::LogMessage(QStringLiteral("MediaMatches: %1 cannot be read. %2: %3")
                           .arg(PropertyName)
                           .arg(e.number())
                           .arg(e.description()));
    }
    return false;
}

// Reached only when a walk runs to its end. The closing text stands alone after a hit; otherwise
// the not-found text, which differs for devices and media, is appended to it.
void searchConcluded(bool found, int notFoundText, const QString &Title, const QString &Value) {
    QString text = kv::GetResString(2085);
    if (!found)
        text += kv::GetResString(notFoundText, {Title, Value});
    kv::MsgBox(text, kv::vbOKOnly);
}

bool goOn(int text, const QString &Title, const QString &Value, const cSheetWindow &window) {
    return kv::MsgBox(kv::GetResString(text, {Title, Value, window.Title()}), kv::vbYesNo | kv::vbQuestion) ==
           kv::vbYes;
}

} // namespace

// Tries the value as a pattern against an empty text and discards the result: only whether Like
// raises matters. During a search the same error would merely be logged for each candidate and
// look like "not found". Errors other than an invalid pattern are passed on.
bool cDesignSheet::IsReadableSearchValue(const QString &Value) {
    try {
        vb::Like(QString(), searchPattern(Value));
        return true;
    } catch (const vb::VbError &e) {
        if (e.number() != vb::Err::InvalidPattern)
            throw;
        return false;
    }
}

cSheetWindow *cDesignSheet::Find_Sheet_With_Device(const QString &Title, const QString &PropertyName,
                                                   const QString &Value) {
    cSheetWindow *found = nullptr;
    // The walk runs over a copy of the list, whose shared pointers keep the windows alive while
    // the question below is open; the items are copied for the same reason.
    const QList<std::shared_ptr<cSheetWindow>> windows = SheetWindows.values();
    for (const std::shared_ptr<cSheetWindow> &window : windows) {
        const QList<std::shared_ptr<cScreenObject>> items = window->ScreenObjects.values();
        for (const std::shared_ptr<cScreenObject> &item : items) {
            if (item->intType() != sotDevice && item->intType() != sotAggie)
                continue;
            ItemActual *actual = item->objActualPtr().get();
            if (!actual || !DeviceMatches(PropertyName, Value, *actual))
                continue;
            window->setObjActiveItem(item.get());
            window->intAddToSelectedItems(item.get(), true, false, true, false);
            window->Show();
            found = window.get();
            // After No the window is returned without the closing message. With hits in windows A
            // and B, No at A returns A; Yes at both returns B after the message.
            if (!goOn(2084, Title, Value, *window))
                return found;
            break; // the other items of this window are skipped
        }
    }
    searchConcluded(found, 2086, Title, Value);
    return found;
}

// Unlike the device search, this asks once for each matching media, so a window holding three
// matches can be shown and asked about three times.
cSheetWindow *cDesignSheet::Find_Sheet_With_Media(const QString &Title, const QString &PropertyName,
                                                  const QString &Value) {
    cSheetWindow *found = nullptr;
    const QList<std::shared_ptr<DesignMedia>> media = MetaMedias.values();
    for (const std::shared_ptr<DesignMedia> &m : media) {
        const kvf::MediaPtr framework = m->kfwMedia();
        if (!framework || !MediaMatches(PropertyName, Value, *framework))
            continue;
        SheetSegment *segment = m->FirstSegment();
        // The window is reached through the form that holds the first segment's first terminus. A
        // break anywhere in this chain leaves the window null; the media is then logged and
        // skipped, and does not count as found.
        frmChild *form = segment ? frmChild::fromControl(segment->Terminus1()) : nullptr;
        cSheetWindow *window = form ? form->SheetWindow : nullptr;
        if (!window) {
            kv::LogMessage(QStringLiteral("Find_Sheet_With_Media: media %1 is drawn on no window.")
                               .arg(framework->ID()));
            continue;
        }
        window->Show();
        found = window;
        // setActiveMedia is given a shared pointer while FirstSegment gave a bare one, so the
        // window's own entry for the same segment is looked up. If there is none, the active media
        // is not set here, but the question is still asked.
        const QList<std::shared_ptr<SheetSegment>> segments = window->Medias.values();
        for (const std::shared_ptr<SheetSegment> &s : segments)
            if (s.get() == segment)
                window->setActiveMedia(s);
        if (!goOn(2087, Title, Value, *window))
            return found;
    }
    searchConcluded(found, 2431, Title, Value);
    return found;
}

} // namespace kvdesign
