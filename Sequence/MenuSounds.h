#pragma once

namespace Sequence {

// The pictures a game needs, requested by a menu while it fades out.
constexpr int kGameTextures[] = {15, 16, 18, 19, 26, 20, 21, 22, 23, 24};

} // namespace Sequence
