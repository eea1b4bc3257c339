// VendorMerge.h - the first two merges of a merge file: vendors (product_family), added or
// updated by ManufacturerTag unless the device database's row is newer, and card bus
// kinds (CardBus), added when the device database lacks them.
#pragma once

#include "merge/MergeContext.h"
#include "merge/MergeDatabases.h"

namespace kvmerge {

// Each ends the program through its error path (a message, then a status line) on an
// error; the open transaction is then undone.
void MergeFamilyTable(MergeContext &ctx, MergeDatabases &files);
void UpdateCardBusTable(MergeContext &ctx, MergeDatabases &files);

} // namespace kvmerge
