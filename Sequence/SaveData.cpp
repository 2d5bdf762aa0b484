#include "Sequence/SaveData.h"

#include "Sequence/Stage/StageList.h"

#include <VuroZiv/Base/Array.h>
#include <VuroZiv/DebugStream.h>
#include <VuroZiv/Pxml/Document.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <pwd.h>
#include <sstream>
#include <unistd.h>

namespace Sequence {

namespace {

constexpr const char* FILE_NAME = "savedata.dat";
constexpr int STORY_STAGES = 48;

// The per-user data directory: $XDG_DATA_HOME, else ~/.local/share. Empty if neither can be found.
std::string userDataDirectory() {
    if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && xdg[0] == '/') {
        return xdg;
    }
    const char* home = std::getenv("HOME");
    if (!home || !home[0]) {
        const passwd* user = getpwuid(getuid());
        home = user ? user->pw_dir : nullptr;
    }
    return home && home[0] ? std::string(home) + "/.local/share" : std::string();
}

bool is(const char* a, const char* b) {
    return a && std::strcmp(a, b) == 0;
}

int storyStage(int chapter, int i) {
    return 1000 + 10 * chapter + i;
}

// Writes all bytes to a new file and flushes them to the disk.
bool writeDurably(const std::string& path, const char* data, std::size_t size) {
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0) {
        return false;
    }
    bool ok = true;
    while (ok && size > 0) {
        const ssize_t n = ::write(fd, data, size);
        if (n < 0 && errno == EINTR) {
            continue;
        }
        ok = n > 0;
        if (ok) {
            data += n;
            size -= static_cast<std::size_t>(n);
        }
    }
    ok = ok && ::fsync(fd) == 0;
    return ::close(fd) == 0 && ok;
}

void syncDirectory(const std::string& folder) {
    const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd >= 0) {
        ::fsync(fd);
        ::close(fd);
    }
}

} // namespace

SaveData::SaveData() : SaveData(userDataDirectory().empty() ? "" : userDataDirectory() + "/ヴェルモラ/") {}

SaveData::SaveData(std::string folder) : mFolder(std::move(folder)) {
    if (mFolder.empty()) {
        return;
    }
    if (mFolder.back() != '/') {
        mFolder.push_back('/');
    }
    mFileName = FILE_NAME;
    load();
}

void SaveData::load() {
    if (mFileName.empty()) {
        return;
    }
    std::ifstream in(path(), std::ios::binary);
    if (!in) {
        // A save that is there but cannot be opened (another user's, say) is not a fresh start: the next save
        // would replace it, so it is kept aside first.
        std::error_code error;
        if (std::filesystem::symlink_status(path(), error).type() != std::filesystem::file_type::not_found) {
            mDamaged = true;
            VuroZiv::debugStream() << "SaveData : the save cannot be read, kept aside at the next save ( "
                                   << path() << " )" << VuroZiv::endl;
        }
        return;
    }
    std::ostringstream bytes;
    bytes << in.rdbuf();
    const std::string data = bytes.str();
    const VuroZiv::Pxml::Document document =
        VuroZiv::Pxml::Document::create(data.data(), static_cast<int>(data.size()));
    if (data.empty() || document.getChildNumber() != 1 || !is(document.getChild(0).getName(), "Savedata")) {
        mDamaged = true;
        VuroZiv::debugStream() << "SaveData : not a save file, kept aside at the next save ( " << path()
                               << " )" << VuroZiv::endl;
        return;
    }
    if (document.isDamaged()) {
        // What could be read is kept; the file is kept too, since the rest of the progress may be recovered.
        mDamaged = true;
        VuroZiv::debugStream()
            << "SaveData : damaged save, read up to the damage and kept aside at the next save ( " << path()
            << " )" << VuroZiv::endl;
    }
    const VuroZiv::Pxml::Element root = document.getChild(0);
    for (int c = 0; c < root.getChildNumber(); ++c) {
        const VuroZiv::Pxml::Element group = root.getChild(c);
        const bool scores = is(group.getName(), "Score");
        if (!scores && !is(group.getName(), "Story")) {
            continue;
        }
        for (int s = 0; s < group.getChildNumber(); ++s) {
            const VuroZiv::Pxml::Element stage = group.getChild(s);
            if (!is(stage.getName(), "Stage")) {
                continue;
            }
            int number = 0, value = 0, counted = 0;
            bool hasIndex = false, hasFlag = false, flag = false;
            for (int a = 0; a < stage.getAttributeNumber() && counted < 2; ++a) {
                const VuroZiv::Pxml::Attribute attribute = stage.getAttribute(a);
                if (scores && is(attribute.getName(), "num")) {
                    number = attribute.getIntValue();
                    ++counted;
                } else if (scores && is(attribute.getName(), "score")) {
                    value = attribute.getIntValue();
                    ++counted;
                } else if (!scores && is(attribute.getName(), "num")) {
                    number = attribute.getIntValue();
                    hasIndex = number >= 0 && number < VIEWED_NUMBER;
                } else if (!scores && is(attribute.getName(), "viewed")) {
                    flag = is(attribute.getValue(), "true");
                    hasFlag = true;
                }
                if (!scores && hasIndex && hasFlag) {
                    viewed[number] = flag;
                    break;
                }
            }
            if (scores && counted == 2) {
                mScores.emplace(number, value); // the first occurrence wins
            }
        }
    }
}

void SaveData::save() {
    if (mFileName.empty()) {
        return;
    }
    mInterrupted = true;
    write();
    mInterrupted = false;
}

void SaveData::write() {
    VuroZiv::Pxml::Document document = VuroZiv::Pxml::Document::create();
    VuroZiv::Pxml::Element top = document.getRoot();
    top.setChildNumber(1);
    VuroZiv::Pxml::Element root = top.getChild(0);
    root.setName("Savedata");
    root.setChildNumber(mScores.empty() ? 1 : 2);
    VuroZiv::Pxml::Element story = root.getChild(0);
    story.setName("Story");
    story.setChildNumber(VIEWED_NUMBER);
    for (int i = 0; i < VIEWED_NUMBER; ++i) {
        VuroZiv::Pxml::Element stage = story.getChild(i);
        stage.setName("Stage");
        stage.setAttributeNumber(2);
        stage.getAttribute(0).set("num", i);
        stage.getAttribute(1).set("viewed", viewed[i] ? "true" : "false");
    }
    if (!mScores.empty()) {
        VuroZiv::Pxml::Element score = root.getChild(1);
        score.setName("Score");
        score.setChildNumber(static_cast<int>(mScores.size()));
        int i = 0;
        for (const auto& [number, value] : mScores) {
            VuroZiv::Pxml::Element stage = score.getChild(i++);
            stage.setName("Stage");
            stage.setAttributeNumber(2);
            stage.getAttribute(0).set("num", number);
            stage.getAttribute(1).set("score", value);
        }
    }
    VuroZiv::Array<char> bytes;
    document.convertToBinary(&bytes);

    std::error_code ignored;
    std::filesystem::create_directories(mFolder, ignored);
    if (mDamaged) {
        keepDamagedFileAside();
    }
    const std::string temporary = path() + ".new";
    if (!writeDurably(temporary, bytes.begin(), static_cast<std::size_t>(bytes.size())) ||
        std::rename(temporary.c_str(), path().c_str()) != 0) {
        ::unlink(temporary.c_str());
        VuroZiv::debugStream() << "SaveData : can't write ( " << path() << " )" << VuroZiv::endl;
        return;
    }
    syncDirectory(mFolder);
}

void SaveData::keepDamagedFileAside() {
    std::string aside = path() + ".damaged";
    for (int n = 2; std::filesystem::exists(aside); ++n) {
        aside = path() + ".damaged-" + std::to_string(n);
    }
    if (std::rename(path().c_str(), aside.c_str()) == 0 || errno == ENOENT) {
        mDamaged = false;
    }
}

bool SaveData::setScore(int stage, int score) {
    const auto it = mScores.find(stage);
    if (it != mScores.end() && it->second >= score) {
        return false;
    }
    mScores[stage] = score;
    return true;
}

int SaveData::getScore(int stage) const {
    const auto it = mScores.find(stage);
    return it == mScores.end() ? 0 : it->second;
}

int SaveData::clearedInChapter(int chapter) const {
    if (chapter < 1 || chapter > 6) {
        return -1;
    }
    int cleared = 0;
    for (int i = 1; i <= 8; ++i) {
        cleared += isCleared(storyStage(chapter, i));
    }
    return cleared;
}

bool SaveData::isStoryCleared() const {
    for (int chapter = 1; chapter <= 6; ++chapter) {
        if (clearedInChapter(chapter) != 8) {
            return false;
        }
    }
    return true;
}

bool SaveData::isSeriesCleared(int series) const {
    if (series < 1 || series > 9) {
        return false;
    }
    if (!mStageList) {
        return true;
    }
    for (const auto& [key, entry] : mStageList->series(series)) {
        if (!isCleared(entry.stageNumber())) {
            return false;
        }
    }
    return true;
}

int SaveData::storyPercent() const {
    int cleared = 0;
    for (int chapter = 1; chapter <= 6; ++chapter) {
        cleared += clearedInChapter(chapter);
    }
    return cleared * 100 / STORY_STAGES;
}

int SaveData::freePercent() const {
    // Divided by the free stages the list holds (series 1 to 9): every free stage cleared shows 100.
    int freeStages = 0;
    if (mStageList) {
        for (int series = 1; series <= 9; ++series) {
            freeStages += mStageList->series(series).size();
        }
    }
    if (freeStages == 0) {
        return 0;
    }
    int cleared = 0;
    for (const auto& [stage, score] : mScores) {
        cleared += stage >= 100 && stage <= 999 && score != 0;
    }
    return std::min(100, cleared * 100 / freeStages);
}

} // namespace Sequence
