// SpreadsheetBindings.h - the protocol columns of the port grid: one column for every
// parameter of every top-level protocol of the design, and the cells that tell, for a
// port, whether it can be bound to the protocol, whether it is, and the binding's
// values of that parameter.
#pragma once

#include "platform/framework/DeviceParts.h"
#include "platform/framework/FrameworkProtocols.h"

#include <QString>
#include <QStringList>
#include <vector>

namespace controls {
class GridModel;
}

namespace kvdesign {

// One protocol column: the protocol and the index of its parameter.
struct ProtocolColumn {
    kvf::ProtocolPtr entity;
    int parameter = 0;
};

// The protocol columns of a factory in header order: the first top-level protocol's
// parameters, then the next one's; none without a factory.
std::vector<ProtocolColumn> protocolColumns(kvf::FrameworkProtocolFactory *factory);
QStringList protocolTitles(const std::vector<ProtocolColumn> &columns);

// The values of one parameter in the port's binding, joined by separator; only the
// first when all is false. A read that fails ends the walk (logged) with what was read.
QString strGetMultiAddresses(const kvf::PortPtr &port, const kvf::FrameworkProtocol &entity,
                             const QString &separator, int parameterIndex, bool all);

// The protocol cells of a port's row: notBindable, empty when unbound, or the values.
// known: the sheet's port bindings and their values, when the caller read them at once.
QStringList bindingCells(const kvf::PortPtr &port, const std::vector<ProtocolColumn> &columns,
                         const QString &notBindable, const kvf::PortBindingSnapshot *known = nullptr);

// The not-bindable cells of a row grey, the others the grid's colour.
void SetNotbindableBackColor(controls::GridModel &grid, int row, const QString &notBindable);

} // namespace kvdesign
