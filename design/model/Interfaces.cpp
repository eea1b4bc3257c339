// Interfaces.cpp - the out-of-line destructors of the model's interfaces.
#include "design/model/ItemLabel.h"
#include "design/model/ItemParent.h"
#include "design/model/KVXMDPub.h"
#include "design/model/MediaWindow.h"
#include "design/model/ObjectDialogs.h"
#include "design/model/SheetParts.h"
#include "design/model/ShellServices.h"

namespace kvdesign {

// Defines the defaulted destructors of the interface classes in one translation unit, so their
// member cleanup is compiled here. Where such a destructor is a class's first virtual function
// that is neither inline nor pure, common ABIs also place its vtable here.
PictureCache::~PictureCache() = default;
ItemTracker::~ItemTracker() = default;
ConnectedSegment::~ConnectedSegment() = default;
ItemParent::~ItemParent() = default;
ItemConnections::~ItemConnections() = default;
ItemLabel::~ItemLabel() = default;
// Also destroys the Labels collection, which drops the owner's shared references to its labels.
LabelOwner::~LabelOwner() = default;
LabelServices::~LabelServices() = default;
ShellServices::~ShellServices() = default;
ObjectDialogs::~ObjectDialogs() = default;
DesignMedia::~DesignMedia() = default;
SheetShape::~SheetShape() = default;
MediaControlFactory::~MediaControlFactory() = default;
WiringRoutes::~WiringRoutes() = default;
MediaWindow::~MediaWindow() = default;

} // namespace kvdesign
