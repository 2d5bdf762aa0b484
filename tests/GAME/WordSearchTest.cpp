/*
 * Checks the word search and what follows from it: which words a placed character forms, their
 * scores, how they are shown frame by frame, and when the stage counts as cleared or stuck. The
 * search tests call findWords directly and read the queue it fills. The display tests go through
 * placeAt, which fills the same queue, and then call update, which scores one word per 60 frames.
 * Clear conditions are set by writing to mClearType, and the order of sounds is read back from a
 * recording sound object. Boards are drawn as text: "_" is an empty square, "." no square, "*" an
 * empty star, and a kana a square holding it.
 */
#include "GameTestSupport.h"

using namespace GameTest;

namespace {

// One search on a fresh board. The character in placed is tried at (x, y), which the board text
// leaves empty. An empty expected list also means that findWords must return false.
struct SearchCase {
    const char* name;
    std::vector<std::string> board;
    std::initializer_list<const char*> words;
    int x, y;
    const char* placed;
    std::vector<std::string> expected; // queued words in order, "word@positions=score"
};

// The expected scores fit one rule: the n-th word gives n x 10 x weight, with weight 1, 2 or 4 for
// one, two or three characters, plus the average of the scores before it. In the vertical case
// that is 10 x 4 = 40, then 20 x 2 + 40 = 80, then 30 x 2 + (40 + 80) / 2 = 120. Since a score
// depends on the words before it, a change in search order changes the numbers too.
TEST(WordSearch, QueuesWordsInSearchOrderWithTheirScores) {
    const SearchCase cases[] = {
        {"one three-character word", {"あ_う"}, {"あいう"}, 1, 0, "い", {"あいう@0,0;1,0;2,0=40"}},
        {"vertical first, then the substrings, then horizontal",
         {"あ_", "_え", "う_"},
         {"あいう", "いう", "いえ"},
         0,
         1,
         "い",
         {"あいう@0,0;0,1;0,2=40", "いう@0,1;0,2=80", "いえ@0,1;1,1=120"}},
        {"both halves of a three-character word",
         {"あ_う"},
         {"あい", "いう"},
         1,
         0,
         "い",
         {"あい@0,0;1,0=20", "いう@1,0;2,0=60"}},
        {"shortest first for each start",
         {"_うえ"},
         {"いうえ", "いう"},
         0,
         0,
         "い",
         {"いう@0,0;1,0=20", "いうえ@0,0;1,0;2,0=100"}},
        {"a lone piece that is no word", {"___"}, {"いい"}, 1, 0, "い", {}},
        {"a lone piece that is a word", {"___"}, {"い"}, 1, 0, "い", {"い@1,0=10"}},
        {"the line ends at an empty square and at no square",
         {"__う__", "__.__", "う__.う", "_____", "__う__"},
         {"いう", "うい"},
         2,
         2,
         "い",
         {}},
        {"the same word at two places counts twice",
         {"_あ", "あ_"},
         {"あい"},
         1,
         1,
         "い",
         {"あい@1,0;1,1=20", "あい@0,1;1,1=60"}},
    };
    for (const SearchCase& c : cases) {
        const auto dictionary = wordsOf(c.words);
        // The state gets a raw pointer, so the dictionary's holder is declared first and destroyed
        // last. A new state per case starts with an empty queue, and the first word is scored as
        // the first again.
        State state(0, dictionary.get(), nullptr, State::NoStage{});
        fillBoard(state, c.board);
        const bool found = state.findWords(c.x, c.y, mojiOf(c.placed));
        EXPECT_EQ(found, !c.expected.empty()) << c.name;
        EXPECT_EQ(queued(state), c.expected) << c.name;
        // The character is passed as an argument and the square stays empty, so a search can be
        // tried without having to undo anything on the board.
        EXPECT_EQ(state.mojiAt(c.x, c.y), 0) << c.name << ": the search never writes the character";
    }
}

TEST(WordSearch, SpecialWordsScoreOneAndAHalfTimes) {
    // The fourth field, TRUE, makes a word special. With FALSE the same two words would score 20
    // and 60.
    const auto dictionary = dictionaryOf("あい,k,e,TRUE\nいう,k,e,TRUE\n");
    State state(0, dictionary.get(), nullptr, State::NoStage{});
    fillBoard(state, {"あ_う"});
    ASSERT_TRUE(state.findWords(1, 0, mojiOf("い")));
    // 15 x 2; then trunc(2 x 15) x 2 + 30 / 1
    EXPECT_EQ(queued(state), (std::vector<std::string>{"あい@0,0;1,0=30", "いう@1,0;2,0=90"}));
}

TEST(WordSearch, BigSquareLanesReachingOneWordCountItOnce) {
    const auto dictionary = wordsOf({"かさ"});
    State state(0, dictionary.get(), nullptr, State::NoStage{});
    // An empty 2 x 2 square at (0, 0); below it a 2 x 2 square holding さ, reached through both lanes; a
    // plain さ to the right, reached through one lane (the other lane starts at an empty square).
    fillBoard(state, {"__さ", "___", "さ__", "___"});
    makeBig(state, 0, 0, 2);
    makeBig(state, 0, 2, 2);
    // The character is tried at (1, 1), which is not the origin of its square, yet the positions
    // in the result name the origin (0, 0).
    ASSERT_TRUE(state.findWords(1, 1, mojiOf("か")));
    EXPECT_EQ(queued(state), (std::vector<std::string>{"かさ@0,0;0,2=20", "かさ@0,0;2,0=60"}));
    // Two places are queued for かさ, but both share a single entry here: the queue counts places,
    // this list counts words.
    EXPECT_EQ(state.mFoundEntries.size(), 1u);
}

TEST(WordSearch, ALineGoesOnThroughEveryLaneOfABigSquare) {
    const auto dictionary = wordsOf({"いかき", "いかく", "いか"});
    State state(0, dictionary.get(), nullptr, State::NoStage{});
    // Placed at (0, 0) above a 2 x 2 square holding か; below the square two lanes: き and く.
    fillBoard(state, {"__", "か_", "__", "きく"});
    makeBig(state, 0, 1, 2);
    ASSERT_TRUE(state.findWords(0, 0, mojiOf("い")));
    // いか is queued once although both lanes pass through か. The longer words follow as second and
    // third: 20 x 4 + 20 = 100 and 30 x 4 + (20 + 100) / 2 = 180.
    EXPECT_EQ(queued(state), (std::vector<std::string>{"いか@0,0;0,1=20", "いかき@0,0;0,1;0,3=100",
                                                       "いかく@0,0;0,1;1,3=180"}));
}

TEST(WordSearch, ABigSquareMovedAwayFromItsOriginStillEndsEveryLine) {
    // As after a slide: rows 1 and 2 are marked as the 2 x 2 square whose origin (0, 0) has stayed behind.
    const auto dictionary = wordsOf({"いあ", "いああ"});
    State state(0, dictionary.get(), nullptr, State::NoStage{});
    fillBoard(state, {"あ_", "__", "__"});
    // The cells are marked by hand because the origin they name lies outside the square they
    // cover.
    for (int y = 1; y < 3; ++y) {
        for (int x = 0; x < 2; ++x) {
            state.cell(x, y).jumbo = 2;
            state.cell(x, y).jumboX = 0;
            state.cell(x, y).jumboY = 0;
        }
    }
    ASSERT_TRUE(state.findWords(1, 0, mojiOf("い")));
    // Cells in rows 1 and 2 refer to (0, 0), so the line down from (1, 0) reads あ from there, and
    // the longer word lists that position twice. Such a line could meet the same square again and
    // again, so the search returning at all is part of the test.
    EXPECT_EQ(queued(state), (std::vector<std::string>{"いあ@1,0;0,0=20", "いああ@1,0;0,0;0,0=100"}));
}

// One clear condition and one word held against it. The rows show that length is counted in
// characters, and that a length of -1 asks for a special word instead of a certain length.
struct MatchCase {
    int type;
    std::vector<const char*> objects;
    int length;
    bool orMore;
    const char* word;
    bool special;
    int k;
    bool expected;
};

// Type 3 asks for objects inside the word as well as a length, type 4 for the length alone, and
// type 5 for the exact word, so かきく does not match かき. With "or more", five characters satisfy a
// length of 4, but three do not. Type 7 does not match even a special word.
TEST(WordSearch, ClearMatchFollowsTheKindOfTheCondition) {
    const MatchCase cases[] = {
        {3, {"か"}, 4, false, "かきくけ", false, 1, true},
        {3, {"か"}, 4, false, "かきくけこ", false, 1, false}, // too long without "or more"
        {3, {"か"}, 4, true, "かきくけこ", false, 1, true},
        {3, {"か"}, 4, true, "かきく", false, 1, false},
        {3, {"か", "こ"}, 2, true, "かきく", false, 1, false},    // every object must occur
        {3, {"か", "", "こ"}, 2, true, "かきく", false, 1, true}, // objects end at the first empty one
        {3, {"き"}, -1, false, "かき", true, 1, true},
        {3, {"き"}, -1, false, "かき", false, 1, false},
        {3, {"く"}, -1, false, "かき", true, 1, false},
        {4, {}, 3, false, "かきく", false, 1, true},
        {4, {}, 3, false, "かき", false, 1, false},
        {4, {}, -1, false, "かき", true, 1, true},
        {4, {}, -1, false, "かき", false, 1, false},
        {5, {"かき"}, 0, false, "かき", false, 1, true},
        {5, {"かき"}, 0, false, "かきく", false, 1, false},
        {6, {}, 3, false, "か", false, 3, true},
        {6, {}, 3, false, "か", false, 4, false},
        {7, {}, 0, false, "か", true, 1, false},
    };
    for (const MatchCase& c : cases) {
        // Neither a dictionary nor a sound is needed, as the match depends on the condition and
        // the arguments.
        State state(0, nullptr, nullptr, State::NoStage{});
        state.mClearType.type = c.type;
        for (std::size_t i = 0; i < c.objects.size(); ++i) {
            state.mClearType.object[i] = sj(c.objects[i]);
        }
        state.mClearType.length = c.length;
        state.mClearType.orMore = c.orMore;
        EXPECT_EQ(state.clearMatch(sj(c.word), c.special, c.k), c.expected)
            << "type " << c.type << " length " << c.length << " word " << c.word << " k " << c.k;
    }
}

// Runs the word display until the queue is empty; returns the sounds played.
std::vector<int> showAllWords(State& state, RecordingSound& sound) {
    const Keys none;
    // Drops the sounds recorded so far, such as those of the placement, so that the result holds
    // the display's sounds alone.
    sound.takeAll();
    // The limit turns a queue that never empties into a failed expectation instead of an endless
    // loop. At 60 frames a word, even twelve words need just 720.
    for (int frame = 0; frame < 10000 && !state.mFoundQueue.empty(); ++frame) {
        state.update(none);
    }
    return sound.takeAll();
}

TEST(WordSearch, ShowingTheWordsScoresCountsTheClearAndFilesThePlacement) {
    const auto dictionary = wordsOf({"あい"});
    RecordingSound sound;
    State state(0, dictionary.get(), &sound, State::NoStage{});
    fillBoard(state, {"_あ_", "あ__", "___"}, 3);
    state.mClearType.type = ClearType::ONE_WORD;
    state.mClearType.object[0] = sj("あい");
    state.mClearType.number = 3;
    // Placing い completes あい twice, downwards from (1, 0) and across from (0, 1). The words are
    // queued here, but score, chain and condition change only when update shows them.
    ASSERT_TRUE(state.placeAt(0, mojiOf("い"), 1, 1));
    ASSERT_EQ(state.mFoundQueue.size(), 2u);

    const Keys none;
    state.update(none);
    EXPECT_EQ(state.mChain, 1);
    EXPECT_EQ(state.mScore, 20);
    EXPECT_EQ(state.mClearType.number, 2);
    EXPECT_EQ(state.mScoreStep, 1); // 20 / 60 truncates to 0
    EXPECT_EQ(state.mWordTimer, 59);
    // Sound 14 goes with a word being shown, and 15 follows when the word also counts towards the
    // clear condition.
    EXPECT_EQ(sound.takeAll(), (std::vector<int>{14, 15}));
    // The first update left 59 on the timer, and these updates use it up. The shown score rises by
    // 1 a frame, so it reaches 20 well before the word is done.
    for (int i = 0; i < 59; ++i) {
        state.update(none);
    }
    EXPECT_EQ(state.mFoundQueue.size(), 1u);
    EXPECT_EQ(state.mDisplayedScore, 20);
    EXPECT_TRUE(sound.takeAll().empty());
    // The second word starts on the update after the first has finished, and adds 20 x 2 + 20 = 60
    // to the score.
    state.update(none);
    EXPECT_EQ(state.mChain, 2);
    EXPECT_EQ(state.mScore, 80);
    EXPECT_EQ(sound.takeAll(), (std::vector<int>{14, 15, 28})); // the chain of 2 speaks
    for (int i = 0; i < 59; ++i) {
        state.update(none);
    }
    EXPECT_TRUE(state.mFoundQueue.empty());
    // The chain lasts as long as the queue: it returns to 0 once the last word has been shown.
    EXPECT_EQ(state.mChain, 0);
    EXPECT_EQ(state.mClearType.number, 1);
    ASSERT_EQ(state.mHistory.size(), 1u);
    // The record is filed when the display ends, with 80 as the sum of both words (20 + 60). The
    // running placement is then reset to its default.
    EXPECT_EQ(state.mHistory[0], (PlacementRecord{0, 1, 1, 80, 2, false}));
    EXPECT_EQ(state.mPlacement, PlacementRecord());
    EXPECT_FALSE(state.mStuck);
}

TEST(WordSearch, NumberStopsAtZeroAndTheClearWaitsForTheLastWord) {
    const auto dictionary = wordsOf({"あい", "いう"});
    State state(0, dictionary.get(), nullptr, State::NoStage{});
    fillBoard(state, {"あ_う", "___"}, 2);
    state.mClearType.type = ClearType::WORDS_OF_LENGTH;
    state.mClearType.length = 2;
    // Both words have two characters, so the placement brings two hits for a condition that needs
    // one.
    state.mClearType.number = 1;
    ASSERT_TRUE(state.placeAt(0, mojiOf("い"), 1, 0));
    const Keys none;
    state.update(none);
    EXPECT_EQ(state.mClearType.number, 0);
    // The first 59 of these updates finish the first word and the last one starts the second.
    // Number is already 0 throughout, so the queue alone holds back the clear.
    for (int i = 0; i < 60; ++i) {
        EXPECT_FALSE(state.isCleared()) << "frame " << i; // a word is still being shown
        state.update(none);
    }
    EXPECT_EQ(state.mChain, 2);
    EXPECT_EQ(state.mClearType.number, 0);
    for (int i = 0; i < 59; ++i) {
        state.update(none);
    }
    EXPECT_TRUE(state.isCleared());
    // Both hits are recorded, although number could only go down by one.
    EXPECT_EQ(state.mHistory.back().clearHits, 2);
    EXPECT_EQ(state.mClearType.number, 0);
}

TEST(WordSearch, TheTwelfthWordOfAChainPlaysItsVoice) {
    // Every prefix of a 12-character line starting with the placed character is a word.
    const std::string line = "いろはにほへとちりぬるを";
    std::string lines;
    for (int n = 1; n <= 12; ++n) {
        // Each of these kana takes three bytes in the source text, so 3 * n cuts after n whole
        // characters.
        lines += line.substr(0, 3 * n) + ",k,e,FALSE\n";
    }
    const auto dictionary = dictionaryOf(lines);
    RecordingSound sound;
    State state(0, dictionary.get(), &sound, State::NoStage{});
    fillBoard(state, {"_" + line.substr(3)}, 2);
    state.mClearType.type = ClearType::CHAIN;
    state.mClearType.length = 12;
    state.mClearType.number = 1;
    ASSERT_TRUE(state.placeAt(0, mojiOf("い"), 0, 0));
    ASSERT_EQ(state.mFoundQueue.size(), 12u);
    // For a chain condition only the word that reaches the length is a hit: the twelfth has
    // clearHit 1, the eleventh still 0.
    EXPECT_EQ(state.mFoundQueue.back().clearHit, 1);
    EXPECT_EQ(state.mFoundQueue[10].clearHit, 0);
    const std::vector<int> played = showAllWords(state, sound);
    std::vector<int> voices;
    for (int id : played) {
        if (id != 14 && id != 15) {
            voices.push_back(id);
        }
    }
    EXPECT_EQ(voices, (std::vector<int>{28, 29, 30, 31, 32, 33})); // chains 2, 4, ..., 12
    // The voice comes after the other sounds of its word, so the last sound of the whole display
    // is the voice for 12.
    EXPECT_EQ(played.back(), 33);
    EXPECT_TRUE(state.isCleared());
}

struct VoiceCase {
    int chain;
    int voice;
};

// The result -1 means that a chain length has no voice. Lengths may share one, as 10 and 30 do,
// and the numbers do not rise with the chain: 16 gives 35, but 18 gives 25.
TEST(WordSearch, ChainVoiceTable) {
    const VoiceCase cases[] = {{1, -1},   {2, 28},   {3, -1},   {10, 32},  {30, 32}, {12, 33}, {16, 35},
                               {60, 35},  {18, 25},  {70, 25},  {20, 26},  {80, 26}, {45, 27}, {50, 36},
                               {100, 37}, {200, 38}, {500, 24}, {501, -1}, {15, -1}};
    for (const VoiceCase& c : cases) {
        EXPECT_EQ(State::chainVoice(c.chain), c.voice) << c.chain;
    }
}

TEST(WordSearch, StuckWhenNoPieceOrNoSquareIsLeft) {
    const auto dictionary = wordsOf({"あい"});
    RecordingSound sound;
    State state(0, dictionary.get(), &sound, State::NoStage{});
    fillBoard(state, {"あ__"}, 1);
    state.mClearType.type = ClearType::ONE_WORD;
    state.mClearType.object[0] = sj("かき");
    state.mClearType.number = 1;
    // This uses up the only piece. The square at (2, 0) is still free, so it is the missing piece
    // that makes the state stuck.
    ASSERT_TRUE(state.placeAt(0, mojiOf("い"), 1, 0));
    EXPECT_EQ(state.mRemainingHands, 0);
    const std::vector<int> played = showAllWords(state, sound);
    // あい does not meet the condition, so 15 is absent after 14. Sound 21 comes when the display
    // ends without a clear.
    EXPECT_EQ(played, (std::vector<int>{14, 21}));
    EXPECT_TRUE(state.mStuck);
}

TEST(WordSearch, ClearTestsOfTheBoardKinds) {
    State state(0, nullptr, nullptr, State::NoStage{});
    fillBoard(state, {".あ*", "い.か"});
    state.mClearType.type = ClearType::FILL_BOARD;
    EXPECT_FALSE(state.isCleared()); // the star is empty
    state.cell(2, 0).moji = mojiOf("さ");
    EXPECT_TRUE(state.isCleared()); // only NOTHING cells are left empty

    state.mClearType.type = ClearType::FILL_STARS;
    EXPECT_TRUE(state.isCleared());
    // Turns the square of あ into an empty star. The condition looks at stars, so this one square
    // is enough to undo the clear.
    state.cell(1, 0).type = CELL_STAR;
    state.cell(1, 0).moji = 0;
    EXPECT_FALSE(state.isCleared());

    // A big square is empty while its origin is, whatever the types of its cells.
    State big(0, nullptr, nullptr, State::NoStage{});
    fillBoard(big, {"..", ".."});
    makeBig(big, 0, 0, 2);
    big.mClearType.type = ClearType::FILL_BOARD;
    EXPECT_FALSE(big.isCleared());
    big.cell(0, 0).moji = mojiOf("あ");
    EXPECT_TRUE(big.isCleared());
    // mojiAt looks up the origin of a big square, while cell gives the raw square, whose own moji
    // stays 0. Code that reads cell directly must do that step itself.
    EXPECT_EQ(big.mojiAt(1, 1), mojiOf("あ"));
    EXPECT_EQ(big.cell(1, 1).moji, 0);

    // A counted condition ignores the board: with no word waiting to be shown, number alone
    // decides.
    state.mClearType.type = ClearType::CHAIN;
    state.mClearType.number = 1;
    EXPECT_FALSE(state.isCleared());
    state.mClearType.number = 0;
    EXPECT_TRUE(state.isCleared());
}

} // namespace
