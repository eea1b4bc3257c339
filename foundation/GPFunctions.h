// GPFunctions.h - the general-purpose helpers every program carries, in one include:
// logging, launching, temporary names, path and text helpers, window placement.
#pragma once

#include "foundation/Launch.h"
#include "foundation/Log.h"
#include "foundation/PathText.h"
#include "foundation/TempNames.h"
#include "foundation/WindowPlacement.h"
