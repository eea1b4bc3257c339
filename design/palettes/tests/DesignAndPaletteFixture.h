// DesignAndPaletteFixture.h - open designs (GestureFixture.h) beside palette windows of the
// same program, with the program's clipboard: for what goes from one to the other (a drop,
// a paste, a picture handed on).
#pragma once

#include "design/canvas/cClipboard.h"
#include "design/canvas/tests/GestureFixture.h"
#include "design/palettes/tests/PaletteFixture.h"

#include <QDir>
#include <memory>
#include <vector>

namespace kvpalettetest {

class DesignAndPaletteTest : public kvcanvastest::GestureTest {
protected:
    void SetUp() override {
        GestureTest::SetUp();
        canvas.clipboard = &clipboard;
        kv::settings().strPaletteDirectory = run.path(QStringLiteral("palettes"));
        QDir().mkpath(kv::settings().strPaletteDirectory);
    }
    void TearDown() override {
        palettes.clear();
        GestureTest::TearDown();
        canvas.clipboard = nullptr;
    }

    // A new palette window, kept until the test ends; it opens nothing yet.
    ShownPalette &newPalette() {
        palettes.push_back(std::make_unique<ShownPalette>(paletteContext));
        return *palettes.back();
    }

    kvdesign::cClipboard clipboard{framework};
    kvdesign::PaletteContext paletteContext{model, framework, {}};
    std::vector<std::unique_ptr<ShownPalette>> palettes;
};

} // namespace kvpalettetest
