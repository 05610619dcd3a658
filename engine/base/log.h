// Console lines for the game's own log: "[Tag] message" on standard error.
#pragma once
#include <string>

void log_line(const std::string& tag, const std::string& message);
