// The story script as the game meets it: data/story.txt read from the built data1.dat through the file
// service and the Pxml reader, walked by story mode's rules, and every line laid out where a scene draws it,
// with the game's font code on the face this machine gives the game.
#include "tests/Modules/Graphics/NullDevice.h"

#include <freetype/FaceLookup.h>

#include <VuroZiv/FileIO/Manager.h>
#include <VuroZiv/Graphics/Manager.h>
#include <VuroZiv/Moji.h>
#include <VuroZiv/Pxml/Attribute.h>
#include <VuroZiv/Pxml/Document.h>
#include <VuroZiv/Pxml/Element.h>
#include <VuroZiv/Scene/Font.h>
#include <VuroZiv/Scene/StringRenderer.h>
#include <VuroZiv/Threading/Manager.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstring>
#include <map>
#include <string>
#include <thread>
#include <vector>

namespace {

using VuroZiv::Pxml::Element;

struct Line {
    int face = -1;
    int action = -1;
    std::string text; // CP932, backslash-n already a line feed
};

struct Speech {
    bool serif = false;
    std::string chara; // CP932
    std::vector<Line> lines;
};

struct Scene {
    int number = -1;
    std::vector<Speech> speeches;
    int lineCount() const {
        int n = 0;
        for (const Speech& s : speeches) {
            n += int(s.lines.size());
        }
        return n;
    }
};

struct Script {
    std::vector<std::string> topLevelNames;
    std::vector<Scene> scenes; // every "Dialog" of the "Story", in file order
};

// The speakers by number; a partner's face sheet holds 8 faces, the protagonist's 20.
const char* const CAST[] = {"りんめ", "そべ", "かるの", "ゆちか", "たみかぜ", "ほろね", "ぺんじ", "ろくべ"};
constexpr int PARTNER_FACES = 8;
constexpr int PROTAGONIST_FACES = 20;
// The partner whose sheet each scene loads.
constexpr int SCENE_CAST[] = {1, 2, 3, 4, 5, 6, 1, 7, 1};
constexpr int SCENE_COUNT = 9;

// The text box, from the text's origin: a scene draws its line at (150, 410) inside a box at (123, 350) of
// 551 x 171.
constexpr int TEXT_X = 150;
constexpr int TEXT_Y = 410;
constexpr float BOX_RIGHT = 123 + 551;
constexpr float BOX_BOTTOM = 350 + 171;

bool is(const char* text, const char* expected) {
    return text && std::strcmp(text, expected) == 0;
}

// "\" followed by "n" becomes a line feed, byte by byte, as the game reads its texts.
std::string withLineFeeds(const char* value) {
    std::string out;
    for (const char* p = value; *p; ++p) {
        if (p[0] == '\\' && p[1] == 'n') {
            out.push_back('\n');
            ++p;
        } else {
            out.push_back(*p);
        }
    }
    return out;
}

int intOrNone(const VuroZiv::Pxml::Attribute& a) {
    return a.getValue() && *a.getValue() ? a.getIntValue() : -1;
}

Speech readSpeech(const Element& e) {
    Speech speech;
    speech.serif = is(e.getName(), "Serif");
    for (int i = 0; i < e.getAttributeNumber(); ++i) {
        if (is(e.getAttribute(i).getName(), "chara")) {
            speech.chara = e.getAttribute(i).getValue() ? e.getAttribute(i).getValue() : "";
        }
    }
    for (int i = 0; i < e.getChildNumber(); ++i) {
        const Element lineElement = e.getChild(i);
        Line line;
        for (int j = 0; j < lineElement.getAttributeNumber(); ++j) {
            const auto a = lineElement.getAttribute(j);
            if (is(a.getName(), "face")) {
                line.face = intOrNone(a);
            } else if (is(a.getName(), "action")) {
                line.action = intOrNone(a);
            } else if (is(a.getName(), "word")) {
                line.text = withLineFeeds(a.getValue() ? a.getValue() : "");
            }
        }
        speech.lines.push_back(line);
    }
    return speech;
}

Script readScript() {
    VuroZiv::Threading::Manager::create(0);
    const char* archives[] = {VZ_DATA1_ARCHIVE};
    VuroZiv::FileIO::Manager::create(archives, 1, VuroZiv::FileIO::Manager::LOAD_ARCHIVES_ONLY);
    VuroZiv::FileIO::Manager::setHaltOnError(false);
    Script script;
    {
        const auto document = VuroZiv::Pxml::Document::create("data/story.txt");
        // A failed read gives an empty document, so this ends; the deadline only guards a stalled loader.
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
        while (!document.isReady() && std::chrono::steady_clock::now() < deadline) {
            document.isError();
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        for (int i = 0; i < document.getChildNumber(); ++i) {
            script.topLevelNames.push_back(document.getChild(i).getName() ? document.getChild(i).getName()
                                                                          : "");
        }
        if (document.getChildNumber() == 1 && is(document.getChild(0).getName(), "Story")) {
            const Element story = document.getChild(0);
            for (int i = 0; i < story.getChildNumber(); ++i) {
                const Element dialog = story.getChild(i);
                if (!is(dialog.getName(), "Dialog")) {
                    continue;
                }
                Scene scene;
                for (int j = 0; j < dialog.getAttributeNumber(); ++j) {
                    if (is(dialog.getAttribute(j).getName(), "number")) {
                        scene.number = dialog.getAttribute(j).getIntValue();
                    }
                }
                for (int j = 0; j < dialog.getChildNumber(); ++j) {
                    scene.speeches.push_back(readSpeech(dialog.getChild(j)));
                }
                script.scenes.push_back(std::move(scene));
            }
        }
    }
    VuroZiv::FileIO::Manager::destroy();
    VuroZiv::Threading::Manager::destroy();
    return script;
}

const Script& script() {
    static const Script loaded = readScript();
    return loaded;
}

int speakerOf(const Speech& speech) {
    for (int i = 0; i < 8; ++i) {
        if (speech.chara == VuroZiv::Moji::toCp932(CAST[i])) {
            return i;
        }
    }
    return -1;
}

std::string where(const Scene& scene, const Line& line) {
    return "scene " + std::to_string(scene.number) + ": " + VuroZiv::Moji::toUtf8(line.text);
}

TEST(StoryScript, OneStoryHoldsScenesZeroToEightOnceEachWithFifteenToFortyLines) {
    ASSERT_EQ(script().topLevelNames, std::vector<std::string>{"Story"});
    std::map<int, int> seen;
    for (const Scene& scene : script().scenes) {
        EXPECT_TRUE(scene.number >= 0 && scene.number < SCENE_COUNT) << "a Dialog numbered " << scene.number;
        ++seen[scene.number];
        EXPECT_GE(scene.lineCount(), 15) << "scene " << scene.number;
        EXPECT_LE(scene.lineCount(), 40) << "scene " << scene.number;
    }
    for (int n = 0; n < SCENE_COUNT; ++n) {
        EXPECT_EQ(seen[n], 1) << "scene " << n;
    }
}

TEST(StoryScript, EverySpeakerIsTheProtagonistOrTheScenesPartner) {
    for (const Scene& scene : script().scenes) {
        if (scene.number < 0 || scene.number >= SCENE_COUNT) {
            continue; // a scene the game never plays, reported above
        }
        for (const Speech& speech : scene.speeches) {
            if (!speech.serif) {
                continue; // narration
            }
            const int speaker = speakerOf(speech);
            const std::string name = VuroZiv::Moji::toUtf8(speech.chara);
            EXPECT_NE(speaker, -1) << "scene " << scene.number << ": unknown speaker \"" << name << "\"";
            // Another partner's face would be cut from the sheet the scene loaded.
            EXPECT_TRUE(speaker <= 0 || speaker == SCENE_CAST[scene.number])
                << "scene " << scene.number << ": " << name << " has no sheet in this scene";
        }
    }
}

TEST(StoryScript, FacesLieOnTheSpeakersSheetAndActionsAreKnown) {
    for (const Scene& scene : script().scenes) {
        for (const Speech& speech : scene.speeches) {
            const int speaker = speakerOf(speech);
            for (const Line& line : speech.lines) {
                EXPECT_TRUE(line.action >= -1 && line.action <= 6)
                    << where(scene, line) << " action " << line.action;
                if (!speech.serif || speaker < 0) {
                    continue;
                }
                // A face of -1 would hide the speaker while they talk.
                const int faces = speaker == 0 ? PROTAGONIST_FACES : PARTNER_FACES;
                EXPECT_TRUE(line.face >= 0 && line.face < faces)
                    << where(scene, line) << " face " << line.face;
            }
        }
    }
}

// Lays text out as a scene does and reports how far its glyph cells reach.
class TextBox {
public:
    TextBox()
        : mFont(VuroZiv::Scene::Font::create(VuroZiv::Moji::toCp932("ＭＳ ゴシック").c_str(), 24, false,
                                             false, false, true, 512, 512)),
          mRenderer(VuroZiv::Scene::StringRenderer::create(2048, 128)) {
        mRenderer.setFont(mFont);
    }

    struct Reach {
        float right = TEXT_X;
        float bottom = TEXT_Y;
    };

    Reach layOut(const std::string& cp932) {
        mDevice.backend().clearDrawCalls();
        VuroZiv::Graphics::Manager::beginDraw();
        mRenderer.add(TEXT_X, TEXT_Y, cp932, 0xFF033547, true, 0.f);
        mRenderer.draw();
        VuroZiv::Graphics::Manager::endDraw();
        Reach reach;
        for (const auto& call : mDevice.calls()) {
            for (const auto& v : call.vertices) {
                reach.right = std::max(reach.right, v.position[0]);
                reach.bottom = std::max(reach.bottom, v.position[1]);
            }
        }
        return reach;
    }

    static bool fits(const Reach& r) { return r.right <= BOX_RIGHT && r.bottom <= BOX_BOTTOM; }

private:
    GraphicsTest::NullDevice mDevice; // before the font: its pages are textures of this device
    VuroZiv::Scene::Font mFont;
    VuroZiv::Scene::StringRenderer mRenderer;
};

TEST(StoryScript, EveryLineFitsTheTextBoxInTheGamesFont) {
    const VuroZiv::Scene::FaceChoice face = VuroZiv::Scene::findFace("ＭＳ ゴシック", false, false, false);
    ASSERT_TRUE(face.japanese) << "no Japanese Gothic face here, only " << face.family;
    TextBox box;
    // The measure itself: four short rows fit, a fifth row or an overlong row does not.
    const std::string row = VuroZiv::Moji::toCp932("ことばの木");
    EXPECT_TRUE(TextBox::fits(box.layOut(row + "\n" + row + "\n" + row + "\n" + row)));
    EXPECT_FALSE(TextBox::fits(box.layOut(row + "\n" + row + "\n" + row + "\n" + row + "\n" + row)));
    EXPECT_FALSE(TextBox::fits(box.layOut(row + row + row + row + row)));

    int lines = 0;
    for (const Scene& scene : script().scenes) {
        for (const Speech& speech : scene.speeches) {
            for (const Line& line : speech.lines) {
                ++lines;
                EXPECT_FALSE(line.text.empty()) << "scene " << scene.number << ": a line without words";
                const TextBox::Reach reach = box.layOut(line.text);
                EXPECT_TRUE(TextBox::fits(reach))
                    << where(scene, line) << " reaches x " << reach.right << ", y " << reach.bottom;
            }
        }
    }
    EXPECT_GT(lines, 0);
}

} // namespace
