#pragma once

// The credit of each music track, in UTF-8 as written in MusicCredits.cpp: empty, or
// "タイトル：<title>\nアレンジ：<arranger>".
const char* musicCreditText(int index);
