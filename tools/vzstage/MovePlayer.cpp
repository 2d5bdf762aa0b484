/*
 * Applies move lines to the caller's Position by replacing it with the one the rules return, and
 * streams the outcome to the trace. play() returns false only for a line it cannot parse or one
 * that names a missing piece or cell; a drop the rules refuse still returns true and shows in
 * lastRefused(). Callers therefore check both, and ask isFinished() before reading the next line.
 */
#include "MovePlayer.h"

#include "MoveLine.h"
#include "StageJson.h"
#include "StagePlay.h"

#include "GAME/Rules.h"
#include "GAME/State.h"

#include <VuroZiv/Moji.h>

#include <ostream>

MovePlayer::MovePlayer(Position& position, const Dictionary& dictionary, std::ostream& trace)
    : mPosition(position), mDictionary(dictionary), mTrace(trace) {}

bool MovePlayer::isFinished() const {
    return mPosition.isCleared();
}

bool MovePlayer::play(const std::string& line, std::string* error) {
    MoveLine move;
    // Cleared on each call, so that a blank line or an undo after a refused drop does not report
    // that refusal again.
    mLastRefused = false;
    if (!parseMoveLine(line, &move, error)) {
        return false;
    }
    if (move.kind == MoveLine::NOTHING) {
        return true;
    }
    if (move.kind == MoveLine::UNDO) {
        mPosition = Rules::takeBack(mPosition);
        traceState();
        return true;
    }
    const int hand = move.hand;
    if (hand < 0 || hand >= static_cast<int>(mPosition.hands.size())) {
        *error = "no piece " + std::to_string(hand) + " (the stage has " +
                 std::to_string(mPosition.hands.size()) + ")";
        return false;
    }
    if (!mPosition.isOnBoard(move.x, move.y)) {
        *error = "cell " + std::to_string(move.x) + "," + std::to_string(move.y) + " is outside the board";
        return false;
    }
    Rules::DropResult result;
    // A piece that cannot be picked never reaches drop(); the default-constructed result then
    // decides between ok and refused.
    if (Rules::isPickable(mPosition, hand)) {
        result = Rules::drop(mPosition, &mDictionary,
                             {hand, mPosition.hands[static_cast<std::size_t>(hand)].moji, move.x, move.y});
    }
    mLastRefused = !result.accepted;
    mTrace << "place " << hand << ' ' << move.x << ' ' << move.y << (result.accepted ? " ok" : " refused")
           << '\n';
    if (result.accepted) {
        int chain = 0;
        for (const FoundWord& w : result.words) {
            mTrace << "word " << VuroZiv::Moji::toUtf8(w.entry.word) << ' ';
            for (std::size_t i = 0; i < w.positions.size(); ++i) {
                mTrace << (i ? ";" : "") << w.positions[i].x << ',' << w.positions[i].y;
            }
            mTrace << " score=" << w.score << " clear=" << w.clearHit
                   << " special=" << (w.entry.special ? 1 : 0) << '\n';
            // The chain is the word's place in this drop, counted from 1: the third word asks for
            // chainVoice(3). A negative voice is written as '-'.
            const int voice = State::chainVoice(++chain);
            mTrace << "chain " << chain << " voice=";
            if (voice < 0) {
                mTrace << '-';
            } else {
                mTrace << voice;
            }
            mTrace << '\n';
        }
        if (result.moveMade) {
            const int kind = result.move.kind;
            if (isSlideType(kind)) {
                // Indexed by the distance from CELL_RIGHT, so the slide kinds must stay
                // consecutive and in this order; CELL_RIGHT itself gives "1,0".
                static const char* const STEPS[] = {"1,0", "0,-1", "-1,0", "0,1"};
                mTrace << "move slide " << STEPS[kind - CELL_RIGHT] << '\n';
            } else {
                mTrace << "move turn " << kind << '\n';
            }
        }
        // The move out of result comes after the trace has used it; a refused drop leaves
        // mPosition as it was.
        mPosition = std::move(result.after);
    }
    traceState();
    return true;
}

void MovePlayer::traceState() {
    mTrace << "state score=" << mPosition.score << " number=" << mPosition.clearType.number
           << " hands=" << mPosition.remainingHands << " cleared=" << (mPosition.isCleared() ? 1 : 0)
           << " stuck=" << (mPosition.stuck ? 1 : 0) << '\n';
}
