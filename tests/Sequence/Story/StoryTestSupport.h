#pragma once

#include "GAME/SoundSink.h"
#include "Sequence/Base.h"
#include "Sequence/SaveData.h"
#include "Sequence/ScreenServices.h"
#include "Sequence/Stage/StageList.h"
#include "tests/Sequence/MenuPresses.h"

#include <VuroZiv/Graphics/Texture.h>
#include <VuroZiv/Pxml/Document.h>

#include <deque>
#include <initializer_list>
#include <map>
#include <set>
#include <string>
#include <vector>

namespace StoryTest {

// A screen the story screens leave to, named by what it stands for.
class Marker : public Sequence::Base {
public:
    explicit Marker(std::string what) : what(std::move(what)) {}
    Sequence::Base* update(Sequence::Base*) override { return this; }
    const char* name() const override { return what.c_str(); }
    std::string what;
};

inline std::string words(std::initializer_list<std::string> parts) {
    std::string out;
    for (const std::string& part : parts) {
        out.append(out.empty() ? "" : " ").append(part);
    }
    return out;
}

// Services without a window, sound device or archives: keys from a queue, sounds and picture traffic logged,
// a stage list of the 48 story stages, a save without a file unless a folder is given, and the story script
// from a string.
class FakeServices : public Sequence::ScreenServices, public SoundSink {
public:
    explicit FakeServices(const std::string& saveFolder = {});

    Sequence::MenuKeys menuKeys(unsigned*) override {
        if (keys.empty()) {
            return {};
        }
        const Sequence::MenuKeys front = keys.front();
        keys.pop_front();
        return front;
    }
    SoundSink& effects() override { return *this; }
    void playSe(int id) override { sounds.push_back(id); }
    void playBgm(int index) override { music.push_back(index); }
    void stopSe() override { ++seStops; }

    void requestPicture(int index) override { ++held[index]; }
    void releasePicture(int index) override { held[index] = 0; }
    VuroZiv::Graphics::Texture& picture(int) override { return texture; }
    bool isPictureReady(int index) override { return !loading.contains(index); }

    Sequence::SaveData& saveData() override { return save; }
    Sequence::StageList& stageList() override { return list; }
    int* selection() override { return stored; }
    void ensureThumbnail(Sequence::StageEntry& entry) override { thumbnails.push_back(entry.stageNumber()); }
    void releaseThumbnail(Sequence::StageEntry&) override {}

    VuroZiv::Pxml::Document readDocument(const char*) override {
        return VuroZiv::Pxml::Document::create(script.data(), static_cast<int>(script.size()));
    }

    Sequence::Base* makeTitle(int item) override {
        return new Marker(words({"title", std::to_string(item)}));
    }
    Sequence::Base* makeMode(int mode, bool resume) override {
        return new Marker(words({"mode", std::to_string(mode), resume ? "resumed" : "fresh"}));
    }
    Sequence::Base* startGame(int mode, int stage) override {
        return new Marker(words({"game", std::to_string(mode), std::to_string(stage)}));
    }
    void requestEnd() override { endRequested = true; }

    // Stages 1 ... n of a chapter cleared.
    void clear(int chapter, int n) {
        for (int i = 1; i <= n; ++i) {
            save.setScore(1000 + 10 * chapter + i, 100 * i);
        }
    }
    // Every scene and illustration up to flag `last` seen.
    void viewUpTo(int last) {
        for (int i = 0; i <= last; ++i) {
            save.viewed[i] = true;
        }
    }
    bool isHeld(int index) const {
        const auto it = held.find(index);
        return it != held.end() && it->second > 0;
    }

    std::deque<Sequence::MenuKeys> keys;
    std::vector<int> sounds;
    std::vector<int> music;
    int seStops = 0;
    std::map<int, int> held;
    std::set<int> loading; // pictures that report not ready
    bool endRequested = false;
    std::vector<int> thumbnails;
    Sequence::StageList list;
    Sequence::SaveData save;
    int stored[4] = {};
    std::string script;
    VuroZiv::Graphics::Texture texture;
};

using namespace MenuPresses;

} // namespace StoryTest
