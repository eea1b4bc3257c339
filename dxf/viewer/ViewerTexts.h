// ViewerTexts.h - the numbers of the texts the DXF viewer's windows show, by name.
#pragma once

namespace kvdxf {

enum ViewerTextId : int {
    txtOK = 500,
    txtCancel = 501,
    txtApply = 502,
    txtHelp = 503,

    txtApplicationTitle = 1000,
    txtVersion = 1001,
    txtAboutCaption = 1003,
    txtDrawingSize = 1004,
    txtLandscape = 1005,
    txtPortrait = 1006,
    txtEditLayers = 1008,
    txtOnOff = 1009,
    txtOn = 1010,
    txtOff = 1011,
    txtWhenDrawing = 1012,
    txtUserLayerColors = 1013,
    txtUseEntityColors = 1014,
    txtSetLayerColor = 1015,
    txtOpenTitle = 1021,    // "Open DXF File"
    txtDxfFilter = 1022,    // "DXF File"
    txtInitFailed = 1023,   // "Error: Internal data structures could not be initialized. ..."
    txtOpenFailed = 1024,   // "An error occurred opening the DXF file. DXF file not opened."
    txtBitmapFilter = 1025, // "Bitmaps (*.bmp)|*.bmp|All files (*.*)|*.*"
    txtLayerName = 1044,
    txtColor = 1045,
    txtNoLayers = 1046, // "Cannot edit layers. This drawing contains no layer information."
    txtTooManyLayers = 1047,
    txtBitmapTitle = 1053, // "Specify Bitmap File Name"
};

} // namespace kvdxf
