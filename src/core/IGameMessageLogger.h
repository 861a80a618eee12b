#pragma once

#include <string>

namespace core {

// The match scene's message line: a one-line notice for the player ("No fuel"). The line registers
// itself as the world's IGameMessageLogger; without one a notice goes nowhere.
class IGameMessageLogger {
 public:
  virtual ~IGameMessageLogger() = default;
  virtual void LogMessage(std::string msg) = 0;
};

}  // namespace core
