#include "FaceLookup.h"

#include <VuroZiv/DebugStream.h>

#include <fontconfig/fontconfig.h>

#include <map>
#include <mutex>
#include <thread>
#include <tuple>
#include <vector>

namespace VuroZiv::Scene {

namespace {

// Gothic families with the whole of code page 932, in order of preference. fontconfig on Debian maps no
// Windows face name to any of them, so they are asked for by name.
const char* const FIXED_FALLBACKS[] = {"IPAGothic", "IPAexGothic", "VL Gothic", "Noto Sans CJK JP"};
const char* const PROPORTIONAL_FALLBACKS[] = {"IPAPGothic",       "IPAexGothic", "VL PGothic",
                                              "Noto Sans CJK JP", "IPAGothic",   "VL Gothic"};

FcPattern* makePattern(const char* family, bool bold, bool italic, bool proportional) {
    FcPattern* pattern = FcPatternCreate();
    if (family && *family) {
        FcPatternAddString(pattern, FC_FAMILY, reinterpret_cast<const FcChar8*>(family));
    }
    FcLangSet* langs = FcLangSetCreate();
    FcLangSetAdd(langs, reinterpret_cast<const FcChar8*>("ja"));
    FcPatternAddLangSet(pattern, FC_LANG, langs);
    FcLangSetDestroy(langs);
    FcPatternAddInteger(pattern, FC_WEIGHT, bold ? FC_WEIGHT_BOLD : FC_WEIGHT_REGULAR);
    FcPatternAddInteger(pattern, FC_SLANT, italic ? FC_SLANT_ITALIC : FC_SLANT_ROMAN);
    if (!proportional) {
        FcPatternAddInteger(pattern, FC_SPACING, FC_MONO);
    }
    return pattern;
}

// fontconfig's best match for a pattern (null when it has no face at all).
FcPattern* match(FcConfig* config, FcPattern* pattern) {
    FcConfigSubstitute(config, pattern, FcMatchPattern);
    FcDefaultSubstitute(pattern);
    FcResult result = FcResultNoMatch;
    return FcFontMatch(config, pattern, &result);
}

// Family names compare as fontconfig compares them: ASCII case and blanks do not count.
bool sameFamily(const char* a, const char* b) {
    auto next = [](const char*& p) {
        while (*p == ' ') {
            ++p;
        }
        return *p;
    };
    for (;;) {
        char ca = next(a);
        char cb = next(b);
        if (ca >= 'A' && ca <= 'Z') {
            ca = char(ca - 'A' + 'a');
        }
        if (cb >= 'A' && cb <= 'Z') {
            cb = char(cb - 'A' + 'a');
        }
        if (ca != cb) {
            return false;
        }
        if (ca == 0) {
            return true;
        }
        ++a;
        ++b;
    }
}

bool hasFamily(FcPattern* font, const char* family) {
    FcChar8* name = nullptr;
    for (int i = 0; FcPatternGetString(font, FC_FAMILY, i, &name) == FcResultMatch; ++i) {
        if (sameFamily(reinterpret_cast<const char*>(name), family)) {
            return true;
        }
    }
    return false;
}

FaceChoice describe(FcPattern* font) {
    FaceChoice choice;
    FcChar8* text = nullptr;
    if (FcPatternGetString(font, FC_FILE, 0, &text) == FcResultMatch) {
        choice.file = reinterpret_cast<const char*>(text);
    }
    if (FcPatternGetString(font, FC_FAMILY, 0, &text) == FcResultMatch) {
        choice.family = reinterpret_cast<const char*>(text);
    }
    FcPatternGetInteger(font, FC_INDEX, 0, &choice.index);
    FcLangSet* langs = nullptr;
    choice.japanese = FcPatternGetLangSet(font, FC_LANG, 0, &langs) == FcResultMatch &&
                      FcLangSetHasLang(langs, reinterpret_cast<const FcChar8*>("ja")) == FcLangEqual;
    return choice;
}

// The process's font configuration and the answers found in it. Making this is cheap: the configuration is
// loaded on the first look-up and released at exit (fontconfig's own default configuration is never
// released).
struct ProcessFaces {
    using Key = std::tuple<std::string, bool, bool, bool>;
    std::mutex lock; // held through a look-up
    std::map<Key, FaceChoice> chosen;
    FcConfig* config = nullptr;
    bool loaded = false;

    FcConfig* configuration() {
        if (!loaded) {
            config = FcInitLoadConfigAndFonts();
            loaded = true;
        }
        return config;
    }
    ~ProcessFaces() {
        if (config) {
            FcConfigDestroy(config);
        }
    }
};

ProcessFaces& processFaces() {
    static ProcessFaces faces;
    return faces;
}

} // namespace

FaceChoice findFace(const std::string& family, bool bold, bool italic, bool proportional, FcConfig* config) {
    if (!config) {
        // The process's configuration never changes once loaded, so each request's answer is kept: a screen
        // that makes its fonts as it opens pays for the matching only the first time.
        ProcessFaces& faces = processFaces();
        ProcessFaces::Key key{family, bold, italic, proportional};
        const std::lock_guard<std::mutex> guard(faces.lock);
        const auto found = faces.chosen.find(key);
        if (found != faces.chosen.end()) {
            return found->second;
        }
        FaceChoice choice = findFace(family, bold, italic, proportional, faces.configuration());
        faces.chosen.emplace(std::move(key), choice);
        return choice;
    }
    std::vector<const char*> candidates;
    if (!family.empty()) {
        candidates.push_back(family.c_str());
    }
    if (proportional) {
        candidates.insert(candidates.end(), std::begin(PROPORTIONAL_FALLBACKS),
                          std::end(PROPORTIONAL_FALLBACKS));
    } else {
        candidates.insert(candidates.end(), std::begin(FIXED_FALLBACKS), std::end(FIXED_FALLBACKS));
    }
    for (const char* candidate : candidates) {
        FcPattern* pattern = makePattern(candidate, bold, italic, proportional);
        FcPattern* font = match(config, pattern);
        FcPatternDestroy(pattern);
        if (!font) {
            continue;
        }
        bool found = hasFamily(font, candidate);
        FaceChoice choice = found ? describe(font) : FaceChoice();
        FcPatternDestroy(font);
        if (found && !choice.file.empty()) {
            return choice;
        }
    }

    // None of the known families: any face fontconfig has for Japanese, else whatever it has.
    FcPattern* pattern = makePattern(family.c_str(), bold, italic, proportional);
    FcPattern* font = match(config, pattern);
    FcPatternDestroy(pattern);
    FaceChoice choice;
    if (font) {
        choice = describe(font);
        FcPatternDestroy(font);
    }
    if (!choice.japanese) {
        debugStream() << "Font : no Japanese face on this machine for \"" << family << "\", drawing with "
                      << (choice.file.empty() ? std::string("no face at all") : choice.family) << endl;
    }
    return choice;
}

void findFaceAhead(const std::string& family, bool bold, bool italic, bool proportional) {
    // Made after the process's faces, so joined before they go (statics end in the reverse order of their
    // making).
    struct Helper {
        std::mutex lock;
        std::thread thread;
        ~Helper() {
            if (thread.joinable()) {
                thread.join();
            }
        }
    };
    processFaces();
    static Helper helper;
    const std::lock_guard<std::mutex> guard(helper.lock);
    if (helper.thread.joinable()) {
        helper.thread.join();
    }
    helper.thread = std::thread([=] {
        try {
            findFace(family, bold, italic, proportional);
        } catch (...) {
            // Nothing is kept: the first font made looks the face up again and meets the fault itself.
        }
    });
}

} // namespace VuroZiv::Scene
