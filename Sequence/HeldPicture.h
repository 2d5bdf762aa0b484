#pragma once

namespace VuroZiv::Graphics {
class Texture;
}

namespace Sequence {

class ScreenServices;

// A picture of the game's table that a screen draws from: taken (and waited for) when the hold is made, let
// go when it goes. A screen whose successor draws from the same picture hands it over instead, so that the
// picture stays in the table for it.
class HeldPicture {
public:
    HeldPicture() = default;
    HeldPicture(ScreenServices& services, int index);
    HeldPicture(HeldPicture&& other) noexcept;
    HeldPicture& operator=(HeldPicture&& other) noexcept;
    ~HeldPicture();

    // The table's entry: drawers made on it draw whatever it holds at the time.
    VuroZiv::Graphics::Texture& texture() const;
    int index() const { return mIndex; }
    bool isHeld() const { return mServices != nullptr; }

    // Takes the picture again if a screen before let it go (the entry is waited for).
    void refresh() const;
    // Leaves the picture in the table for the screen that follows.
    void handOver() { mServices = nullptr; }
    void reset();

private:
    ScreenServices* mServices = nullptr;
    int mIndex = -1;
};

} // namespace Sequence
