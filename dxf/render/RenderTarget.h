// RenderTarget.h - what the renderer draws into: a picture of a size in pixels that
// can be cleared, drawn on and shown, and the screen's mouse pointer.
#pragma once

namespace kvdxf {

class Canvas;

class RenderTarget {
public:
    virtual ~RenderTarget() = default;
    virtual int ScaleWidth() const = 0; // pixels
    virtual int ScaleHeight() const = 0;
    // The surface of one render, valid until endDrawing.
    virtual Canvas &beginDrawing() = 0;
    virtual void endDrawing() = 0;
    // Fills the picture with its background colour.
    virtual void Cls() = 0;
    // Shows what was drawn so far.
    virtual void Refresh() = 0;
};

// The screen's mouse pointer: the hourglass while the program works.
class ScreenPointer {
public:
    virtual ~ScreenPointer() = default;
    virtual void hourglass() = 0;
    virtual void normal() = 0;
};

} // namespace kvdxf
