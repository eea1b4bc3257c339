// DeviceMemberColumns.h - which column of a sheet's device table holds a device member,
// for readers of other device tables named alike (an older sheet's, a palette's).
#pragma once

#include <QString>

namespace kvf {

// The column of a member by name (without regard to case); empty for a member kept as a
// named property, or one a device does not have.
QString deviceMemberColumn(const QString &member);

} // namespace kvf
