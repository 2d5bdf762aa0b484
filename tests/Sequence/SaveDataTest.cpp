/*
 * Exercises the class that loads and stores the player's progress, working against real files in a
 * temporary folder. A test usually prepares a file, lets one SaveData read it, change it and write
 * it, then opens a second SaveData on the same folder to see what really reached the disk. The
 * first tests fix the format and the scoring rules. The later ones put damaged bytes, odd file
 * types, killed processes and full or read-only disks in the way. The shared fixture owns the
 * folder, and a derived one adds prepared good and damaged saves and a mountable disk.
 */
#include "Sequence/SaveData.h"
#include "Sequence/Stage/StageList.h"

#include <VuroZiv/Pxml/Document.h>
#include <VuroZiv/Random.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <sys/mount.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;
using Sequence::SaveData;

// Gives each test an empty place on the disk. SetUp only names the save folder and does not create
// it, so a test can also see what happens when nothing is there yet.
class SaveDataTest : public testing::Test {
protected:
    void SetUp() override {
        // The process id keeps test runs going on at the same time apart. The removal clears what
        // an earlier process with the same id may have left.
        base = fs::temp_directory_path() / ("velmora-save-" + std::to_string(getpid()));
        fs::remove_all(base);
        // Two missing levels and a name outside ASCII make save() create parent folders and cope
        // with UTF-8 paths. The closing slash is needed because file() simply appends the name.
        folder = (base / "nested" / "ヴェルモラ").string() + "/";
    }
    void TearDown() override { fs::remove_all(base); }

    std::string file() const { return folder + "savedata.dat"; }
    // Follows a link to its target. A file that cannot be opened gives an empty string, so a test
    // that expects empty content has to check for the file separately.
    std::string bytes() const {
        std::ifstream in(file(), std::ios::binary);
        std::ostringstream s;
        s << in.rdbuf();
        return s.str();
    }
    // Replaces the whole save with the given text, creating the folder first because an ofstream
    // does not make missing parents.
    void write(const std::string& text) const {
        fs::create_directories(folder);
        std::ofstream(file(), std::ios::binary) << text;
    }

    fs::path base;
    std::string folder;
};

TEST_F(SaveDataTest, AFreshStartHasNoProgressAndTheFirstClearCreatesTheFile) {
    SaveData save(folder);
    // Constructing a SaveData must leave the disk untouched; only save() creates the folder.
    EXPECT_FALSE(fs::exists(folder));
    EXPECT_EQ(save.getScore(100), 0);
    EXPECT_EQ(save.storyPercent(), 0);
    EXPECT_EQ(save.freePercent(), 0);
    EXPECT_FALSE(save.viewed[0]);
    EXPECT_TRUE(save.setScore(100, 500));
    save.save();
    ASSERT_TRUE(fs::exists(file()));
    EXPECT_EQ(bytes().substr(0, 4), "PXML");
    // A new object has nothing in memory, so the 500 can only have come from the file.
    EXPECT_EQ(SaveData(folder).getScore(100), 500);
}

TEST_F(SaveDataTest, WritesTheStoryFlagsAndScoresInOrder) {
    {
        // This object never had a score set, so the root holds the Story element alone.
        SaveData save(folder);
        save.save();
        const std::string data = bytes();
        const auto document = VuroZiv::Pxml::Document::create(data.data(), static_cast<int>(data.size()));
        ASSERT_EQ(document.getChildNumber(), 1);
        EXPECT_EQ(document.getChild(0).getChildNumber(), 1) << "no Score element without scores";
    }
    SaveData save(folder);
    save.viewed[3] = true;
    // Set in descending order on purpose: 105 coming first in the file then shows that the writer
    // sorts by stage number and does not keep the order of the calls.
    save.setScore(1011, 7);
    save.setScore(105, 9);
    save.save();
    const std::string data = bytes();
    const auto document = VuroZiv::Pxml::Document::create(data.data(), static_cast<int>(data.size()));
    const auto root = document.getChild(0);
    ASSERT_EQ(root.getChildNumber(), 2);
    const auto story = root.getChild(0);
    EXPECT_STREQ(story.getName(), "Story");
    // All eleven flags are written, the false ones too, so a flag's position in the element equals
    // its index in viewed.
    ASSERT_EQ(story.getChildNumber(), 11);
    EXPECT_STREQ(story.getChild(3).getAttribute(1).getValue(), "true");
    EXPECT_STREQ(story.getChild(4).getAttribute(1).getValue(), "false");
    const auto scores = root.getChild(1);
    ASSERT_EQ(scores.getChildNumber(), 2);
    EXPECT_EQ(scores.getChild(0).getAttribute(0).getIntValue(), 105) << "ascending stage numbers";
    EXPECT_STREQ(scores.getChild(0).getAttribute(1).getName(), "score");
}

// setScore tells whether it stored something: 300 is new and gives true, while 200 is lower and a
// second 300 is equal, so both give false and leave 300 in place.
TEST_F(SaveDataTest, KeepsTheBestScoreAndZeroIsNotCleared) {
    SaveData save(folder);
    EXPECT_TRUE(save.setScore(1011, 300));
    EXPECT_FALSE(save.setScore(1011, 200));
    EXPECT_FALSE(save.setScore(1011, 300));
    EXPECT_EQ(save.getScore(1011), 300);
    // A first 0 is stored and reported as new, although getScore returns 0 for an unknown stage as
    // well. Stage 1012 therefore has an entry but does not count as cleared.
    EXPECT_TRUE(save.setScore(1012, 0));
    EXPECT_EQ(save.clearedInChapter(1), 1) << "a stored 0 is not a clear";
    // Chapters run from 1 to 6; a number on either side gives -1, which keeps it apart from a
    // chapter with 0 clears.
    EXPECT_EQ(save.clearedInChapter(0), -1);
    EXPECT_EQ(save.clearedInChapter(7), -1);
    // One clear out of 6 chapters of 8 stages: the integer division 100 / 48 gives 2.
    EXPECT_EQ(save.storyPercent(), 100 / 48);
    EXPECT_FALSE(save.isStoryCleared());
    for (int chapter = 1; chapter <= 6; ++chapter) {
        for (int i = 1; i <= 8; ++i) {
            // Chapter 1, stage 1 gives 1011 and chapter 6, stage 8 gives 1068. Stage 1011 keeps
            // its 300, while 1012 rises from 0 to 1 and so becomes a clear.
            save.setScore(1000 + 10 * chapter + i, 1);
        }
    }
    EXPECT_TRUE(save.isStoryCleared());
    EXPECT_EQ(save.storyPercent(), 100);
}

// The reader also accepts the tag form as plain text. Flag numbers outside 0 to 10 are dropped,
// only the exact word true sets a flag, and an entry without a score leaves its stage at 0.
TEST_F(SaveDataTest, ReadsTheTextFormWithItsLooserRules) {
    write(R"(<Savedata>
        <Story>
            <Stage num="2" viewed="true"/>
            <Stage viewed="true" num="5"/>
            <Stage num="11" viewed="true"/>
            <Stage num="-1" viewed="true"/>
            <Stage num="6" viewed="TRUE"/>
        </Story>
        <Score>
            <Stage score="40" num="101"/>
            <Stage num="101" score="99"/>
            <Stage num="102"/>
            <Stage num="103" score="5" score="6"/>
        </Score>
    </Savedata>)");
    SaveData save(folder);
    EXPECT_TRUE(save.viewed[2]);
    EXPECT_TRUE(save.viewed[5]);
    EXPECT_FALSE(save.viewed[6]);
    // Counting the whole array shows that 11 and -1 were not stored in some other flag; only 2 and
    // 5 are set.
    EXPECT_EQ(std::count(std::begin(save.viewed), std::end(save.viewed), true), 2);
    // Stage 101 appears twice, with 40 and then 99. The best-score rule of setScore does not apply
    // while loading, so the earlier 40 stays although 99 is higher.
    EXPECT_EQ(save.getScore(101), 40) << "attribute order does not matter; the first occurrence wins";
    EXPECT_EQ(save.getScore(102), 0);
    EXPECT_EQ(save.getScore(103), 5) << "attributes after the pair are ignored";
}

TEST_F(SaveDataTest, ADamagedFileIsKeptAsideBeforeItIsOverwritten) {
    // Three kinds of damage: bytes that are no document, a file of length zero, and a well-formed
    // document with the wrong root element.
    for (const std::string& damaged : {std::string("garbage"), std::string(""), std::string("<Other />")}) {
        // Without this the kept copy of the round before would still hold the name this round
        // expects to find.
        fs::remove_all(base);
        write(damaged);
        SaveData save(folder);
        EXPECT_EQ(save.getScore(100), 0);
        save.setScore(100, 1);
        save.save();
        std::ifstream aside(file() + ".damaged", std::ios::binary);
        std::ostringstream kept;
        kept << aside.rdbuf();
        // Needed for the empty case: a missing file would also read as an empty string and pass
        // the comparison below.
        EXPECT_TRUE(aside.is_open()) << damaged;
        EXPECT_EQ(kept.str(), damaged);
        EXPECT_EQ(SaveData(folder).getScore(100), 1);
    }
}

// A save that is there but cannot be opened is no fresh start: it is kept aside, not replaced. (A link to
// itself stands for the unreadable file here, since the tests may run as root, who reads every file.)
TEST_F(SaveDataTest, AnUnreadableSaveIsKeptAsideNotReplaced) {
    fs::create_directories(folder);
    // The relative target is looked up in the link's own folder, so the link leads back to itself
    // and opening it fails for any user.
    fs::create_symlink("savedata.dat", file());
    SaveData save(folder);
    EXPECT_EQ(save.getScore(100), 0);
    save.setScore(100, 1);
    save.save();
    // The link itself is moved and its target text stays the same. Under its new name it leads to
    // the freshly written save, so the check has to look at the link and not at the content behind
    // it.
    EXPECT_TRUE(fs::is_symlink(file() + ".damaged"));
    EXPECT_EQ(fs::read_symlink(file() + ".damaged"), "savedata.dat");
    EXPECT_EQ(SaveData(folder).getScore(100), 1);
}

// A save cut short anywhere, or with an offset or count that runs past its data, gives back what can be read
// and is kept aside before the next save replaces it.
TEST_F(SaveDataTest, ADamagedBinarySaveLoadsWhatCanBeReadAndIsKeptAside) {
    {
        SaveData full(folder);
        full.viewed[4] = true;
        // Stage 100 gets 1000 and stage 109 gets 1090. Each stage has its own score, so a lost
        // record can be told from a surviving one.
        for (int stage = 100; stage < 110; ++stage) {
            full.setScore(stage, stage * 10);
        }
        full.save();
    }
    const std::string intact = bytes();
    // One way of damaging the intact file, with the bytes that result.
    struct Cut {
        const char* what;
        std::string data;
        bool keepsEarlyProgress; // the story flags, written first, survive
    };
    // Returns a copy of the intact save with four bytes replaced, lowest byte first. For example
    // 5000, which is 0x1388, is stored as 88 13 00 00.
    auto withInt = [&](std::size_t at, std::int32_t value) {
        std::string data = intact;
        for (int i = 0; i < 4; ++i) {
            data[at + i] = static_cast<char>((value >> (8 * i)) & 0xFF);
        }
        return data;
    };
    // Puts the start of the string table together from bytes 4 and 5, low byte first: 34 02 would
    // give 0x0234, or 564. Two bytes are enough while the table starts below 65536. The casts stop
    // bytes of 0x80 and above from being sign-extended.
    const std::size_t tableStart =
        static_cast<unsigned char>(intact[4]) | static_cast<unsigned char>(intact[5]) << 8;
    // The last two bytes of the file are padding, as the end of this test shows, so three have to
    // go before the final string is harmed. The other cuts are placed relative to the table or the
    // header, so they move along if the content grows.
    const Cut cuts[] = {
        {"the last string loses its end", intact.substr(0, intact.size() - 3), true},
        {"cut inside the string table", intact.substr(0, tableStart + 10), false},
        {"cut inside the score records", intact.substr(0, tableStart - 30), false},
        {"cut after the header", intact.substr(0, 12), false},
        {"a string offset past the table", withInt(12, 100000), false},
        {"a top-level count past the data", withInt(8, 5000), false},
    };
    for (const Cut& cut : cuts) {
        fs::remove_all(base);
        write(cut.data);
        {
            SaveData save(folder);
            // Stage 109 is the last one written, so each of these cuts must cost it. Asking for
            // less than 1090 leaves open whether the reader gives 0 or part of the number.
            EXPECT_LT(save.getScore(109), 1090) << cut.what;
            if (cut.keepsEarlyProgress) {
                EXPECT_TRUE(save.viewed[4]) << cut.what;
                EXPECT_EQ(save.getScore(100), 1000) << cut.what;
            }
            // Stage 200 is not in the intact save, so finding it later proves that the new file
            // was written and read.
            save.setScore(200, 1);
            save.save();
        }
        std::ifstream aside(file() + ".damaged", std::ios::binary);
        std::ostringstream kept;
        kept << aside.rdbuf();
        // The kept copy must hold the damaged bytes exactly as they were, not a rewritten form of
        // what could be read.
        EXPECT_EQ(kept.str(), cut.data) << cut.what;
        SaveData after(folder);
        EXPECT_EQ(after.getScore(200), 1) << cut.what;
    }
    fs::remove_all(base);
    write(intact.substr(0, intact.size() - 2)); // only the padding no reader relies on
    SaveData save(folder);
    EXPECT_EQ(save.getScore(109), 1090);
    // The counterpart to the cuts: a file short of nothing but padding loads completely and is not
    // treated as damaged, so saving leaves no kept copy.
    save.save();
    EXPECT_FALSE(fs::exists(file() + ".damaged"));
}

// Kills a process in the middle of saving, many times: the file on disk is always a whole save, the old one
// or the new one.
TEST_F(SaveDataTest, AnInterruptedSaveLeavesTheOldOrTheNewProgress) {
    {
        // Puts a complete save with score 1 on the disk first, so there is an old state to fall
        // back to even if the first child dies before finishing a save.
        SaveData first(folder);
        first.setScore(100, 1);
        first.save();
    }
    // The fixed seed repeats the same delays in each run; where exactly the kill lands still
    // depends on the scheduler.
    VuroZiv::Random random(3);
    for (int round = 0; round < 40; ++round) {
        const pid_t child = fork();
        ASSERT_GE(child, 0);
        // The child never leaves this loop, so it cannot return into the test framework and run
        // the remaining tests a second time. Only the signal ends it.
        if (child == 0) {
            SaveData save(folder);
            // Starts one above the score on the disk, because setScore refuses a score that is not
            // higher and the file would otherwise not change.
            for (int score = save.getScore(100) + 1;; ++score) {
                save.setScore(100, score);
                for (int stage = 101; stage < 300; ++stage) {
                    save.setScore(stage, score); // a bigger file to write
                }
                save.save();
            }
        }
        // Waits roughly 0.2 to 20 milliseconds, so the kills are spread from the child's start
        // through many of its saves.
        usleep(static_cast<useconds_t>(random.getInt(200, 20000)));
        kill(child, SIGKILL);
        // Reaps the child and makes sure it is gone before the file is read, so nothing is still
        // writing.
        waitpid(child, nullptr, 0);
        SaveData after(folder);
        ASSERT_GT(after.getScore(100), 0) << "round " << round;
        const int score = after.getScore(100);
        // A child gives stages 100 to 299 the same score before each save, so the first and the
        // last stage must agree. Score 1 comes from the opening save, which has no entry for 299.
        ASSERT_TRUE(score == 1 || after.getScore(299) == score)
            << "a save mixing two states, round " << round;
    }
}

// Does what the fixture's bytes() does for any path. A file that cannot be opened gives an empty
// string.
std::string readBytes(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

// Collects the scores of the ten stages the prepared save uses, so two states can be compared at
// once. Zeros are left out, so a lost record shows as a missing entry.
std::map<int, int> scoresOf(const SaveData& save) {
    std::map<int, int> scores;
    for (int stage = 100; stage < 110; ++stage) {
        if (save.getScore(stage) != 0) {
            scores[stage] = save.getScore(stage);
        }
    }
    return scores;
}

// A disk that takes the first hundred bytes of a file and then is full.
ssize_t fullDisk(int fd, const void* data, std::size_t size) {
    // The file position decides how much still fits: a write of 100 bytes at position 40 is cut to
    // 60, and the next one, at 100, fails. The caller thus meets a short write before the error
    // and must handle both.
    const off_t at = lseek(fd, 0, SEEK_CUR);
    if (at >= 0 && at < 100) {
        return ::write(fd, data, std::min<std::size_t>(size, static_cast<std::size_t>(100 - at)));
    }
    // Reports failure the way the system call does, through errno and -1. A descriptor whose
    // position cannot be read ends here too.
    errno = ENOSPC;
    return -1;
}

// Whatever stands in the way of a save, a readable save holding at least the progress read at the start
// stays on the disk, a damaged save is never lost, and a failed save is told once and tried again.
class SaveFaultTest : public SaveDataTest {
protected:
    enum class Start { GOOD, DAMAGED };
    enum class Fault { NONE, FULL_DISK, LINKED_SAVE, LOOP_AS_KEPT_NAME, READ_ONLY_FOLDER };

    // Lets SaveData itself write the good save, in a scratch folder apart from the one under test,
    // and derives the damaged one from its bytes. Both are kept in memory and the disk is emptied
    // again, so each run starts from nothing.
    void SetUp() override {
        SaveDataTest::SetUp();
        SaveData full(base.string() + "/scratch/");
        full.viewed[4] = true;
        for (int stage = 100; stage < 110; ++stage) {
            full.setScore(stage, stage * 10);
        }
        full.save();
        good = readBytes(full.path());
        damaged = good.substr(0, good.size() - 3); // the end of its last string lost
        fs::remove_all(base);
    }
    // The disk has to be unmounted before the base folder is removed, since a mount point cannot
    // be deleted. This also covers a test that stops early at a failed assertion. MNT_DETACH works
    // even while a file on the disk is open.
    void TearDown() override {
        if (mounted) {
            umount2(disk().c_str(), MNT_DETACH);
        }
        SaveDataTest::TearDown();
    }

    fs::path disk() const { return base / "disk"; }
    // A small disk of its own under the save folder; false where this machine does not let it be made.
    bool mountDisk(const char* options) {
        fs::create_directories(disk());
        // Mounting needs privileges many test machines do not give, so failure is an ordinary
        // answer here. The result is remembered for TearDown.
        mounted = mount("tmpfs", disk().c_str(), "tmpfs", 0, options) == 0;
        return mounted;
    }

    // Sets the start and the fault up, saves one more clear, and checks what is left on the disk.
    void run(Start start, Fault fault, const std::string& what) {
        const std::string startBytes = start == Start::GOOD ? good : damaged;
        fs::create_directories(folder);
        // Lies outside the save folder, so a file written beside the link can be told from one
        // written beside its target.
        const fs::path real = base / "elsewhere" / "save.dat";
        if (fault == Fault::LINKED_SAVE) {
            fs::create_directories(real.parent_path());
            std::ofstream(real, std::ios::binary) << startBytes;
            // A relative target must be resolved from the folder of the link, not from the working
            // directory.
            fs::create_symlink(fs::relative(real, folder), file());
        } else {
            std::ofstream(file(), std::ios::binary) << startBytes;
        }
        if (fault == Fault::LOOP_AS_KEPT_NAME) {
            // This name is taken although nothing can be opened through it. Keeping a damaged save
            // aside must therefore go on to the next free name.
            fs::create_symlink("savedata.dat.damaged", file() + ".damaged");
        }
        if (fault == Fault::READ_ONLY_FOLDER) {
            // Without write permission on the folder no file in it can be created or renamed,
            // while the save can still be read.
            chmod(folder.c_str(), 0555);
        }
        std::map<int, int> recovered;
        {
            SaveData save(folder);
            recovered = scoresOf(save);
            // The good save gives back all ten scores; the one with its last string cut gives back
            // nine.
            EXPECT_EQ(recovered.size(), start == Start::GOOD ? 10u : 9u) << what;
            if (fault == Fault::FULL_DISK) {
                save.setWriteFunction(&fullDisk);
            }
            // 5000 beats the 1090 of the good save, so it is stored whether or not the old score
            // of stage 109 survived.
            save.setScore(109, 5000);
            save.save();
            // Only these two faults may stop a save. A link or an occupied name must be worked
            // around.
            const bool fails = fault == Fault::FULL_DISK || fault == Fault::READ_ONLY_FOLDER;
            EXPECT_EQ(save.isSaving(), !fails) << what;
            EXPECT_EQ(save.takeNotSavedNotice(), fails) << what;
            EXPECT_FALSE(save.takeNotSavedNotice()) << what << ": told once";
            if (fails) {
                EXPECT_EQ(bytes(), startBytes) << what << ": the save on the disk is left as it was";
                EXPECT_FALSE(fs::exists(file() + ".new")) << what;
                // The way cleared, the next save point writes what was kept meanwhile.
                chmod(folder.c_str(), 0755);
                // Passing null goes back to ordinary writing. The score is not set again: it has
                // to have stayed in memory through the failed attempt.
                save.setWriteFunction(nullptr);
                save.save();
                EXPECT_TRUE(save.isSaving()) << what;
                EXPECT_FALSE(save.takeNotSavedNotice()) << what;
            }
        }
        // The yardstick is what was read at the start plus the new clear, so a damaged start is
        // not expected to bring back the score it had lost.
        std::map<int, int> expected = recovered;
        expected[109] = 5000;
        EXPECT_EQ(scoresOf(SaveData(folder)), expected) << what;
        if (fault == Fault::LINKED_SAVE) {
            EXPECT_TRUE(fs::is_symlink(file())) << what << ": the link stays a link";
            EXPECT_EQ(readBytes(real), bytes()) << what;
        }
        if (start == Start::DAMAGED) {
            // For a linked save the copy is kept beside the real file and named after it,
            // elsewhere/save.dat.damaged, not beside the link. With the loop in the way the name
            // becomes savedata.dat.damaged-2.
            const fs::path keptFolder = fault == Fault::LINKED_SAVE ? real.parent_path() : fs::path(folder);
            const std::string keptName =
                (fault == Fault::LINKED_SAVE ? real.filename().string() : "savedata.dat") +
                (fault == Fault::LOOP_AS_KEPT_NAME ? ".damaged-2" : ".damaged");
            EXPECT_EQ(readBytes(keptFolder / keptName), damaged) << what << ": the damaged save is kept";
        } else {
            EXPECT_FALSE(fs::exists(file() + ".damaged-2")) << what;
        }
    }

    std::string good, damaged;
    bool mounted = false;
};

TEST_F(SaveFaultTest, EveryFaultLeavesAReadableSaveWithTheProgressReadAtTheStart) {
    const std::pair<Fault, const char*> faults[] = {
        {Fault::NONE, "nothing in the way"},
        {Fault::FULL_DISK, "a full disk"},
        {Fault::LINKED_SAVE, "a save that is a link"},
        {Fault::LOOP_AS_KEPT_NAME, "a loop of links where the damaged save goes"},
        {Fault::READ_ONLY_FOLDER, "a read-only folder"},
    };
    for (const Start start : {Start::GOOD, Start::DAMAGED}) {
        for (const auto& [fault, name] : faults) {
            if (fault == Fault::READ_ONLY_FOLDER && geteuid() == 0) {
                continue; // root writes anyway: the mounted test below plays it
            }
            // run() creates links and files that must not exist yet, so each combination needs an
            // empty base.
            fs::remove_all(base);
            run(start, fault, std::string(start == Start::GOOD ? "good save, " : "damaged save, ") + name);
        }
    }
}

// The same on real disks: a small one that is full, and one mounted read-only (the ways root meets them).
TEST_F(SaveFaultTest, AFullAndAReadOnlyDiskLeaveTheSaveAsItWas) {
    for (const Start start : {Start::GOOD, Start::DAMAGED}) {
        for (const bool readOnly : {false, true}) {
            const std::string what = std::string(start == Start::GOOD ? "good save, " : "damaged save, ") +
                                     (readOnly ? "read-only disk" : "full disk");
            fs::remove_all(base);
            // The small size lets the filler below use the disk up quickly.
            if (!mountDisk("size=64k")) {
                GTEST_SKIP() << "no tmpfs can be mounted here";
            }
            // Moves the fixture's save folder onto the mounted disk; file() and bytes() follow
            // because they build on this field.
            folder = (disk() / "ヴェルモラ").string() + "/";
            fs::create_directories(folder);
            // The starting save must be in place before the disk is filled or made read-only.
            std::ofstream(file(), std::ios::binary) << (start == Start::GOOD ? good : damaged);
            if (readOnly) {
                ASSERT_EQ(mount("tmpfs", disk().c_str(), "tmpfs", MS_REMOUNT | MS_RDONLY, nullptr), 0);
            } else {
                std::ofstream filler(disk() / "filler", std::ios::binary);
                const std::string block(4096, 'x');
                // Writes blocks until the stream fails. A disk of 64k has room for at most 16
                // blocks of 4096 bytes, so this ends soon.
                while (filler.write(block.data(), block.size())) {
                }
            }
            const std::string before = bytes();
            {
                SaveData save(folder);
                const std::map<int, int> recovered = scoresOf(save);
                save.setScore(109, 5000);
                save.save();
                EXPECT_FALSE(save.isSaving()) << what;
                EXPECT_TRUE(save.takeNotSavedNotice()) << what;
                EXPECT_EQ(bytes(), before) << what;
                // Read by a fresh object, the untouched file gives the same scores as before: ten
                // for the good save, nine for the damaged one.
                EXPECT_EQ(scoresOf(SaveData(folder)), recovered)
                    << what << ": the progress of the start is there";
            }
            EXPECT_FALSE(fs::exists(file() + ".new")) << what;
            ASSERT_EQ(umount2(disk().c_str(), MNT_DETACH), 0);
            // Tells TearDown there is nothing left to unmount; the next round mounts a new disk.
            mounted = false;
        }
    }
}

// A save that is no plain file is read as nothing, at once, and kept aside when the first save replaces it
// with a plain one; what it points at is left alone.
TEST_F(SaveDataTest, ASaveThatIsNoPlainFileIsNeitherWaitedForNorFollowed) {
    // One kind of thing that can stand where the save belongs: make puts it there, and kept
    // recognises it again under its new name.
    struct Odd {
        const char* what;
        void (*make)(const std::string& file);
        bool (*kept)(const fs::path& aside);
    };
    const Odd odds[] = {
        {"a FIFO", [](const std::string& f) { ASSERT_EQ(mkfifo(f.c_str(), 0644), 0); },
         [](const fs::path& aside) { return fs::is_fifo(aside); }},
        {"a link to /dev/zero", [](const std::string& f) { fs::create_symlink("/dev/zero", f); },
         [](const fs::path& aside) {
             return fs::is_symlink(aside) && fs::read_symlink(aside) == "/dev/zero";
         }},
        {"a folder", [](const std::string& f) { fs::create_directories(fs::path(f) / "inside"); },
         [](const fs::path& aside) { return fs::is_directory(aside / "inside"); }},
        {"a loop of links", [](const std::string& f) { fs::create_symlink("savedata.dat", f); },
         [](const fs::path& aside) { return fs::read_symlink(aside) == "savedata.dat"; }},
    };
    for (const Odd& odd : odds) {
        fs::remove_all(base);
        fs::create_directories(folder);
        odd.make(file());
        {
            // Opening a FIFO for plain reading waits until someone writes, and /dev/zero never
            // ends, so a reader that did not check the file type first would hang here.
            SaveData save(folder);
            EXPECT_EQ(save.getScore(100), 0) << odd.what;
            save.setScore(100, 1);
            save.save();
            EXPECT_TRUE(save.isSaving()) << odd.what;
        }
        // symlink_status does not follow links, so a save written through a link that stayed in
        // place would not pass.
        EXPECT_TRUE(fs::is_regular_file(fs::symlink_status(file()))) << odd.what;
        EXPECT_EQ(SaveData(folder).getScore(100), 1) << odd.what;
        EXPECT_TRUE(odd.kept(file() + ".damaged")) << odd.what;
        EXPECT_TRUE(fs::is_character_file("/dev/zero"));
    }
}

// Four of the six stages are free ones: 100, 101, 200 and 201. One clear among them gives 25
// percent; 1101 and 1011 count neither as cleared nor towards the total.
TEST_F(SaveDataTest, FreePercentCountsTheFreeStagesOfTheList) {
    const std::string text = R"(<List>
        <Stage number="100"><Memo /></Stage><Stage number="101"><Memo /></Stage>
        <Stage number="200"><Memo /></Stage><Stage number="201"><Memo /></Stage>
        <Stage number="1101"><Memo /></Stage><Stage number="1011"><Memo /></Stage></List>)";
    Sequence::StageList list;
    Sequence::loadStageList(&list,
                            VuroZiv::Pxml::Document::create(text.data(), static_cast<int>(text.size())));
    SaveData save(folder);
    EXPECT_EQ(save.freePercent(), 0) << "no list yet";
    save.setStageList(&list);
    EXPECT_FALSE(save.isSeriesCleared(1));
    // Nothing is left to clear in an empty series, so it counts as done.
    EXPECT_TRUE(save.isSeriesCleared(3)) << "a series without stages";
    EXPECT_FALSE(save.isSeriesCleared(10));
    save.setScore(100, 5);
    save.setScore(1101, 5); // a tutorial lesson is not a free stage
    EXPECT_EQ(save.freePercent(), 25);
    save.setScore(101, 5);
    save.setScore(200, 5);
    save.setScore(201, 5);
    EXPECT_TRUE(save.isSeriesCleared(1));
    EXPECT_EQ(save.freePercent(), 100);
}

TEST(SaveDataFolder, FollowsXdgDataHome) {
    const fs::path base = fs::temp_directory_path() / ("velmora-xdg-" + std::to_string(getpid()));
    setenv("XDG_DATA_HOME", base.c_str(), 1);
    // The variable has to be set before this line, because the default constructor takes the
    // folder from the environment.
    SaveData save;
    EXPECT_EQ(save.folder(), base.string() + "/ヴェルモラ/");
    save.save();
    EXPECT_TRUE(fs::exists(base / "ヴェルモラ" / "savedata.dat"));
    fs::remove_all(base);
    unsetenv("XDG_DATA_HOME");
}

} // namespace
