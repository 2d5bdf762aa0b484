/*
 * Gives each layer of the game screens its own sprite drawer bound to one entry of the texture
 * table, so that one picture, such as the panel, can be queued in several drawers and flushed at
 * different depths.
 */
#pragma once

// The drawers of the game screens, shared by the files that draw them.
#include "GAME/StateDrawer.h"
#include "Sequence/SpriteDrawer.h"

struct StateDrawer::Drawers {
    // Each entry is dereferenced here, so none may be null.
    explicit Drawers(const GamePictures& p)
        : background(*p.background), balloon(*p.balloon), holder(*p.holder), holderBg(*p.holderBg),
          found1(*p.found), found2(*p.found), shadow(*p.dummy), wall(*p.wall), panel1(*p.panel),
          panel2(*p.panel), moji1(*p.moji), moji2(*p.moji), portrait(*p.portrait), dic1(*p.dic), dic2(*p.dic),
          clearCond(*p.clearCond), pause(*p.pause), veil(*p.dummy), selector(*p.selector),
          holderSelector(*p.selector), holderPanel(*p.panel), holderMoji(*p.moji) {}

    SpriteDrawer background, balloon, holder, holderBg, found1, found2, shadow, wall, panel1, panel2, moji1,
        moji2, portrait, dic1, dic2, clearCond;
    SpriteDrawer pause, veil, selector;
    // The piece holder's own.
    SpriteDrawer holderSelector, holderPanel, holderMoji;
};
