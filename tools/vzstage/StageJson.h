#pragma once

#include <string>

class State;

// A loaded stage as one JSON object; all text in UTF-8.
std::string stageJson(const State& state);
// A JSON string literal of CP932 text.
std::string jsonString(const std::string& cp932);
