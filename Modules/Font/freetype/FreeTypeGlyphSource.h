#pragma once

#include "../src/GlyphSource.h"
#include "FaceLookup.h"

#include <memory>
#include <vector>

namespace VuroZiv::Scene {

// Glyphs of a face file rasterised by FreeType. The line is `lineHeight` pixels tall: the face is scaled so
// that its Windows ascent plus descent (hhea's when it has no OS/2 table) fill the line. Bold and italic
// that the face lacks are made by emboldening the outline and by an oblique shear.
class FreeTypeGlyphSource : public GlyphSource {
public:
    // A face that cannot be opened (or none at all) still gives a source: its glyphs are blank cells.
    FreeTypeGlyphSource(const FaceChoice& face, int lineHeight, bool bold, bool italic, bool antialias);
    ~FreeTypeGlyphSource() override;

    int lineHeight() const override { return mLineHeight; }
    int ascent() const override { return mAscent; }
    void render(int code, GlyphImage* image) override;

    bool hasFace() const;

private:
    struct State;
    std::unique_ptr<State> mState;
    int mLineHeight;
    int mAscent;
};

} // namespace VuroZiv::Scene
