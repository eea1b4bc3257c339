// SheetFileSchema.h - the schema our code makes for design sheets and device palettes, for
// the programs that open a palette themselves and hold it against that schema before
// reading it (platform/dao/SchemaCheck.h).
#pragma once

#include "platform/dao/SchemaCheck.h"

namespace kvf {

const dao::OwnSchema &SheetFileSchema();

} // namespace kvf
