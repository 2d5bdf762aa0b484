/*
 * Draws the story screens from the board's state: the chapter list and stage grid, a dialogue
 * scene over them, or a reward picture. Each frame queues sprites into one drawer per layer and
 * then flushes the drawers from back to front, so the flush order decides what covers what. The
 * drawers of the chapter screen last as long as the view, while those of scenes and reward
 * pictures exist only between their open and close calls. Several drawers share one picture so
 * that its sprites can lie on different layers.
 */
#include "Sequence/Story/DrawnStoryView.h"

#include "Sequence/Free/ClearSentence.h"
#include "Sequence/MenuFade.h"
#include "Sequence/NotSavedNotice.h"
#include "Sequence/PictureDrawer.h"
#include "Sequence/SaveData.h"
#include "Sequence/ScreenServices.h"
#include "Sequence/ScreenText.h"
#include "Sequence/SpriteDrawer.h"
#include "Sequence/Stage/StageEntry.h"
#include "Sequence/Stage/StageThumbnail.h"
#include "Sequence/Story/ClearIllust.h"
#include "Sequence/Story/Layout.h"
#include "Sequence/Story/Pictures.h"
#include "Sequence/Story/StoryBoard.h"
#include "SpriteCells.h"

namespace Sequence::Story {

namespace {

// Colours carry their alpha in the top byte, as withAlpha builds them; 0xFF is opaque.
constexpr std::uint32_t WHITE = 0xFFFFFFFFu;
constexpr std::uint32_t TEXT_COLOR = 0xFF033547u;
constexpr std::uint32_t UNCLEARED_CARD = 0xFFFF6666u;
constexpr std::uint32_t BAR_TINT = 0xFFFFCCDDu;
// The cells of one reward sheet, kept together so that openIllust can switch picture and captions
// in one assignment.
struct IllustCells {
    SpriteCell picture, caption1, caption2;
};
constexpr IllustCells ILLUST1 = {Cells::sequence_clearillust1::ILLUSTRATION,
                                 Cells::sequence_clearillust1::CAPTION_1,
                                 Cells::sequence_clearillust1::CAPTION_2};
constexpr IllustCells ILLUST2 = {Cells::sequence_clearillust2::ILLUSTRATION,
                                 Cells::sequence_clearillust2::CAPTION_1,
                                 Cells::sequence_clearillust2::CAPTION_2};
// Indexed by the chapter counted from 0. The closed rows below follow the same order.
constexpr SpriteCell CHAPTER_ROWS[] = {Cells::sequence_story::CHAPTER_1, Cells::sequence_story::CHAPTER_2,
                                       Cells::sequence_story::CHAPTER_3, Cells::sequence_story::CHAPTER_4,
                                       Cells::sequence_story::CHAPTER_5, Cells::sequence_story::CHAPTER_6};
// The first chapter is never closed.
constexpr SpriteCell CLOSED_CHAPTER_ROWS[] = {
    Cells::sequence_story::CHAPTER_1,        Cells::sequence_story::CHAPTER_2_CLOSED,
    Cells::sequence_story::CHAPTER_3_CLOSED, Cells::sequence_story::CHAPTER_4_CLOSED,
    Cells::sequence_story::CHAPTER_5_CLOSED, Cells::sequence_story::CHAPTER_6_CLOSED};
static_assert(std::size(CHAPTER_ROWS) == StoryBoard::CHAPTERS);
// The one picture of each scene background sheet, and the faces of each partner's sheet, in the order of
// their textures.
constexpr SpriteCell SCENE_BACKS[] = {
    Cells::sequence_storyback_storyback0::BACK, Cells::sequence_storyback_storyback1::BACK,
    Cells::sequence_storyback_storyback2::BACK, Cells::sequence_storyback_storyback3::BACK,
    Cells::sequence_storyback_storyback4::BACK, Cells::sequence_storyback_storyback5::BACK,
    Cells::sequence_storyback_storyback6::BACK, Cells::sequence_storyback_storyback7::BACK};
// SCENE_BACKS is indexed by the texture's distance from SCENE_BACK_0, so the background textures
// must be consecutive and end right before PARTNER_1. A sheet added on one side only fails to
// compile.
static_assert(std::size(SCENE_BACKS) == Tex::PARTNER_1 - Tex::SCENE_BACK_0);
constexpr SpriteFamily<8> PARTNER_FACES[] = {Cells::chara_01sobe::FACE,    Cells::chara_02karuno::FACE,
                                             Cells::chara_03yuchika::FACE, Cells::chara_04tamikaze::FACE,
                                             Cells::chara_05horone::FACE,  Cells::chara_06penji::FACE,
                                             Cells::chara_07rokube::FACE};
// The same bond for the partners: one row of faces for each texture from PARTNER_1 up to ILLUST_1.
static_assert(std::size(PARTNER_FACES) == Tex::ILLUST_1 - Tex::PARTNER_1);

// Replaces the alpha of a colour and keeps its lower 24 bits: alpha 128 with 0xFF033547 gives
// 0x80033547. Only the low 8 bits of alpha count, so 256 would wrap to 0.
std::uint32_t withAlpha(int alpha, std::uint32_t rgb) {
    return static_cast<std::uint32_t>(alpha & 0xFF) << 24 | (rgb & 0xFFFFFFu);
}

// Holds references to the services and the board without owning them. Both must outlive the view,
// whose destructor still reads the board.
class DrawnStoryView : public StoryView {
public:
    DrawnStoryView(ScreenServices& services, const StoryBoard& board) : mServices(services), mBoard(board) {
        // mBack and mFront draw from the same picture. Two drawers let the glows and the memo
        // balloon lie above the thumbnails, which are flushed between them.
        mBack = PictureDrawer(services, Tex::STORY);
        mFront = PictureDrawer(services, Tex::STORY);
        mThumbs = PictureDrawer(services, Tex::THUMBS_STORY);
        mChara = PictureDrawer(services, Tex::STORY_CHARA);
        mClearCond = PictureDrawer(services, Tex::CLEAR_COND);
        mPanel = PictureDrawer(services, Tex::PANEL);
        mMoji = PictureDrawer(services, Tex::MOJI);
        mSelector = PictureDrawer(services, Tex::SELECTOR);
        mText = std::make_unique<ScreenText>(24);
        mMemo = std::make_unique<ScreenText>(18);
    }

    ~DrawnStoryView() override {
        closeScene();
        // Called for either way of leaving; closing what was never opened only resets null
        // pointers.
        closeIllust();
        // The game that follows a chosen stage draws from the shared pictures: they are handed over to it.
        if (mBoard.exitTo == EXIT_STAGE) {
            for (PictureDrawer* drawer : {&mClearCond, &mPanel, &mMoji, &mSelector}) {
                drawer->handOver();
            }
        }
    }

    // Subtracting the first texture of each group turns the scene's pictures into indices of the
    // cell tables. The scene's frame and text box get separate drawers on one picture because the
    // portraits are flushed between them.
    void openScene(int scene) override {
        const ScenePictures pictures = scenePictures(scene);
        mSceneFrame = drawer(Tex::STORY);
        mBackground = drawer(pictures.background);
        mBackgroundCell = SCENE_BACKS[pictures.background - Tex::SCENE_BACK_0];
        mSceneBox = drawer(Tex::STORY);
        mProtagonist = drawer(Tex::PORTRAIT);
        mPartner = drawer(pictures.partner);
        mPartnerFaces = &PARTNER_FACES[pictures.partner - Tex::PARTNER_1];
        mSceneText = std::make_unique<ScreenText>(24);
        mSceneTitle = drawer(Tex::SCENE_TITLE);
    }

    // Resetting mSceneTitle also tells draw that no scene is open.
    void closeScene() override {
        mSceneFrame.reset();
        mBackground.reset();
        mSceneBox.reset();
        mProtagonist.reset();
        mPartner.reset();
        mSceneText.reset();
        mSceneTitle.reset();
    }

    // Any number other than 2 opens the first picture, the same rule ClearIllust follows.
    void openIllust(int n) override {
        mIllust = drawer(n == 2 ? Tex::ILLUST_2 : Tex::ILLUST_1);
        mIllustCells = n == 2 ? ILLUST2 : ILLUST1;
    }
    void closeIllust() override { mIllust.reset(); }

    void draw(const StoryBoard& board, int scene) override {
        // A scene is drawn only once its drawers exist and the dialogue holds that same scene;
        // until then the chapter screen stands alone.
        const bool inScene = scene >= 0 && mSceneTitle && board.dialogue.number == scene;
        // The intro starts at 180, so the cards stay for its first 30 frames and are left out from
        // 150 on.
        drawChapterScreen(board, !inScene || board.dialogue.introCount > 150);
        if (inScene) {
            drawScene(board.dialogue, scene);
        }
    }

    void drawIllust(const ClearIllust& illust) override {
        // Nothing is drawn before openIllust or after closeIllust.
        if (!mIllust) {
            return;
        }
        SpriteDrawer& d = *mIllust;
        drawSprite(0, d, 0, 0, mIllustCells.picture);
        drawSprite(0, d, 0, 443, illust.confirmations() == 0 ? mIllustCells.caption1 : mIllustCells.caption2);
        // The veil is also drawn at fade 0 while leaving, so the picture does not flash up again
        // at the end of the fade-out.
        if (illust.fade() != 0 || illust.isLeaving()) {
            fillScreenRect(d, 800, 600, menuFadeColor(illust.fade(), illust.isLeaving()));
        }
        d.draw();
    }

private:
    std::unique_ptr<SpriteDrawer> drawer(int picture) {
        return std::make_unique<SpriteDrawer>(mServices.picture(picture));
    }

    // Places every card but the centre one, whose cell holds the cleared count instead. t moves
    // the cards along with the slide.
    void drawCards(const StoryBoard& board, double t, bool gridAtRest) {
        const SaveData& save = mServices.saveData();
        for (int slot = 0; slot < StoryBoard::SLOTS; ++slot) {
            if (slot == StoryBoard::CENTRE) {
                continue;
            }
            const Point card = stageCardPosition(slot, t);
            const bool locked = board.isSlotLocked(slot);
            const StageEntry* entry = board.entryAt(board.chapter, slot);
            // A score other than 0 is what counts as cleared; a slot without an entry never does.
            const bool cleared = entry && save.getScore(entry->stageNumber()) != 0;
            // The tint marks cards that are open but not yet cleared. Locked cards stay white.
            drawSprite(0, *mBack, card.x, card.y, Cells::sequence_story::CARD,
                       cleared || locked ? WHITE : UNCLEARED_CARD);
            if (locked) {
                drawSprite(0, *mBack, card.x + 2, card.y + 3, Cells::sequence_story::LOCKED_CARD);
            } else if (entry) {
                // The thumbnail is picked by the stage number itself, so every number shown here
                // needs its cell in the family.
                drawSprite(0, *mThumbs, card.x + 2, card.y + 3,
                           Cells::sequence_thumbs_10::STG[entry->stageNumber()]);
            }
            if (gridAtRest && slot == board.slot) {
                drawSprite(0, *mFront, card.x - 6, card.y - 6, Cells::sequence_story::CARD_GLOW,
                           menuGlowColor(board.frameCount));
            }
        }
    }

    // Draws the selected stage's name, clear condition, score, character and memo, and nothing
    // when no stage is selected.
    void drawDetails(const StoryBoard& board) {
        const StageEntry* entry = board.selected;
        if (!entry) {
            return;
        }
        mText->add(54, 105, entry->name, TEXT_COLOR);
        Free::drawClearSentence(entry->clearType, *mClearCond, *mPanel, *mMoji);
        drawSprite(0, *mBack, 40, 472, Cells::sequence_story::SCORE_LABEL);
        int value = mServices.saveData().getScore(entry->stageNumber());
        int x = 220;
        // Digits go from right to left, 13 pixels apart: 305 puts 5 at x = 220, 0 at 207 and 3 at
        // 194. Testing after the first digit makes a score of 0 show as one 0.
        do {
            drawSprite(0, *mBack, x, 490, Cells::sequence_story::SCORE_DIGIT[value % 10]);
            value /= 10;
            x -= 13;
        } while (value > 0);
        // True for the slots after the centre in the last chapter; characterCell takes it along
        // with the stage number.
        const bool towerTop = board.chapter == StoryBoard::CHAPTERS - 1 && board.slot > StoryBoard::CENTRE;
        const int k = characterCell(entry->stageNumber(), towerTop);
        drawSprite(0, *mChara, 200, 295, Cells::chara_storychara::CHARA[k]);
        drawSprite(0, *mFront, 370, 385, Cells::sequence_story::MEMO_BALLOON);
        mMemo->add(420, 420, entry->memo, TEXT_COLOR);
    }

    void drawChapterScreen(const StoryBoard& board, bool cardsShown) {
        const double t = slideRatio(board.slide);
        // A slide of 20 is the chapter list at rest and 0 the stage grid. In between both flags
        // are false, so cursors, glows and details disappear while the panels move.
        const bool listAtRest = !board.stageMode && board.slide == 20;
        const bool gridAtRest = board.stageMode && board.slide == 0;

        fillScreenRect(*mBack, 800, 600, WHITE);
        const Point detail = detailPanelPosition(t);
        drawSprite(0, *mBack, detail.x, detail.y, 360, 360, Cells::sequence_story::DETAIL_PANEL);
        const Point grid = gridPanelPosition(t);
        drawSprite(0, *mBack, grid.x, grid.y, Cells::sequence_story::GRID_PANEL);
        const Point centre = centreCellPosition(t);
        drawSprite(0, *mBack, centre.x, centre.y, Cells::sequence_story::CARD);
        // clearedInChapter counts chapters from 1 while board.chapter counts from 0, hence the +
        // 1.
        drawSprite(0, *mBack, centre.x + 3, centre.y + 3,
                   Cells::sequence_story::COUNT[board.clearedInChapter(board.chapter + 1)]);
        if (cardsShown) {
            drawCards(board, t, gridAtRest);
        }
        for (int y : {4, 529}) {
            drawSprite(0, *mBack, 5, y, Cells::sequence_story::HEADER_BAR, BAR_TINT);
        }
        drawSprite(0, *mBack, 48, 9, Cells::sequence_story::HEADER_TITLE);
        drawSprite(0, *mFront, 492, 13, CHAPTER_ROWS[board.chapter]);
        const int column = chapterColumnX(t);
        drawSprite(0, *mBack, column, 107, Cells::sequence_story::STORY_PICTURE);
        for (int i = 0; i < StoryBoard::CHAPTERS; ++i) {
            // Without the + 1, i names the chapter before this row: the third row (i = 2) stays
            // closed until 5 stages of chapter 2 are cleared. The first row skips the test.
            const bool closed = i >= 1 && board.clearedInChapter(i) < 5;
            // Rows are 51 pixels apart, so i = 3 lands at y = 150 + 153 = 303. The cleared mark
            // and the glow use the same step and must change with it.
            drawSprite(0, *mBack, column + 23, 150 + 51 * i,
                       closed ? CLOSED_CHAPTER_ROWS[i] : CHAPTER_ROWS[i]);
            if (board.clearedInChapter(i + 1) == 8) {
                drawSprite(0, *mBack, column + 26, 154 + 51 * i, Cells::sequence_story::CHAPTER_CLEARED);
            }
        }
        if (listAtRest) {
            drawSprite(0, *mBack, column + 17, 144 + 51 * board.chapter, Cells::sequence_story::CHAPTER_GLOW,
                       menuGlowColor(board.frameCount));
            const Point cursor = chapterCursorPosition(board.chapter, board.frameCount);
            drawSprite(0, *mSelector, cursor.x, cursor.y, 55, 39, Cells::game_selector::ARROW);
        }
        if (gridAtRest) {
            drawDetails(board);
            const Point cursor = stageCursorPosition(board.slot, board.frameCount);
            drawSprite(0, *mSelector, cursor.x, cursor.y, 45, 40, Cells::game_selector::POINTER);
        }
        const bool leaving = board.exitTo != EXIT_NONE;
        // The fade is queued into the selector's drawer because that one is flushed last, so it
        // covers the whole screen, cursor included.
        if (board.fade != 0 || leaving) {
            fillScreenRect(*mSelector, 800, 600, menuFadeColor(board.fade, leaving));
        }

        // Backgrounds come first, then thumbnails, glows and balloon, the character, and the texts
        // over them.
        mBack->draw();
        mThumbs->draw();
        mFront->draw();
        mChara->draw();
        mText->draw();
        mMemo->draw();
        // The preview may not be built yet, in which case its place stays empty. It flushes its
        // own layers here, so it lies over the panels and texts already drawn.
        if (gridAtRest && board.selected && board.selected->thumbnail) {
            board.selected->thumbnail->draw();
        }
        mPanel->draw();
        mMoji->draw();
        mClearCond->draw();
        if (board.notSavedShown) {
            // Flushed before the selector, so the notice lies above the menu but still darkens
            // with the fade.
            mNotice.draw(mBack->texture(), board.frameCount);
        }
        mSelector->draw();
    }

    // Queues the scene once the title card lets it show, with the card on top while the intro
    // lasts. The alphas from outroCount fade the veil, the background and the other pieces
    // separately.
    void drawScene(const Dialogue& d, int scene) {
        const TitleCard card = titleCard(d.introCount, scene);
        if (card.sceneShown) {
            const SceneAlphas alpha = sceneAlphas(d.outroCount);
            const std::uint32_t pieces = withAlpha(alpha.pieces, WHITE);
            fillScreenRect(*mSceneFrame, 800, 600, withAlpha(alpha.veil, 0));
            drawSprite(0, *mSceneFrame, 83, 65, Cells::sequence_story::SCENE_FRAME, pieces);
            drawSprite(0, *mBackground, 98, 80, mBackgroundCell, withAlpha(alpha.background, WHITE));
            drawSprite(0, *mSceneBox, 123, 350, Cells::sequence_story::TEXT_BOX, pieces);
            const int speaker = d.currentSpeaker();
            const SceneLine* line = d.currentLine();
            // The movement belongs to the current line and to its speaker: below, just one
            // portrait is shifted by it, and narration shifts neither.
            const Point offset = line ? actionOffset(line->action, d.actionCount) : Point{0, 0};
            if (speaker == PROTAGONIST) {
                drawSprite(0, *mSceneBox, 600, 350, Cells::sequence_story::MARKER_PROTAGONIST, pieces);
            } else if (speaker != NARRATION) {
                drawSprite(0, *mSceneBox, 170, 350, Cells::sequence_story::MARKER_PARTNER, pieces);
            }
            // A negative face means that the character has not appeared yet, so no portrait is
            // drawn. It also keeps -1 from being used as an index.
            if (d.protagonistFace >= 0) {
                const Point shift = speaker == PROTAGONIST ? offset : Point{0, 0};
                drawSprite(0, *mProtagonist, 390 + shift.x, 100 + shift.y,
                           Cells::chara_rinme::FACE[d.protagonistFace], pieces);
            }
            if (d.partnerFace >= 0) {
                const Point shift = speaker != PROTAGONIST && speaker != NARRATION ? offset : Point{0, 0};
                drawSprite(0, *mPartner, 50 + shift.x, 100 + shift.y, (*mPartnerFaces)[d.partnerFace],
                           pieces);
            }
            if (line) {
                // Takes the same alpha as the box, so the words fade out together with it.
                mSceneText->add(150, 410, line->word, withAlpha(alpha.pieces, TEXT_COLOR));
            }
        }
        if (d.introCount > 0) {
            // The card's veil and title share one drawer, flushed last, so they cover the scene
            // underneath. The title cell is picked by the scene number.
            fillScreenRect(*mSceneTitle, 800, 600, withAlpha(card.veilAlpha, 0));
            drawSprite(0, *mSceneTitle, 170, 265, Cells::sequence_storyback_storytitle::TITLE[scene],
                       withAlpha(card.titleAlpha, WHITE));
        }
        mSceneFrame->draw();
        mBackground->draw();
        // The box and the speaker's marker lie over the portraits: a body reaching down into the box would
        // otherwise sit under the words and hide whose line it is.
        mProtagonist->draw();
        mPartner->draw();
        mSceneBox->draw();
        mSceneText->draw();
        mSceneTitle->draw();
    }

    ScreenServices& mServices;
    const StoryBoard& mBoard;
    PictureDrawer mBack, mFront, mThumbs, mChara, mClearCond, mPanel, mMoji, mSelector;
    std::unique_ptr<ScreenText> mText, mMemo;
    std::unique_ptr<SpriteDrawer> mSceneFrame, mBackground, mSceneBox, mProtagonist, mPartner, mSceneTitle;
    // These defaults only give the members a valid cell and face table; openScene sets the real
    // ones before anything is drawn from them.
    SpriteCell mBackgroundCell = SCENE_BACKS[0];
    const SpriteFamily<8>* mPartnerFaces = &PARTNER_FACES[0];
    std::unique_ptr<ScreenText> mSceneText;
    NotSavedNotice mNotice; // after the pictures it draws on
    std::unique_ptr<SpriteDrawer> mIllust;
    IllustCells mIllustCells = ILLUST1;
};

} // namespace

// Hands out the view through its interface, which keeps the class private to this file. The caller
// owns the result.
std::unique_ptr<StoryView> makeDrawnStoryView(ScreenServices& services, const StoryBoard& board) {
    return std::make_unique<DrawnStoryView>(services, board);
}

} // namespace Sequence::Story
