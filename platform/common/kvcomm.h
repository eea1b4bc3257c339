// kvcomm.h - the common library as a whole: identity and owner window, the log,
// the installation's device database and revisions, the media catalogue.
#pragma once

#include "platform/common/Identity.h"
#include "platform/common/Installation.h"
#include "platform/common/Log.h"
#include "platform/common/Media.h"
#include "platform/common/SuiteVersion.h"
