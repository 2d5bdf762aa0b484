#pragma once

#include <string>

typedef struct _FcConfig FcConfig;

namespace VuroZiv::Scene {

// The face file chosen for a requested face name.
struct FaceChoice {
    std::string file; // empty when fontconfig knows no face at all
    int index = 0;    // face index inside a collection
    std::string family;
    bool japanese = false;
};

// Finds a face through fontconfig: the requested family (UTF-8) if the machine has it, else the first of a
// fixed list of Japanese Gothic families, else any face fontconfig offers for Japanese, else whatever it
// returns (with one debug line). config null means the process's configuration, loaded once, and each
// answer from it kept for the same request.
FaceChoice findFace(const std::string& family, bool bold, bool italic, bool proportional,
                    FcConfig* config = nullptr);
// The same look-up in the process's configuration on a thread of its own, its answer kept for findFace; a
// findFace meanwhile waits for it rather than loading the configuration twice.
void findFaceAhead(const std::string& family, bool bold, bool italic, bool proportional);

} // namespace VuroZiv::Scene
