// SpreadsheetBindings.cpp - the port grid's protocol columns and binding cells.
#include "design/views/SpreadsheetBindings.h"

#include "foundation/Log.h"
#include "platform/controls/GridModel.h"
#include "platform/vb/VbError.h"

#include <QColor>

namespace kvdesign {

namespace {
const QColor kNotBindableColor(0xC0, 0xC0, 0xC0);
} // namespace

// A column's position here is what ties a title from protocolTitles to a cell from bindingCells,
// so all three must work from the same vector. Each column holds its protocol by shared pointer
// type, one entry per parameter.
std::vector<ProtocolColumn> protocolColumns(kvf::FrameworkProtocolFactory *factory) {
    std::vector<ProtocolColumn> columns;
    if (!factory)
        return columns;
    const int count = factory->TopLevelCount();
    for (int i = 1; i <= count; ++i) {
        // The factory keeps the position between calls: FirstEntity must come first, and nothing
        // else may step through the same factory during this loop.
        const kvf::ProtocolPtr entity = i == 1 ? factory->FirstEntity() : factory->NextEntity();
        // A null entity before the count is reached ends the list with the columns gathered so
        // far.
        if (!entity)
            break;
        // Parameters are numbered from 0 and the first empty name ends them; a protocol whose name
        // 0 is empty gets no column.
        for (int j = 0; !entity->GetProtParamName(j).isEmpty(); ++j)
            columns.push_back({entity, j});
    }
    return columns;
}

QStringList protocolTitles(const std::vector<ProtocolColumn> &columns) {
    QStringList titles;
    titles.reserve(qsizetype(columns.size()));
    for (const ProtocolColumn &c : columns)
        titles.append(c.entity->GetProtParamName(c.parameter));
    return titles;
}

namespace {

// strGetMultiAddresses over a binding already read (nullptr: read it here), or over its
// values read with the sheet's (read).
QString multiAddresses(const kvf::PortPtr &port, const kvf::FrameworkProtocol &entity,
                       const QString &separator, int parameterIndex, bool all, const kvf::BindingPtr *known,
                       const kvf::PortBindingSnapshot::Binding *read = nullptr) {
    QString result;
    // Tells whether a value has been taken yet, so that the separator goes only between values.
    bool first = true;
    try {
        QStringList values;
        // Values already read win over both other sources, so known may then point to a null
        // binding.
        if (read) {
            values = read->valuesOf(entity.GetProtParamAttributeID(parameterIndex));
        } else {
            const kvf::BindingPtr binding = known ? *known : entity.GetPortBinding(port);
            // Caught below: an unbound port is logged and yields an empty text.
            if (!binding)
                vb::raise(vb::Err::ObjectNotSet);
            values = binding->bindingAttributeValues(entity.GetProtParamAttributeID(parameterIndex));
        }
        for (const QString &value : std::as_const(values)) {
            // Empty values leave no stray separator: "a", "", "b" joined by ", " gives "a, b", or
            // just "a" when all is false.
            if (value.isEmpty())
                continue;
            if (first) {
                result = value;
                first = false;
                if (!all)
                    break;
            } else {
                result += separator + value;
            }
        }
    } catch (const vb::VbError &e) {
        kv::LogMessage(
            QStringLiteral("frmGrid:strGetMultiAddresses error#%1 >%2").arg(e.number()).arg(e.description()));
    }
    return result;
}

} // namespace

QString strGetMultiAddresses(const kvf::PortPtr &port, const kvf::FrameworkProtocol &entity,
                             const QString &separator, int parameterIndex, bool all) {
    return multiAddresses(port, entity, separator, parameterIndex, all, nullptr);
}

QStringList bindingCells(const kvf::PortPtr &port, const std::vector<ProtocolColumn> &columns,
                         const QString &notBindable, const kvf::PortBindingSnapshot *known) {
    QStringList cells;
    cells.reserve(qsizetype(columns.size()));
    // A protocol's parameters lie side by side: whether the port can be bound to it, and
    // its binding, are read once for all of them, not once for each of thousands of rows'
    // columns.
    enum class Binding { NotBindable, Unbound, Bound, NotAccessible };
    // Compared by address to notice the next protocol. Columns of one protocol must stay adjacent
    // for the single read to hold; scattered ones would still give right cells, but with repeated
    // reads.
    const kvf::FrameworkProtocol *entity = nullptr;
    Binding state = Binding::Unbound;
    kvf::BindingPtr binding;
    const kvf::PortBindingSnapshot::Binding *read = nullptr;
    for (const ProtocolColumn &c : columns) {
        if (c.entity.get() != entity) {
            entity = c.entity.get();
            binding = nullptr;
            read = nullptr;
            try {
                // Bindability is asked first, even with a snapshot, so a port that cannot be bound
                // is never shown as merely unbound.
                if (!entity->IsBindable(port))
                    state = Binding::NotBindable;
                else if (known)
                    state = (read = known->binding(port->PortID(), entity->GetID())) ? Binding::Bound
                                                                                     : Binding::Unbound;
                else if (!(binding = entity->GetPortBinding(port)))
                    state = Binding::Unbound;
                else
                    state = Binding::Bound;
            } catch (const vb::VbError &e) {
                // Only a missing member is turned into cells, and for this protocol alone; another
                // error leaves the function and the whole row with it.
                if (e.number() != vb::Err::NoSuchMember)
                    throw;
                state = Binding::NotAccessible;
            }
        }
        switch (state) {
        case Binding::NotBindable:
            cells.append(notBindable);
            break;
        case Binding::Unbound:
            cells.append(QString());
            break;
        case Binding::Bound:
            // With a snapshot, binding is null here and read carries the values; without one it is
            // the reverse.
            cells.append(
                multiAddresses(port, *entity, QStringLiteral(", "), c.parameter, true, &binding, read));
            break;
        case Binding::NotAccessible:
            cells.append(QStringLiteral("not accessible"));
            break;
        }
    }
    return cells;
}

// Goes by the displayed text, over every column of the row. notBindable must be the text given to
// bindingCells and must not be empty, or unbound cells, which are empty too, would turn grey.
void SetNotbindableBackColor(controls::GridModel &grid, int row, const QString &notBindable) {
    for (int c = 0; c < grid.columns(); ++c) {
        const bool grey = grid.text(row, c).compare(notBindable, Qt::CaseInsensitive) == 0;
        if (grey)
            grid.setCellBackground(row, c, kNotBindableColor);
        else if (grid.cellBackground(row, c).isValid())
            grid.setCellBackground(row, c, QColor());
    }
}

} // namespace kvdesign
