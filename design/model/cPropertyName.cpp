// cPropertyName.cpp - the property-name catalogue: field names and values, templates,
// field lists, label lists, and the labels and free texts it makes.
#include "design/model/cPropertyName.h"

#include "design/model/ItemActual.h"
#include "design/model/ItemParent.h"
#include "design/model/LabelFields.h"
#include "design/model/ModelContext.h"
#include "design/model/cLabel.h"
#include "design/model/cMediaSegment.h"
#include "design/model/cScreenObject.h"
#include "foundation/Log.h"
#include "foundation/modResource.h"
#include "platform/controls/PictureBox.h"
#include "platform/framework/SheetRecords.h"
#include "platform/vb/VbError.h"

#include <QListWidget>

namespace kvdesign {

namespace {

// The number of a well-formed token "<digits>" that starts at text[open]; nothing when
// the text there is no token. close is set to the position of its ">".
std::optional<vb::Integer> tokenAt(const QString &text, qsizetype open, qsizetype &close) {
    // In "<12>" at position 0 the search gives close 3, and the digits lie at 1 and 2. "<>" gives
    // close 1, right behind the "<", and is refused for having no digits.
    close = text.indexOf(u'>', open + 1);
    if (close < 0 || close == open + 1)
        return std::nullopt;
    int number = 0;
    for (qsizetype i = open + 1; i < close; ++i) {
        const QChar c = text.at(i);
        if (c < u'0' || c > u'9')
            return std::nullopt;
        number = number * 10 + (c.unicode() - u'0');
        // The limit is tested after each digit, so the next step multiplies at most 32767 by 10
        // and a long run of digits cannot overflow the int: "<40000>" is refused at its fifth
        // digit. Leading zeros pass, so "<007>" is field 7.
        if (number > 32767) // beyond every field number
            return std::nullopt;
    }
    return vb::Integer(number);
}

// Replaces the tokens of a template with valueOf(n), scanning the template only; then
// "%N" (any case) becomes a line break.
template <class ValueOf> QString replaceTokens(const QString &text, ValueOf &&valueOf) {
    // With field 12 valued "x", the template "A<12>%nB" is built from "A", "x" and the rest "%nB",
    // and ends as "Ax", a line break and "B". A "%N" inside an inserted value becomes a line break
    // too, because that step runs over the finished text.
    QString shown;
    shown.reserve(text.size());
    qsizetype from = 0;
    for (;;) {
        const qsizetype open = text.indexOf(u'<', from);
        if (open < 0) {
            shown += QStringView(text).mid(from);
            break;
        }
        qsizetype close = 0;
        const std::optional<vb::Integer> field = tokenAt(text, open, close);
        if (!field) {
            kv::LogMessage(QStringLiteral("Error: incorrectly formatted serial string... contains extraneous "
                                          "open or close brackets: ") +
                           text);
            // Copies from the end of the last good token, not from the bad "<", so the plain text
            // between them is kept. Tokens already replaced stay replaced.
            shown += QStringView(text).mid(from);
            break;
        }
        shown += QStringView(text).mid(from, open - from);
        shown += valueOf(*field);
        from = close + 1;
    }
    shown.replace(QStringLiteral("%N"), QStringLiteral("\r\n"), Qt::CaseInsensitive);
    return shown;
}

// Passing the list to the constructor appends the entry and makes the list its owner. For an entry
// without a field, toInt on the item data gives 0, which is a field number as well, so a reader
// has to test whether the data is valid.
void addEntry(QListWidget &list, const QString &text, std::optional<vb::Integer> field) {
    auto *entry = new QListWidgetItem(text, &list);
    if (field)
        entry->setData(Qt::UserRole, int(*field));
}

// Gives the four field lists one frame: the caller's fill runs between the free text entry and the
// closing one. Entries are appended to what the list already holds; nothing here clears it.
template <class Fill>
void fillList(QListWidget &list, bool includeNone, bool includeFreeText, const cPropertyName &names,
              Fill &&fill) {
    if (includeFreeText)
        addEntry(list, names.FieldName(labelfields::kFreeText), labelfields::kFreeText);
    fill();
    if (includeNone)
        addEntry(list, QStringLiteral("[None]"), std::nullopt);
}

} // namespace

void cPropertyName::install(ModelContext &context) {
    // The context gets a plain pointer and a function that captures this, so the catalogue has to
    // outlive each use of them. cScreenObject::setIntType calls the function for items of kind
    // sotText.
    context.labels = this;
    context.newFreeText = [this](cScreenObject &item, controls::PictureBox &workArea) {
        return NewFreeText(item, workArea);
    };
}

// --- label lists ---

QString cPropertyName::SerializeLabels(const LabelOwner &owner) const {
    QString list;
    // Each label's text is closed with "~", the last one too: two labels "a" and "b" give "a~b~",
    // and no labels give an empty list. applyLabelList reads this form back.
    for (const std::shared_ptr<ItemLabel> &label : owner.Labels)
        list += label->SerialString() + u'~';
    kv::LogTrace(QStringLiteral("the serialize string is {") + list + u'}');
    return list;
}

void cPropertyName::applyLabelList(LabelOwner &owner, const QString &labelString) {
    owner.setSerialString(labelString);
    // "a~b~" splits into "a", "b" and an empty end that is dropped, leaving two elements. An empty
    // list splits into one empty element, so last() has something to look at; that element is
    // dropped as well, and the loop below then tries to remove every label.
    QStringList elements = labelString.split(u'~');
    if (elements.last().isEmpty())
        elements.removeLast(); // a final "~" ends the last element
    const auto ignoring = [](auto &&step) {
        try {
            step();
        } catch (const vb::VbError &) {
            // one bad label does not stop the others
        }
    };
    // Counts down from the number at the start instead of asking Count again, so a label that
    // cannot be removed is passed over and the loop still ends. Four labels and two elements
    // remove label 4, then 3.
    for (qsizetype c = owner.Labels.Count(); c > elements.size(); --c)
        ignoring([&] { owner.RemoveLabel(*owner.Labels.Item(c)); });
    for (qsizetype i = 1; i <= elements.size(); ++i) {
        const QString &element = elements[i - 1];
        if (i <= owner.Labels.Count())
            ignoring([&] { owner.Labels.Item(i)->setSerialString(element); });
        else
            ignoring([&] { owner.AddLabelFromSerialString(element); });
    }
}

// The label fields that a framework record keeps as named properties (identifiers,
// notes, dates, locations, sheet titles) come in one read before the labels ask for them.
void cPropertyName::prefetchFields(cScreenObject &item) {
    const ItemActual *actual = item.objActualPtr().get();
    const std::shared_ptr<kvf::FrameworkRecord> record = actual ? actual->frameworkRecord() : nullptr;
    if (!record)
        return;
    try {
        record->BatchGetProperty(QStringLiteral("Tag,AlternateIdentifier,DatePurchased,InstallationDate,"
                                                "MapLocation,UserLocation,deviceIdentifier"));
    } catch (const vb::VbError &) {
        // each field then reads on its own, and reports its own error
    }
}

void cPropertyName::SerializeLabels(cScreenObject &item, const QString &labelString) {
    prefetchFields(item);
    applyLabelList(item, labelString);
}

void cPropertyName::SerializeLabels(LabelledSegment &segment, const QString &labelString) {
    applyLabelList(segment, labelString);
}

void cPropertyName::RefreshLabels(cScreenObject &item) {
    // Applies the stored list, not the labels' present state: a label added or changed without the
    // list being updated is taken away or set back to its element.
    SerializeLabels(item, item.SerialString());
}

void cPropertyName::RefreshLabels(LabelledSegment &segment) {
    SerializeLabels(segment, segment.SerialString());
}

void cPropertyName::RefreshLabels(cMediaSegment &segment) {
    // The cast selects the LabelledSegment overload; without it the call would pick this very
    // function and recurse without end.
    RefreshLabels(static_cast<LabelledSegment &>(segment));
}

// --- fields ---

QString cPropertyName::FieldName(vb::Integer index, bool varBracket) const {
    if (index == labelfields::kNoField) {
        kv::LogMessage(QStringLiteral("unexpected value for fieldname..."));
        vb::raise(vb::Err::InvalidCall);
    }
    const std::optional<QString> name = labelfields::name(index);
    if (!name) {
        kv::LogMessage(QStringLiteral("FieldName called with invalid index: ") + QString::number(index));
        return kv::GetResString(2124);
    }
    return varBracket ? u'<' + *name + u'>' : *name;
}

QVariant cPropertyName::FieldValue(vb::Integer index, cScreenObject &item) const {
    const ItemActual *actual = item.objActual();
    if (!actual)
        return {};
    // Devices and combined devices share one set of values. Free texts and pictures have no case
    // here and give an empty value.
    switch (item.intType()) {
    case sotDevice:
    case sotAggie:
        return labelfields::deviceValue(index, *actual);
    case sotCollection:
        return labelfields::collectionValue(index, *actual);
    case sotOffpage:
        return labelfields::offpageValue(index, *actual);
    default:
        return {};
    }
}

QVariant cPropertyName::MediaFieldValue(vb::Integer index, const LabelledSegment &segment) const {
    const std::shared_ptr<kvf::FrameworkMedia> media = segment.labelMedia();
    return labelfields::mediaValue(index, media.get());
}

// --- templates ---

// A stored template naming field 42 shows nothing there: the label stays whole.
QString cPropertyName::Detokenize(cScreenObject &item, const QString &strWhatever) const {
    return replaceTokens(strWhatever, [&](vb::Integer field) {
        if (field == labelfields::kNoField) {
            kv::LogMessage(QStringLiteral("unexpected value for field value"));
            return QString();
        }
        return vb::CStr(FieldValue(field, item));
    });
}

QString cPropertyName::Detokenize(const LabelledSegment &segment, const QString &strWhatever) const {
    return replaceTokens(strWhatever,
                         [&](vb::Integer field) { return vb::CStr(MediaFieldValue(field, segment)); });
}

QString cPropertyName::DetokenizeFieldNames(const QString &strWhatever) const {
    // Free text is singled out before FieldName is called. Field 42 has no branch here as it has
    // in Detokenize for items, so a template naming it ends in the error that FieldName raises.
    return replaceTokens(strWhatever, [&](vb::Integer field) {
        return field == labelfields::kFreeText ? QString() : u'[' + FieldName(field) + u']';
    });
}

// --- field lists ---

void cPropertyName::DvcFieldsToControl(QListWidget &ctlName, bool varIncludeNone,
                                       bool varIncludeFreeText) const {
    fillList(ctlName, varIncludeNone, varIncludeFreeText, *this, [&] {
        for (const vb::Integer field : labelfields::deviceListOrder())
            addEntry(ctlName, FieldName(field), field);
    });
}

void cPropertyName::ColFieldsToControl(QListWidget &ctlName, bool varIncludeNone,
                                       bool varIncludeFreeText) const {
    fillList(ctlName, varIncludeNone, varIncludeFreeText, *this, [&] {
        for (const vb::Integer field : {56, 57, 4})
            addEntry(ctlName, FieldName(field), field);
    });
}

void cPropertyName::OPFieldsToControl(QListWidget &ctlName, bool varIncludeNone,
                                      bool varIncludeFreeText) const {
    fillList(ctlName, varIncludeNone, varIncludeFreeText, *this, [&] {
        // The caption comes from text 2192 instead of FieldName, but the entry carries its field
        // number like those of the other lists.
        addEntry(ctlName, kv::LoadResText(2192, QStringLiteral("Sheet Identifier")),
                 labelfields::kSheetIdentifier);
    });
}

void cPropertyName::MedFieldsToControl(QListWidget &ctlName, bool varIncludeNone,
                                       bool varIncludeFreeText) const {
    fillList(ctlName, varIncludeNone, varIncludeFreeText, *this, [&] {
        for (vb::Integer field = labelfields::kFirstMedia; field <= labelfields::kLastMedia; ++field)
            addEntry(ctlName, FieldName(field), field);
    });
}

// --- labels ---

std::shared_ptr<ItemLabel> cPropertyName::NewLabel(cScreenObject &item, controls::Control &mama) {
    // The window is checked before the label is made, so an item outside a window raises the error
    // with nothing built. The label just points back to the item and does not keep it alive.
    ItemParent *window = item.Parent();
    if (!window)
        vb::raise(vb::Err::ObjectNotSet, QStringLiteral("A label needs the window of its item."));
    auto label = std::make_shared<cLabel>(*this);
    label->objScreenObject = &item;
    label->setMama(mama, *window, item.zoomFactor());
    return label;
}

std::shared_ptr<ItemLabel> cPropertyName::NewLabel(LabelledSegment &segment) {
    auto label = std::make_shared<cLabel>(*this);
    label->setObjMediaObject(segment);
    return label;
}

std::shared_ptr<ItemLabel> cPropertyName::NewMediaLabel(cMediaSegment &segment) {
    return NewLabel(static_cast<LabelledSegment &>(segment));
}

std::shared_ptr<ItemActual> cPropertyName::NewFreeText(cScreenObject &item, controls::PictureBox &workArea) {
    ItemParent *window = item.Parent();
    if (!window)
        vb::raise(vb::Err::ObjectNotSet, QStringLiteral("A free text needs its window."));
    // A free text is a cLabel too, but it is returned as the item's kind-specific object and is
    // not added to Labels here. Its last setMama argument is 0, where NewLabel passes the item's
    // zoom factor.
    auto label = std::make_shared<cLabel>(*this);
    label->objScreenObject = &item;
    label->setMama(workArea, *window, 0);
    return label;
}

} // namespace kvdesign
